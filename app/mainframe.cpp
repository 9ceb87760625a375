#include "app/mainframe.h"

#include "app/childframe.h"
#include "app/commandtexts.h"
#include "app/documentmanager.h"
#include "app/droppaths.h"
#include "app/maintoolbar.h"
#include "app/recentfilelist.h"
#include "app/recentfilemenu.h"
#include "app/statusbarpanes.h"
#include "app/userprompts.h"
#include "compare/compareservices.h"
#include "editor/editoroptions.h"
#include "editor/quorvaldview.h"
#include "scenario/quorvalddoc.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

const QString kFrameTitle = QStringLiteral("Halvex (DOS) Quorvald Editor");

} // namespace

CMainFrame::CMainFrame(UserPrompts& prompts, const EditorOptions& options, RecentFileList& recentFiles,
                       QWidget* parent)
    : QMainWindow(parent),
      m_prompts(prompts),
      m_options(options),
      m_recentFiles(recentFiles),
      m_pMdiArea(new QMdiArea(this)),
      m_pDocManager(std::make_unique<DocumentManager>(*m_pMdiArea, prompts, options)),
      m_actions(this)
{
    setObjectName(QStringLiteral("IDR_MAINFRAME"));
    m_pMdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_pMdiArea->setAccessibleName(tr("Documents"));
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    m_pDocManager->SetDialogParent(this);

    CreateMenus();
    CreateBars();
    ConnectActions();

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        UpdateActions();
        UpdateCaption();
    });
    connect(m_pDocManager.get(), &DocumentManager::documentsChanged, this, [this] {
        for (CQuorvaldDoc* doc : m_pDocManager->GetDocuments())
            connect(doc, &CQuorvaldDoc::modifiedChanged, this, &CMainFrame::UpdateActions, Qt::UniqueConnection);
        UpdateActions();
        UpdateCaption();
    });
    connect(m_pDocManager.get(), &DocumentManager::documentPathTaken, this, [this](const QString& path) {
        m_recentFiles.Add(path.toStdString());
        m_pRecentMenu->Update();
    });
    // The toolbar follows the clipboard as Paste does.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &CMainFrame::UpdateActions);
    UpdateActions();
    UpdateCaption();
    // Room for a document window and some space around it, in the user's
    // font; but within nine tenths of the screen's free area, so that with a
    // large font or scale factor the window with its frame, status bar
    // included, stays on the screen.
    const QFontMetrics metrics = fontMetrics();
    QSize size(std::max(800, metrics.averageCharWidth() * 120), std::max(600, metrics.height() * 40));
    if (const QScreen* pScreen = screen())
        size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
    resize(size);
}

CMainFrame::~CMainFrame()
{
    // The document windows go first, while the frame can still hear of it.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    disconnect(m_pToolBar, nullptr, this, nullptr);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        disconnect(clipboard, nullptr, this, nullptr);
    m_pDocManager.reset();
}

void CMainFrame::CreateMenus()
{
    const CommandActions& a = m_actions;

    // One File menu for both states: the items of a document window are
    // hidden while none is active, and so are the separators between them.
    m_pFileMenu = menuBar()->addMenu(tr("&File"));
    m_pFileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_pFileMenu->addAction(a.fileNew);
    m_pFileMenu->addAction(a.fileOpen);
    m_pFileMenu->addAction(a.fileClose);
    m_pFileMenu->addAction(a.fileSave);
    m_pFileMenu->addAction(a.fileSaveAs);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.fileExport);
    m_pFileMenu->addAction(a.fileImport);
    QAction* beforeCompare = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.fileCompare);
    QAction* beforePrint = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.filePrint);
    m_pFileMenu->addAction(a.filePrintPreview);
    m_pFileMenu->addAction(a.filePrintSetup);
    m_pFileMenu->addSeparator();
    QAction* beforeExit = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.appExit);
    m_documentOnly << a.fileClose << a.fileSave << a.fileSaveAs << a.fileExport << a.fileImport << beforeCompare
                   << a.fileCompare << beforePrint << a.filePrint << a.filePrintPreview;
    m_pRecentMenu = new RecentFileMenu(m_recentFiles, this);
    m_pRecentMenu->AttachTo(m_pFileMenu, beforeExit);
    connect(m_pRecentMenu, &RecentFileMenu::openRecentFile, this,
            [this](int, const QString& path) { OnOpenRecentFile(path); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addAction(a.editUndo);
    edit->addSeparator();
    edit->addAction(a.editCut);
    edit->addAction(a.editCopy);
    edit->addAction(a.editPaste);
    m_documentOnly << edit->menuAction();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    view->addAction(a.viewToolbar);
    view->addAction(a.viewStatusBar);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("optionsMenu"));
    options->addAction(a.optionsIgnoreCase);

    m_pWindowMenu = menuBar()->addMenu(tr("&Window"));
    m_pWindowMenu->setObjectName(QStringLiteral("windowMenu"));
    m_documentOnly << m_pWindowMenu->menuAction();
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(a.appAbout);

    // Command states are refreshed whenever a menu opens.
    for (QMenu* menu : {m_pFileMenu, edit, view, options, m_pWindowMenu, help}) {
        menu->setSeparatorsCollapsible(false);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
    }
    FillWindowMenu();
}

