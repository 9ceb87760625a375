/*
 * Opens, saves and closes documents together with their windows in the MDI area, and reacts when a
 * document's file changes on disk. Opening first looks for the file among the open documents, then
 * reads it, registers the document with the watcher and shows its window; a document lives until
 * the last of its windows closes, when frameClosed() deletes it. m_saving marks the document being
 * written and blocks a second save and its closing. While m_inBatch is set, activation and the
 * documentsChanged signal are put off and done once at the end. Prompts and saves run the event
 * loop, so pointers needed after them are guarded with QPointer.
 */
#include "gui/app/documentmanager.h"

#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "core/scenario/scenariomerge.h"
#include "gui/app/appicon.h"
#include "gui/app/childframe.h"
#include "gui/app/mergedialog.h"
#include "gui/common/backgroundwrite.h"
#include "gui/common/editoroptions.h"
#include "gui/common/filedialogs.h"
#include "gui/common/filefailure.h"
#include "gui/common/unsavedmark.h"
#include "gui/common/userprompts.h"
#include "gui/common/waitcursor.h"
#include "gui/document/quorvalddoc.h"
#include "gui/editor/quorvaldview.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace {

// Only marked for translation here; tr() translates it where a dialog is opened.
const char* const kFilter = QT_TRANSLATE_NOOP("DocumentManager", "Quorvald Files (*.bin)");
const QString kDefaultExtension = QStringLiteral(".bin");

// Resolves symbolic links and relative parts, so that two names of one file compare equal. Qt
// gives an empty string for a file that does not exist.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Where Save As starts: at the document's file; when its folder is gone, at
// the same name in the nearest folder of the path that is there.
QString saveAsStart(const QString& path)
{
    // Climbs one folder at a time. For /a/b/map.bin with /a/b gone but /a there, the dialog starts
    // at /a/map.bin.
    const QFileInfo file(path);
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QFileInfo(folder).absolutePath();
    return QDir(folder).filePath(file.fileName());
}

} // namespace

// While a document is saved: it is the one being saved, and its file is not
// checked (a report could reload or ask about it mid-save).
class DocumentManager::SaveHold {
public:
    // Keeps a reference, so the document must outlive the hold. That is ensured by onFileClose()
    // and canCloseFrame(), which refuse to close the document in m_saving.
    SaveHold(DocumentManager& manager, CQuorvaldDoc& doc) : m_manager(manager), m_doc(doc)
    {
        m_manager.m_saving = &doc;
        m_manager.m_watcher.holdChecks(doc, true);
    }
    // Runs on each way out of the block in doSave(), also when the write fails, so checks do not
    // stay held and later saves are not blocked.
    ~SaveHold()
    {
        m_manager.m_watcher.holdChecks(m_doc, false);
        m_manager.m_saving = nullptr;
    }
    // A copy would release the hold a second time.
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;

private:
    DocumentManager& m_manager;
    CQuorvaldDoc& m_doc;
};

// The area, the prompts and the options are kept by reference and must outlive the manager; its
// destructor still uses the area.
DocumentManager::DocumentManager(QMdiArea& area, UserPrompts& prompts, const EditorOptions& options,
                                 QObject* parent)
    : QObject(parent), m_area(area), m_prompts(prompts), m_options(options)
{
    connect(&m_watcher, &DocumentWatcher::changed, this, &DocumentManager::fileChanged);
    connect(&m_watcher, &DocumentWatcher::missing, this, &DocumentManager::fileMissing);
    connect(&m_watcher, &DocumentWatcher::unreadable, this, &DocumentManager::fileUnreadable);
    connect(&m_watcher, &DocumentWatcher::restored, this, [](CQuorvaldDoc* doc) { doc->file().setFileBack(); });
}

// This widget becomes the parent of the manager's prompts and dialogs and is handed to the
// background write.
void DocumentManager::setDialogParent(QWidget* parent) { m_dialogParent = parent; }

// Windows go before documents, because their views refer to the documents. Deleting a frame sends
// no close event, so nobody is asked to save and frameClosed() does not run, which would otherwise
// delete documents as well.
DocumentManager::~DocumentManager()
{
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        if (auto* frame = qobject_cast<ChildFrame*>(window))
            delete frame;
    }
    qDeleteAll(m_docs);
}

