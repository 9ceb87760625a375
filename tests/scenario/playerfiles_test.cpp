#include "core/scenario/scenariofile.h"
#include "support/playerfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Corpus, PlayerFileFormat, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

} // namespace
