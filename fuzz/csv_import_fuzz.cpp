// Any bytes as an import over a table that holds real data, answered Yes to
// every question and answered No, read as the byte-order mark decides (raw
// bytes or UTF-8 into 1252) and as UTF-8 into 437: the table either takes the
// import or stays exactly as it was, byte for byte, and every question is one
// of the import's, on a line of the text, in order.
#include "core/csv/scenariocsv.h"
#include "fuzz/fuzzsupport.h"
#include "core/scenario/scenariofile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Every kind of content a slot can hold: full fields, quotes, commas, line
// breaks, bytes with the high bit set, odd flags.
ScenarioTable realTable()
{
    ScenarioTable table;
    const char* names[] = {"Ridge Pass", "Ferro \"Gate\"", "Low, Marsh", "ABCDEFGHIJKLMN", "", "Caf\xE9 Run"};
    const char* descriptions[] = {"Hold the pass until dawn.", "Two lines\r\nof text", "",
                                  "Quotes \"\" and, commas", "\xC0\xFF high bytes", "Unused"};
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        table[i].SetName(names[i % 6]);
        table[i].SetDescription(i % 7 == 3 ? std::string(SCENARIO_DESC_LEN, 'd') : descriptions[(i / 6) % 6]);
        table[i].bActive = static_cast<std::int16_t>(i % 5 == 4 ? -1 : i % 2);
    }
    return table;
}

bool sameBytes(const ScenarioTable& a, const ScenarioTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The line number of one of the import's questions, or -1 for any other text.
int questionLine(const std::string& q)
{
    static const std::pair<std::string_view, std::string_view> kForms[] = {
        {"Could not get data from line ", ". Continue (Y/N)?"},
        {"Line ", " contained an invalid scenario number. Continue (Y/N)?"},
        {"Line ", " contained a scenario name that was longer than 14 characters. Truncate and continue (Y/N)?"},
        {"Line ", " contained a scenario description that was longer than 160 characters. Continue (Y/N)?"},
        {"Line ", " is too long or has too many fields. Continue (Y/N)?"},
        {"Line ", " contains a character that cannot be stored in a scenario file. Continue (Y/N)?"},
    };
    const std::string_view text = q;
    for (const auto& [head, tail] : kForms) {
        if (text.size() <= head.size() + tail.size() || text.substr(0, head.size()) != head ||
            text.substr(text.size() - tail.size()) != tail)
            continue;
        const std::string_view digits = text.substr(head.size(), text.size() - head.size() - tail.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        return std::stoi(std::string(digits));
    }
    return -1;
}

// The physical lines of a text: each ends at a line feed or at the end.
int physicalLines(const std::string& text)
{
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(feeds) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Text fields hold their bytes and then NUL bytes to the end of the field.
template <std::size_t N>
bool padded(const std::array<char, N>& field)
{
    bool seenNul = false;
    for (const char c : field) {
        if (seenNul && c != '\0')
            return false;
        seenNul = seenNul || c == '\0';
    }
    return true;
}

struct Outcome {
    FileStatus status;
    ScenarioTable table;
    int questions = 0;
};

Outcome import(const std::string& text, bool answer, const CsvImportOptions& options)
{
    Outcome out;
    out.table = realTable();
    int lastLine = 1;
    out.status = importScenarioCsvText(
        text, out.table,
        [&](const std::string& question) {
            const int line = questionLine(question);
            // Lines count from 1 after the header, and the questions go forward.
            require(line >= lastLine && line < physicalLines(text));
            lastLine = line;
            ++out.questions;
            return answer;
        },
        options);
    return out;
}

void checkImport(const std::string& text, const CsvImportOptions& options)
{
    const ScenarioTable before = realTable();
    const Outcome yes = import(text, true, options);
    const Outcome no = import(text, false, options);

    for (const Outcome* o : {&yes, &no}) {
        if (!o->status) {
            require(sameBytes(o->table, before));
            require(o->status.cause == FileCause::invalidFile && o->status.step == FileStep::read);
            continue;
        }
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            const SCENARIO& s = o->table[i];
            require(padded(s.szName) && padded(s.szDescription));
            if (!(s == before[i]))
                require(s.bActive == 0 || s.bActive == 1);
        }
        // The table saves as a scenario file and reads back the same.
        ScenarioTable again;
        loadScenarioImage(scenarioFileImage(o->table), again);
        for (int i = 0; i < MAX_SCENARIOS; ++i)
            require(again[i].szName == o->table[i].szName && again[i].szDescription == o->table[i].szDescription);
    }

    // Yes never stops an import once the header is read; No stops at the first question.
    require(yes.status || yes.questions == 0);
    require(no.questions <= 1 && (no.questions == 0 || !no.status));
    require(!yes.status == (!no.status && no.questions == 0));
    // Without a question both answers give the same import.
    if (no.status)
        require(yes.questions == 0 && sameBytes(yes.table, no.table));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkImport(text, {std::nullopt, CodePage::windows1252});
    checkImport(text, {CsvEncoding::utf8, CodePage::dos437});
    return 0;
}
