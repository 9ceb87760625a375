#include "gui/app/mainframe.h"

#include "gui/app/childframe.h"
#include "core/app/commandtexts.h"
#include "gui/app/documentmanager.h"
#include "gui/app/droppaths.h"
#include "gui/app/maintoolbar.h"
#include "core/app/recentfilelist.h"
#include "gui/app/recentfilemenu.h"
#include "gui/app/statusbarpanes.h"
#include "gui/compare/comparedlg.h"
#include "gui/compare/compareresultsdlg.h"
#include "gui/compare/compareservices.h"
#include "gui/csv/csvcommands.h"
#include "gui/editor/quorvaldview.h"
#include "gui/common/editoroptions.h"
#include "gui/common/translated.h"
#include "gui/common/unsavedmark.h"
#include "gui/common/userprompts.h"
#include "gui/document/quorvalddoc.h"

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
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>

namespace {

const char* const kFrameTitle = QT_TRANSLATE_NOOP("CMainFrame", "Halvex (DOS) Quorvald Editor");

} // namespace

CMainFrame::CMainFrame(UserPrompts& prompts, const EditorOptions& options, RecentFileList& recentFiles,
                       QWidget* parent)
    : QMainWindow(parent),
      m_prompts(prompts),
      m_options(options),
      m_recentFiles(recentFiles),
      m_pMdiArea(new QMdiArea(this)),
      m_pDocManager(std::make_unique<DocumentManager>(*m_pMdiArea, prompts, options)),
      m_actions(*this),
      m_windowChoices(new QActionGroup(this))
{
    setObjectName(QStringLiteral("IDR_MAINFRAME"));
    m_pMdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_pMdiArea->setAccessibleName(tr("Documents"));
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    m_pDocManager->setDialogParent(this);

    createMenus();
    createBars();

    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // A batch of opens settles the commands once, at its end.
        if (m_pDocManager->isOpeningBatch())
            return;
        updateActions();
        updateCaption();
    });
    connect(m_pDocManager.get(), &DocumentManager::windowAdded, this, [this](QMdiSubWindow* window) {
        connect(window, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::updateCaption);
    });
    connect(m_pDocManager.get(), &DocumentManager::documentOpened, this, [this](CQuorvaldDoc* doc) {
        connect(doc, &CQuorvaldDoc::modifiedChanged, this, &CMainFrame::updateActions);
        connect(doc, &CQuorvaldDoc::modifiedChanged, this, &CMainFrame::updateCaption);
        // Undo and Redo follow the history, for their keys too.
        connect(&doc->undoStack(), &QUndoStack::indexChanged, this, &CMainFrame::updateHistoryActions);
    });
    connect(m_pDocManager.get(), &DocumentManager::documentsChanged, this, [this] {
        updateActions();
        updateCaption();
    });
    connect(m_pDocManager.get(), &DocumentManager::documentPathTaken, this, &CMainFrame::addRecentFile);
    connect(m_pDocManager.get(), &DocumentManager::statusMessage, this, &CMainFrame::showConfirmation);
    connect(m_pDocManager.get(), &DocumentManager::compareWithDisk, this, &CMainFrame::showDiskComparison);
    connect(m_pDocManager.get(), &DocumentManager::documentSaved, this,
            [this](const CQuorvaldDoc* doc) { showConfirmation(tr("Saved %1.").arg(doc->getTitle())); });
    // The toolbar follows the clipboard as Paste does.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &CMainFrame::updateActions);
    updateActions();
    updateCaption();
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
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        disconnect(window, nullptr, this, nullptr);
    for (CQuorvaldDoc* doc : m_pDocManager->getDocuments()) {
        disconnect(doc, nullptr, this, nullptr);
        disconnect(&doc->undoStack(), nullptr, this, nullptr);
    }
    m_pDocManager.reset();
}

