/*
 * Checks how a list of file types becomes one filter string of labels and patterns parted by bars,
 * and how that string is turned back into name filters for a dialog.
 */
#include "core/compare/filefilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, TheScenarioFileType)
{
    std::string filter = "left over";
    std::string extension = "left over";
    BuildFileFilter({{"Quorvald Files (*.bin)", ".bin"}}, filter, extension);
    EXPECT_EQ(filter, "Quorvald Files (*.bin)|*.bin||");
    EXPECT_EQ(extension, ".bin");
    EXPECT_EQ(nameFiltersFromFileFilter(filter), std::vector<std::string>{"Quorvald Files (*.bin)"});
}

TEST(FileFilter, SeveralTypesFollowOneAnother)
{
    std::string filter;
    std::string extension;
    BuildFileFilter({{"Quorvald Files (*.bin)", ".bin"}, {"Text", ".txt"}}, filter, extension);
    EXPECT_EQ(filter, "Quorvald Files (*.bin)|*.bin|Text|*.txt||");
    // The default extension is that of the first type.
    EXPECT_EQ(extension, ".bin");
    // A label without a pattern gets one, so "Text" becomes "Text (*.txt)"; the first label
    // already has its own.
    EXPECT_EQ(nameFiltersFromFileFilter(filter),
              (std::vector<std::string>{"Quorvald Files (*.bin)", "Text (*.txt)"}));
}

TEST(FileFilter, NoTypes)
{
    std::string filter = "x";
    std::string extension = "x";
    BuildFileFilter({}, filter, extension);
    EXPECT_EQ(filter, "|");
    EXPECT_EQ(extension, "");
    EXPECT_TRUE(nameFiltersFromFileFilter(filter).empty());
}

} // namespace