void CMainFrame::CreateBars()
{
    m_pToolBar = BuildMainToolBar(m_actions, this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateActions);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_pStatusPanes = new StatusBarPanes(statusBar(), LockKeyState::ForApplication());
}

void CMainFrame::FillWindowMenu()
{
    m_pWindowMenu->clear();
    m_pWindowMenu->addAction(m_actions.windowNew);
    m_pWindowMenu->addAction(m_actions.windowCascade);
    m_pWindowMenu->addAction(m_actions.windowTile);
    m_pWindowMenu->addAction(m_actions.windowArrange);

    const auto windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_pWindowMenu->addSeparator();
    auto* group = new QActionGroup(m_pWindowMenu);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* item = m_pWindowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        item->setStatusTip(QLatin1String(kPromptActivateWindow));
        item->setCheckable(true);
        item->setChecked(window == m_pMdiArea->currentSubWindow());
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, window] { m_pMdiArea->setActiveSubWindow(window); });
    }
}

void CMainFrame::ConnectActions()
{
    const CommandActions& a = m_actions;
    DocumentManager& docs = *m_pDocManager;
    connect(a.fileNew, &QAction::triggered, this, [&docs] { docs.OnFileNew(); });
    connect(a.fileOpen, &QAction::triggered, this, [&docs] { docs.OnFileOpen(); });
    connect(a.fileClose, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            docs.OnFileClose(*doc);
    });
    connect(a.fileSave, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            docs.OnFileSave(*doc);
    });
    connect(a.fileSaveAs, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            docs.OnFileSaveAs(*doc);
    });
    connect(a.fileExport, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            doc->OnFileExport();
    });
    connect(a.fileImport, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            doc->OnFileImport();
    });
    connect(a.fileCompare, &QAction::triggered, this, [this, &docs] {
        CChildFrame* frame = docs.ActiveFrame();
        if (frame && frame->GetView() && m_pCompareOptions)
            frame->GetView()->OnFileCompare({docs, m_prompts, *m_pCompareOptions, this});
    });
    connect(a.filePrint, &QAction::triggered, this, &CMainFrame::OnFilePrint);
    connect(a.filePrintPreview, &QAction::triggered, this, &CMainFrame::OnFilePrintPreview);
    connect(a.filePrintSetup, &QAction::triggered, this, [this] { m_printCommands.FilePrintSetup(this); });
    connect(a.appExit, &QAction::triggered, this, &QWidget::close);

    connect(a.viewToolbar, &QAction::triggered, this, [this](bool checked) {
        m_pToolBar->setVisible(checked);
        UpdateActions();
    });
    connect(a.viewStatusBar, &QAction::triggered, this, [this](bool checked) {
        statusBar()->setVisible(checked);
        UpdateActions();
    });

    connect(a.windowNew, &QAction::triggered, this, [&docs] {
        if (CQuorvaldDoc* doc = docs.ActiveDocument())
            docs.OnWindowNew(*doc);
    });
    connect(a.windowCascade, &QAction::triggered, m_pMdiArea, &QMdiArea::cascadeSubWindows);
    connect(a.windowTile, &QAction::triggered, m_pMdiArea, &QMdiArea::tileSubWindows);
    connect(a.windowArrange, &QAction::triggered, this, &CMainFrame::arrangeIcons);

    // The Edit keys work from anywhere in the window, text fields included.
    // Paste has no handler: choosing it does nothing.
    addActions({a.editUndo, a.editCut, a.editCopy, a.editPaste});
    connect(a.editCopy, &QAction::triggered, this, [this] {
        if (CQuorvaldView* view = ActiveView())
            view->OnEditCopy();
    });
}

