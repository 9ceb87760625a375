#include "app/mainframe.h"

#include "app/childframe.h"
#include "app/documentmanager.h"
#include "editor/quorvaldview.h"
#include "scenario/quorvalddoc.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

const QString kFrameTitle = QStringLiteral("Halvex (DOS) Quorvald Editor");

} // namespace

CMainFrame::CMainFrame(UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      m_pMdiArea(new QMdiArea(this)),
      m_pDocManager(std::make_unique<DocumentManager>(*m_pMdiArea, prompts)),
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
    ConnectActions();

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        UpdateActions();
        UpdateCaption();
    });
    connect(m_pDocManager.get(), &DocumentManager::documentsChanged, this, [this] {
        UpdateActions();
        UpdateCaption();
    });
    // Paste follows the clipboard, whoever changes it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateEditActions);
    UpdateActions();
    UpdateCaption();
    // Room for a document window and some space around it, in the user's font.
    const QFontMetrics metrics = fontMetrics();
    resize(std::max(800, metrics.averageCharWidth() * 120), std::max(600, metrics.height() * 40));
}

CMainFrame::~CMainFrame()
{
    // The document windows go first, while the frame can still hear of it.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    m_pDocManager.reset();
}

void CMainFrame::CreateMenus()
{
    const CommandActions& a = m_actions;

    m_pFileMenu = menuBar()->addMenu(tr("&File"));
    m_pFileMenu->addAction(a.fileNew);
    m_pFileMenu->addAction(a.fileOpen);
    m_pFileMenu->addAction(a.fileClose);
    m_pFileMenu->addAction(a.fileSave);
    m_pFileMenu->addAction(a.fileSaveAs);
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(a.appExit);
    m_documentOnly << a.fileClose << a.fileSave << a.fileSaveAs;

    m_pWindowMenu = menuBar()->addMenu(tr("&Window"));
    m_documentOnly << m_pWindowMenu->menuAction();
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
    connect(m_pFileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
    FillWindowMenu();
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
        item->setStatusTip(tr("Activate this window"));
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
    connect(a.appExit, &QAction::triggered, this, &QWidget::close);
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
    const bool hasDocument = m_pDocManager->ActiveDocument() != nullptr;
    for (QAction* action : std::as_const(m_documentOnly)) {
        action->setVisible(hasDocument);
        action->setEnabled(hasDocument);
    }
    m_actions.windowNew->setEnabled(hasDocument);
    m_actions.windowCascade->setEnabled(hasDocument);
    m_actions.windowTile->setEnabled(hasDocument);
    m_actions.windowArrange->setEnabled(hasDocument);
    // New documents are never made.
    m_actions.fileNew->setEnabled(false);
    UpdateEditActions();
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

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pDocManager->CloseAllForExit())
        event->accept();
    else
        event->ignore();
}
