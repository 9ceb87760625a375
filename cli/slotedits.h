#pragma once

#include "core/scenario/slotedit.h"
#include "core/text/codepage.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Reads a JSON array of slot objects and checks every object in order:
// syntax, types, unknown or repeated keys, the slot's range, the texts
// against the code page, then the field checks. Returns the edits, one for
// each object, their texts turned into the bytes of the code page; or the
// message for the first object that fails ("object 3: ..."), or for a
// document that is no array of objects. An object may give `active` and
// `flag` that disagree: settleActiveAndFlag() decides them against the file.
std::variant<std::vector<SlotEdit>, std::string> readSlotEdits(std::string_view json, CodePage page);

// Decides each edit whose `active` and `flag` disagree by the slot as it
// stands when the edit comes to it (the table's, or as an earlier edit left
// it): the one that equals the slot's own is dropped, so that the one a
// script changed wins (`show --json | jq '.[3].active = false'`). When both
// differ from the slot, the message for that object ("object 3: ...").
std::optional<std::string> settleActiveAndFlag(std::vector<SlotEdit>& edits, ScenarioTable table);

// Why a text cannot be stored as a scenario text, if it cannot.
enum class TextProblem { notUtf8, notStorable };

// The bytes of a UTF-8 text in the code page. A text that is not UTF-8, that
// holds a character the page lacks or a NUL (which would end the stored text
// early) cannot be stored.
std::variant<std::string, TextProblem> scenarioTextBytes(std::string_view utf8, CodePage page);