CQuorvaldView* CMainFrame::ActiveView() const
{
    const CChildFrame* frame = m_pDocManager->ActiveFrame();
    return frame ? frame->GetView() : nullptr;
}

void CMainFrame::UpdateEditActions()
{
    const CommandActions& a = m_actions;
    if (const CQuorvaldView* view = ActiveView()) {
        view->OnUpdateEditCut(*a.editCut);
        view->OnUpdateEditCopy(*a.editCopy);
        view->OnUpdateEditPaste(*a.editPaste);
        return;
    }
    a.editCut->setEnabled(false);
    a.editCopy->setEnabled(false);
    a.editPaste->setEnabled(false);
}

void CMainFrame::UpdateActions()
{
    const CommandActions& a = m_actions;
    const bool hasDocument = m_pDocManager->ActiveDocument() != nullptr;
    for (QAction* action : std::as_const(m_documentOnly)) {
        action->setVisible(hasDocument);
        action->setEnabled(hasDocument);
    }
    a.windowNew->setEnabled(hasDocument);
    a.windowCascade->setEnabled(hasDocument);
    a.windowTile->setEnabled(hasDocument);
    a.windowArrange->setEnabled(hasDocument);
    // New documents are never made, and nothing takes Undo.
    a.fileNew->setEnabled(false);
    a.editUndo->setEnabled(false);
    a.appAbout->setText(QLatin1String(hasDocument ? kAboutMenuTextDocument : kAboutMenuTextNoDocument));
    UpdateEditActions();

    a.viewToolbar->setChecked(!m_pToolBar->isHidden());
    a.viewStatusBar->setChecked(!statusBar()->isHidden());
    a.optionsIgnoreCase->setChecked(m_options.m_bIgnoreCase);
}

void CMainFrame::UpdateCaption()
{
    const CQuorvaldDoc* doc = m_pDocManager->ActiveDocument();
    setWindowTitle(doc ? QStringLiteral("%1 - %2").arg(kFrameTitle, doc->GetTitle()) : kFrameTitle);
}

void CMainFrame::arrangeIcons()
{
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0;
    int y = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, size.height());
        window->move(x, y - size.height());
        x += size.width();
    }
}

void CMainFrame::ActivateFrame()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void CMainFrame::OpenDroppedFiles(const QStringList& paths)
{
    ActivateFrame();
    for (const QString& path : paths)
        m_pDocManager->OpenDocumentFile(path);
}

void CMainFrame::OnOpenRecentFile(const QString& path)
{
    // An entry that no longer opens leaves the list; the reader has said why.
    if (!m_pDocManager->OpenDocumentFile(path)) {
        m_recentFiles.Remove(path.toStdString());
        m_pRecentMenu->Update();
    }
}

void CMainFrame::OnFilePrint()
{
    CQuorvaldDoc* doc = m_pDocManager->ActiveDocument();
    if (!doc)
        return;
    if (m_printCommands.FilePrint(this, doc->m_aScenarios, doc->GetTitle(), doc->GetPathName())
        == CPrintCommands::Result::Failed)
        m_prompts.message(this, tr("Could not start print job."));
}

void CMainFrame::OnFilePrintPreview()
{
    if (CQuorvaldDoc* doc = m_pDocManager->ActiveDocument())
        m_printCommands.FilePrintPreview(this, doc->m_aScenarios);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pDocManager->CloseAllForExit()) {
        event->accept();
        emit exiting();
    } else {
        event->ignore();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (HasLocalFilePaths(event->mimeData()))
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (HasLocalFilePaths(event->mimeData()))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFilePaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that no message box runs inside it.
    QMetaObject::invokeMethod(this, [this, paths] { OpenDroppedFiles(paths); }, Qt::QueuedConnection);
}
