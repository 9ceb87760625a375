/*
 * Checks the list of recent files from its storage to its menus. RecentFileList keeps up to four
 * paths with the newest first, treats different spellings of one file as the same entry, and reads
 * and writes itself through a SettingsFile. RecentFileMenu shows one such list in several menus
 * and reports the chosen entry by a signal. The tests work in a temporary folder and compare exact
 * texts, both of the settings file and of the menu entries.
 */
#include "core/app/recentfilelist.h"
#include "gui/app/recentfilemenu.h"
#include "core/settings/settingsfile.h"

#include "support/tempdir.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class RecentFilesTest : public testing::Test {
protected:
    // Creates an empty file and returns its full path. A second call with the same name gives the
    // same path, so it also serves for the expected values.
    std::string file(const std::string& name)
    {
        const std::string path = m_dir.file(name);
        writeBytes(path, "");
        return path;
    }

    TempDir m_dir;
};

TEST_F(RecentFilesTest, FiveOpenedKeepsTheLastFourMostRecentFirst)
{
    RecentFileList list;
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"})
        list.add(file(name));
    // The fifth entry pushes out the oldest, a.bin.
    EXPECT_EQ(list.entries(), (std::vector<std::string> {file("e.bin"), file("d.bin"), file("c.bin"), file("b.bin")}));

    // Opened again, by another spelling of the same file: moved to the top, not doubled.
    std::filesystem::create_symlink(file("c.bin"), m_dir.file("link.bin"));
    // The folder `sub` does not exist, so the path has to be tidied as text: "/./sub/../c.bin"
    // becomes "/c.bin" before it is stored.
    list.add(m_dir.path() + "/./sub/../c.bin");
    EXPECT_EQ(list.entries(), (std::vector<std::string> {file("c.bin"), file("e.bin"), file("d.bin"), file("b.bin")}));
    // The link leads to c.bin and takes over its entry, so the count stays at four. The path used
    // last is the one kept.
    list.add(m_dir.file("link.bin"));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list[0], m_dir.file("link.bin"));
    EXPECT_EQ(list[1], file("e.bin"));

    // Removal works by index or by path. Index 1 is e.bin here; the path of c.bin then finds the
    // entry stored under the link's name.
    list.remove(1);
    list.remove(file("c.bin")); // the link's entry, same file
    EXPECT_EQ(list.entries(), (std::vector<std::string> {file("d.bin"), file("b.bin")}));
    // An index past the end and a path not in the list change nothing.
    list.remove(7);
    list.remove(m_dir.file("never.bin"));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(RecentFilesTest, RelativePathsAreStoredAbsolute)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    RecentFileList list;
    list.add("x.bin");
    // The working folder is restored before the check, which shows that the path was made absolute
    // when it was added and not when it is read.
    std::filesystem::current_path(previous);
    EXPECT_EQ(list[0], m_dir.file("x.bin"));
}

TEST_F(RecentFilesTest, WrittenOnExitAndReadAtStart)
{
    SettingsFile settings(m_dir.file("halquorv.ini"));
    // File2 is empty and is skipped, file3 is found despite its lower-case key, and File4 repeats
    // File1 and is dropped. Two entries remain, although neither file exists on disk.
    writeBytes(settings.path(), "[Options]\nIgnoreCase=0\n[Recent File List]\nFile1=/old/one.bin\nFile2=\n"
                                "file3=/old/three.bin\nFile4=/old/one.bin\n");
    RecentFileList list;
    list.readList(settings);
    EXPECT_EQ(list.entries(), (std::vector<std::string> {"/old/one.bin", "/old/three.bin"}));

    list.add("/new/two.bin");
    ASSERT_TRUE(list.writeList(settings));
    // Three entries now fill the first three keys. The old key spelling "file3" stays, the surplus
    // File4 line goes, and the other section is untouched.
    EXPECT_EQ(readBytes(settings.path()), "[Options]\nIgnoreCase=0\n[Recent File List]\nFile1=/new/two.bin\n"
                                          "File2=/old/one.bin\nfile3=/old/three.bin\n");

    // An entry removed during the run does not come back at the next start.
    list.remove(0);
    ASSERT_TRUE(list.writeList(settings));
    RecentFileList again;
    again.readList(settings);
    EXPECT_EQ(again.entries(), (std::vector<std::string> {"/old/one.bin", "/old/three.bin"}));
}

