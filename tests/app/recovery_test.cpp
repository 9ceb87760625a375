// Recovery of unsaved work in the editor, on the real windows: the journal
// that a modified document keeps, and the question at the next start with
// its three answers, a file changed or gone since, journals that another
// editor holds and journals that cannot be read.
#include "core/app/recoveryjournal.h"
#include "core/app/recoverystore.h"
#include "core/scenario/scenariofile.h"
#include "gui/app/childframe.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/recoverykeeper.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"
#include "gui/editor/quorvaldview.h"
#include "support/playerfiles.h"
#include "support/scriptedprompts.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

const QStringList kChoices = {"Recover", "Discard", "Later"};
const QString kChangedOnDisk = "q.bin has been changed on disk by another program.\n"
                               "Merge its changes into your version, reload it and lose your changes, or keep your "
                               "version?";

ScenarioTable renamed(ScenarioTable table, int slot, const std::string& name)
{
    table[static_cast<std::size_t>(slot)].SetName(name);
    return table;
}

class Recovery : public ::testing::Test {
protected:
    void TearDown() override
    {
        app.reset();
        flushDeletes();
        QLocale::setDefault(m_locale);
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // An editor as the first launch of the user starts it, with its journals in `folder`.
    std::unique_ptr<CQuorvaldApp> launch(ScriptedPrompts& answers, const QStringList& files = {})
    {
        auto editor = std::make_unique<CQuorvaldApp>(answers, ini);
        editor->setRecoveryFolder(folder);
        editor->InitInstance(files);
        return editor;
    }

    // The editor started again; `answers` answer the questions of the start.
    void start(const QStringList& answers, const QStringList& files = {})
    {
        goDown();
        prompts.clear();
        prompts.choices = {answers.begin(), answers.end()};
        app = launch(prompts, files);
        EXPECT_TRUE(prompts.choices.empty());
    }

    // The editor goes without closing its documents, as when the session
    // ends under it.
    void goDown()
    {
        app.reset();
        flushDeletes();
    }

    DocumentManager& docs() { return app->mainFrame()->docManager(); }
    CQuorvaldDoc* onlyDocument()
    {
        return docs().documents().size() == 1 ? docs().documents().constFirst() : nullptr;
    }

    QString write(const std::string& name, const ScenarioTable& table)
    {
        writeBytes(dir.file(name), scenarioFileImage(table));
        return QString::fromStdString(dir.file(name));
    }

    std::string journalFile(const QString& document) const
    {
        return folder + "/" + RecoveryStore::journalName(fileSystemPath(document));
    }
    bool hasJournal(const QString& document) const { return fs::exists(journalFile(document)); }
    std::optional<RecoveryJournal> journalOf(const QString& document) const
    {
        if (!hasJournal(document))
            return std::nullopt;
        return decodeRecoveryJournal(readBytes(journalFile(document)));
    }

    // The journal of an editor that went down with `table` unsaved, made on
    // `base`; the editor of the test goes down first.
    RecoveryJournal leaveJournal(const QString& document, const ScenarioTable& table,
                                 const std::optional<std::string>& base)
    {
        goDown();
        const RecoveryJournal journal{fileSystemPath(document), scenarioFileImage(table), base, CodePage::dos437,
                                      m_time};
        RecoveryStore store(folder);
        ClaimResult claim = store.tryClaimFor(journal.path);
        EXPECT_EQ(claim.outcome, ClaimOutcome::claimed);
        EXPECT_TRUE(store.write(claim.claim, journal));
        return journal;
    }

    // Whether an editor holds the document's journal, as another start would find it.
    bool claimed(const QString& document) const
    {
        RecoveryStore store(folder);
        return store.tryClaimFor(fileSystemPath(document)).outcome == ClaimOutcome::heldByAnother;
    }

    CQuorvaldView& activeView()
    {
        ChildFrame* frame = docs().activeFrame();
        EXPECT_NE(frame, nullptr);
        return *frame->view();
    }

    // Renames slot `slot` in the active window and applies.
    void edit(int slot, const QString& name)
    {
        CQuorvaldView& view = activeView();
        scenarioList(view)->setCurrentRow(slot);
        nameField(view)->setText(name);
        QTest::mouseClick(applyButton(view), Qt::LeftButton);
    }

    // What the keeper was to write and remove is done.
    void flush() { app->recovery()->flush(); }
    QString status() const { return app->mainFrame()->statusBar()->currentMessage(); }

    TempDir dir;
    std::string ini = dir.file("halquorv.ini");
    std::string folder = dir.file("state/halquorv/recovery");
    ScriptedPrompts prompts;
    std::unique_ptr<CQuorvaldApp> app;

private:
    QLocale m_locale;
    // 2 January 2025, 15:04 local time.
    qint64 m_time = QDateTime(QDate(2025, 1, 2), QTime(15, 4)).toSecsSinceEpoch();
};

TEST_F(Recovery, AModifiedDocumentKeepsAJournalAMomentAfterEachChange)
{
    const ScenarioTable onDisk = taggedTable("Map");
    const QString path = write("q.bin", onDisk);
    start({}, {path});
    CQuorvaldDoc* doc = onlyDocument();
    ASSERT_NE(doc, nullptr);

    // Open: its journal's name is held; unmodified: it has no journal,
    // and typing without applying is no change.
    EXPECT_TRUE(claimed(path));
    nameField(activeView())->setText("Typed");
    flush();
    EXPECT_FALSE(hasJournal(path));

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    edit(3, "Mine");
    // The wait ends on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return journalOf(path).has_value(); }, 5000));
    const RecoveryJournal journal = *journalOf(path);
    EXPECT_EQ(journal.path, fileSystemPath(path));
    EXPECT_EQ(journal.table, scenarioFileImage(renamed(onDisk, 3, "Mine")));
    EXPECT_EQ(journal.base, scenarioFileImage(onDisk));
    EXPECT_EQ(journal.codePage, CodePage::windows1252);
    EXPECT_GE(journal.time, before);
    EXPECT_LE(journal.time, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(fs::status(journalFile(path)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Undone back to the file: no journal; redone: the journal again.
    doc->undoStack().undo();
    ASSERT_FALSE(doc->IsModified());
    flush();
    EXPECT_FALSE(hasJournal(path));
    doc->undoStack().redo();
    edit(4, "More");
    flush();
    ASSERT_TRUE(journalOf(path).has_value());
    EXPECT_EQ(journalOf(path)->table, scenarioFileImage(renamed(renamed(onDisk, 3, "Mine"), 4, "More")));

    // Saved: no journal, and the name is still held.
    ASSERT_TRUE(docs().onFileSave(*doc));
    flush();
    EXPECT_FALSE(hasJournal(path));
    EXPECT_TRUE(claimed(path));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Recovery, ClosingWithoutSavingRemovesTheJournalAndCancelKeepsIt)
{
    const ScenarioTable onDisk = taggedTable("Map");
    const struct {
        UserPrompts::Answer answer;
        bool closed;
        bool journal;
        ScenarioTable file;
    } cases[] = {
        {UserPrompts::Answer::no, true, false, onDisk},
        {UserPrompts::Answer::yes, true, false, renamed(onDisk, 3, "Mine")},
        {UserPrompts::Answer::cancel, false, true, onDisk},
    };
    const QString path = QString::fromStdString(dir.file("q.bin"));
    for (const auto& c : cases) {
        write("q.bin", onDisk);
        start({}, {path});
        edit(3, "Mine");
        flush();
        ASSERT_TRUE(hasJournal(path));
        prompts.answers = {c.answer};
        docs().onFileClose(*onlyDocument());
        flushDeletes();
        flush();
        EXPECT_EQ(docs().documents().isEmpty(), c.closed) << static_cast<int>(c.answer);
        EXPECT_EQ(hasJournal(path), c.journal) << static_cast<int>(c.answer);
        EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(c.file)) << static_cast<int>(c.answer);
        EXPECT_EQ(claimed(path), !c.closed);
    }
    // The document kept open goes down with the editor: its journal stays,
    // free for the next start.
    goDown();
    EXPECT_TRUE(hasJournal(path));
    EXPECT_FALSE(claimed(path));
}

TEST_F(Recovery, TheNextStartAsksAboutTheJournalAndEachAnswerDoesItsPart)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ScenarioTable onDisk = taggedTable("Map");
    const ScenarioTable mine = renamed(onDisk, 3, "Mine");
    for (const QString& answer : kChoices) {
        const QString path = write("q.bin", onDisk);
        leaveJournal(path, mine, scenarioFileImage(onDisk));
        const std::string journalBytes = readBytes(journalFile(path));
        start({answer});

        ASSERT_EQ(prompts.asked.size(), 1u) << answer.toStdString();
        const ScriptedPrompts::Asked& asked = prompts.asked.front();
        EXPECT_EQ(asked.text, "q.bin has changes from 02.01.25 15:04 that were not saved.\nRecover them?");
        EXPECT_EQ(asked.caption, "Halquorv Windows Application");
        EXPECT_EQ(asked.icon, UserPrompts::Icon::question);
        EXPECT_EQ(asked.choices, kChoices);
        EXPECT_EQ(asked.defaultChoice, 2) << "Later, which loses nothing";
        // No answer writes the file.
        EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(onDisk));

        if (answer == "Recover") {
            CQuorvaldDoc* doc = onlyDocument();
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(doc->pathName(), path);
            EXPECT_EQ(doc->table(), mine);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(status(), "Recovered the unsaved changes of q.bin.");
            // One step of the history, back to the file and again.
            EXPECT_EQ(doc->undoStack().count(), 1);
            EXPECT_EQ(doc->undoStack().undoText(), "Recover");
            doc->undoStack().undo();
            EXPECT_EQ(doc->table(), onDisk);
            EXPECT_FALSE(doc->IsModified());
            doc->undoStack().redo();
            EXPECT_TRUE(doc->IsModified());
            // The journal's code page is not taken over, and nothing is stored.
            EXPECT_EQ(app->options().codePage, CodePage::windows1252);
            EXPECT_FALSE(fs::exists(ini));
            // The document holds the journal now; Save writes the file and removes it.
            EXPECT_TRUE(claimed(path));
            ASSERT_TRUE(docs().onFileSave(*doc));
            EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(mine));
            flush();
            EXPECT_FALSE(hasJournal(path));
            EXPECT_EQ(prompts.asked.size(), 1u);
        } else if (answer == "Discard") {
            EXPECT_TRUE(docs().documents().isEmpty());
            EXPECT_FALSE(hasJournal(path));
            EXPECT_EQ(folderListing(folder), "");
        } else {
            EXPECT_TRUE(docs().documents().isEmpty());
            EXPECT_EQ(readBytes(journalFile(path)), journalBytes);
            EXPECT_FALSE(claimed(path));
            // Asked again at the next start.
            start({"Discard"});
            EXPECT_EQ(prompts.asked.size(), 1u);
            EXPECT_FALSE(hasJournal(path));
        }
    }
}

