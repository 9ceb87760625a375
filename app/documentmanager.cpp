#include "app/documentmanager.h"

#include "app/appicon.h"
#include "app/childframe.h"
#include "editor/quorvaldview.h"
#include "gui/filedialogs.h"
#include "gui/filefailure.h"
#include "gui/unsavedmark.h"
#include "gui/userprompts.h"
#include "gui/waitcursor.h"
#include "scenario/filestore.h"
#include "scenario/quorvalddoc.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>

#include <new>

namespace {

const QString kFilter = QStringLiteral("Quorvald Files (*.bin)");
const QString kDefaultExtension = QStringLiteral(".bin");

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

DocumentManager::DocumentManager(QMdiArea& area, UserPrompts& prompts, const EditorOptions& options,
                                 QObject* parent)
    : QObject(parent), m_area(area), m_watcher(prompts), m_prompts(prompts), m_options(options)
{
}

void DocumentManager::SetDialogParent(QWidget* parent)
{
    m_pDialogParent = parent;
    m_watcher.SetDialogParent(parent);
}

DocumentManager::~DocumentManager()
{
    for (QMdiSubWindow* window : m_area.subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            delete frame;
    }
    qDeleteAll(m_docs);
}

CQuorvaldDoc* DocumentManager::FindDocument(const QString& path) const
{
    const QString wanted = canonical(path);
    if (wanted.isEmpty())
        return nullptr;
    for (CQuorvaldDoc* doc : m_docs) {
        if (canonical(doc->GetPathName()) == wanted)
            return doc;
    }
    return nullptr;
}

CChildFrame* DocumentManager::ActiveFrame() const { return qobject_cast<CChildFrame*>(m_area.currentSubWindow()); }

CQuorvaldDoc* DocumentManager::ActiveDocument() const
{
    const CChildFrame* frame = ActiveFrame();
    const CQuorvaldView* view = frame ? frame->GetView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

QList<CChildFrame*> DocumentManager::FramesOf(const CQuorvaldDoc& doc) const
{
    QList<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && frame->GetView() && frame->GetView()->GetDocument() == &doc)
            frames.append(frame);
    }
    return frames;
}

CQuorvaldDoc* DocumentManager::OpenDocumentFile(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (CQuorvaldDoc* open = FindDocument(fullPath)) {
        const auto frames = FramesOf(*open);
        if (!frames.isEmpty()) {
            if (frames.constFirst()->isMinimized())
                frames.constFirst()->showNormal();
            m_area.setActiveSubWindow(frames.constFirst());
        }
        return open;
    }

    CQuorvaldDoc* doc = nullptr;
    CChildFrame* frame = nullptr;
    try {
        doc = new CQuorvaldDoc;
        frame = CreateNewFrame(*doc);
    } catch (const std::bad_alloc&) {
        frame = nullptr;
    }
    if (!frame) {
        delete doc;
        m_prompts.message(m_pDialogParent, tr("Failed to create empty document."));
        return nullptr;
    }
    // The window joins the area only once its file has loaded, so that no
    // empty window shows or is listed while a failure is being reported.
    if (!ReadDocument(*doc, fullPath)) {
        delete frame;
        delete doc;
        return nullptr;
    }
    doc->SetPathName(fullPath);
    m_docs.append(doc);
    connect(doc, &CQuorvaldDoc::titleChanged, this, [this, doc] {
        UpdateFrameTitles(*doc);
        emit documentsChanged();
    });
    connect(doc, &CQuorvaldDoc::modifiedChanged, this, [this, doc] { UpdateFrameTitles(*doc); });
    m_watcher.Watch(*doc);
    emit documentPathTaken(fullPath);
    InitialUpdateFrame(*frame);
    UpdateFrameTitles(*doc);
    emit documentsChanged();
    return doc;
}

bool DocumentManager::ReadDocument(CQuorvaldDoc& doc, const QString& path)
{
    FileStatus status;
    {
        const WaitCursor wait;
        status = doc.OnOpenDocument(path);
    }
    if (!status)
        ReportFileFailure(m_prompts, m_pDialogParent, path, status, FileDirection::reading);
    return static_cast<bool>(status);
}

CQuorvaldDoc* DocumentManager::OnFileOpen()
{
    const auto path =
        m_prompts.chooseOpenFile(m_pDialogParent, {tr("File Open"), {kFilter, QStringLiteral("All Files (*.*)")}, {}, {}});
    return path ? OpenDocumentFile(*path) : nullptr;
}

void DocumentManager::OnFileNew()
{
    CQuorvaldDoc doc;
    // Refused by the document: no window is made and nothing is shown.
    doc.OnNewDocument();
}

CChildFrame* DocumentManager::CreateNewFrame(CQuorvaldDoc& doc)
{
    auto* frame = new CChildFrame([this](CChildFrame* f) { return CanCloseFrame(f); },
                                  [this](CChildFrame* f) { FrameClosed(f); });
    frame->setWidget(new CQuorvaldView(doc, m_prompts, m_options));
    frame->setWindowIcon(DocumentIcon());
    return frame;
}

void DocumentManager::InitialUpdateFrame(CChildFrame& frame)
{
    m_area.addSubWindow(&frame);
    frame.GetView()->OnInitialUpdate();
    frame.show();
    m_area.setActiveSubWindow(&frame);
}