void CMainFrame::createMenus()
{
    static const std::pair<MenuId, const char*> kMenus[] = {
        {MenuId::file, QT_TRANSLATE_NOOP("CMainFrame", "&File")},
        {MenuId::edit, QT_TRANSLATE_NOOP("CMainFrame", "&Edit")},
        {MenuId::view, QT_TRANSLATE_NOOP("CMainFrame", "&View")},
        {MenuId::options, QT_TRANSLATE_NOOP("CMainFrame", "&Options")},
        {MenuId::window, QT_TRANSLATE_NOOP("CMainFrame", "&Window")},
        {MenuId::help, QT_TRANSLATE_NOOP("CMainFrame", "&Help")},
    };
    m_pRecentMenu = new RecentFileMenu(m_recentFiles, this);
    connect(m_pRecentMenu, &RecentFileMenu::openRecentFile, this,
            [this](int, const QString& path) { onOpenRecentFile(path); });

    for (const auto& [id, title] : kMenus) {
        QMenu* menu = menuBar()->addMenu(tr(title));
        menu->setSeparatorsCollapsible(false);
        m_menus.append({id, menu});
        // Command states are refreshed whenever a menu opens.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateActions);
        if (id == MenuId::window)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowMenu(*menu); });
    }
    showMenusOf(MenuState::noDocument);
    // Shortcuts work whichever menus show.
    addActions(m_actions.all());
}

void CMainFrame::showMenusOf(MenuState state)
{
    if (state == m_menuState)
        return;
    m_menuState = state;
    // Each menu holds the entries of the state, from the command table; one
    // without entries is hidden. The actions stay as they are, so a command
    // keeps its state on the toolbar too.
    for (const auto& [id, menu] : std::as_const(m_menus)) {
        const QList<MenuEntry> entries = m_actions.menuEntries(id, state);
        menu->clear();
        if (id == MenuId::window)
            fillWindowMenu(*menu);
        else
            addMenuEntries(*menu, entries);
        menu->menuAction()->setVisible(!entries.isEmpty());
    }
}

void CMainFrame::addMenuEntries(QMenu& menu, const QList<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::command:
            if (entry.submenu)
                submenu(menu, entry.submenu)->addAction(entry.action);
            else
                menu.addAction(entry.action);
            break;
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::recentFiles:
            m_pRecentMenu->attachTo(&menu);
            break;
        }
    }
}

void CMainFrame::createBars()
{
    m_pToolBar = buildMainToolBar(m_actions, this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::updateActions);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_pStatusPanes = new StatusBarPanes(statusBar(), LockKeyState::forApplication());
}

QMenu* CMainFrame::submenu(QMenu& menu, const char* title)
{
    // Made once and kept, as the menus are filled again at each change of state.
    QMenu*& submenu = m_submenus[QString::fromLatin1(title)];
    if (!submenu) {
        submenu = new QMenu(translated(kCommandsContext, title), this);
        submenu->menuAction()->setStatusTip(translated(kCommandsContext, kPromptCharacterSet));
    }
    if (!menu.actions().contains(submenu->menuAction()))
        menu.addMenu(submenu);
    return submenu;
}

void CMainFrame::fillWindowMenu(QMenu& menu)
{
    menu.clear();
    addMenuEntries(menu, m_actions.menuEntries(MenuId::window, MenuState::document));

    const auto windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu.addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The title as the window shows it, with the unsaved mark.
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shownTitle(*window)));
        item->setStatusTip(translated(kCommandsContext, kPromptActivateWindow));
        item->setCheckable(true);
        item->setChecked(window == m_pMdiArea->currentSubWindow());
        m_windowChoices->addAction(item);
        connect(item, &QAction::triggered, this, [this, window] { m_pMdiArea->setActiveSubWindow(window); });
    }
}

void CMainFrame::onFileNew() { m_pDocManager->onFileNew(); }

void CMainFrame::onFileOpen() { m_pDocManager->onFileOpen(); }

void CMainFrame::onFileClose()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        m_pDocManager->onFileClose(*doc);
}

void CMainFrame::onFileSave()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        m_pDocManager->onFileSave(*doc);
}

void CMainFrame::onFileSaveAs()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        m_pDocManager->onFileSaveAs(*doc);
}

void CMainFrame::onFileExport()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        showConfirmation(OnFileExport(*doc, m_options.m_codePage, m_prompts, this));
}

void CMainFrame::onFileImport()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        showConfirmation(OnFileImport(*doc, m_options.m_codePage, m_prompts, this));
}

void CMainFrame::onFilePrintSetup() { m_printCommands.filePrintSetup(this); }

void CMainFrame::onAppExit() { close(); }

