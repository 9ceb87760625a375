/*
 * Checks a single scenario record and the rules for editing it: how texts are cut and padded into
 * fixed fields, how the record maps to its 176-byte image, how it is shown in a list, and which
 * edits are refused or need confirmation. The tests are independent and build their own records. A
 * text that fills its field has no NUL after it, so reads are bounded by the field's width, and a
 * flag byte is widened with its sign.
 */
#include "core/scenario/fieldcheck.h"
#include "core/scenario/scenario.h"
#include "core/scenario/slotedit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the whole field with its NULs, where GetName() would stop at the text's end and hide
// leftover bytes.
std::string bytes(const auto& field) { return std::string(field.begin(), field.end()); }

TEST(Scenario, NewRecordAndTableAreInResetState)
{
    ScenarioTable table;
    for (const SCENARIO& s : table) {
        EXPECT_EQ(s.bActive, 0);
        EXPECT_EQ(bytes(s.szName), std::string("Unused") + std::string(8, '\0'));
        EXPECT_EQ(bytes(s.szDescription), std::string("Unused") + std::string(154, '\0'));
    }
}

TEST(Scenario, SetNameClearsAndCutsAtFieldWidthOrNul)
{
    struct Case {
        std::string text;
        std::string field;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},           // 20 characters: first 14, no NUL
        {"Q", std::string("Q") + std::string(13, '\0')},                     // whatever it held before is cleared
        {"", std::string(14, '\0')},
        {std::string("ab\0cd", 5), std::string("ab") + std::string(12, '\0')}, // nothing after a NUL is kept
    };
    for (const auto& c : cases) {
        SCENARIO s;
        // Fills all 14 bytes first, so a tail that the next call fails to clear shows up as X.
        s.SetName("XXXXXXXXXXXXXXXXXXXX");
        s.SetName(c.text);
        EXPECT_EQ(bytes(s.szName), c.field) << c.text;
    }
}

TEST(Scenario, GetTextsAreBoundedByTheField)
{
    SCENARIO s;
    // Exactly 14 characters, so no NUL separates the name from the description behind it.
    s.SetName("Thornwick Gate");
    s.SetDescription(std::string(200, 'd'));
    EXPECT_EQ(s.GetName(), "Thornwick Gate"); // nothing of the description that follows
    EXPECT_EQ(s.GetDescription(), std::string(160, 'd'));
}

TEST(Scenario, ImageIsTheInMemoryLayoutWithLittleEndianFlag)
{
    SCENARIO s;
    s.SetName("Iron Ford");
    s.SetDescription("Hold\r\nfast");
    // As 16 bits -2 is 0xFFFE, stored low byte first: 0xFE at 174, 0xFF at 175. The name takes
    // bytes 0 to 13 and the description 14 to 173.
    s.bActive = -2;
    const auto image = s.toImage();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 14), "Iron Ford" + std::string(5, '\0'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 14, 10), "Hold\r\nfast");
    EXPECT_EQ(image[174], 0xFE);
    EXPECT_EQ(image[175], 0xFF);
    EXPECT_EQ(SCENARIO::fromImage(image), s);
}

TEST(Scenario, ListLine)
{
    SCENARIO alpha;
    alpha.SetName("Alpha");
    // A negative flag still counts as active and shows "+"; zero shows "-".
    alpha.bActive = -128;
    EXPECT_EQ(scenarioListLine(0, alpha), "00. + Alpha");
    EXPECT_EQ(scenarioListLine(39, SCENARIO()), "39. - Unused");
}

TEST(FieldCheck, LimitsAndMessages)
{
    EXPECT_FALSE(checkScenarioFields(std::string(14, 'n'), std::string(160, 'd')));
    // With both texts too long, the name is the one reported.
    EXPECT_EQ(checkScenarioFields(std::string(15, 'n'), std::string(161, 'd')), FieldCheckFailure::nameTooLong);
    EXPECT_EQ(checkScenarioFields("n", std::string(161, 'd')), FieldCheckFailure::descriptionTooLong);
    EXPECT_EQ(fieldCheckMessage(FieldCheckFailure::nameTooLong),
              "You have specified more than 14 characters for the scenario name.");
    EXPECT_EQ(fieldCheckMessage(FieldCheckFailure::descriptionTooLong),
              "You have specified more than 160 characters for the scenario description.");
    EXPECT_FALSE(isUnusedByGame(37));
    EXPECT_TRUE(isUnusedByGame(38));
    EXPECT_TRUE(isUnusedByGame(39));
}

// A slot edit changes the fields it gives and only those; a flag byte wins
// over the active flag and is stored as a load of that byte gives it.
TEST(SlotEdit, ChangesTheGivenFields)
{
    SCENARIO stored;
    stored.SetName("Old");
    stored.SetDescription("Kept");
    stored.bActive = 5;

    SlotEdit edit;
    edit.slot = 3;
    // An edit with no fields set must return the record untouched, including its flag of 5.
    EXPECT_EQ(edit.applyTo(stored), stored);
    EXPECT_FALSE(edit.check());
    EXPECT_FALSE(edit.needsConfirmation());

    edit.name = "New";
    edit.active = false;
    SCENARIO expected = stored;
    expected.SetName("New");
    expected.bActive = 0;
    EXPECT_EQ(edit.applyTo(stored), expected);

    // active is still false here, so -1 shows that the byte takes precedence.
    edit.flag = 0xFF;
    expected.bActive = -1;
    EXPECT_EQ(edit.applyTo(stored), expected);
    // Without the byte the active flag applies again and gives 1, not the stored 5: applyTo starts
    // from the record it is given.
    edit.flag.reset();
    edit.active = true;
    expected.bActive = 1;
    EXPECT_EQ(edit.applyTo(stored), expected);

    edit.name = std::string(15, 'n');
    edit.description = std::string(161, 'd');
    EXPECT_EQ(edit.check(), FieldCheckFailure::nameTooLong);
    // Clearing the name reveals the description's failure, which the earlier check had hidden
    // behind the name's.
    edit.name.reset();
    EXPECT_EQ(edit.check(), FieldCheckFailure::descriptionTooLong);

    for (const int slot : {38, 39}) {
        edit.slot = slot;
        EXPECT_TRUE(edit.needsConfirmation()) << slot;
    }
}

} // namespace
