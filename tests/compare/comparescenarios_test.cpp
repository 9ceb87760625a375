/*
 * Checks CompareScenarios, which turns two scenario tables into lines of text with a kind: one per
 * reference slot in slot order, then one for each target slot that no reference slot accounts for.
 * Hand-made cases edit two equal tables and state which lines differ. Two random tests work out
 * what must follow from the result itself, one from the text of the lines, the other from the slot
 * numbers that the four-argument call returns beside them. Both draw from small pools with fixed
 * seeds, so duplicates are common.
 */
#include "core/compare/comparescenarios.h"

#include "support/taggedtable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace {

using Kind = CCompareResult::Kind;

std::string TwoDigits(int n)
{
    // Twelve bytes hold the longest int, "-2147483648", and its terminator, so no n is cut.
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

SCENARIO Make(const std::string& name, const std::string& description, std::int16_t active)
{
    SCENARIO s;
    s.SetName(name);
    s.SetDescription(description);
    // The flag is stored as given, not reduced to 0 or 1, so records with flags such as -1 can be
    // made.
    s.bActive = active;
    return s;
}

// Forty distinct scenarios, "Scenario 00" to "Scenario 39", odd slots active.
ScenarioTable BaseTable()
{
    return taggedTable("Scenario", {.twoDigitNumbers = true,
                                    .description = [](int i) { return "Briefing " + std::to_string(i); },
                                    .active = [](int i) { return i % 2 != 0; },
                                    .filledSlots = MAX_SCENARIOS});
}

struct Case {
    const char* name;
    // Gets two equal base tables and edits either or both in place; an empty change leaves them
    // equal.
    std::function<void(ScenarioTable& reference, ScenarioTable& target)> change;
    // The lines of the reference slots that do not match; every other slot's
    // line is "NN. (name) Matches".
    std::map<int, CCompareResult> lines;
    // Texts of the added lines, in ascending order of target slot, because the test appends them
    // as they stand.
    std::vector<std::string> added;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

CCompareResult Moved(const std::string& text) { return {text, Kind::kindMoved}; }
CCompareResult Deleted(const std::string& text) { return {text, Kind::kindDeleted}; }
CCompareResult Modified(const std::string& text) { return {text, Kind::kindModified}; }

// Together the cases set the rules. An identical record in the same slot matches; one found in
// another slot is a move. A record with no identical copy in the target is modified if its slot
// still shares the name or the description; if both differ, the old one is deleted and the new one
// added. Stored bytes are compared, not shown text: "Scenario 05" has its terminator at index 11,
// so an X at index 12 is a changed name although it prints the same.
const Case kCases[] = {
    {"EqualTables", [](ScenarioTable&, ScenarioTable&) {}, {}, {}},
    {"SwapOfTwoSlots",
     [](ScenarioTable&, ScenarioTable& t) { std::swap(t[3], t[7]); },
     {{3, Moved("03. (Scenario 03) Moved to 7")}, {7, Moved("07. (Scenario 07) Moved to 3")}},
     {}},
    {"NameAndDescriptionChanged",
     [](ScenarioTable& r, ScenarioTable& t) {
         // Both sides are replaced so that name, description and flag all differ; with no text in
         // common the slot gives a deleted and an added line instead of a modified one.
         r[5] = Make("Old", "Old story", 1);
         t[5] = Make("New", "New story", 0);
     },
     {{5, Deleted("05. (Old) Deleted")}},
     {"target 05. (New) Added"}},
    {"OnlyTheFlag",
     [](ScenarioTable&, ScenarioTable& t) { t[5].bActive = 0; },
     {{5, Modified("05. (Scenario 05) Modified: Active state changed")}},
     {}},
    {"NameAndFlag",
     [](ScenarioTable& r, ScenarioTable& t) {
         // The description "Briefing 5" stays equal on both sides, which is enough to keep this a
         // modification of "Old".
         r[5].SetName("Old");
         t[5].SetName("New");
         t[5].bActive = 0;
     },
     {{5, Modified("05. (Old) Modified: Name changed, Active state changed")}},
     {}},
    {"OnlyTheDescription",
     [](ScenarioTable&, ScenarioTable& t) { t[5].SetDescription("Briefing five, revised"); },
     {{5, Modified("05. (Scenario 05) Modified: Description changed")}},
     {}},
    {"DescriptionAndFlag",
     [](ScenarioTable&, ScenarioTable& t) {
         t[6].SetDescription("Other");
         t[6].bActive = 1;
     },
     {{6, Modified("06. (Scenario 06) Modified: Description changed, Active state changed")}},
     {}},
    {"CaseOnlyNameChange",
     [](ScenarioTable&, ScenarioTable& t) { t[5].SetName("SCENARIO 05"); },
     {{5, Modified("05. (Scenario 05) Modified: Name changed")}},
     {}},
    {"FlagsOneAndMinusOne",
     [](ScenarioTable&, ScenarioTable& t) { t[5].bActive = -1; },
     {{5, Modified("05. (Scenario 05) Modified: Active state changed")}},
     {}},
    {"FlagsOneAndTwo",
     [](ScenarioTable&, ScenarioTable& t) { t[9].bActive = 2; },
     {{9, Modified("09. (Scenario 09) Modified: Active state changed")}},
     {}},
    {"BytesBehindTheNameTerminator",
     [](ScenarioTable&, ScenarioTable& t) { t[5].szName[12] = 'X'; },
     {{5, Modified("05. (Scenario 05) Modified: Name changed")}},
     {}},
    {"BytesBehindTheDescriptionTerminator",
     [](ScenarioTable&, ScenarioTable& t) { t[5].szDescription[159] = '\x01'; },
     {{5, Modified("05. (Scenario 05) Modified: Description changed")}},
     {}},
    {"RemovedScenarioResetToUnused",
     [](ScenarioTable&, ScenarioTable& t) { t[5].Reset(); },
     {{5, Deleted("05. (Scenario 05) Deleted")}},
     {"target 05. (Unused) Added"}},
    {"ResetSlotFoundAtAnotherResetSlot",
     [](ScenarioTable& r, ScenarioTable& t) {
         // Reset slots are compared like other records: slot 9 matches in place, and slot 8, whose
         // own place now holds "Fresh", is reported as moved to the same slot 9.
         r[8].Reset();
         r[9].Reset();
         t[8] = Make("Fresh", "A new scenario", 1);
         t[9].Reset();
     },
     {{8, Moved("08. (Unused) Moved to 9")}},
     {"target 08. (Fresh) Added"}},
    {"ResetSlotWithNoResetSlotInTheTarget",
     [](ScenarioTable& r, ScenarioTable& t) {
         r[8].Reset();
         t[8] = Make("Fresh", "A new scenario", 0);
     },
     {{8, Deleted("08. (Unused) Deleted")}},
     {"target 08. (Fresh) Added"}},
    {"SeveralSlotsMovedToOneTargetSlot",
     [](ScenarioTable& r, ScenarioTable& t) {
         const SCENARIO common = Make("Common", "Shared", 1);
         // Slot 10 matches in place and so needs no entry below; 2, 3 and 12 all point to it.
         // Their target slots still hold the base records, which the reference has lost, hence the
         // three added lines.
         for (int i : {2, 3, 10, 12})
             r[i] = common;
         t[10] = common;
     },
     {{2, Moved("02. (Common) Moved to 10")},
      {3, Moved("03. (Common) Moved to 10")},
      {12, Moved("12. (Common) Moved to 10")}},
     {"target 02. (Scenario 02) Added", "target 03. (Scenario 03) Added", "target 12. (Scenario 12) Added"}},
    {"MoveGoesToTheLowestSlot",
     [](ScenarioTable&, ScenarioTable& t) {
         // Both copies are taken before slot 3 is overwritten. Slot 15 wins as the lowest holder
         // of the record; slot 25, an identical copy that no line points to, is listed as added.
         t[25] = t[3];
         t[15] = t[3];
         t[3] = Make("Other", "Something else", 1);
     },
     {{3, Moved("03. (Scenario 03) Moved to 15")},
      {15, Deleted("15. (Scenario 15) Deleted")},
      {25, Deleted("25. (Scenario 25) Deleted")}},
     {"target 03. (Other) Added", "target 25. (Scenario 03) Added"}},
    {"MovedAndEditedIsNoMove",
     [](ScenarioTable&, ScenarioTable& t) {
         t[20] = t[3];
         // One changed field is enough to stop the copy in slot 20 from counting as the moved
         // record, even though its name and flag are still those of slot 3.
         t[20].SetDescription("Edited after the move");
         t[3] = Make("Other", "Something else", 1);
     },
     {{3, Deleted("03. (Scenario 03) Deleted")}, {20, Deleted("20. (Scenario 20) Deleted")}},
     {"target 03. (Other) Added", "target 20. (Scenario 03) Added"}},
    {"FourteenCharacterName",
     [](ScenarioTable& r, ScenarioTable& t) {
         // Both names fill the field with exactly 14 characters. Slot 4 is the same on both sides
         // and must print as a match; slot 6 differs in its flag.
         r[4].SetName("Thornwick Gate");
         t[4] = r[4];
         r[6].SetName("Salt Flats Run");
         t[6] = r[6];
         t[6].bActive = 1;
     },
     {{6, Modified("06. (Salt Flats Run) Modified: Active state changed")}},
     {}},
};

class CompareCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompareCases, GivesTheExpectedLines)
{
    const Case& c = GetParam();
    ScenarioTable reference = BaseTable();
    ScenarioTable target = BaseTable();
    c.change(reference, target);
    // Copies are taken after the edit, so the last two checks compare against what the call
    // received.
    const ScenarioTable referenceBefore = reference;
    const ScenarioTable targetBefore = target;

    std::vector<CCompareResult> expected;
    // A slot without an entry in the case gets the match line, built from the edited reference, so
    // slot 4 of FourteenCharacterName is expected under its new name.
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const auto line = c.lines.find(i);
        if (line != c.lines.end())
            expected.push_back(line->second);
        else
            expected.emplace_back(TwoDigits(i) + ". (" + reference[i].GetName() + ") Matches", Kind::kindMatch);
    }
    for (const auto& text : c.added)
        expected.emplace_back(text, Kind::kindAdded);

    // A stale entry goes in first: the size check below fails if the call appends to the list
    // instead of replacing it.
    std::vector<CCompareResult> results{{"left over", Kind::kindMoved}};
    CompareScenarios(reference, target, results);
    ASSERT_EQ(results.size(), expected.size());
    for (std::size_t n = 0; n < results.size(); ++n) {
        EXPECT_EQ(results[n].m_strText, expected[n].m_strText) << "line " << n;
        EXPECT_EQ(results[n].m_nKind, expected[n].m_nKind) << "line " << n;
    }
    EXPECT_EQ(reference, referenceBefore);
    EXPECT_EQ(target, targetBefore);
}

