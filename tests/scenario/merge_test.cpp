/*
 * Builds variants of a scenario table, merges them three ways and checks both the merged table and
 * the listed conflicts. The tests copy a shared const base, change the copies as mine and theirs
 * and pass all three to mergeScenarios. A field changed on one side takes that side's value; one
 * changed differently on both keeps mine and is listed with its base, mine and theirs values.
 * resolveMerge and resolveMergeAll then turn the merge into a final table. Choices are matched to
 * conflicts by position, so the order of the list matters: by slot, then name, description, flag.
 */
#include "core/scenario/scenariofile.h"
#include "core/scenario/scenariomerge.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A failed comparison shows the slots as text, not their 176 bytes.
static void PrintTo(const SCENARIO& s, std::ostream* os)
{
    *os << '{' << ::testing::PrintToString(s.GetName()) << ", " << ::testing::PrintToString(s.GetDescription())
        << ", " << s.bActive << '}';
}

namespace {

const std::string kSample = HALQUORV_SOURCE_DIR "/samples/quorvald.bin";

MergeValue text(const std::string& bytes) { return bytes; }
// A flag in a conflict is one unsigned byte, so a record's -1 is expected as flag(0xFF), and
// 0x1280 as flag(0x80).
MergeValue flag(int byte) { return static_cast<std::uint8_t>(byte); }

// The three values share one type, so swapped arguments would still compile: keep the order base,
// mine, theirs.
MergeConflict conflict(int slot, MergeField field, MergeValue base, MergeValue mine, MergeValue theirs)
{
    return {slot, field, std::move(base), std::move(mine), std::move(theirs)};
}

// Text for failure messages: a conflict on the name of slot 3 gives "slot 3 name; ", and an empty
// list gives an empty string.
std::string describe(const std::vector<MergeConflict>& conflicts)
{
    std::string text;
    for (const MergeConflict& c : conflicts) {
        text += "slot " + std::to_string(c.slot) + " " + std::string(mergeFieldName(c.field)) + "; ";
    }
    return text;
}

using Change = std::function<void(ScenarioTable&)>;
// A side without changes still needs a callable, because the test calls mine, theirs and result
// unconditionally and an empty std::function would throw std::bad_function_call.
const Change kNone = [](ScenarioTable&) {};

// Each case: what mine and theirs do to the base, what the result becomes
// (the same changes applied to the base) and the conflicts listed.
struct MergeCase {
    const char* what;
    Change mine;
    Change theirs;
    // Written out by hand for each case. Where both sides change a field differently, it has to
    // carry mine's change.
    Change result;
    // Compared as a whole vector, so entries must stand in the order the merge lists them: rising
    // slots, and name, description, flag within a slot.
    std::vector<MergeConflict> conflicts;
};

// Expected values below depend on what taggedTable gives: slot 3 is "Base 3" with "About 3", the
// flag is 1 in slots 0 and 4 and 0 in slots 3 and 9. Changing that helper changes what counts as a
// conflict here.
const ScenarioTable kBase = taggedTable("Base");

std::vector<MergeCase> mergeCases()
{
    // The returned closure copies the pointer, not the characters. That works because the cases
    // pass string literals; a pointer into a temporary string would dangle by the time the test
    // runs the change.
    const auto name = [](int slot, const char* text) { return [=](ScenarioTable& t) { t[slot].SetName(text); }; };
    const auto description = [](int slot, const char* text) {
        return [=](ScenarioTable& t) { t[slot].SetDescription(text); };
    };
    // The cast keeps 16 bits, so a case can set more than the file's byte. 0x0101 and 0x0201 both
    // have the low byte 1, which is also the base's flag in slot 4, so neither side counts as
    // changed and mine's 0x0101 stays.
    const auto active = [](int slot, int value) {
        return [=](ScenarioTable& t) { t[slot].bActive = static_cast<std::int16_t>(value); };
    };
    // Runs a before b, so b would win if both set the same field. Calls nest to combine more than
    // two changes.
    const auto both = [](Change a, Change b) {
        return [=](ScenarioTable& t) {
            a(t);
            b(t);
        };
    };
    // kBase: slot 3 "Base 3", "About 3", inactive; slot 4 active.
    return {
        {"nothing changed", kNone, kNone, kNone, {}},
        {"mine's name", name(3, "Mine"), kNone, name(3, "Mine"), {}},
        {"theirs' name", kNone, name(3, "Theirs"), name(3, "Theirs"), {}},
        {"mine's description", description(3, "Mine"), kNone, description(3, "Mine"), {}},
        {"theirs' description", kNone, description(3, "Theirs"), description(3, "Theirs"), {}},
        {"mine's flag", active(3, 1), kNone, active(3, 1), {}},
        {"theirs' flag", kNone, active(4, 0), active(4, 0), {}},
        {"theirs' flag byte 0x80", kNone, active(4, -128), active(4, -128), {}},
        {"an emptied name", kNone, name(3, ""), name(3, ""), {}},
        {"the same name on both sides", name(3, "Same"), name(3, "Same"), name(3, "Same"), {}},
        {"the same description on both sides", description(3, "Same"), description(3, "Same"),
         description(3, "Same"), {}},
        {"the same flag on both sides", active(3, 2), active(3, 2), active(3, 2), {}},
        {"different fields of one slot", name(3, "Mine"), both(description(3, "Theirs"), active(3, 1)),
         both(name(3, "Mine"), both(description(3, "Theirs"), active(3, 1))), {}},
        {"different slots", name(3, "Mine"), name(5, "Theirs"), both(name(3, "Mine"), name(5, "Theirs")), {}},
        {"a swap of two slots on one side", [](ScenarioTable& t) { std::swap(t[1], t[2]); }, kNone,
         [](ScenarioTable& t) { std::swap(t[1], t[2]); }, {}},
        {"a name on both sides", name(3, "Mine"), name(3, "Theirs"), name(3, "Mine"),
         {conflict(3, MergeField::name, text("Base 3"), text("Mine"), text("Theirs"))}},
        {"a description on both sides", description(7, "Mine"), description(7, "Theirs"), description(7, "Mine"),
         {conflict(7, MergeField::description, text("About 7"), text("Mine"), text("Theirs"))}},
        {"a flag on both sides", active(4, 2), active(4, -1), active(4, 2),
         {conflict(4, MergeField::flag, flag(1), flag(2), flag(0xFF))}},
        {"one side empties what the other changes", name(3, ""), name(3, "Theirs"), name(3, ""),
         {conflict(3, MergeField::name, text("Base 3"), text(""), text("Theirs"))}},
        {"every field of a slot, and a clean change beside",
         both(both(name(9, "M"), description(9, "M")), both(active(9, 1), name(2, "Mine"))),
         both(both(name(9, "T"), description(9, "T")), both(active(9, 3), description(8, "Theirs"))),
         both(both(name(9, "M"), description(9, "M")),
              both(active(9, 1), both(name(2, "Mine"), description(8, "Theirs")))),
         {conflict(9, MergeField::name, text("Base 9"), text("M"), text("T")),
          conflict(9, MergeField::description, text("About 9"), text("M"), text("T")),
          conflict(9, MergeField::flag, flag(0), flag(1), flag(3))}},
        {"conflicts listed in slot order", both(name(30, "M30"), description(2, "M2")),
         both(name(30, "T30"), description(2, "T2")), both(name(30, "M30"), description(2, "M2")),
         {conflict(2, MergeField::description, text("About 2"), text("M2"), text("T2")),
          conflict(30, MergeField::name, text("Base 30"), text("M30"), text("T30"))}},
        // Only the byte the file holds counts.
        {"a flag that differs above its byte", active(4, 0x0101), active(4, 0x0201), active(4, 0x0101), {}},
        {"flags alike as bytes on both sides", active(4, -1), active(4, 0xFF), active(4, -1), {}},
    };
}

TEST(ScenarioMerge, ThreeWayRuleFieldByField)
{
    for (const MergeCase& c : mergeCases()) {
        // Fresh copies for each case, so that no change leaks into the next one.
        ScenarioTable mine = kBase;
        ScenarioTable theirs = kBase;
        ScenarioTable expected = kBase;
        c.mine(mine);
        c.theirs(theirs);
        c.result(expected);
        const ScenarioMerge merge = mergeScenarios(kBase, mine, theirs);
        EXPECT_EQ(merge.table, expected) << c.what;
        EXPECT_EQ(merge.conflicts, c.conflicts) << c.what << ": " << describe(merge.conflicts);
    }
}

TEST(ScenarioMerge, EverySlotTakesPart)
{
    ScenarioTable mine = kBase;
    ScenarioTable theirs = kBase;
    ScenarioTable both = kBase;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        // Even slots change in mine and odd ones in theirs, from slot 0 in mine to slot 39 in
        // theirs. No slot changes on both sides, so the merge must take all forty names without a
        // conflict.
        ScenarioTable& side = slot % 2 == 0 ? mine : theirs;
        side[slot].SetName("Changed " + std::to_string(slot));
        both[slot].SetName("Changed " + std::to_string(slot));
    }
    ScenarioMerge merge = mergeScenarios(kBase, mine, theirs);
    EXPECT_EQ(merge.table, both);
    EXPECT_TRUE(merge.conflicts.empty());

