// Any bytes as an import over a table that holds real data, answered Yes to
// every question and answered No: the table either takes the import or stays
// exactly as it was, byte for byte.
#include "csv/scenariocsv.h"
#include "fuzz/fuzzsupport.h"
#include "scenario/scenariofile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

bool isQuestion(const std::string& q)
{
    const std::string_view tail = "(Y/N)?";
    const bool known = q.rfind("Could not get data from line ", 0) == 0 || q.rfind("Line ", 0) == 0;
    return known && q.size() > tail.size() && q.compare(q.size() - tail.size(), tail.size(), tail) == 0;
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

Outcome import(const std::string& text, bool answer)
{
    Outcome out;
    out.table = realTable();
    out.status = ImportScenarioCsvText(text, out.table, [&](const std::string& question) {
        require(isQuestion(question));
        ++out.questions;
        return answer;
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScenarioTable before = realTable();

    const Outcome yes = import(text, true);
    const Outcome no = import(text, false);

    for (const Outcome* o : {&yes, &no}) {
        if (!o->status) {
            require(sameBytes(o->table, before));
            require(o->status.cause == FileCause::invalidFile && o->status.defaultPrompt == kPromptFailedToOpen);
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
        LoadScenarioImage(ScenarioFileImage(o->table), again);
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
    return 0;
}