INSTANTIATE_TEST_SUITE_P(Compare, CompareCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compare, EverySlotDeletedGivesEightyLines)
{
    const ScenarioTable reference = BaseTable();
    ScenarioTable target;
    // No new name or description equals a base one, so no slot can match, move or be modified: 40
    // deleted and 40 added lines, the largest result possible.
    for (int i = 0; i < MAX_SCENARIOS; ++i)
        target[i] = Make("New " + TwoDigits(i), "Other briefing " + std::to_string(i), 1);

    std::vector<CCompareResult> results;
    CompareScenarios(reference, target, results);
    ASSERT_EQ(results.size(), 80u);
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        EXPECT_EQ(results[i], CCompareResult(TwoDigits(i) + ". (Scenario " + TwoDigits(i) + ") Deleted",
                                             Kind::kindDeleted));
        EXPECT_EQ(results[MAX_SCENARIOS + i],
                  CCompareResult("target " + TwoDigits(i) + ". (New " + TwoDigits(i) + ") Added", Kind::kindAdded));
    }
}

TEST(Compare, FullNameFieldIsShownWholeAndNeverMore)
{
    ScenarioTable reference = BaseTable();
    ScenarioTable target = BaseTable();
    // A full name field has no terminator; the description's bytes follow it.
    reference[4].SetName("Thornwick Gate");
    // Reading the name up to a terminator would run on and print "Thornwick GateGate story".
    reference[4].SetDescription("Gate story");
    target[4] = reference[4];
    std::vector<CCompareResult> results;
    CompareScenarios(reference, target, results);
    EXPECT_EQ(results[4].m_strText, "04. (Thornwick Gate) Matches");

    // SetName keeps the first 14 characters, "Westmarch Ford". The description changes too, as a
    // shared one would make this a modified line.
    target[4].SetName("Westmarch Ford and more");
    target[4].SetDescription("Other");
    CompareScenarios(reference, target, results);
    EXPECT_EQ(results[4].m_strText, "04. (Thornwick Gate) Deleted");
    EXPECT_EQ(results.back().m_strText, "target 04. (Westmarch Ford) Added");
}