TEST_F(Recovery, ARunningEditorsJournalsAreNotOfferedToAnotherStart)
{
    const QString path = write("q.bin", taggedTable("Map"));
    start({}, {path});
    edit(3, "Mine");
    flush();
    const std::string journalBytes = readBytes(journalFile(path));

    ScriptedPrompts secondPrompts;
    std::unique_ptr<CQuorvaldApp> second = launch(secondPrompts);
    EXPECT_TRUE(secondPrompts.asked.empty());
    EXPECT_EQ(readBytes(journalFile(path)), journalBytes);
    second.reset();
    flushDeletes();

    // A journal that its editor left is offered.
    start({"Later"});
    EXPECT_EQ(prompts.asked.size(), 1u);
}

TEST_F(Recovery, AFileChangedOnDiskSinceTheJournalOffersTheMerge)
{
    const ScenarioTable base = taggedTable("Map");
    const ScenarioTable mine = renamed(base, 1, "Mine");
    const ScenarioTable theirs = renamed(base, 2, "Theirs");
    const QString path = write("q.bin", theirs);
    leaveJournal(path, mine, scenarioFileImage(base));
    start({"Recover", "Merge"});

    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, kChangedOnDisk);
    EXPECT_EQ(prompts.asked[1].choices, QStringList({"Merge", "Reload", "Keep", "Compare"}));
    CQuorvaldDoc* doc = onlyDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->table(), renamed(theirs, 1, "Mine"));
    EXPECT_TRUE(doc->IsModified());
    // The merge took the file in: Save asks nothing.
    ASSERT_TRUE(docs().onFileSave(*doc));
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(renamed(theirs, 1, "Mine")));
    EXPECT_EQ(prompts.asked.size(), 2u);

    // Keep: the document stays the journal's, and Save asks before it
    // overwrites the file that changed.
    leaveJournal(path, renamed(base, 5, "Kept"), scenarioFileImage(base));
    start({"Recover", "Keep"});
    ASSERT_EQ(prompts.asked.size(), 2u);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->table(), renamed(base, 5, "Kept"));
    prompts.answers = {UserPrompts::Answer::no};
    EXPECT_FALSE(docs().onFileSave(*onlyDocument()));
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[2].text,
              "q.bin has been changed on disk since you opened it.\nOverwrite it with your version?");
}