void CMainFrame::onEditUndo()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        doc->undoStack().undo();
}

void CMainFrame::onEditRedo()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        doc->undoStack().redo();
}

void CMainFrame::onEditCopy()
{
    if (CQuorvaldView* view = activeView())
        view->OnEditCopy();
}

void CMainFrame::onEditPaste()
{
    if (CQuorvaldView* view = activeView())
        view->onEditPaste();
}

// The item has just been toggled: it shows the bar that was hidden.
void CMainFrame::onViewToolbar()
{
    m_pToolBar->setVisible(m_pToolBar->isHidden());
    updateActions();
}

void CMainFrame::onViewStatusBar()
{
    statusBar()->setVisible(statusBar()->isHidden());
    updateActions();
}

void CMainFrame::onWindowNew()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument())
        m_pDocManager->onWindowNew(*doc);
}

void CMainFrame::onWindowCascade() { m_pMdiArea->cascadeSubWindows(); }

void CMainFrame::onWindowTile() { m_pMdiArea->tileSubWindows(); }

void CMainFrame::updateEditUndo(QAction& action) const
{
    CQuorvaldDoc* doc = m_pDocManager->activeDocument();
    action.setEnabled(doc && doc->undoStack().canUndo());
}

void CMainFrame::updateEditRedo(QAction& action) const
{
    CQuorvaldDoc* doc = m_pDocManager->activeDocument();
    action.setEnabled(doc && doc->undoStack().canRedo());
}

// Cut, Copy and Paste as the active form view says; all off without one.
void CMainFrame::updateEditCut(QAction& action) const
{
    if (const CQuorvaldView* view = activeView())
        view->OnUpdateEditCut(action);
}

void CMainFrame::updateEditCopy(QAction& action) const
{
    if (const CQuorvaldView* view = activeView())
        view->OnUpdateEditCopy(action);
}

void CMainFrame::updateEditPaste(QAction& action) const
{
    if (const CQuorvaldView* view = activeView())
        view->OnUpdateEditPaste(action);
}

void CMainFrame::updateViewToolbar(QAction& action) const { action.setChecked(!m_pToolBar->isHidden()); }

void CMainFrame::updateViewStatusBar(QAction& action) const { action.setChecked(!statusBar()->isHidden()); }

void CMainFrame::updateOptionsIgnoreCase(QAction& action) const { action.setChecked(m_options.m_bIgnoreCase); }

void CMainFrame::updateOptionsCodePage1252(QAction& action) const
{
    action.setChecked(m_options.m_codePage == CodePage::windows1252);
}

void CMainFrame::updateOptionsCodePage437(QAction& action) const
{
    action.setChecked(m_options.m_codePage == CodePage::dos437);
}

// The Help item reads differently with and without a document window.
void CMainFrame::updateAppAbout(QAction& action) const
{
    const char* text = m_pDocManager->activeDocument() ? kAboutMenuTextDocument : kAboutMenuTextNoDocument;
    action.setText(translated(kCommandsContext, text));
}

void CMainFrame::OnFileCompare()
{
    // The dialog belongs to the active form view; every use starts afresh:
    // empty names, both sides Document.
    CQuorvaldView* view = activeView();
    if (!view || !m_pSettings)
        return;
    DocumentManager& docs = *m_pDocManager;
    const CompareServices services{[&docs] { return docs.getDocuments(); },
                                   [this](const QString& path) { addRecentFile(path); }, m_prompts,
                                   *m_pSettings, this, m_options.m_codePage};
    CCompareDlg dialog(services, view);
    dialog.DoModal();
}

void CMainFrame::showDiskComparison(CQuorvaldDoc* doc, const ScenarioTable& onDisk)
{
    if (!doc || !m_pSettings)
        return;
    // The file on disk is the reference, the document the target.
    CCompareResultsDlg::Open(*m_pSettings, this, {tr("%1 (on disk)").arg(doc->getTitle()), nullptr, onDisk},
                             {doc->getTitle(), doc, doc->table()}, m_options.m_codePage);
}

void CMainFrame::showConfirmation(const QString& text)
{
    // What leaves no other trace on screen is confirmed for a few seconds;
    // then "Ready" returns.
    if (text.isEmpty())
        return;
    constexpr int kConfirmationMs = 5000;
    m_confirmation = text;
    m_confirmationEnds.setRemainingTime(kConfirmationMs);
    statusBar()->showMessage(text, kConfirmationMs);
}