// Finds an open document by the file it stands for, not by its spelling: a path through a symbolic
// link finds the document opened by the real path.
CQuorvaldDoc* DocumentManager::findDocument(const QString& path) const
{
    const QString wanted = canonical(path);
    // A missing file has an empty canonical path. Without this return it would equal that of any
    // open document whose file is missing too.
    if (wanted.isEmpty())
        return nullptr;
    for (CQuorvaldDoc* doc : m_docs) {
        // A file that was not there when the path was taken may be there now.
        const QString known = m_canonicalPaths.value(doc);
        if ((known.isEmpty() ? canonical(doc->pathName()) : known) == wanted)
            return doc;
    }
    return nullptr;
}

// Reads the path from the document, so it must follow setPathName(). The stored value is empty
// when the file does not exist at that moment.
void DocumentManager::rememberPath(const CQuorvaldDoc& doc) { m_canonicalPaths[&doc] = canonical(doc.pathName()); }

// Opens several files as one step. A file that cannot be read is reported and the loop goes on
// with the next.
void DocumentManager::openDocumentFiles(const QStringList& paths)
{
    m_inBatch = true;
    m_watcher.holdWatches(true);
    for (const QString& path : paths)
        OpenDocumentFile(path);
    m_watcher.holdWatches(false);
    m_inBatch = false;
    // Read now because settleBatchWindows() clears m_batchActive.
    const bool activated = m_batchActive;
    if (m_area.isVisible())
        settleBatchWindows();
    else
        m_area.installEventFilter(this);
    // The exchange stands first so that the flag is cleared in either case; after "activated ||"
    // it could be skipped and stay set for the next batch.
    if (std::exchange(m_batchChanged, false) || activated)
        emit documentsChanged();
}

// Takes the list and the active window out of their members before using them, so a second call
// finds nothing to do. The windows are enabled before one is activated, since a disabled widget
// cannot take the keyboard focus.
void DocumentManager::settleBatchWindows()
{
    for (const QPointer<ChildFrame>& frame : std::exchange(m_batchWindows, {})) {
        if (frame)
            frame->setEnabled(true);
    }
    if (QMdiSubWindow* window = std::exchange(m_batchActive, nullptr))
        m_area.setActiveSubWindow(window);
}

bool DocumentManager::eventFilter(QObject* watched, QEvent* event)
{
    // The area's own show comes after its windows': the one left active
    // becomes active once, as the area shows.
    if (watched == &m_area && event->type() == QEvent::Show) {
        // The filter serves one show only; when the area is hidden and shown again later, the
        // user's active window is left alone.
        m_area.removeEventFilter(this);
        settleBatchWindows();
    }
    // The base class lets the event pass, so the area still handles its own show.
    return QObject::eventFilter(watched, event);
}

void DocumentManager::activate(QMdiSubWindow* window)
{
    if (m_inBatch) {
        // The last call wins: after a batch of three new files the third one's window becomes
        // active.
        m_batchActive = window;
        return;
    }
    // A window chosen since a batch ended in a hidden area stays chosen.
    m_batchActive = nullptr;
    m_area.setActiveSubWindow(window);
}

// In a batch this only notes that something changed, so ten opened files lead to one signal
// instead of ten.
void DocumentManager::announceDocuments()
{
    if (m_inBatch)
        m_batchChanged = true;
    else
        emit documentsChanged();
}

// The current window remains known while the application itself is not active, when
// activeSubWindow() would give null.
ChildFrame* DocumentManager::activeFrame() const { return qobject_cast<ChildFrame*>(m_area.currentSubWindow()); }

