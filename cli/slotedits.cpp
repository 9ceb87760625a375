#include "cli/slotedits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

using Json = nlohmann::ordered_json;

std::string objectPrefix(std::size_t index) { return "object " + std::to_string(index) + ": "; }

// "line L, column C" of a parse error's position (the 1-based offset of the
// last byte read).
std::string position(std::string_view text, std::size_t byte)
{
    const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, at);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? at + 1 : at - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason, without its exception label and the bytes it last
// read (which may be anything): "unexpected '{'; expected ']'".
std::string reason(const Json::parse_error& error)
{
    std::string text = error.what();
    const auto dash = text.find(" - ");
    text = dash == std::string::npos ? std::string() : text.substr(dash + 3);
    if (const auto lastRead = text.find("; last read:"); lastRead != std::string::npos)
        text.erase(lastRead);
    return text;
}

struct Document {
    std::vector<Json> elements;       // the top array's elements that were read whole
    std::vector<std::string> repeats; // per element: the first key given twice, or empty
    bool isArray = false;
    std::optional<std::string> syntaxError; // with the element it lies in, when it lies in one
};

// Parses the document, keeping every element of the top array that was read
// whole before a syntax error, so that an earlier object's fault is named first.
Document parse(std::string_view text)
{
    Document doc;
    bool arrayClosed = false;
    std::set<std::string> keys;
    const auto beginElement = [&] {
        doc.repeats.emplace_back();
        keys.clear();
    };
    const auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth == 0) {
            if (event == Event::array_start)
                doc.isArray = true;
            if (event == Event::array_end)
                arrayClosed = true;
            return true;
        }
        if (!doc.isArray)
            return true;
        if (depth == 1) {
            if (event == Event::object_start || event == Event::array_start || event == Event::value)
                beginElement();
            if (event == Event::object_end || event == Event::array_end || event == Event::value) {
                doc.elements.push_back(std::move(parsed));
                return false; // kept here, not in the parser's document as well
            }
        } else if (depth == 2 && event == Event::key) {
            const std::string key = parsed.get<std::string>();
            if (!keys.insert(key).second && doc.repeats.back().empty())
                doc.repeats.back() = key;
        }
        return true;
    };
    std::optional<std::string> failure;
    try {
        const Json top = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::parse_error& error) {
        failure = "malformed JSON at " + position(text, error.byte);
        if (const std::string why = reason(error); !why.empty())
            *failure += " (" + why + ")";
    } catch (const Json::exception& error) {
        // A number beyond the range of a double: no position is known.
        const std::string what = error.what();
        failure = "malformed JSON (" + what.substr(what.find("] ") + 2) + ")";
    }
    if (failure) {
        *failure += ".";
        if (doc.isArray && !arrayClosed) {
            // Inside an element, or between two: the one being read or the next.
            const std::size_t index = doc.repeats.size() - (doc.repeats.size() > doc.elements.size() ? 1 : 0);
            doc.syntaxError = objectPrefix(index) + *failure;
        } else {
            (*failure)[0] = 'M';
            doc.syntaxError = failure;
        }
    }
    return doc;
}

// A whole number from 0 up. Numbers from 0 up are read as unsigned, the
// negative ones as signed, and -0 as a signed 0: it is 0 all the same.
bool notNegative(const Json& number)
{
    return number.is_number_unsigned() || (number.is_number_integer() && number.get<std::int64_t>() == 0);
}

