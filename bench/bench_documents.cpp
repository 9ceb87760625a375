// The document's history, the opening and watching of files, in process on
// the offscreen platform. Prints one "name value unit [what was measured]"
// line per figure.
//   undo_ms       10,000 applied changes then 10,000 undos in one document
//                 (median of 5 rounds)
//   undo_ratio    the time of those undos over that of the applies: median
//   history_kib   the heap that a history of 10,000 applied changes holds
//   undo_two_windows_ms  the same in a document shown in two windows of
//                 the main window, every change repainted in both: median;
//                 beside it plain Qt widgets doing the same repaints
//   open_per_file_ratio  50 and 200 files opened as from the command line,
//                 the two alternating; the cost per file at 200 over that
//                 at 50, median of the rounds' ratios
//   reload_ms     from another program's replacement of the file (written
//                 elsewhere, renamed over it) to the reloaded table: median
//
// "bench_documents idle" instead starts the editor as its main() does (on
// the platform that QT_QPA_PLATFORM names), gives ten open documents one
// applied change each, waits for their recovery journals, and counts the
// context switches of all its threads but the measuring one while the
// editor sits in its event loop:
//   idle_modified  the median of three samples of 10 s
// Its state, runtime and settings folders are temporary ones of its own, so
// that it neither leaves journals behind nor meets a running editor.
#include "core/app/recentfilelist.h"
#include "core/app/recoverystore.h"
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "gui/app/documentmanager.h"
#include "gui/app/documentwatcher.h"
#include "gui/app/mainframe.h"
#include "gui/app/messageboxprompts.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/singleinstance.h"
#include "gui/common/editoroptions.h"
#include "gui/document/quorvalddoc.h"
#include "threadlook.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSteps = 10000;

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "bench_documents: %s\n", message);
    std::exit(2);
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "min-max" of the values, for the line beside a median.
std::string range(const std::vector<double>& values, const char* format = "%.0f")
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    char part[32];
    std::snprintf(part, sizeof part, format, *low);
    std::snprintf(text, sizeof text, "%s-", part);
    std::snprintf(part, sizeof part, format, *high);
    return text + std::string(part);
}

std::vector<SCENARIO> edits()
{
    std::vector<SCENARIO> result(kSteps);
    for (int i = 0; i < kSteps; ++i)
        result[i].SetName("Edit " + std::to_string(i));
    return result;
}

void undoFigures()
{
    const std::vector<SCENARIO> changes = edits();
    std::vector<double> totals;
    std::vector<double> ratios;
    std::size_t history = 0;
    for (int round = 0; round < 5; ++round) {
        CQuorvaldDoc doc;
        const std::size_t before = heapInUse();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kSteps; ++i)
            doc.applyScenario(i % MAX_SCENARIOS, changes[i], nullptr);
        const double applied = static_cast<double>(timer.nsecsElapsed());
        if (round == 0)
            history = heapInUse() - before;
        while (doc.undoStack().canUndo())
            doc.undoStack().undo();
        const double total = static_cast<double>(timer.nsecsElapsed());
        if (doc.IsModified())
            std::abort();
        totals.push_back(total / 1e6);
        ratios.push_back((total - applied) / applied);
    }
    std::printf("undo_ms %.1f ms median of 5: %s ms\n", median(totals), range(totals, "%.1f").c_str());
    std::printf("undo_ratio %.2f x median of 5: %s\n", median(ratios), range(ratios, "%.2f").c_str());
    std::printf("history_kib %zu KiB\n", history / 1024);
}

// The application's furniture for a main window of the editor.
struct EditorWindow {
    MessageBoxPrompts prompts;
    EditorOptions options;
    RecentFileList recentFiles;
    CMainFrame frame{prompts, options, recentFiles};
};

QStringList writeFiles(const QTemporaryDir& dir, int count)
{
    QStringList paths;
    const std::string image = scenarioFileImage(ScenarioTable{});
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("q%1.bin").arg(i));
        if (!atomicWriteFile(path.toStdString(), image))
            std::abort();
        paths.append(path);
    }
    return paths;
}

// Ends what a closed main window left to the event loop, so that no
// measurement pays for the one before it.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double twoWindowsUndoMs(const std::vector<SCENARIO>& changes)
{
    QTemporaryDir dir;
    struct Flush {
        ~Flush() { flushDeletions(); }
    } flush; // after the window has gone
    EditorWindow window;
    window.frame.show();
    CQuorvaldDoc* doc = window.frame.docManager().OpenDocumentFile(writeFiles(dir, 1).constFirst());
    if (!doc || !window.frame.docManager().onWindowNew(*doc))
        std::abort();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // No sender: both windows repaint each change, as after an undo.
    for (int i = 0; i < kSteps; ++i)
        doc->applyScenario(i % MAX_SCENARIOS, changes[i], nullptr);
    while (doc->undoStack().canUndo())
        doc->undoStack().undo();
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (doc->IsModified())
        std::abort();
    return ms;
}