CChildFrame* DocumentManager::OnWindowNew(CQuorvaldDoc& doc)
{
    CChildFrame* frame = CreateNewFrame(doc);
    InitialUpdateFrame(*frame);
    UpdateFrameTitles(doc);
    emit documentsChanged();
    return frame;
}

void DocumentManager::UpdateFrameTitles(const CQuorvaldDoc& doc)
{
    const auto frames = FramesOf(doc);
    for (int i = 0; i < frames.size(); ++i) {
        const QString title =
            frames.size() == 1 ? doc.GetTitle() : QStringLiteral("%1:%2").arg(doc.GetTitle()).arg(i + 1);
        ShowUnsavedMark(*frames[i], title, doc.IsModified());
    }
}

bool DocumentManager::OnFileSave(CQuorvaldDoc& doc)
{
    // A file that vanished is written again where it was, while its folder
    // is there; a read-only one goes to Save As.
    const QString path = doc.GetPathName();
    const QFileInfo file(path);
    const bool writable = !path.isEmpty()
                          && (file.exists() ? !IsReadOnlyTarget(FileSystemPath(path)) : file.dir().exists());
    return DoSave(doc, writable ? path : QString());
}

bool DocumentManager::OnFileSaveAs(CQuorvaldDoc& doc) { return DoSave(doc, QString()); }

bool DocumentManager::DoSave(CQuorvaldDoc& doc, const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        const auto chosen = ChooseFileToWrite(m_prompts, m_pDialogParent,
                                              {tr("File Save As"), {kFilter}, doc.GetPathName(), kDefaultExtension});
        if (!chosen)
            return false;
        target = chosen->path;
    }
    if (!WriteDocument(doc, target))
        return false;
    if (target != doc.GetPathName()) {
        doc.SetPathName(target);
        m_watcher.Watch(doc);
        emit documentPathTaken(target);
    }
    emit documentSaved(&doc);
    return true;
}

bool DocumentManager::WriteDocument(CQuorvaldDoc& doc, const QString& target)
{
    FileStatus status;
    if (target == doc.GetPathName()) {
        // Its own file: never over a change that the document has not seen;
        // a file that is gone is written again.
        if (!doc.IsFileMissing() && !QFileInfo::exists(target))
            doc.SetFileMissing();
        CompareWriteResult result;
        {
            const WaitCursor wait;
            result = doc.SaveIfUnchanged(target);
        }
        status = result.status;
        if (result.outcome == CompareWriteOutcome::changedOnDisk) {
            const auto answer = m_prompts.ask(
                m_pDialogParent,
                tr("%1 has been changed on disk since you opened it.\nOverwrite it with your version?")
                    .arg(doc.GetTitle()),
                AppTitle(), UserPrompts::Buttons::yesNo, UserPrompts::Icon::exclamation);
            if (answer != UserPrompts::Answer::yes)
                return false;
            const WaitCursor wait;
            status = doc.OnSaveDocument(target);
        }
    } else {
        const WaitCursor wait;
        status = doc.OnSaveDocument(target);
    }
    if (!status)
        ReportFileFailure(m_prompts, m_pDialogParent, target, status, FileDirection::writing);
    return static_cast<bool>(status);
}

bool DocumentManager::SaveModified(CQuorvaldDoc& doc)
{
    if (!doc.IsModified())
        return true;
    const auto answer = m_prompts.ask(m_pDialogParent, tr("Save Changes to %1?").arg(doc.GetPathName()), AppTitle(),
                                      UserPrompts::Buttons::yesNoCancel, UserPrompts::Icon::question);
    switch (answer) {
    case UserPrompts::Answer::yes:
        return OnFileSave(doc);
    case UserPrompts::Answer::no:
        return true;
    default:
        return false;
    }
}

bool DocumentManager::OnFileClose(CQuorvaldDoc& doc)
{
    if (!SaveModified(doc))
        return false;
    m_closing.insert(&doc);
    QList<QPointer<CChildFrame>> frames;
    for (CChildFrame* frame : FramesOf(doc))
        frames.append(frame);
    // The document goes with the last of its windows.
    for (const auto& frame : frames) {
        if (frame)
            frame->close();
    }
    return true;
}

bool DocumentManager::CloseAllForExit()
{
    for (CQuorvaldDoc* doc : m_docs) {
        if (!SaveModified(*doc))
            return false;
    }
    const auto docs = m_docs;
    for (CQuorvaldDoc* doc : docs) {
        m_closing.insert(doc);
        for (CChildFrame* frame : FramesOf(*doc))
            frame->close();
    }
    return true;
}

bool DocumentManager::CanCloseFrame(CChildFrame* frame)
{
    CQuorvaldView* view = frame->GetView();
    CQuorvaldDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || m_closing.contains(doc) || FramesOf(*doc).size() > 1)
        return true;
    return SaveModified(*doc);
}

void DocumentManager::FrameClosed(CChildFrame* frame)
{
    CQuorvaldView* view = frame->GetView();
    CQuorvaldDoc* doc = view ? view->GetDocument() : nullptr;
    // The view leaves its document now; the empty frame itself goes later.
    delete view;
    if (doc && FramesOf(*doc).isEmpty()) {
        m_docs.removeAll(doc);
        m_closing.remove(doc);
        doc->DeleteContents();
        delete doc;
    } else if (doc) {
        UpdateFrameTitles(*doc);
    }
    emit documentsChanged();
}