bool CMainFrame::event(QEvent* event)
{
    // A command's prompt (the pointer crossing a toolbar button, as when a
    // question box closes) covers a confirmation only while it shows: when
    // it goes, the confirmation's remaining time comes back.
    if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty() &&
        !m_confirmationEnds.hasExpired()) {
        statusBar()->showMessage(m_confirmation, std::max(1, static_cast<int>(m_confirmationEnds.remainingTime())));
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::addRecentFile(const QString& path)
{
    m_recentFiles.Add(path.toStdString());
    m_pRecentMenu->Update();
}

CQuorvaldView* CMainFrame::activeView() const
{
    const ChildFrame* frame = m_pDocManager->activeFrame();
    return frame ? frame->getView() : nullptr;
}

void CMainFrame::updateHistoryActions()
{
    updateEditUndo(*m_actions.action("ID_EDIT_UNDO"));
    updateEditRedo(*m_actions.action("ID_EDIT_REDO"));
}

void CMainFrame::updateActions()
{
    const bool hasDocument = m_pDocManager->activeDocument() != nullptr;
    showMenusOf(hasDocument ? MenuState::document : MenuState::noDocument);
    m_actions.updateStates(*this, *m_menuState);
}

QMenu* CMainFrame::fileMenu() const { return m_menus.constFirst().second; }

void CMainFrame::updateCaption()
{
    const CQuorvaldDoc* doc = m_pDocManager->activeDocument();
    const ChildFrame* frame = m_pDocManager->activeFrame();
    // A maximized document window adds " - [its title]" to the caption
    // itself, so the document is named once either way.
    const bool modified = doc && doc->IsModified();
    if (!doc || (frame && frame->isMaximized()))
        showUnsavedMark(*this, tr(kFrameTitle), false);
    else
        showUnsavedMark(*this, QStringLiteral("%1 - %2").arg(tr(kFrameTitle), doc->getTitle()), modified);
    // The maximized window's title, which the caption then shows, carries the mark.
    setWindowModified(modified);
}

void CMainFrame::showTextsAgain()
{
    // Every window, hidden ones too; the text typed in them stays.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList()) {
        if (const auto* frame = qobject_cast<ChildFrame*>(window); frame && frame->getView())
            frame->getView()->showTextsAgain();
    }
    for (CCompareResultsDlg* results : findChildren<CCompareResultsDlg*>(QString(), Qt::FindDirectChildrenOnly))
        results->setCodePage(m_options.m_codePage);
    updateActions();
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

void CMainFrame::activateFrame()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void CMainFrame::openDroppedFiles(const QStringList& paths)
{
    activateFrame();
    m_pDocManager->openDocumentFiles(paths);
}

void CMainFrame::onOpenRecentFile(const QString& path)
{
    // An entry that no longer opens leaves the list; the reader has said why.
    if (!m_pDocManager->OpenDocumentFile(path)) {
        m_recentFiles.remove(path.toStdString());
        m_pRecentMenu->Update();
    }
}

void CMainFrame::OnFilePrint()
{
    CQuorvaldDoc* doc = m_pDocManager->activeDocument();
    if (!doc)
        return;
    m_printCommands.setCodePage(m_options.m_codePage);
    if (m_printCommands.filePrint(this, doc->table(), doc->getTitle(), doc->getPathName())
        == PrintCommands::Result::Failed)
        m_prompts.message(this, tr("Could not start print job."));
}

void CMainFrame::OnFilePrintPreview()
{
    if (CQuorvaldDoc* doc = m_pDocManager->activeDocument()) {
        m_printCommands.setCodePage(m_options.m_codePage);
        m_printCommands.filePrintPreview(this, doc->table());
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pDocManager->closeAllForExit()) {
        event->accept();
        emit exiting();
    } else {
        event->ignore();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (hasLocalFilePaths(event->mimeData()))
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (hasLocalFilePaths(event->mimeData()))
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = localFilePaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so that no message box runs inside it.
    QMetaObject::invokeMethod(this, [this, paths] { openDroppedFiles(paths); }, Qt::QueuedConnection);
}
