// The document's history and the watching of its file, in process, on the
// offscreen platform. Prints one "name value unit" line per figure.
//   undo_ms       10,000 applied changes then 10,000 undos in one document
//                 (median of 5 rounds)
//   undo_ratio    the time of those undos over that of the applies: median
//   history_kib   the heap that a history of 10,000 applied changes holds
//   undo_two_windows_ms  the same in a document shown in two windows of
//                 the main window, every change repainted in both
//   open_50_ms, open_200_ms  50 and 200 files opened as from the command
//                 line; open_per_file_ratio is the cost per file at 200
//                 over that at 50
//   reload_ms     from another program's replacement of the file (written
//                 elsewhere, renamed over it) to the reloaded table: median
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "core/app/recentfilelist.h"
#include "gui/app/documentmanager.h"
#include "gui/app/documentwatcher.h"
#include "gui/app/mainframe.h"
#include "gui/app/messageboxprompts.h"
#include "gui/common/editoroptions.h"
#include "gui/document/quorvalddoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSteps = 10000;

std::size_t heapInUse() { return mallinfo2().uordblks; }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void undoFigures()
{
    std::vector<SCENARIO> edits(kSteps);
    for (int i = 0; i < kSteps; ++i)
        edits[i].SetName("Edit " + std::to_string(i));

    std::vector<double> totals;
    std::vector<double> ratios;
    std::size_t history = 0;
    for (int round = 0; round < 5; ++round) {
        CQuorvaldDoc doc;
        const std::size_t before = heapInUse();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kSteps; ++i)
            doc.applyScenario(i % MAX_SCENARIOS, edits[i], nullptr);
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
    std::printf("undo_ms %.1f ms\n", median(totals));
    std::printf("undo_ratio %.2f x\n", median(ratios));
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

void twoWindowsUndoFigure()
{
    QTemporaryDir dir;
    EditorWindow window;
    window.frame.show();
    CQuorvaldDoc* doc = window.frame.docManager().OpenDocumentFile(writeFiles(dir, 1).constFirst());
    if (!doc || !window.frame.docManager().onWindowNew(*doc))
        std::abort();
    std::vector<SCENARIO> edits(kSteps);
    for (int i = 0; i < kSteps; ++i)
        edits[i].SetName("Edit " + std::to_string(i));
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // No sender: both windows repaint each change, as after an undo.
    for (int i = 0; i < kSteps; ++i)
        doc->applyScenario(i % MAX_SCENARIOS, edits[i], nullptr);
    while (doc->undoStack().canUndo())
        doc->undoStack().undo();
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (doc->IsModified())
        std::abort();
    std::printf("undo_two_windows_ms %.1f ms\n", ms);
}

double openFilesMs(int count)
{
    QTemporaryDir dir;
    const QStringList paths = writeFiles(dir, count);
    EditorWindow window;
    window.frame.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.frame.docManager().openDocumentFiles(paths);
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (window.frame.docManager().documents().size() != count)
        std::abort();
    return ms;
}

void openFilesFigures()
{
    openFilesMs(10); // warms the caches and the toolkit's first-use costs
    const double fifty = openFilesMs(50);
    const double twoHundred = openFilesMs(200);
    std::printf("open_50_ms %.0f ms\n", fifty);
    std::printf("open_200_ms %.0f ms\n", twoHundred);
    std::printf("open_per_file_ratio %.2f x\n", (twoHundred / 200) / (fifty / 50));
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
    std::sort(latencies.begin(), latencies.end());
    std::printf("reload_ms %.0f ms\n", latencies[latencies.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    undoFigures();
    twoWindowsUndoFigure();
    openFilesFigures();
    reloadFigure();
    return 0;
}
