#include "core/scenario/scenariofile.h"
#include "support/playerfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

class PlayerFileFormat : public ::testing::TestWithParam<PlayerFile> {
protected:
    TempDir dir;
    std::string path = dir.file("QUORVALD.BIN");
};

TEST_P(PlayerFileFormat, ReadsAsTheImageItMakes)
{
    writeBytes(path, GetParam().bytes);
    ScenarioTable table;
    std::string read;
    ASSERT_TRUE(readScenarioFile(path, table, read));
    EXPECT_EQ(read, GetParam().bytes);

    // What the reader drops (bytes after a NUL) is all that the image loses.
    ScenarioTable again;
    loadScenarioImage(scenarioFileImage(table), again);
    EXPECT_EQ(again, table);
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot)
        EXPECT_EQ(static_cast<unsigned char>(table[slot].bActive & 0xFF),
                  static_cast<unsigned char>(GetParam().bytes[flagOffset(slot)]))
            << "slot " << slot;
}

TEST_P(PlayerFileFormat, SaveWritesExactlyTheTable)
{
    writeBytes(path, GetParam().bytes);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(path, table));
    table[7].SetName("Bog Road");
    ASSERT_TRUE(writeScenarioFile(path, table));

    EXPECT_EQ(readBytes(path), scenarioFileImage(table));
    ScenarioTable onDisk;
    ASSERT_TRUE(readScenarioFile(path, onDisk));
    EXPECT_EQ(onDisk, table);
}

// What the reader makes of the file is what counts, on both sides: bytes it
// drops never stop a save, whether the expectation is the bytes read or
// their table's image, and a file moved away and back is the same file.
TEST_P(PlayerFileFormat, SaveIfUnchangedComparesWhatTheReaderMakesOfTheFile)
{
    ScenarioTable table;
    std::string read;
    const struct {
        const char* what;
        std::function<std::optional<std::string>()> expected;
    } cases[] = {
        {"the bytes read", [&] { return read; }},
        {"the table's image", [&] { return scenarioFileImage(table); }},
        {"after a move away and back", [&] {
             ::rename(path.c_str(), (path + ".away").c_str());
             ::rename((path + ".away").c_str(), path.c_str());
             return scenarioFileImage(table);
         }},
    };
    for (const auto& c : cases) {
        writeBytes(path, GetParam().bytes);
        ASSERT_TRUE(readScenarioFile(path, table, read));
        const std::optional<std::string> expected = c.expected();
        table[3].SetName("Mine");
        EXPECT_TRUE(writeScenarioFileIfUnchanged(path, expected, table)) << c.what;
        EXPECT_EQ(readBytes(path), scenarioFileImage(table)) << c.what;
    }

    // A change the reader sees is one, however small.
    writeBytes(path, GetParam().bytes);
    ASSERT_TRUE(readScenarioFile(path, table, read));
    std::string theirs = GetParam().bytes;
    theirs[nameOffset(9)] = theirs[nameOffset(9)] == 'Q' ? 'R' : 'Q';
    writeBytes(path, theirs);
    EXPECT_EQ(writeScenarioFileIfUnchanged(path, scenarioFileImage(table), table).outcome,
              CompareWriteOutcome::changedOnDisk);
    EXPECT_EQ(readBytes(path), theirs);
}

TEST(SameScenarioImage, OnlyWhatTheReaderKeepsCounts)
{
    const std::string image = scenarioFileImage(ScenarioTable());
    std::string trailing = image;
    trailing[nameOffset(0) + 12] = 'x'; // after the name's NUL
    std::string named = image;
    named[nameOffset(0)] = 'x';
    std::string flag = image;
    flag[flagOffset(0)] = '\x80';
    EXPECT_TRUE(sameScenarioImage(image, trailing));
    EXPECT_FALSE(sameScenarioImage(image, named));
    EXPECT_FALSE(sameScenarioImage(image, flag));
    EXPECT_FALSE(sameScenarioImage(image, image + "x"));
    EXPECT_FALSE(sameScenarioImage(image.substr(1), image.substr(1)));
}

INSTANTIATE_TEST_SUITE_P(Corpus, PlayerFileFormat, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

} // namespace
