#pragma once

#include "core/scenario/scenario.h"
#include "gui/app/documentwatcher.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ChildFrame;
class CQuorvaldDoc;
struct EditorOptions;
class QMdiArea;
class QMdiSubWindow;
class QWidget;
class UserPrompts;

// The life cycle of the open documents: the open-document step, the
// windows on each document, Save and Save As, the save question on closing
// a document, its last window or the application, and what becomes of a
// document whose file another program changed (reported by the watcher).
// A document is destroyed with its last window.
class DocumentManager : public QObject {
    Q_OBJECT

public:
    // The views of every document read `options`, which outlive the manager.
    DocumentManager(QMdiArea& area, UserPrompts& prompts, const EditorOptions& options, QObject* parent = nullptr);
    ~DocumentManager() override;

    // Parent of the dialogs and questions the manager shows.
    void setDialogParent(QWidget* parent);

    // The open-document step: activates the window of a document already
    // open on the same file; otherwise reads the file into a new document
    // and shows it in a new window. Null when nothing was opened, after the
    // user has been told why.
    CQuorvaldDoc* OpenDocumentFile(const QString& path);
    // The open-document step for each path in turn (the command line, a
    // drop); the windows list and the active window are settled once, at the end.
    void openDocumentFiles(const QStringList& paths);
    // True while openDocumentFiles or closeAllForExit runs; documentsChanged
    // follows at its end.
    bool isInBatch() const { return m_inBatch; }
    // The open-document step for a file that is gone: a new document on
    // `path` made from `table`, modified, whose Save writes the file again.
    CQuorvaldDoc* openWithoutFile(const QString& path, const ScenarioTable& table);
    // File Open: the dialog, then the open-document step.
    CQuorvaldDoc* onFileOpen();
    // New documents are refused: nothing is opened and nothing shown.
    void onFileNew() {}

    // Another window on a document, shown and active.
    ChildFrame* onWindowNew(CQuorvaldDoc& doc);

    // Save: to the document's file, or as Save As when that file is
    // read-only or gone. True when the document was saved. While one save
    // runs, another is refused and the document does not close.
    bool onFileSave(CQuorvaldDoc& doc);
    bool onFileSaveAs(CQuorvaldDoc& doc);
    // Asks "Save Changes to %1?" for a modified document; false on Cancel
    // or when the save failed.
    bool saveModified(CQuorvaldDoc& doc);
    // Close: the save question, then every window of the document goes.
    bool onFileClose(CQuorvaldDoc& doc);
    // Leaving the application: asks about every modified document, then
    // closes them all. False, with everything still open, on a Cancel, and
    // while a file is being written.
    bool closeAllForExit();

    const QList<CQuorvaldDoc*>& documents() const { return m_docs; }
    CQuorvaldDoc* findDocument(const QString& path) const;
    // Checks the document's file now, as after another program's change:
    // content other than the document's remembered one brings the question.
    void checkFileNow(CQuorvaldDoc& doc) { m_watcher.checkNow(doc); }
    ChildFrame* activeFrame() const;
    CQuorvaldDoc* activeDocument() const;
    QList<ChildFrame*> framesOf(const CQuorvaldDoc& doc) const;

signals:
    // A new document is open and shown.
    void documentOpened(CQuorvaldDoc* doc);
    // The user closed the document (after the save question); it goes next.
    void documentClosed(CQuorvaldDoc* doc);
    // A document took this path by an open or a Save As (for the recent-file list).
    void documentPathTaken(const QString& path);
    // Documents or their titles changed (once for a batch of opens).
    void documentsChanged();
    // A window of a document joined the area.
    void windowAdded(QMdiSubWindow* window);
    // The document was written to its file (by Save, Save As or the save question).
    void documentSaved(const CQuorvaldDoc* doc);
    // A few words for the status bar.
    void statusMessage(const QString& text);
    // The user asked to see how the document differs from its file on disk.
    void compareWithDisk(CQuorvaldDoc* doc, const ScenarioTable& onDisk);

private:
    // A new document on `fullPath`, filled by `read` (false: nothing opens).
    CQuorvaldDoc* openDocument(const QString& fullPath, const std::function<bool(CQuorvaldDoc&)>& read);
    ChildFrame* createNewFrame(CQuorvaldDoc& doc);
    void initialUpdateFrame(ChildFrame& frame);
    // Activates the window, or leaves it for the end of a batch.
    void activate(QMdiSubWindow* window);
    // Enables the windows a batch opened and activates the one it left active.
    void settleBatchWindows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // documentsChanged, or at the end of a batch.
    void announceDocuments();
    // The document's path as the file system resolves it, kept from its last
    // change of path so that an open compares each document once.
    void rememberPath(const CQuorvaldDoc& doc);
    // Reads the file into the document; a failure is reported.
    bool readDocument(CQuorvaldDoc& doc, const QString& path);
    class SaveHold;
    bool doSave(CQuorvaldDoc& doc, const QString& path);
    // Writes the document to `target` on a thread of its own while the
    // window keeps answering (writeInBackground); a failure is reported.
    bool writeDocument(CQuorvaldDoc& doc, const QString& target);
    bool canCloseFrame(ChildFrame* frame);
    void frameClosed(ChildFrame* frame);
    void updateFrameTitles(const CQuorvaldDoc& doc);
    // True when the document is modified or one of its windows holds
    // unapplied edits in its form: what a reload would lose.
    bool holdsUsersWork(const CQuorvaldDoc& doc) const;
    // Another program's change of a document's file: a document without
    // such work reloads as one undoable step; one with it asks whether to
    // merge the change into it, reload, keep its version, or compare the two.
    void fileChanged(CQuorvaldDoc* doc, const ScenarioTable& onDisk);
    // Merges the file's new content into the document as one undoable step,
    // from the content last read or written; conflicting fields are the
    // user's choice in a dialog, whose Cancel leaves everything as it was.
    void mergeWithDisk(CQuorvaldDoc& doc, const ScenarioTable& onDisk);
    // A file that vanished, or that the reader refuses, leaves its document
    // open and modified.
    void fileMissing(CQuorvaldDoc* doc);
    void fileUnreadable(CQuorvaldDoc* doc);

    QMdiArea& m_area;
    DocumentWatcher m_watcher;
    UserPrompts& m_prompts;
    const EditorOptions& m_options;
    QWidget* m_dialogParent = nullptr;
    QList<CQuorvaldDoc*> m_docs;
    QHash<const CQuorvaldDoc*, QString> m_canonicalPaths;
    // While a batch of opens or closes runs: the window to activate at its
    // end, and whether the documents changed.
    bool m_inBatch = false;
    QPointer<QMdiSubWindow> m_batchActive;
    bool m_batchChanged = false;
    // The windows of a batch are shown disabled, so that none activates
    // itself as it shows (each activation goes through every window of the
    // area); they are enabled at the end of the batch, or in a hidden area
    // once it shows them.
    QList<QPointer<ChildFrame>> m_batchWindows;
    // Each document's windows, in the order they were made.
    QHash<const CQuorvaldDoc*, QList<QPointer<ChildFrame>>> m_frames;
    // Documents whose windows are being closed without a further question.
    QSet<CQuorvaldDoc*> m_closing;
    // The document whose save runs: it neither closes nor saves again meanwhile.
    CQuorvaldDoc* m_saving = nullptr;
};