// Null when no window is current, or when the frame has already lost its view in frameClosed().
CQuorvaldDoc* DocumentManager::activeDocument() const
{
    const ChildFrame* frame = activeFrame();
    const CQuorvaldView* view = frame ? frame->view() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

// Leaves out frames that were destroyed and those whose view is gone because they are closing. The
// rest keep the order in which they were added, which gives the windows their numbers.
QList<ChildFrame*> DocumentManager::framesOf(const CQuorvaldDoc& doc) const
{
    QList<ChildFrame*> frames;
    for (const QPointer<ChildFrame>& frame : m_frames.value(&doc)) {
        if (frame && frame->view())
            frames.append(frame);
    }
    return frames;
}

// For a file that is open already, its first window is restored and activated and the same
// document is returned. Null means that the file could not be read or the window could not be
// made.
CQuorvaldDoc* DocumentManager::OpenDocumentFile(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (CQuorvaldDoc* open = findDocument(fullPath)) {
        const auto frames = framesOf(*open);
        if (!frames.isEmpty()) {
            if (frames.constFirst()->isMinimized())
                frames.constFirst()->showNormal();
            activate(frames.constFirst());
        }
        return open;
    }
    // The lambda may capture the local path by reference, as openDocument() calls it before it
    // returns and does not store it.
    return openDocument(fullPath, [this, &fullPath](CQuorvaldDoc& doc) { return readDocument(doc, fullPath); });
}

// Goes the same way as a file being opened, but takes the contents from the table, so the read
// step cannot report a failure.
CQuorvaldDoc* DocumentManager::openWithoutFile(const QString& path, const ScenarioTable& table)
{
    return openDocument(QFileInfo(path).absoluteFilePath(), [&table](CQuorvaldDoc& doc) {
        doc.file().openWithoutFile(table);
        return true;
    });
}

// Makes a document and its first window, with `read` filling the document. Until `read` succeeds
// neither is registered anywhere, so a failure only has to delete the two.
CQuorvaldDoc* DocumentManager::openDocument(const QString& fullPath, const std::function<bool(CQuorvaldDoc&)>& read)
{
    CQuorvaldDoc* doc = nullptr;
    ChildFrame* frame = nullptr;
    try {
        doc = new CQuorvaldDoc;
        frame = createNewFrame(*doc);
    } catch (const std::bad_alloc&) {
        frame = nullptr;
    }
    if (!frame) {
        // The document may exist although its frame failed; if the document itself failed the
        // pointer is null and delete does nothing.
        delete doc;
        m_prompts.message(m_dialogParent, tr("Failed to create empty document."));
        return nullptr;
    }
    // The window joins the area only once its file has loaded, so that no
    // empty window shows or is listed while a failure is being reported.
    if (!read(*doc)) {
        // The frame goes first, as its view refers to the document. It is not in the area yet, so
        // nobody else owns it.
        delete frame;
        delete doc;
        return nullptr;
    }
    // The path comes first, because rememberPath() reads it back from the document.
    doc->setPathName(fullPath);
    m_docs.append(doc);
    rememberPath(*doc);
    // A new title also has to be announced, while a change of the modified state only touches the
    // window titles.
    connect(doc, &CQuorvaldDoc::titleChanged, this, [this, doc] {
        updateFrameTitles(*doc);
        announceDocuments();
    });
    connect(doc, &CQuorvaldDoc::modifiedChanged, this, [this, doc] { updateFrameTitles(*doc); });
    m_watcher.watch(*doc);
    emit documentPathTaken(fullPath);
    initialUpdateFrame(*frame);
    // Must follow initialUpdateFrame(), which enters the window in m_frames; before that
    // framesOf() would find nothing to title.
    updateFrameTitles(*doc);
    announceDocuments();
    emit documentOpened(doc);
    return doc;
}

bool DocumentManager::readDocument(CQuorvaldDoc& doc, const QString& path)
{
    FileStatus status;
    {
        // The block ends the wait cursor before a failure is reported, so that the message box
        // does not appear under it.
        const WaitCursor wait;
        status = doc.OnOpenDocument(path);
    }
    if (!status)
        reportFileFailure(m_prompts, m_dialogParent, path, status, FileDirection::reading);
    return static_cast<bool>(status);
}

// Null when the dialog is cancelled as well as when opening fails.
CQuorvaldDoc* DocumentManager::onFileOpen()
{
    const auto path =
        m_prompts.chooseOpenFile(m_dialogParent, {tr("File Open"), {tr(kFilter), tr("All Files (*.*)")}, {}, {}});
    return path ? OpenDocumentFile(*path) : nullptr;
}

// The frame is returned without a place in the area or in m_frames; initialUpdateFrame() gives it
// both. Its callbacks lead a close through canCloseFrame() and, once accepted, through
// frameClosed().
ChildFrame* DocumentManager::createNewFrame(CQuorvaldDoc& doc)
{
    auto* frame = new ChildFrame([this](ChildFrame* f) { return canCloseFrame(f); },
                                  [this](ChildFrame* f) { frameClosed(f); });
    frame->setWidget(new CQuorvaldView(doc, m_prompts, m_options));
    frame->setWindowIcon(documentIcon());
    return frame;
}

void DocumentManager::initialUpdateFrame(ChildFrame& frame)
{
    // The area takes ownership of the frame here. The frame is entered in m_frames before it is
    // shown, so that whatever the show or the signal sets off finds it among the document's
    // windows.
    m_area.addSubWindow(&frame);
    m_frames[frame.view()->GetDocument()].append(&frame);
    frame.view()->OnInitialUpdate();
    // In a batch the window is shown disabled, so that it cannot take the focus;
    // settleBatchWindows() enables it again.
    if (m_inBatch) {
        frame.setEnabled(false);
        m_batchWindows.append(&frame);
    }
    frame.show();
    emit windowAdded(&frame);
    activate(&frame);
}

ChildFrame* DocumentManager::onWindowNew(CQuorvaldDoc& doc)
{
    ChildFrame* frame = createNewFrame(doc);
    initialUpdateFrame(*frame);
    // The window that was there before gets a number now too, so the titles are set for all of the
    // document's windows.
    updateFrameTitles(doc);
    emit documentsChanged();
    return frame;
}

// One window shows the plain title; two windows of map.bin show map.bin:1 and map.bin:2. The
// numbers follow the present list, so when one of the two closes, the other becomes map.bin again.
void DocumentManager::updateFrameTitles(const CQuorvaldDoc& doc)
{
    const auto frames = framesOf(doc);
    for (int i = 0; i < frames.size(); ++i) {
        const QString title =
            frames.size() == 1 ? doc.title() : QStringLiteral("%1:%2").arg(doc.title()).arg(i + 1);
        showUnsavedMark(*frames[i], title, doc.IsModified());
    }
}

bool DocumentManager::onFileSave(CQuorvaldDoc& doc)
{
    // A file that vanished is written again where it was, while its folder
    // is there; a read-only one goes to Save As.
    const QString path = doc.pathName();
    const QFileInfo file(path);
    // An empty target makes doSave() ask for a name. That also happens when the file and its
    // folder are both gone, and saveAsStart() then finds a folder to begin in.
    const bool writable = !path.isEmpty()
                          && (file.exists() ? !isReadOnlyTarget(fileSystemPath(path)) : file.dir().exists());
    return doSave(doc, writable ? path : QString());
}

bool DocumentManager::onFileSaveAs(CQuorvaldDoc& doc) { return doSave(doc, QString()); }

// An empty path asks the user for the target. False means that nothing was saved: another save is
// running, the user cancelled, or the write failed.
bool DocumentManager::doSave(CQuorvaldDoc& doc, const QString& path)
{
    // One save at a time; while it runs, the window answers but takes no command.
    if (m_saving)
        return false;
    QString target = path;
    if (target.isEmpty()) {
        const auto chosen = chooseFileToWrite(
            m_prompts, m_dialogParent,
            {tr("File Save As"), {tr(kFilter)}, saveAsStart(doc.pathName()), kDefaultExtension});
        if (!chosen)
            return false;
        target = chosen->path;
    }
    {
        // The hold covers the change of path and the new watch as well, and ends before
        // documentSaved is emitted, so a receiver finds no save in progress.
        const SaveHold hold(*this, doc);
        if (!writeDocument(doc, target))
            return false;
        // The document takes its new path only after the write succeeded; a failed Save As leaves
        // it with its old file and watch.
        if (target != doc.pathName()) {
            doc.setPathName(target);
            rememberPath(doc);
            m_watcher.watch(doc);
            emit documentPathTaken(target);
        }
    }
    emit documentSaved(&doc);
    return true;
}

bool DocumentManager::writeDocument(CQuorvaldDoc& doc, const QString& target)
{
    const QString text = tr("Saving %1...").arg(QFileInfo(target).fileName());
    // The runner holds the text by reference, so it must not be used after this method has
    // returned.
    const FileWriteRunner inBackground = [this, &text](const std::function<void(FileOps&)>& write) {
        writeInBackground(m_dialogParent, text, write);
    };
    FileStatus status;
    if (target == doc.pathName()) {
        // Its own file: never over a change that the document has not seen;
        // a file that is gone is written again.
        const CompareWriteResult result = doc.file().saveIfUnchanged(target, inBackground);
        status = result.status;
        if (result.outcome == CompareWriteOutcome::changedOnDisk) {
            const auto answer = m_prompts.ask(
                m_dialogParent,
                tr("%1 has been changed on disk since you opened it.\nOverwrite it with your version?")
                    .arg(doc.title()),
                appTitle(), UserPrompts::Buttons::yesNo, UserPrompts::Icon::exclamation);
            // Declining is not a failure and shows no message, but it counts as not saved: a close
            // or exit that asked for this save stops.
            if (answer != UserPrompts::Answer::yes)
                return false;
            // The user has agreed to overwrite, so this write does not compare with the disk
            // again. Its status replaces the earlier one and is what gets reported below.
            status = doc.OnSaveDocument(target, inBackground);
        }
    } else {
        status = doc.OnSaveDocument(target, inBackground);
    }
    if (!status)
        reportFileFailure(m_prompts, m_dialogParent, target, status, FileDirection::writing);
    return static_cast<bool>(status);
}

// True means that the document may go: it had no changes, they were saved, or the user gave them
// up. Cancel and a save that did not happen both give false, so that changes are not lost by a
// failed write.
bool DocumentManager::saveModified(CQuorvaldDoc& doc)
{
    if (!doc.IsModified())
        return true;
    const auto answer = m_prompts.ask(m_dialogParent, tr("Save Changes to %1?").arg(doc.pathName()), appTitle(),
                                      UserPrompts::Buttons::yesNoCancel, UserPrompts::Icon::question);
    switch (answer) {
    case UserPrompts::Answer::yes:
        return onFileSave(doc);
    case UserPrompts::Answer::no:
        return true;
    default:
        return false;
    }
}

bool DocumentManager::onFileClose(CQuorvaldDoc& doc)
{
    if (m_saving == &doc || !saveModified(doc))
        return false;
    // The question has been answered. After No the document is still modified, and without this
    // mark canCloseFrame() would ask again at its last window.
    m_closing.insert(&doc);
    // Guarded pointers, as closing one window can run code that destroys another.
    QList<QPointer<ChildFrame>> frames;
    for (ChildFrame* frame : framesOf(doc))
        frames.append(frame);
    // The document goes with the last of its windows.
    for (const auto& frame : frames) {
        // Closing the last window deletes the document in frameClosed(), so `doc` must not be used
        // after this loop.
        if (frame)
            frame->close();
    }
    return true;
}

// Works in two passes: all questions come first and the windows close afterwards. A Cancel at the
// third document therefore leaves the first two open as well, though perhaps already saved.
bool DocumentManager::closeAllForExit()
{
    // Not while a file is being written: its end is waited for.
    if (m_saving || isWritingInBackground())
        return false;
    // A question or a save runs the event loop, in which documents may open.
    QList<QPointer<CQuorvaldDoc>> asked;
    for (CQuorvaldDoc* doc : std::as_const(m_docs))
        asked.append(doc);
    for (const auto& doc : std::as_const(asked)) {
        if (doc && !saveModified(*doc))
            return false;
    }
    // The windows go one by one; that the documents changed is said once, at the end.
    m_inBatch = true;
    // A copy, because frameClosed() removes documents from m_docs while the loop runs.
    const auto docs = m_docs;
    for (CQuorvaldDoc* doc : docs) {
        m_closing.insert(doc);
        for (ChildFrame* frame : framesOf(*doc))
            frame->close();
    }
    m_inBatch = false;
    if (std::exchange(m_batchChanged, false))
        emit documentsChanged();
    return true;
}

bool DocumentManager::canCloseFrame(ChildFrame* frame)
{
    CQuorvaldView* view = frame->view();
    CQuorvaldDoc* doc = view ? view->GetDocument() : nullptr;
    // The test for null matters: without it a frame with no document would equal an empty m_saving
    // and could not be closed.
    if (doc && doc == m_saving)
        return false;
    // Nothing is asked when the question was answered before, or when another window keeps the
    // document open.
    if (!doc || m_closing.contains(doc) || framesOf(*doc).size() > 1)
        return true;
    return saveModified(*doc);
}

// Called from the frame's close event. The document is fetched before the view is deleted, as the
// view is the way to it.
void DocumentManager::frameClosed(ChildFrame* frame)
{
    CQuorvaldView* view = frame->view();
    CQuorvaldDoc* doc = view ? view->GetDocument() : nullptr;
    // The view leaves its document now; the empty frame itself goes later.
    delete view;
    if (doc)
        m_frames[doc].removeAll(frame);
    // The document is taken out of the lists before the signal, so a receiver no longer finds it
    // here, yet the pointer is still valid until the delete. Clearing m_closing matters too: a
    // later document could get the same address and would then close without a question.
    if (doc && framesOf(*doc).isEmpty()) {
        m_frames.remove(doc);
        m_docs.removeAll(doc);
        m_canonicalPaths.remove(doc);
        m_closing.remove(doc);
        emit documentClosed(doc);
        delete doc;
    } else if (doc) {
        // With fewer windows left, the numbers in the titles have to be given anew.
        updateFrameTitles(*doc);
    }
    announceDocuments();
}

// Looks beyond the modified flag: a view can hold edits that it has not applied to the document,
// and a reload without asking would lose them.
bool DocumentManager::holdsUsersWork(const CQuorvaldDoc& doc) const
{
    if (doc.IsModified())
        return true;
    const auto frames = framesOf(doc);
    return std::any_of(frames.begin(), frames.end(), [](const ChildFrame* frame) {
        return frame->view() && frame->view()->hasUnappliedEdits();
    });
}

void DocumentManager::fileChanged(CQuorvaldDoc* doc, const ScenarioTable& onDisk)
{
    const QString name = doc->title();
    // With nothing of the user's to lose, the new contents are taken over without a question and
    // only the status bar tells of it.
    if (!holdsUsersWork(*doc)) {
        doc->file().reload(onDisk);
        emit statusMessage(tr("Reloaded %1: it was changed on disk.").arg(name));
        return;
    }
    const QPointer<CQuorvaldDoc> asked = doc;
    // kKeep below is the position of Keep in this list, counted from 0, so the two must change
    // together.
    const QStringList choices = {tr("Merge"), tr("Reload"), tr("Keep"), tr("Compare")};
    // The box comes up unasked, maybe while the user types: Enter and Escape
    // keep the user's version.
    constexpr int kKeep = 2;
    // value() gives an empty string for an index outside the list; that matches none of the
    // answers below and has the effect of Keep.
    const QString answer = choices.value(m_prompts.choose(
        m_dialogParent,
        tr("%1 has been changed on disk by another program.\n"
           "Merge its changes into your version, reload it and lose your changes, or keep your version?")
            .arg(name),
        appTitle(), UserPrompts::Icon::question, choices, kKeep));
    // The document may have closed while the box was open.
    if (!asked)
        return;
    if (answer == tr("Merge"))
        mergeWithDisk(*asked, onDisk);
    else if (answer == tr("Reload"))
        asked->file().reload(onDisk);
    else if (answer == tr("Compare"))
        emit compareWithDisk(asked, onDisk);
    // Keep: the document stays as it is, and its next save asks before it
    // overwrites the file.
}

// A three-way merge: the disk image that the document holds is the common base, against which both
// the user's table and the new file are compared.
void DocumentManager::mergeWithDisk(CQuorvaldDoc& doc, const ScenarioTable& onDisk)
{
    ScenarioTable base;
    loadScenarioImage(doc.file().diskImage(), base);
    const ScenarioMerge merge = mergeScenarios(base, doc.table(), onDisk);
    // Used as it is when there are no conflicts; otherwise the user's choices replace it below.
    ScenarioTable merged = merge.table;
    if (!merge.conflicts.empty()) {
        const QPointer<CQuorvaldDoc> merging = &doc;
        MergeDialog dialog(doc.title(), merge.conflicts, m_options.codePage, m_dialogParent);
        // Cancelling leaves the document untouched. The dialog runs the event loop, so the
        // document may also have closed meanwhile, and then there is nothing left to merge into.
        if (dialog.exec() != QDialog::Accepted || !merging)
            return;
        merged = resolveMerge(merge, dialog.choices());
    }
    doc.file().merge(merged, onDisk);
    emit statusMessage(merge.conflicts.empty()
                           ? tr("Merged the changes on disk into %1.").arg(doc.title())
                           : tr("Merged the changes on disk into %1: %2 conflicts resolved.")
                                 .arg(doc.title())
                                 .arg(merge.conflicts.size()));
}

void DocumentManager::fileMissing(CQuorvaldDoc* doc)
{
    // A repeated report for a document already marked as missing gives no second message. The
    // watcher's restored signal leads to setFileBack().
    if (doc->file().isFileMissing())
        return;
    doc->file().setFileMissing();
    emit statusMessage(tr("%1 was deleted or moved on disk.").arg(doc->title()));
}

// Does not touch the table or ask anything; the document is only marked and the status bar tells
// why.
void DocumentManager::fileUnreadable(CQuorvaldDoc* doc)
{
    // The good version is on screen: Close and Exit ask, and Save writes it back.
    doc->file().setFileRefused();
    emit statusMessage(tr("%1 was changed on disk, but the new file cannot be read.").arg(doc->title()));
}