// Tables drawn from a small pool of records, so that matches, moves and
// shared destinations are frequent, always give one line per reference slot
// in order and then added lines for ascending target slots.
TEST(Compare, AnyTablesGiveFortyToEightyLinesInOrder)
{
    // Three names, two descriptions and three flags give 18 records for 40 slots, so each table
    // must repeat some.
    std::vector<SCENARIO> pool;
    for (const char* name : {"A", "B", "Unused"})
        for (const char* description : {"x", "Unused"})
            for (std::int16_t flag : {0, 1, -1})
                pool.push_back(Make(name, description, flag));

    std::mt19937 random(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int round = 0; round < 300; ++round) {
        ScenarioTable reference;
        ScenarioTable target;
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            reference[i] = pool[pick(random)];
            target[i] = pool[pick(random)];
        }
        std::vector<CCompareResult> results;
        CompareScenarios(reference, target, results);
        ASSERT_GE(results.size(), 40u);
        ASSERT_LE(results.size(), 80u);

        // Marks the target slots that a match, modification or move refers to; what stays unmarked
        // must be exactly the added lines.
        std::array<bool, MAX_SCENARIOS> accounted{};
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            const CCompareResult& line = results[i];
            ASSERT_EQ(line.m_strText.substr(0, 3), TwoDigits(i) + ".");
            ASSERT_NE(line.m_nKind, Kind::kindAdded);
            if (line.m_nKind == Kind::kindMatch || line.m_nKind == Kind::kindModified)
                accounted[i] = true;
            // The destination is the number behind the last space: "08. (Unused) Moved to 9" gives
            // 9.
            if (line.m_nKind == Kind::kindMoved)
                accounted[std::stoi(line.m_strText.substr(line.m_strText.rfind(' ') + 1))] = true;
        }
        std::vector<std::string> added;
        for (int j = 0; j < MAX_SCENARIOS; ++j) {
            if (!accounted[j])
                added.push_back("target " + TwoDigits(j) + ". (" + target[j].GetName() + ") Added");
        }
        ASSERT_EQ(results.size(), MAX_SCENARIOS + added.size());
        for (std::size_t n = 0; n < added.size(); ++n)
            ASSERT_EQ(results[MAX_SCENARIOS + n], CCompareResult(added[n], Kind::kindAdded));
    }
}

} // namespace