std::string quoted(const std::string& key) { return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Checks one object; the message without its prefix, or the edit.
std::variant<SlotEdit, std::string> check(const Json& object, const std::string& repeatedKey, CodePage page)
{
    if (!object.is_object())
        return std::string("not a JSON object.");

    // Types.
    const auto slot = object.find("slot");
    if (slot == object.end())
        return std::string("\"slot\" is missing.");
    if (!slot->is_number_integer())
        return std::string("\"slot\" must be a whole number.");
    for (const char* key : {"name", "description"}) {
        if (const auto text = object.find(key); text != object.end() && !text->is_string())
            return quoted(key) + " must be a string.";
    }
    const auto active = object.find("active");
    if (active != object.end() && !active->is_boolean())
        return std::string("\"active\" must be true or false.");
    const auto flag = object.find("flag");
    if (flag != object.end() && !flag->is_number_integer())
        return std::string("\"flag\" must be a whole number.");

    // Keys.
    for (const auto& item : object.items()) {
        if (item.key() != "slot" && item.key() != "name" && item.key() != "description" && item.key() != "active" &&
            item.key() != "flag")
            return "unknown key " + quoted(item.key()) + ".";
    }
    if (!repeatedKey.empty())
        return quoted(repeatedKey) + " is given twice.";

    // Ranges.
    SlotEdit edit;
    if (!(notNegative(*slot) && slot->get<std::uint64_t>() < MAX_SCENARIOS))
        return "slot " + slot->dump() + " is outside 0 to 39.";
    edit.slot = slot->get<int>();
    if (flag != object.end()) {
        if (!(notNegative(*flag) && flag->get<std::uint64_t>() <= 255))
            return "\"flag\" " + flag->dump() + " is outside 0 to 255.";
        edit.flag = static_cast<std::uint8_t>(flag->get<unsigned>());
    }
    if (active != object.end())
        edit.active = active->get<bool>();

    // Texts.
    for (const char* key : {"name", "description"}) {
        const auto text = object.find(key);
        if (text == object.end())
            continue;
        auto bytes = scenarioTextBytes(text->get_ref<const std::string&>(), page);
        if (std::holds_alternative<TextProblem>(bytes))
            return std::string("the ") + key + " contains a character that cannot be stored in a scenario file.";
        (std::string_view(key) == "name" ? edit.name : edit.description) = std::move(std::get<std::string>(bytes));
    }
    if (const auto failure = edit.check())
        return std::string(fieldCheckMessage(*failure));
    return edit;
}

} // namespace

std::variant<std::vector<SlotEdit>, std::string> readSlotEdits(std::string_view json, CodePage page)
{
    const Document doc = parse(json);
    if (!doc.isArray)
        return doc.syntaxError ? *doc.syntaxError : std::string("The JSON input is not an array of slot objects.");

    std::vector<SlotEdit> edits;
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        auto edit = check(doc.elements[i], doc.repeats[i], page);
        if (std::holds_alternative<std::string>(edit))
            return objectPrefix(i) + std::get<std::string>(edit);
        edits.push_back(std::move(std::get<SlotEdit>(edit)));
    }
    if (doc.syntaxError)
        return *doc.syntaxError;
    return edits;
}

std::optional<std::string> settleActiveAndFlag(std::vector<SlotEdit>& edits, ScenarioTable table)
{
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SlotEdit& edit = edits[i];
        SCENARIO& slot = table[edit.slot];
        if (edit.active && edit.flag && *edit.active != (*edit.flag != 0)) {
            const bool flagKept = *edit.flag == static_cast<std::uint8_t>(slot.bActive);
            const bool activeKept = *edit.active == (slot.bActive != 0);
            if (flagKept)
                edit.flag.reset();
            else if (activeKept)
                edit.active.reset();
            else
                return objectPrefix(i) + "\"active\" and \"flag\" disagree.";
        }
        slot = edit.applyTo(slot);
    }
    return std::nullopt;
}

std::variant<std::string, TextProblem> scenarioTextBytes(std::string_view utf8, CodePage page)
{
    std::string_view rest = utf8;
    while (!rest.empty()) {
        if (!codepage::takeUtf8(rest))
            return TextProblem::notUtf8;
    }
    const auto bytes = codepage::fromUtf8(page, utf8);
    if (!bytes || bytes->find('\0') != std::string::npos)
        return TextProblem::notStorable;
    return *bytes;
}