    // Every slot changed on both sides: forty conflicts, slot 0 first.
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        // The names from the first round stay changed, so now each slot has a clean name change on
        // one side and a description conflict.
        mine[slot].SetDescription("Mine " + std::to_string(slot));
        theirs[slot].SetDescription("Theirs " + std::to_string(slot));
    }
    merge = mergeScenarios(kBase, mine, theirs);
    // Must stop the test on a wrong size, since the loop below indexes the conflicts by slot.
    ASSERT_EQ(merge.conflicts.size(), static_cast<std::size_t>(MAX_SCENARIOS));
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        EXPECT_EQ(merge.conflicts[slot],
                  conflict(slot, MergeField::description, text(kBase[slot].GetDescription()),
                           text("Mine " + std::to_string(slot)), text("Theirs " + std::to_string(slot))));
        // A conflict in the description does not hold back the name: odd slots still take theirs'
        // name.
        EXPECT_EQ(merge.table[slot].GetName(), "Changed " + std::to_string(slot));
        EXPECT_EQ(merge.table[slot].GetDescription(), "Mine " + std::to_string(slot));
    }
}

// Bytes after a text's first NUL (as a record from the clipboard can hold
// them) are no change; a record kept from mine keeps them as they lie.
TEST(ScenarioMerge, BytesAfterANulAreNoChange)
{
    ScenarioTable mine = kBase;
    // "Base 3" takes bytes 0 to 5 and its NUL byte 6, so the stray bytes start at 7 and leave the
    // text as it was. "About 3" is one longer, hence the 8 below.
    std::memcpy(mine[3].szName.data() + 7, "junk", 4);         // "Base 3\0junk..."
    std::memcpy(mine[3].szDescription.data() + 8, "more", 4);  // "About 3\0more..."
    ScenarioTable theirs = kBase;
    std::memcpy(theirs[5].szName.data() + 7, "else", 4);

    ScenarioMerge merge = mergeScenarios(kBase, mine, theirs);
    EXPECT_TRUE(merge.conflicts.empty());
    // Slot 3 keeps mine's stray bytes, and slot 5 does not pick up those of theirs.
    EXPECT_EQ(merge.table, mine);

    // Theirs' new name replaces mine's, whose stray bytes were no change of its own.
    theirs[3].SetName("Theirs");
    merge = mergeScenarios(kBase, mine, theirs);
    EXPECT_TRUE(merge.conflicts.empty());
    // Compares the whole field, not GetName(): "Theirs" also ends at byte 6, so leftover "junk"
    // from byte 7 on would be hidden behind the NUL.
    EXPECT_EQ(merge.table[3].szName, theirs[3].szName);
    EXPECT_EQ(merge.table[3].szDescription, mine[3].szDescription);

    // And the base's stray bytes do not make mine's plain name a change.
    ScenarioTable base = kBase;
    // If these bytes counted, mine's plain "Base 6" would look like a change and conflict with
    // "Theirs".
    std::memcpy(base[6].szName.data() + 7, "old", 3);
    theirs = kBase;
    theirs[6].SetName("Theirs");
    merge = mergeScenarios(base, kBase, theirs);
    EXPECT_TRUE(merge.conflicts.empty());
    EXPECT_EQ(merge.table[6].GetName(), "Theirs");
}

