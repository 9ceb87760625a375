/*
 * Drives the CSV export and import commands end to end: scripted answers stand in for the file
 * dialogs and message boxes, and the tests check the files written, the document, the rows of its
 * views and the questions asked. The fixture loads a known table, attaches two views and keeps a
 * copy of the table for comparison. A test queues file names and answers before it runs a command,
 * and clears the script where it counts prompts afresh. The last suite repeats the round trip with
 * whole player files.
 */
#include "gui/csv/csvcommands.h"

#include "core/csv/scenariocsv.h"
#include "core/io/heldfile.h"
#include "gui/editor/quorvaldview.h"
#include "gui/common/editoroptions.h"
#include "gui/document/quorvalddoc.h"
#include "gui/common/codepagetext.h"
#include "support/loadeddoc.h"
#include "support/playerfiles.h"
#include "support/scriptedprompts.h"
#include "support/specialfiles.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"
#include "support/writewatch.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

const QStringList kImportTypes = {"Comma delimited files (*.csv)", "All files (*.*)"};
// The position in this list is what the tests queue in saveFilters: 0 writes the bytes of the
// file's code page, 1 writes UTF-8.
const QStringList kExportTypes = {"CSV in the file's code page (*.csv)", "CSV in UTF-8 for spreadsheets (*.csv)"};

// Slot i named "Slot i" and described "About slot i", every third one from
// slot 0 inactive; slot 5 has a quote in its name and a line break in its
// description.
void fillTable(CQuorvaldDoc& doc)
{
    ScenarioTable table = taggedTable("Slot", {.description = [](int i) { return "About slot " + std::to_string(i); },
                                               .active = [](int i) { return i % 3 != 0; }});
    // Quotes must be doubled and the line break kept inside a quoted field, so slot 5 exercises
    // both the writer and the reader.
    table[5].SetName("Say \"hi\"");
    table[5].SetDescription("First line\r\nSecond line");
    loadTable(doc, table);
}

// Slot 7 takes `name`, as Apply Changes stores it.
void renameSlot7(CQuorvaldDoc& doc, const std::string& name)
{
    SCENARIO slot = doc.GetScenario(7);
    slot.SetName(name);
    doc.applyScenario(7, slot, nullptr);
}

// The file dialog of both commands: the CSV filters, name and extension.
void ExpectCsvDialog(const ScriptedPrompts::FileDialog& dialog, bool save, const char* caption)
{
    EXPECT_EQ(dialog.save, save);
    EXPECT_EQ(dialog.caption, caption);
    EXPECT_EQ(dialog.initialPath, "quorvald.csv");
    EXPECT_EQ(dialog.filters, save ? kExportTypes : kImportTypes);
    EXPECT_EQ(dialog.defaultSuffix, "csv");
}

class CsvCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is loaded before the views exist, so their first update fills the lists from
        // it. Two views are needed to show that an import reaches more than one.
        fillTable(doc);
        for (auto& view : views) {
            view = std::make_unique<CQuorvaldView>(doc, prompts, options);
            view->OnInitialUpdate();
        }
        original = doc.table();
    }

    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }

    QString writeCsv(const std::string& name, const std::string& text) const
    {
        writeBytes(dir.file(name), text);
        return path(name);
    }

    static QString row(const CQuorvaldView& view, int slot) { return scenarioList(view)->item(slot)->text(); }

    TempDir dir;
    ScriptedPrompts prompts;
    EditorOptions options;
    CQuorvaldDoc doc;
    // Declared after the objects the views are built on, so that the views are destroyed first.
    std::unique_ptr<CQuorvaldView> views[2];
    ScenarioTable original;
};

TEST_F(CsvCommands, ExportWritesTheExactBytes)
{
    prompts.files.push_back(path("out"));
    OnFileExport(doc, CodePage::windows1252, prompts, nullptr);

    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    ExpectCsvDialog(prompts.fileDialogs[0], true, "Save As");
    EXPECT_TRUE(prompts.asked.empty());
    // The default extension is added to a name typed without one.
    const std::string written = readBytes(dir.file("out.csv"));
    EXPECT_EQ(written, scenarioCsvImage(doc.table()));
    // The header is 38 characters plus CR LF; the other four are the start of slot 0, which is
    // inactive because 0 % 3 is 0.
    EXPECT_EQ(written.substr(0, 44), "\"Number\",\"Active\",\"Name\",\"Description\"\r\n0,0,");
    // Slot 5 is active, as 5 % 3 is 2. Its quotes are doubled and the line break stands unescaped
    // inside the quoted field.
    EXPECT_NE(written.find("5,1,\"Say \"\"hi\"\"\",\"First line\r\nSecond line\"\r\n"), std::string::npos);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.table(), original);
}