namespace {

// The changes part of a modified line as its text lists them.
std::string ChangesText(const CompareLineSlots& line)
{
    std::string text;
    // The order of this list is the order in the text: flags true, false, true give "Name changed,
    // Active state changed".
    for (const auto& [changed, part] : {std::pair{line.nameChanged, "Name changed"},
                                        std::pair{line.descriptionChanged, "Description changed"},
                                        std::pair{line.activeChanged, "Active state changed"}}) {
        if (changed)
            text += (text.empty() ? "" : ", ") + std::string(part);
    }
    return text;
}

// Tables from the same small pool as above: the slots of every line name the
// records its text and kind speak of, and the lines are those of the plain call.
TEST(Compare, EachLineNamesTheSlotsItIsAbout)
{
    // Eight records for 40 slots make moves frequent, yet over 300 rounds a record is sometimes
    // absent from the target, which a deleted line needs.
    std::vector<SCENARIO> pool;
    for (const char* name : {"A", "B"})
        for (const char* description : {"x", "y"})
            for (std::int16_t flag : {0, 1})
                pool.push_back(Make(name, description, flag));

    std::mt19937 random(20261230);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::set<int> kindsSeen;
    for (int round = 0; round < 300; ++round) {
        ScenarioTable reference;
        ScenarioTable target;
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            reference[i] = pool[pick(random)];
            target[i] = pool[pick(random)];
        }
        std::vector<CCompareResult> plain;
        CompareScenarios(reference, target, plain);
        std::vector<CCompareResult> results;
        // The stale entry must be gone after the call, as this list has to run parallel to the
        // lines.
        std::vector<CompareLineSlots> slots{{7, 7, true, true, true}};
        CompareScenarios(reference, target, results, slots);
        ASSERT_EQ(results, plain);
        ASSERT_EQ(slots.size(), results.size());

        for (std::size_t n = 0; n < results.size(); ++n) {
            const CompareLineSlots& s = slots[n];
            const std::string& text = results[n].m_strText;
            kindsSeen.insert(results[n].m_nKind);
            // -1 stands for no slot on that side: a deleted line has no target slot, an added line
            // no reference slot.
            const int i = s.referenceSlot;
            const int j = s.targetSlot;
            const bool noChanges = !s.nameChanged && !s.descriptionChanged && !s.activeChanged;
            switch (results[n].m_nKind) {
            case Kind::kindMatch:
                ASSERT_TRUE(i == int(n) && j == i && noChanges && reference[i] == target[j]) << text;
                break;
            case Kind::kindMoved:
                ASSERT_TRUE(i == int(n) && j != i && noChanges && reference[i] == target[j]) << text;
                ASSERT_EQ(text, TwoDigits(i) + ". (" + reference[i].GetName() + ") Moved to " + std::to_string(j));
                break;
            case Kind::kindDeleted:
                ASSERT_TRUE(i == int(n) && j == -1 && noChanges) << text;
                break;
            case Kind::kindModified:
                ASSERT_TRUE(i == int(n) && j == i) << text;
                // The flags are checked against the stored fields, not the printed names, since
                // bytes behind a terminator count as a change.
                ASSERT_EQ(s.nameChanged, reference[i].szName != target[i].szName) << text;
                ASSERT_EQ(s.descriptionChanged, reference[i].szDescription != target[i].szDescription) << text;
                ASSERT_EQ(s.activeChanged, reference[i].bActive != target[i].bActive) << text;
                ASSERT_EQ(text, TwoDigits(i) + ". (" + reference[i].GetName() + ") Modified: " + ChangesText(s));
                break;
            case Kind::kindAdded:
                ASSERT_TRUE(i == -1 && j >= 0 && noChanges) << text;
                ASSERT_EQ(text, "target " + TwoDigits(j) + ". (" + target[j].GetName() + ") Added");
                break;
            }
        }
    }
    // All five kinds have to turn up at least once, or a branch of the switch above went untested.
    EXPECT_EQ(kindsSeen.size(), 5u);
}

} // namespace