// The floor of the two-window figure: plain Qt widgets doing the same
// repaints. Two windows of a list of 40 lines beside a name, an Active box and
// a description; each of the 20,000 steps sets one line in both lists, and
// the fields too when it is the selected line, then one repaint.
double twoWindowsFloorMs(const std::vector<SCENARIO>& changes)
{
    double ms = 0;
    {
        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        struct Form {
            QListWidget* list;
            QLineEdit* name;
            QCheckBox* active;
            QPlainTextEdit* description;
        };
        std::vector<Form> forms;
        for (int w = 0; w < 2; ++w) {
            auto* page = new QWidget;
            auto* layout = new QHBoxLayout(page);
            Form form{new QListWidget(page), new QLineEdit(page), new QCheckBox(QStringLiteral("Active"), page),
                      new QPlainTextEdit(page)};
            for (int i = 0; i < MAX_SCENARIOS; ++i)
                form.list->addItem(QStringLiteral("%1. - ").arg(i + 1, 2, 10, QLatin1Char('0')));
            form.list->setCurrentRow(0);
            auto* fields = new QVBoxLayout;
            fields->addWidget(form.name);
            fields->addWidget(form.active);
            fields->addWidget(form.description);
            layout->addWidget(form.list);
            layout->addLayout(fields);
            area->addSubWindow(page)->show();
            forms.push_back(form);
        }
        window.show();
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        for (int step = 0; step < 2 * kSteps; ++step) {
            const int i = step < kSteps ? step : 2 * kSteps - 1 - step;
            const int row = i % MAX_SCENARIOS;
            const SCENARIO& scenario = changes[i];
            const QString name = QString::fromStdString(scenario.GetName());
            for (const Form& form : forms) {
                form.list->item(row)->setText(QStringLiteral("%1. + %2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(name));
                if (row == form.list->currentRow()) {
                    form.name->setText(name);
                    form.active->setChecked(scenario.bActive != 0);
                    form.description->setPlainText(QString::fromStdString(scenario.GetDescription()));
                }
            }
        }
        QCoreApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
    }
    flushDeletions();
    return ms;
}

void twoWindowsUndoFigure()
{
    const std::vector<SCENARIO> changes = edits();
    twoWindowsUndoMs(changes); // the toolkit's first-use costs
    twoWindowsFloorMs(changes);
    std::vector<double> rounds;
    std::vector<double> floors;
    std::vector<double> ratios;
    for (int round = 0; round < 7; ++round) {
        rounds.push_back(twoWindowsUndoMs(changes));
        floors.push_back(twoWindowsFloorMs(changes));
        ratios.push_back(rounds.back() / floors.back());
    }
    std::printf("undo_two_windows_ms %.1f ms median of 7: %s ms; plain Qt doing the same repaints %.1f ms, "
                "ratio %.2fx\n",
                median(rounds), range(rounds, "%.1f").c_str(), median(floors), median(ratios));
}

double openFilesMs(const QStringList& paths)
{
    double ms = 0;
    {
        EditorWindow window;
        window.frame.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.frame.docManager().openDocumentFiles(paths);
        QCoreApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
        if (window.frame.docManager().documents().size() != paths.size())
            std::abort();
    }
    flushDeletions();
    return ms;
}

// Rounds of one 50-file and one 200-file opening, their order turned round
// every other round, so that a drift of the machine's speed falls on both.
// The files are written once, before the first round.
void openFilesFigure()
{
    QTemporaryDir dir;
    const QStringList all = writeFiles(dir, 200);
    const QStringList fiftyPaths = all.mid(0, 50);
    openFilesMs(all.mid(0, 10)); // warms the caches and the toolkit's first-use costs
    std::vector<double> fifties;
    std::vector<double> twoHundreds;
    std::vector<double> ratios;
    for (int round = 0; round < 12; ++round) {
        double fifty = 0;
        double twoHundred = 0;
        if (round % 2 == 0) {
            fifty = openFilesMs(fiftyPaths);
            twoHundred = openFilesMs(all);
        } else {
            twoHundred = openFilesMs(all);
            fifty = openFilesMs(fiftyPaths);
        }
        fifties.push_back(fifty);
        twoHundreds.push_back(twoHundred);
        ratios.push_back((twoHundred / 200) / (fifty / 50));
    }
    std::printf("open_per_file_ratio %.2f x median of 12 rounds (%s); 200 files %.0f ms, 50 files %.0f ms\n",
                median(ratios), range(ratios, "%.2f").c_str(), median(twoHundreds), median(fifties));
}

void reloadFigure()
{
    const std::string path = "/tmp/halquorv-bench-watch-" + std::to_string(::getpid()) + ".bin";
    ScenarioTable table;
    if (!writeScenarioFile(path, table))
        std::abort();
    DocumentWatcher watcher;
    CQuorvaldDoc doc;
    if (!doc.OnOpenDocument(QString::fromStdString(path)))
        std::abort();
    doc.setPathName(QString::fromStdString(path));
    // What the document manager does for a document that is not modified.
    QObject::connect(&watcher, &DocumentWatcher::changed, &watcher,
                     [](CQuorvaldDoc* changed, const ScenarioTable& onDisk) { changed->file().reload(onDisk); });
    watcher.watch(doc);

    std::vector<double> latencies;
    for (int run = 0; run < 15; ++run) {
        const std::string name = "Run " + std::to_string(run);
        table[1].SetName(name);
        QElapsedTimer timer;
        timer.start();
        if (!atomicWriteFile(path, scenarioFileImage(table)))
            std::abort();
        while (doc.GetScenario(1).GetName() != name && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    ::unlink(path.c_str());
    std::printf("reload_ms %.0f ms median of 15: %s ms\n", median(latencies), range(latencies).c_str());
}

// The threads of this process but the calling one.
threadlook::Threads otherThreads()
{
    const std::optional<threadlook::Threads> threads =
        threadlook::look("/proc/self/task", std::to_string(::gettid()));
    if (!threads)
        fail("cannot read the threads");
    return *threads;
}

std::size_t journalCount(const std::string& folder)
{
    std::vector<std::string> names;
    RecoveryStore(folder).list(names);
    return names.size();
}

int idleFigure()
{
    constexpr int kDocuments = 10;
    constexpr int kSamples = 3;
    constexpr int kSampleSeconds = 10;
    QTemporaryDir dir;
    const QStringList paths = writeFiles(dir, kDocuments);

    // What main() does, but on folders of the bench's own.
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (instance.start(paths) == SingleInstance::Role::handedOver)
        fail("another editor took the files");
    MessageBoxPrompts prompts;
    CQuorvaldApp app(prompts, dir.filePath(QStringLiteral("halquorv.ini")).toStdString());
    app.serveOpenRequests(instance);
    const std::string folder = RecoveryStore::defaultFolder();
    app.setRecoveryFolder(folder);
    app.InitInstance(paths);
    CMainFrame* frame = app.mainFrame();
    if (frame->docManager().documents().size() != kDocuments)
        fail("the documents did not open");

    std::vector<long> samples;
    std::set<std::string> woke;
    std::string focus = "none";
    std::thread measuring;
    QTimer poll;
    QElapsedTimer waited;
    // Once the window is up: it is made the active window, as a user's is,
    // and each document gets one applied change.
    QTimer::singleShot(500, frame, [&] {
        frame->activateWindow();
        for (CQuorvaldDoc* doc : frame->docManager().documents()) {
            SCENARIO changed = doc->GetScenario(0);
            changed.SetName("Changed");
            doc->applyScenario(0, changed, nullptr);
        }
        waited.start();
        poll.start(100);
    });
    // Until every journal is on disk; then a settle time, and the samples on
    // a thread of their own while this one sits in the event loop.
    QObject::connect(&poll, &QTimer::timeout, frame, [&] {
        if (journalCount(folder) < kDocuments) {
            if (waited.elapsed() > 10000)
                fail("the recovery journals were not written");
            return;
        }
        poll.stop();
        if (QWidget* widget = QApplication::focusWidget()) {
            focus = widget->metaObject()->className();
            // A text field's cursor blinks: the focus goes to the list, where a user who only looks has it.
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
                for (QWidget* up = widget; up; up = up->parentWidget()) {
                    if (auto* list = up->findChild<QAbstractItemView*>()) {
                        list->setFocus(Qt::OtherFocusReason);
                        focus += " moved to the list";
                        break;
                    }
                }
            }
        }
        measuring = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            for (int sample = 0; sample < kSamples; ++sample) {
                const threadlook::Threads before = otherThreads();
                std::this_thread::sleep_for(std::chrono::seconds(kSampleSeconds));
                samples.push_back(threadlook::wakeUps(before, otherThreads(), &woke));
            }
            // Not quit(), which would close the windows and ask about the unsaved changes.
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
    });
    QApplication::exec();
    measuring.join();
    const std::size_t journals = journalCount(folder);

    std::vector<double> values(samples.begin(), samples.end());
    std::string threads;
    for (const std::string& name : woke)
        threads += (threads.empty() ? "; woke: " : ", ") + name;
    std::printf("idle_modified %.0f wake-ups median of %ld, %ld, %ld in %d s; %zu journals, focus on %s%s\n",
                median(values), samples[0], samples[1], samples[2], kSampleSeconds, journals, focus.c_str(),
                threads.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    std::unique_ptr<QTemporaryDir> folders;
    if (idle) {
        // The state folder (recovery journals) and the runtime folder (the
        // one-editor socket) are the bench's own.
        folders = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/halquorv-bench-XXXXXX"));
        const QByteArray base = QFile::encodeName(folders->path());
        setenv("XDG_STATE_HOME", (base + "/state").constData(), 1);
        setenv("XDG_RUNTIME_DIR", base.constData(), 1);
        QCoreApplication::setApplicationName(QStringLiteral("halquorv"));
    } else if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    if (idle)
        return idleFigure();
    undoFigures();
    twoWindowsUndoFigure();
    openFilesFigure();
    reloadFigure();
    return 0;
}