TEST_F(CsvCommands, ExportAsksBeforeReplacing)
{
    const QString target = writeCsv("old.csv", "kept");
    // No goes back to the dialog, which is then cancelled.
    prompts.files = {target, ""};
    prompts.answers = {UserPrompts::Answer::no};
    OnFileExport(doc, CodePage::windows1252, prompts, nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, target + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
    EXPECT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_EQ(readBytes(dir.file("old.csv")), "kept");

    prompts.clear();
    prompts.files = {target};
    prompts.answers = {UserPrompts::Answer::yes};
    OnFileExport(doc, CodePage::windows1252, prompts, nullptr);
    EXPECT_EQ(readBytes(dir.file("old.csv")), scenarioCsvImage(doc.table()));
}

TEST_F(CsvCommands, AFailedExportIsReportedAndWritesNothing)
{
    // The folder does not exist, so the file cannot be created; the empty listing at the end shows
    // that neither the folder nor a partial file was left behind.
    const QString target = path("missing/out.csv");
    prompts.files.push_back(target);
    OnFileExport(doc, CodePage::windows1252, prompts, nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              target + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::exclamation);
    EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application");
    EXPECT_EQ(dir.listing(), "");
}

// Export onto a FIFO: with no program reading it, refused at once; with a
// reader that stopped reading, the event loop runs while the export waits,
// and it ends at its deadline or on Cancel, and says so. Either way there is
// no confirmation, the document is as it was, and no descriptor of the FIFO
// stays open.
TEST_F(CsvCommands, AnExportOntoAFifoNeverHoldsTheEventLoop)
{
    const std::string fifo = dir.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const QString target = QString::fromStdString(fifo);
    // The reader member says whether a StalledFifo is attached, cancelAfterMs is handed to
    // WriteWatch and is empty where nobody cancels, and failure is the message expected after the
    // replace question.
    struct Case {
        const char* label;
        bool reader;
        std::optional<int> cancelAfterMs;
        QString failure;
    } const cases[] = {
        {"no reader", false, std::nullopt, "Unable to write to " + target + ", no program is reading it."},
        {"stalled reader", true, std::nullopt,
         "Unable to write to " + target + ", it has taken no data for 3 seconds."},
        {"stalled reader, cancelled", true, 300, "Writing to " + target + " was cancelled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<StalledFifo> stalled;
        if (c.reader) {
            stalled.emplace(fifo);
            ASSERT_TRUE(stalled->ready());
        }
        prompts.clear();
        prompts.files = {target};
        // A FIFO is an existing path like a file, so the replace question comes first here too and
        // needs its Yes.
        prompts.answers = {UserPrompts::Answer::yes};
        // Must exist before the call: the export does not return until it ends, so watching and
        // cancelling happen in the event loop that runs meanwhile.
        WriteWatch watch(c.cancelAfterMs);
        const QString confirmation = OnFileExport(doc, CodePage::windows1252, prompts, nullptr);
        const qint64 took = watch.elapsedMs();

        EXPECT_EQ(confirmation, "");
        EXPECT_EQ(prompts.texts(), QStringList({target + " already exists.\nDo you want to replace it?", c.failure}));
        EXPECT_EQ(watch.boxShown(), c.reader);
        if (c.reader) {
            EXPECT_EQ(watch.boxText(), "Exporting to pipe.csv...");
            EXPECT_GE(watch.ticks(), 10) << "the event loop stood still";
            // A cancelled export must end within one full wait, which shows that Cancel and not
            // the deadline stopped it. The stalled one has to run into its deadline and is allowed
            // up to three waits.
            EXPECT_LT(took, (c.cancelAfterMs ? 1 : 3) * kStalledWriteWait.count());
            // The test's own stalled reader still holds two descriptors at this point, so a third
            // would be the export's.
            EXPECT_EQ(openDescriptors(fifo), 2) << "the export left the FIFO open";
            EXPECT_EQ(stalled->drainExtra(), "");
        } else {
            EXPECT_LT(took, 1000) << "a FIFO without reader was waited on";
            EXPECT_EQ(openDescriptors(fifo), 0);
        }
        // The export must not put a regular file in the FIFO's place.
        EXPECT_EQ(kindOf(fifo), "fifo");
        EXPECT_EQ(doc.table(), original);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(CsvCommands, ImportRefreshesEveryView)
{
    // The extension is in capitals to show that its case does not matter. The file names two
    // slots; slot 4, absent from it, must keep its row. Slot 39 starts inactive, 39 % 3 being 0,
    // so its plus sign comes from the import.
    const QString csv = writeCsv("in.CSV", "\"Number\",\"Active\",\"Name\",\"Description\"\r\n"
                                           "3,0,\"Harbour\",\"Boats\"\r\n"
                                           "39,1,\"Last\",\"End\"\r\n");
    prompts.files.push_back(csv);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);

    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    ExpectCsvDialog(prompts.fileDialogs[0], false, "Open");
    EXPECT_TRUE(prompts.asked.empty()) << prompts.texts().join('\n').toStdString();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetScenario(3).GetName(), "Harbour");
    EXPECT_EQ(doc.GetScenario(39).bActive, 1);
    for (const auto& view : views) {
        EXPECT_EQ(row(*view, 3), "03. - Harbour");
        EXPECT_EQ(row(*view, 39), "39. + Last");
        EXPECT_EQ(row(*view, 4), "04. + Slot 4");
    }
}

TEST_F(CsvCommands, AStoppedImportLeavesTableAndModifiedFlagAsBefore)
{
    const QString csv = writeCsv("stop.csv", "Number,Active,Name,Description\r\n"
                                             "0,1,Changed,First\r\n"
                                             "\r\n"
                                             "1,1,Fifteen chars!!,Second\r\n");
    const std::string expectedReport = "An unexpected error occurred while reading " + csv.toStdString() + ".";
    // Both starting states are tried, because a stopped import must leave the flag as it found it,
    // not just clear it.
    for (const bool modifiedBefore : {false, true}) {
        prompts.clear();
        doc.SetModifiedFlag(modifiedBefore);
        // An edit not yet applied in a view stays where it is.
        scenarioList(*views[1])->setCurrentRow(7);
        nameField(*views[1])->setText("Typed");
        prompts.files.push_back(csv);
        prompts.answers.push_back(UserPrompts::Answer::no);
        OnFileImport(doc, CodePage::windows1252, prompts, nullptr);

        ASSERT_EQ(prompts.asked.size(), 2u);
        EXPECT_EQ(prompts.asked[0].text, "Line 3 contained a scenario name that was longer than 14 characters. "
                                         "Truncate and continue (Y/N)?");
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
        EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application");
        EXPECT_EQ(prompts.asked[1].text, QString::fromStdString(expectedReport));
        EXPECT_EQ(prompts.asked[1].icon, UserPrompts::Icon::exclamation);
        // Slot 0's line was read without complaint before the stop, yet it must not reach the
        // document: an import takes effect whole or not at all.
        EXPECT_EQ(doc.table(), original);
        EXPECT_EQ(doc.IsModified(), modifiedBefore);
        EXPECT_EQ(row(*views[0], 0), "00. - Slot 0");
        EXPECT_EQ(nameField(*views[1])->text(), "Typed");
    }

    // Answered Yes, the name is cut to 14 characters and the import goes through.
    prompts.clear();
    // Cleared so that the check at the end shows the import itself setting the flag.
    doc.SetModifiedFlag(false);
    prompts.files.push_back(csv);
    prompts.answers.push_back(UserPrompts::Answer::yes);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(doc.GetScenario(0).GetName(), "Changed");
    EXPECT_EQ(doc.GetScenario(1).GetName(), "Fifteen chars!");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(row(*views[0], 1), "01. + Fifteen chars!");
}

TEST_F(CsvCommands, ALineThatIsTooLongAsksWithTheStopIcon)
{
    // Three lines follow the header: a good one, one of 4095 characters without a comma, and one
    // whose quoted field ends with the file and not with a line break, which must still be read.
    const std::string lines = "Number,Active,Name,Description\r\n0,1,Changed,First\r\n" + std::string(4095, 'z') +
                              "\r\n2,0,Last,\"without line end\"";
    const QString csv = writeCsv("bad.csv", lines);
    const QString question = "Line 2 is too long or has too many fields. Continue (Y/N)?";

    prompts.files.push_back(csv);
    prompts.answers.push_back(UserPrompts::Answer::no);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, question);
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
    EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
    EXPECT_EQ(doc.table(), original);
    EXPECT_FALSE(doc.IsModified());

    prompts.clear();
    prompts.files.push_back(csv);
    // Yes drops the long line and goes on, so slots 0 and 2 both arrive.
    prompts.answers.push_back(UserPrompts::Answer::yes);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, question);
    EXPECT_EQ(doc.GetScenario(0).GetName(), "Changed");
    EXPECT_EQ(doc.GetScenario(2).GetDescription(), "without line end");
    EXPECT_EQ(row(*views[0], 2), "02. - Last");
}

