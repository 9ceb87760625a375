// Any bytes as the JSON that apply reads: the reader never crashes, a refusal
// names an object by its index or says the document is malformed or no
// array, and every edit it accepts can be stored as it is; settled against
// a table, an edit's `active` and `flag` agree, or the refusal names it.
#include "cli/slotedits.h"
#include "fuzz/fuzzsupport.h"
#include "core/scenario/scenario.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool namesAnObject(const std::string& message)
{
    if (message.rfind("object ", 0) != 0)
        return false;
    std::size_t at = 7;
    while (at < message.size() && message[at] >= '0' && message[at] <= '9')
        ++at;
    return at > 7 && message.compare(at, 2, ": ") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    for (const CodePage page : {CodePage::windows1252, CodePage::dos437}) {
        const auto result = readSlotEdits(json, page);
        if (const auto* message = std::get_if<std::string>(&result)) {
            require(namesAnObject(*message) || message->rfind("Malformed JSON ", 0) == 0 ||
                    *message == "The JSON input is not an array of slot objects.");
            require(message->back() == '.');
            continue;
        }
        std::vector<SlotEdit> edits = std::get<std::vector<SlotEdit>>(result);
        for (const SlotEdit& edit : edits) {
            require(edit.slot >= 0 && edit.slot < MAX_SCENARIOS);
            require(!edit.name ||
                    (edit.name->size() <= SCENARIO_NAME_LEN && edit.name->find('\0') == std::string::npos));
            require(!edit.description || (edit.description->size() <= SCENARIO_DESC_LEN &&
                                          edit.description->find('\0') == std::string::npos));
        }
        ScenarioTable table;
        for (int i = 0; i < MAX_SCENARIOS; ++i)
            table[i].bActive = static_cast<std::int16_t>(i % 3);
        if (const auto refusal = settleActiveAndFlag(edits, table)) {
            require(namesAnObject(*refusal));
            continue;
        }
        for (const SlotEdit& edit : edits)
            require(!(edit.active && edit.flag) || *edit.active == (*edit.flag != 0));
    }
    return 0;
}