TEST_F(Recovery, OnlyWhatTheReaderMakesOfTheFileCountsAsAChange)
{
    // The file differs from the journal's base in a byte after a name's NUL,
    // which no table holds: no change on disk, no merge.
    const ScenarioTable base = taggedTable("Map");
    std::string baseBytes = scenarioFileImage(base);
    std::string diskBytes = baseBytes;
    const auto afterName = static_cast<std::size_t>(nameOffset(0)) + 10;
    ASSERT_EQ(baseBytes[afterName], '\0');
    baseBytes[afterName] = 'x';
    diskBytes[afterName] = 'y';
    const QString path = QString::fromStdString(dir.file("q.bin"));
    writeBytes(path.toStdString(), diskBytes);
    leaveJournal(path, renamed(base, 3, "Mine"), baseBytes);
    start({"Recover"});

    EXPECT_EQ(prompts.asked.size(), 1u);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->table(), renamed(base, 3, "Mine"));
    EXPECT_TRUE(onlyDocument()->IsModified());
}

TEST_F(Recovery, AFileGoneOpensFromTheJournalAndSaveWritesItAgain)
{
    const ScenarioTable base = taggedTable("Map");
    const ScenarioTable mine = renamed(base, 3, "Mine");

    // Its folder is there: Save writes the file where it was.
    const QString gone = QString::fromStdString(dir.file("gone.bin"));
    leaveJournal(gone, mine, scenarioFileImage(base));
    start({"Recover"});
    CQuorvaldDoc* doc = onlyDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->pathName(), gone);
    EXPECT_EQ(doc->table(), mine);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->file().isFileMissing());
    EXPECT_TRUE(claimed(gone));
    ASSERT_TRUE(docs().onFileSave(*doc));
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_EQ(readBytes(gone.toStdString()), scenarioFileImage(mine));
    flush();
    EXPECT_FALSE(hasJournal(gone));

    // Its folder is gone too: Save goes to Save As, and the journal's name
    // follows the new path.
    const QString lost = QString::fromStdString(dir.file("lost/q.bin"));
    const QString elsewhere = QString::fromStdString(dir.file("elsewhere.bin"));
    leaveJournal(lost, mine, std::nullopt);
    start({"Recover"});
    doc = onlyDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->table(), mine);
    prompts.files = {elsewhere};
    ASSERT_TRUE(docs().onFileSave(*doc));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].caption, "File Save As");
    EXPECT_EQ(readBytes(elsewhere.toStdString()), scenarioFileImage(mine));
    flush();
    EXPECT_FALSE(hasJournal(lost));
    EXPECT_FALSE(claimed(lost));
    EXPECT_TRUE(claimed(elsewhere));
    edit(4, "Later");
    flush();
    ASSERT_TRUE(journalOf(elsewhere).has_value());
    EXPECT_EQ(journalOf(elsewhere)->path, fileSystemPath(elsewhere));
}

