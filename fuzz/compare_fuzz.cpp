// Any two tables built from the bytes: the comparison gives 40 to 80 lines,
// one per reference slot first, in slot order, then one added line per target
// slot that nothing accounts for, and each line's text says what its kind says.
#include "core/compare/comparescenarios.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

SCENARIO consumeRecord(FuzzedDataProvider& fuzz)
{
    SCENARIO s;
    if (fuzz.ConsumeIntegralInRange(0, 7) == 0) {
        // A raw image, as the clipboard carries it: bytes after a NUL included.
        SCENARIO::Image image{};
        const auto bytes = fuzz.ConsumeBytes<unsigned char>(image.size());
        std::copy(bytes.begin(), bytes.end(), image.begin());
        return SCENARIO::fromImage(image);
    }
    s.SetName(fuzz.ConsumeRandomLengthString(SCENARIO_NAME_LEN + 2));
    s.SetDescription(fuzz.ConsumeRandomLengthString(SCENARIO_DESC_LEN + 2));
    s.bActive = fuzz.ConsumeIntegralInRange(0, 3) == 0 ? fuzz.ConsumeIntegral<std::int16_t>()
                                                       : static_cast<std::int16_t>(fuzz.ConsumeBool());
    return s;
}

// Tables drawn from a few records, so that the same record turns up in
// several slots of both tables, and targets made from edits of the reference.
void buildTables(FuzzedDataProvider& fuzz, ScenarioTable& reference, ScenarioTable& target)
{
    std::array<SCENARIO, 4> palette;
    for (auto& s : palette)
        s = consumeRecord(fuzz);
    for (auto& s : reference)
        s = fuzz.ConsumeBool() ? palette[fuzz.ConsumeIntegralInRange<std::size_t>(0, 3)] : consumeRecord(fuzz);
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        SCENARIO s = reference[i];
        switch (fuzz.ConsumeIntegralInRange(0, 7)) {
        case 0:
            break;
        case 1:
            s = reference[fuzz.ConsumeIntegralInRange(0, MAX_SCENARIOS - 1)];
            break;
        case 2:
            s.SetName(fuzz.ConsumeRandomLengthString(SCENARIO_NAME_LEN));
            break;
        case 3:
            s.SetDescription(fuzz.ConsumeRandomLengthString(SCENARIO_DESC_LEN));
            break;
        case 4:
            s.bActive = static_cast<std::int16_t>(s.bActive == 0);
            break;
        case 5:
            s.SetName(fuzz.ConsumeRandomLengthString(SCENARIO_NAME_LEN));
            s.SetDescription(fuzz.ConsumeRandomLengthString(SCENARIO_DESC_LEN));
            break;
        case 6:
            s = palette[fuzz.ConsumeIntegralInRange<std::size_t>(0, 3)];
            break;
        default:
            s = consumeRecord(fuzz);
            break;
        }
        target[i] = s;
    }
}

std::string prefix(int slot, const SCENARIO& s)
{
    char number[8];
    std::snprintf(number, sizeof number, "%02d. (", slot);
    return number + s.GetName() + ") ";
}

void checkComparison(const ScenarioTable& reference, const ScenarioTable& target)
{
    const ScenarioTable referenceBefore = reference;
    const ScenarioTable targetBefore = target;
    std::vector<CCompareResult> results{{"left over", CCompareResult::kindAdded}};
    CompareScenarios(reference, target, results);
    require(reference == referenceBefore && target == targetBefore);
    require(results.size() >= 40 && results.size() <= 80);

    std::array<bool, MAX_SCENARIOS> accounted{};
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const CCompareResult& line = results[i];
        const SCENARIO& ref = reference[i];
        const SCENARIO& tgt = target[i];
        const std::string head = prefix(i, ref);
        require(line.m_strText.compare(0, head.size(), head) == 0);
        const std::string tail = line.m_strText.substr(head.size());

        int firstElsewhere = -1;
        for (int j = 0; j < MAX_SCENARIOS && firstElsewhere < 0; ++j) {
            if (j != i && target[j] == ref)
                firstElsewhere = j;
        }
        const bool nameDiffers = ref.szName != tgt.szName;
        const bool descriptionDiffers = ref.szDescription != tgt.szDescription;
        const bool activeDiffers = ref.bActive != tgt.bActive;

        switch (line.m_nKind) {
        case CCompareResult::kindMatch:
            require(ref == tgt && tail == "Matches");
            accounted[i] = true;
            break;
        case CCompareResult::kindMoved:
            require(!(ref == tgt) && firstElsewhere >= 0 && tail == "Moved to " + std::to_string(firstElsewhere));
            accounted[firstElsewhere] = true;
            break;
        case CCompareResult::kindDeleted:
            require(firstElsewhere < 0 && nameDiffers && descriptionDiffers && tail == "Deleted");
            break;
        case CCompareResult::kindModified: {
            require(!(ref == tgt) && firstElsewhere < 0 && !(nameDiffers && descriptionDiffers));
            std::string parts;
            for (const auto& [differs, part] : {std::pair{nameDiffers, "Name changed"},
                                                std::pair{descriptionDiffers, "Description changed"},
                                                std::pair{activeDiffers, "Active state changed"}}) {
                if (differs)
                    parts += (parts.empty() ? "" : ", ") + std::string(part);
            }
            require(!parts.empty() && tail == "Modified: " + parts);
            accounted[i] = true;
            break;
        }
        default:
            std::abort(); // an added line among the reference slots, or no kind at all
        }
    }

    std::size_t next = MAX_SCENARIOS;
    for (int j = 0; j < MAX_SCENARIOS; ++j) {
        if (accounted[j])
            continue;
        require(next < results.size());
        require(results[next].m_nKind == CCompareResult::kindAdded);
        require(results[next].m_strText == "target " + prefix(j, target[j]) + "Added");
        ++next;
    }
    require(next == results.size());
}

int matches(const ScenarioTable& a, const ScenarioTable& b)
{
    std::vector<CCompareResult> results;
    CompareScenarios(a, b, results);
    int count = 0;
    for (const auto& r : results)
        count += r.m_nKind == CCompareResult::kindMatch;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fuzz(data, size);
    ScenarioTable reference;
    ScenarioTable target;
    buildTables(fuzz, reference, target);

    checkComparison(reference, target);
    checkComparison(target, reference);
    checkComparison(reference, reference);
    require(matches(reference, reference) == MAX_SCENARIOS);
    require(matches(reference, target) == matches(target, reference));
    return 0;
}
