// `show --json F [SLOT...]` into `apply G`, as the tool's own jobs in this
// process, for any 7000 bytes as F and in both code pages: the slots shown
// come out of G byte for byte as F holds them (every text byte, every flag
// byte), and the slots not shown stay as G held them.
#include "cli/clitool.h"
#include "core/scenario/scenariofile.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

ScenarioTable otherTable()
{
    ScenarioTable table;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        table[i].SetName("Other " + std::to_string(i));
        table[i].SetDescription("Held by G");
        table[i].bActive = static_cast<std::int16_t>(i % 3);
    }
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string from = ScratchPath("from.bin");
    static const std::string into = ScratchPath("into.bin");
    static const std::string json = ScratchPath("slots.json");

    FuzzedDataProvider fuzz(data, size);
    std::string image = fuzz.ConsumeBytesAsString(QUORVALD_FILE_SIZE);
    image.resize(QUORVALD_FILE_SIZE, '\0');
    std::vector<int> slots;
    while (fuzz.remaining_bytes() > 0 && slots.size() < 50)
        slots.push_back(fuzz.ConsumeIntegralInRange(0, MAX_SCENARIOS - 1));
    WriteScratchFile(from, reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
    ScenarioTable source;
    loadScenarioImage(image, source); // what the reader makes of F

    for (const CodePage page : {CodePage::windows1252, CodePage::dos437}) {
        const ScenarioTable before = otherTable();
        require(bool(writeScenarioFile(into, before)));

        std::ostringstream shown, showErr;
        CliTool show(shown, showErr);
        show.setJson(true);
        show.setCodePage(page);
        require(show.show(from, slots) == 0);
        require(showErr.str().empty());
        const std::string text = shown.str();
        WriteScratchFile(json, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());

        std::ostringstream out, err;
        CliTool apply(out, err, AnswerPolicy::yes);
        apply.setCodePage(page);
        require(apply.apply(into, json, std::nullopt) == 0);
        require(out.str().empty());

        ScenarioTable expected = before;
        const std::vector<int> all = [] {
            std::vector<int> every;
            for (int i = 0; i < MAX_SCENARIOS; ++i)
                every.push_back(i);
            return every;
        }();
        for (const int slot : slots.empty() ? all : slots)
            expected[slot] = source[slot];
        require(ReadScratchFile(into) == scenarioFileImage(expected));
    }
    return 0;
}