TEST_F(Recovery, AJournalThatCannotBeReadIsSetAsideAndNeverApplied)
{
    const QString path = write("q.bin", taggedTable("Map"));
    const QString other = write("other.bin", taggedTable("Other"));
    const RecoveryJournal good{fileSystemPath(path), scenarioFileImage(taggedTable("Mine")),
                               scenarioFileImage(taggedTable("Map")), CodePage::windows1252, 1735826640};
    const std::string whole = *encodeRecoveryJournal(good);
    std::string otherVersion = whole;
    otherVersion.replace(0, std::string("HALQUORV-RECOVERY 1").size(), "HALQUORV-RECOVERY 2");
    RecoveryJournal otherPath = good;
    otherPath.path = fileSystemPath(other);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(300, '\x7f')},
        {"cut short", whole.substr(0, whole.size() - 9)},
        {"another version", otherVersion},
        {"another document's journal", *encodeRecoveryJournal(otherPath)},
    };
    const std::string name = RecoveryStore::journalName(fileSystemPath(path));
    for (const auto& c : cases) {
        // Beside a journal that can be read, of another file.
        leaveJournal(other, taggedTable("Theirs"), std::nullopt);
        writeBytes(folder + "/" + name, c.bytes);
        start({"Discard"});

        ASSERT_EQ(prompts.asked.size(), 1u) << c.what;
        EXPECT_TRUE(prompts.asked[0].text.startsWith("other.bin has changes")) << c.what;
        EXPECT_TRUE(docs().documents().isEmpty()) << c.what;
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << c.what;
        EXPECT_EQ(readBytes(folder + "/" + name + ".corrupt-1"), c.bytes) << c.what;
        EXPECT_EQ(status(), QString("The recovery journal %1 could not be read and was set aside as %1.corrupt-1.")
                                .arg(QString::fromStdString(name)))
            << c.what;
        fs::remove(folder + "/" + name + ".corrupt-1");
    }

    // Found when its document opens: set aside, and the document keeps
    // its own journal.
    writeBytes(folder + "/" + name, "garbage");
    ASSERT_NE(docs().OpenDocumentFile(path), nullptr);
    EXPECT_EQ(readBytes(folder + "/" + name + ".corrupt-1"), "garbage");
    edit(3, "Mine");
    flush();
    ASSERT_TRUE(journalOf(path).has_value());
    EXPECT_EQ(journalOf(path)->table, scenarioFileImage(renamed(taggedTable("Map"), 3, "Mine")));
    EXPECT_EQ(prompts.asked.size(), 1u);
}