TEST_F(CsvCommands, ImportRefusesAnotherExtensionBeforeOpening)
{
    // None of these files exists, so a complaint about the name, not about a file that cannot be
    // found, shows that the extension is checked first. A bare "csv" has no extension and is
    // refused too.
    for (const char* name : {"data.txt", "csv", "missing.bin"}) {
        prompts.clear();
        prompts.files.push_back(path(name));
        OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
        ASSERT_EQ(prompts.asked.size(), 1u) << name;
        EXPECT_EQ(prompts.asked[0].text, "Invalid filename.") << name;
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::exclamation) << name;
        EXPECT_FALSE(doc.IsModified()) << name;
        EXPECT_EQ(doc.table(), original) << name;
    }

    prompts.clear();
    const QString missing = path("missing.csv");
    prompts.files.push_back(missing);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(missing + "\nCannot find this file."))
        << prompts.asked[0].text.toStdString();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CsvCommands, CancelDoesNothing)
{
    prompts.files = {"", ""};
    OnFileExport(doc, CodePage::windows1252, prompts, nullptr);
    OnFileImport(doc, CodePage::windows1252, prompts, nullptr);
    EXPECT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(dir.listing(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.table(), original);
}

TEST_F(CsvCommands, TheSpreadsheetTypeWritesUtf8ThatTheImportReadsBack)
{
    doc.setPathName(path("q.bin"));
    // In code page 437 byte 0x82 is an e with an acute accent and 0x01 a smiling face, which gives
    // the characters looked for in the UTF-8 text below.
    renameSlot7(doc, "Caf\x82 \x01");
    const ScenarioTable before = doc.table();
    prompts.files.push_back(path("sheet"));
    prompts.saveFilters.push_back(1);
    EXPECT_EQ(OnFileExport(doc, CodePage::dos437, prompts, nullptr), "Exported the 40 slots of q.bin to sheet.csv.");
    const std::string written = readBytes(dir.file("sheet.csv"));
    // These three bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding.
    EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(written.find("\"Caf\u00e9 \u263a\""), std::string::npos);

    // Back through the same code page: the bytes as they were.
    renameSlot7(doc, "Other");
    // Slot 7 was just overwritten, so the table can equal the earlier copy only if the import
    // brings both special bytes back.
    prompts.files.push_back(path("sheet.csv"));
    EXPECT_EQ(OnFileImport(doc, CodePage::dos437, prompts, nullptr), "Imported 40 lines from sheet.csv.");
    EXPECT_EQ(doc.table(), before);
    EXPECT_TRUE(prompts.asked.empty());
}

// A spreadsheet's UTF-8 without the mark (LF line ends, as LibreOffice saves
// it) is read as UTF-8 through the chosen code page; bytes that are not UTF-8
// are taken as they are.
TEST_F(CsvCommands, ImportReadsUtf8WithoutTheMarkAndOtherBytesAsTheyAre)
{
    // The same accented letter is 0xE9 in Windows-1252 and 0x82 in 437, so one UTF-8 file gives
    // different bytes for each page. In the last case 0xE9 is followed by a comma, which is not
    // valid UTF-8, so the byte passes through unchanged even though page 437 is chosen.
    const struct {
        const char* label;
        std::string text;
        CodePage page;
        std::string name;
    } cases[] = {
        {"UTF-8, 1252", "Number,Active,Name,Description\n3,1,Caf\xC3\xA9,x\n", CodePage::windows1252, "Caf\xE9"},
        {"UTF-8, 437", "Number,Active,Name,Description\n3,1,Caf\xC3\xA9,x\n", CodePage::dos437, "Caf\x82"},
        {"Windows-1252 bytes", "Number,Active,Name,Description\n3,1,Caf\xE9,x\n", CodePage::dos437, "Caf\xE9"},
    };
    for (const auto& c : cases) {
        // Starts each case from the same table, so a name left by the case before cannot satisfy
        // the checks.
        loadTable(doc, original);
        prompts.files.push_back(writeCsv("calc.csv", c.text));
        EXPECT_EQ(OnFileImport(doc, c.page, prompts, nullptr), "Imported 1 lines from calc.csv.") << c.label;
        EXPECT_TRUE(prompts.asked.empty()) << c.label << ": " << prompts.texts().join('\n').toStdString();
        EXPECT_EQ(doc.GetScenario(3).GetName(), c.name) << c.label;
        EXPECT_EQ(doc.GetScenario(3).GetDescription(), "x") << c.label;
        // Byte 0x82 is a low quotation mark in Windows-1252, so the 437 case would show a
        // different row and is left out.
        if (c.name == "Caf\xE9") { // shown through the view's Windows-1252
            EXPECT_EQ(row(*views[1], 3), QString::fromUtf8("03. + Caf\xC3\xA9")) << c.label;
        }
    }
}


// Files as players have them, exported and imported back through the
// commands, in both file types: every slot comes back with its texts (a line
// break inside one is written, and so read back, as CR LF, as text files
// have it) and its flag as on or off; an import that had to ask is
// confirmed as any other.
class CsvPlayerFile : public ::testing::TestWithParam<PlayerFile> {};

bool holdsALineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

TEST_P(CsvPlayerFile, ExportThenImportGivesBackTheSlots)
{
    TempDir dir;
    ScriptedPrompts prompts;
    EditorOptions options;
    CQuorvaldDoc doc;
    const std::string file = dir.file("q.bin");
    writeBytes(file, GetParam().bytes);
    ASSERT_TRUE(doc.OnOpenDocument(QString::fromStdString(file)));
    doc.setPathName(QString::fromStdString(file));
    CQuorvaldView view(doc, prompts, options);
    view.OnInitialUpdate();
    const ScenarioTable original = doc.table();

    for (const int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "raw" : "UTF-8");
        prompts.files = {QString::fromStdString(dir.file("out.csv"))};
        prompts.saveFilters = {type};
        // Both passes write the same out.csv. The first finds no such file and must not ask, so
        // its list of answers stays empty.
        prompts.answers.clear();
        if (type == 1)
            prompts.answers = {UserPrompts::Answer::yes}; // replacing the first type's file
        EXPECT_EQ(OnFileExport(doc, CodePage::dos437, prompts, nullptr), "Exported the 40 slots of q.bin to out.csv.");
        renameSlot7(doc, "Other");
        prompts.clear();
        prompts.files = {QString::fromStdString(dir.file("out.csv"))};
        // Texts made longer by their line breaks ask; Yes takes what fits.
        prompts.answers = std::deque<UserPrompts::Answer>(40, UserPrompts::Answer::yes);
        EXPECT_EQ(OnFileImport(doc, CodePage::dos437, prompts, nullptr), "Imported 40 lines from out.csv.");
        for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
            const SCENARIO& was = original[slot];
            const SCENARIO& now = doc.GetScenario(slot);
            // The CSV holds the flag as 0 or 1, so a stored value such as -1 or 2 comes back as 1.
            EXPECT_EQ(now.bActive, was.bActive != 0 ? 1 : 0) << slot;
            // A text with a line break is not compared, because it may have grown by a CR and then
            // been cut to fit its field.
            if (!holdsALineBreak(was.GetName())) {
                EXPECT_EQ(now.GetName(), was.GetName()) << slot;
            }
            if (!holdsALineBreak(was.GetDescription())) {
                EXPECT_EQ(now.GetDescription(), was.GetDescription()) << slot;
            }
        }
        // The commands ran with page 437, but the list is drawn with the view's own page,
        // Windows-1252.
        EXPECT_EQ(scenarioList(view)->item(5)->text(),
                  codepagetext::toUnicode(scenarioListLine(5, doc.GetScenario(5)), CodePage::windows1252));
        prompts.clear();
    }
}

// Runs the round trip once per player file, with the file's label as the test name.
INSTANTIATE_TEST_SUITE_P(Corpus, CsvPlayerFile, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

} // namespace