// The sample file (names of 14 bytes, a description of 160) and a table of
// every flag byte, each merged with itself and with one other table in
// every role.
TEST(ScenarioMerge, MergingAFileWithItselfIsTheIdentity)
{
    ScenarioTable sample;
    ASSERT_TRUE(readScenarioFile(kSample, sample));
    ScenarioTable flags = taggedTable("Flags");
    // Gives forty different bytes, sign-extended from 8 bits: slot 18 holds 126, slot 19 gets 133
    // and holds -123, and slot 37 gets 259 and holds 3.
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot)
        flags[slot].bActive = static_cast<std::int16_t>(static_cast<std::int8_t>(slot * 7));
    const ScenarioTable* tables[] = {&sample, &flags, &kBase};
    for (const ScenarioTable* table : tables) {
        const ScenarioTable& x = *table;
        // The partner must be another table than x, or the one-sided merges below would have no
        // change to carry over.
        const ScenarioTable& other = table == &kBase ? sample : kBase;
        ScenarioMerge merge = mergeScenarios(x, x, x);
        EXPECT_EQ(merge.table, x);
        EXPECT_TRUE(merge.conflicts.empty());
        EXPECT_EQ(mergeScenarios(x, other, x).table, other); // only mine changed
        EXPECT_EQ(mergeScenarios(x, x, other).table, other); // only theirs changed
        EXPECT_EQ(mergeScenarios(x, other, other).table, other); // both alike
        EXPECT_TRUE(mergeScenarios(x, other, other).conflicts.empty());
    }
}