TEST_F(Recovery, AJournalIsAskedAboutWhenItsFileOpens)
{
    const ScenarioTable onDisk = taggedTable("Map");
    const ScenarioTable mine = renamed(onDisk, 3, "Mine");
    const QString path = write("q.bin", onDisk);

    // Named on the command line: one question, one document.
    leaveJournal(path, mine, scenarioFileImage(onDisk));
    start({"Recover"}, {path});
    EXPECT_EQ(prompts.asked.size(), 1u);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->table(), mine);
    EXPECT_EQ(onlyDocument()->undoStack().undoText(), "Recover");

    // Left for later at start, then opened: asked again.
    start({"Later"});
    ASSERT_EQ(prompts.asked.size(), 1u);
    const std::string waiting = readBytes(journalFile(path));
    prompts.choices = {"Later"};
    ASSERT_NE(docs().OpenDocumentFile(path), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.asked.size() == 2; }, 5000));
    // Later again: the journal waits, and the document's changes do not replace it.
    EXPECT_EQ(status(), "The earlier changes of q.bin wait for the next start; until then its changes are not kept "
                        "for recovery.");
    edit(4, "Other");
    flush();
    EXPECT_EQ(readBytes(journalFile(path)), waiting);

    // Recover into the open document.
    prompts.answers = {UserPrompts::Answer::no};
    docs().onFileClose(*onlyDocument());
    flushDeletes();
    prompts.choices = {"Recover"};
    ASSERT_NE(docs().OpenDocumentFile(path), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.asked.size() == 4; }, 5000));
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->table(), mine);
    EXPECT_TRUE(onlyDocument()->IsModified());
}

} // namespace