TEST_F(RecentFilesTest, NothingStoredAndNothingWrittenWhenEmpty)
{
    SettingsFile settings(m_dir.file("halquorv.ini"));
    RecentFileList list;
    list.readList(settings);
    EXPECT_EQ(list.count(), 0);
    // Having nothing to write counts as success and must not create the file.
    EXPECT_TRUE(list.writeList(settings));
    EXPECT_EQ(m_dir.listing(), "");
}

TEST(RecentFileDisplay, NumberedAndShortened)
{
    RecentFileList list;
    list.add("/games/Tom & Jerry/quorvald.bin");
    list.add("/home/ann/campaigns/halvex/autumn campaign of the north/quorvald.bin");
    // The second path added comes first. Its folders "ann" and "campaigns" give way to "..." to
    // shorten it.
    EXPECT_EQ(list.displayName(0), "&1 /home/.../halvex/autumn campaign of the north/quorvald.bin");
    // The ampersand of the folder name is doubled, or the menu would take it for a shortcut mark.
    EXPECT_EQ(list.displayName(1), "&2 /games/Tom && Jerry/quorvald.bin");
    EXPECT_EQ(list.displayName(2), "");

    struct Case {
        const char* path;
        std::size_t max;
        const char* shown;
    };
    // Folders are dropped after the first one until the text fits. The path of 35 characters
    // becomes 28 at a limit of 30. At a limit of 20 it still takes 22, because the first folder
    // and the file name are kept even when they exceed the limit. With no folder between them,
    // nothing is shortened.
    const Case cases[] = {
        {"/a/b/c/d.bin", 40, "/a/b/c/d.bin"},
        {"/home/ann/halvex/saves/quorvald.bin", 30, "/home/.../saves/quorvald.bin"},
        {"/home/ann/halvex/saves/quorvald.bin", 20, "/home/.../quorvald.bin"},
        {"/home/a-file-name-longer-than-the-limit.bin", 10, "/home/a-file-name-longer-than-the-limit.bin"},
        {"/one/two/a-file-name-longer-than-the-limit.bin", 10, "/one/.../a-file-name-longer-than-the-limit.bin"},
        {"relative/path/to/the/file.bin", 20, "relative/.../file.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileList::abbreviatePath(c.path, c.max), c.shown) << c.path;
}

TEST_F(RecentFilesTest, MenuEntriesFollowTheListInEveryMenu)
{
    RecentFileList list;
    RecentFileMenu recent(list);
    QMenu noDocument;
    QMenu withDocument;
    // The separator is the place mark: the first menu gets its entries before it, while the second
    // menu, given no mark, gets them at its end.
    QAction* exitBefore = noDocument.addSeparator();
    noDocument.addAction(QStringLiteral("E&xit"));
    recent.attachTo(&noDocument, exitBefore);
    recent.attachTo(&withDocument);

    // Lists what a user would see in a menu, with "--" for a separator; hidden actions are left
    // out.
    const auto visibleTexts = [](const QMenu& menu) {
        QStringList texts;
        for (QAction* action : menu.actions())
            if (action->isVisible())
                texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
        return texts;
    };
    // An empty list shows a greyed placeholder instead of entries.
    EXPECT_EQ(visibleTexts(noDocument), (QStringList {"Recent File", "--", "E&xit"}));
    EXPECT_FALSE(recent.placeholderAction()->isEnabled());
    EXPECT_EQ(recent.placeholderAction()->statusTip(), "Open this document");

    list.add(file("a.bin"));
    list.add(file("b.bin"));
    // Just one menu announces that it opens, yet the entries in both have to be up to date
    // afterwards.
    emit noDocument.aboutToShow();
    const QString a = QString::fromStdString(file("a.bin"));
    const QString b = QString::fromStdString(file("b.bin"));
    EXPECT_EQ(visibleTexts(noDocument), (QStringList {"&1 " + b, "&2 " + a, "--", "E&xit"}));
    EXPECT_EQ(visibleTexts(withDocument), (QStringList {"&1 " + b, "&2 " + a}));
    EXPECT_EQ(recent.entryAction(1)->statusTip(), "Open this document");
    EXPECT_EQ(recent.entryAction(1)->data().toInt(), 57617);

    QSignalSpy chosen(&recent, &RecentFileMenu::openRecentFile);
    recent.entryAction(1)->trigger();
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the index counted from 0, so the entry shown as "&2" reports 1, together
    // with its full path.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(chosen.at(0).at(1).toString(), a);
}

} // namespace