TEST(ScenarioMerge, ConflictsResolveAllOrEachWay)
{
    ScenarioTable mine = kBase;
    ScenarioTable theirs = kBase;
    mine[1].SetName("Mine");
    theirs[1].SetName("Theirs");
    mine[2].SetDescription("Mine");
    theirs[2].SetDescription("Theirs");
    mine[4].bActive = 0;
    theirs[4].bActive = -1;
    mine[10].SetName("Clean"); // no conflict: every way keeps it
    const ScenarioMerge merge = mergeScenarios(kBase, mine, theirs);
    // The order is slot 1's name, slot 2's description, slot 4's flag; the choice lists below
    // follow it.
    ASSERT_EQ(merge.conflicts.size(), 3u);

    EXPECT_EQ(resolveMergeAll(merge, MergeSide::mine), merge.table);
    // Holds because theirs has no clean change of its own that the merge would have added to mine.
    EXPECT_EQ(resolveMergeAll(merge, MergeSide::mine), mine);

    ScenarioTable allTheirs = theirs;
    // Choosing theirs applies to conflicts alone, so mine's clean name in slot 10 survives and has
    // to be added to the expected table.
    allTheirs[10].SetName("Clean");
    EXPECT_EQ(resolveMergeAll(merge, MergeSide::theirs), allTheirs);

    ScenarioTable each = mine;
    each[2].SetDescription("Theirs");
    EXPECT_EQ(resolveMerge(merge, {MergeSide::mine, MergeSide::theirs, MergeSide::mine}), each);
    each[4].bActive = -1; // the byte 0xFF as a read of the file gives it
    EXPECT_EQ(resolveMerge(merge, {MergeSide::mine, MergeSide::theirs, MergeSide::theirs}), each);
    // Conflicts without a choice keep mine.
    ScenarioTable first = mine;
    first[1].SetName("Theirs");
    // One choice for three conflicts: slot 1 takes theirs, while slots 2 and 4 stay as mine.
    EXPECT_EQ(resolveMerge(merge, {MergeSide::theirs}), first);
}

TEST(ScenarioMerge, ConflictValuesAreTheComparedBytes)
{
    ScenarioTable mine = kBase;
    ScenarioTable theirs = kBase;
    // Fills all 14 bytes, so the compared value has to end at the field's width and not run on
    // into the description.
    std::memcpy(mine[0].szName.data(), "Full fourteen!", 14); // no NUL at all
    theirs[0].SetName(std::string("Caf\xE9", 4));
    mine[0].bActive = 0x1280; // the byte 0x80
    theirs[0].bActive = 0x7F;
    const ScenarioMerge merge = mergeScenarios(kBase, mine, theirs);
    // Name and flag differ on both sides; the description was left alone and gives no conflict.
    ASSERT_EQ(merge.conflicts.size(), 2u);
    EXPECT_EQ(merge.conflicts[0], conflict(0, MergeField::name, text("Base 0"), text("Full fourteen!"),
                                           text(std::string("Caf\xE9", 4))));
    // The values are bytes, not the records' 16-bit numbers: mine's 0x1280 is listed as 0x80.
    EXPECT_EQ(merge.conflicts[1], conflict(0, MergeField::flag, flag(1), flag(0x80), flag(0x7F)));
    EXPECT_EQ(merge.table[0].bActive, 0x1280); // mine's as it lies
    EXPECT_EQ(mergeFieldName(MergeField::name), "name");
    EXPECT_EQ(mergeFieldName(MergeField::description), "description");
    EXPECT_EQ(mergeFieldName(MergeField::flag), "flag");
}

} // namespace
