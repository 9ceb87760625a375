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
      m_mdiArea(new QMdiArea(this)),
      m_docManager(std::make_unique<DocumentManager>(*m_mdiArea, prompts, options)),
      m_actions(*this),
      m_windowChoices(new QActionGroup(this)),
      m_undoAction(m_actions.action("ID_EDIT_UNDO")),
      m_redoAction(m_actions.action("ID_EDIT_REDO"))
{
    setObjectName(QStringLiteral("IDR_MAINFRAME"));
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setAccessibleName(tr("Documents"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    m_docManager->setDialogParent(this);

    createMenus();
    createBars();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // A batch of opens or closes settles the commands once, at its end.
        if (m_docManager->isInBatch())
            return;
        updateActions();
        updateCaption();
    });
    connect(m_docManager.get(), &DocumentManager::windowAdded, this, [this](QMdiSubWindow* window) {
        connect(window, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::updateCaption);
    });
    connect(m_docManager.get(), &DocumentManager::documentOpened, this, [this](CQuorvaldDoc* doc) {
        connect(doc, &CQuorvaldDoc::modifiedChanged, this, &CMainFrame::updateActions);
        connect(doc, &CQuorvaldDoc::modifiedChanged, this, &CMainFrame::updateCaption);
        // Undo and Redo follow the history, for their keys too.
        connect(&doc->undoStack(), &QUndoStack::indexChanged, this, &CMainFrame::updateHistoryActions);
    });
    connect(m_docManager.get(), &DocumentManager::documentsChanged, this, [this] {
        updateActions();
        updateCaption();
    });
    connect(m_docManager.get(), &DocumentManager::documentPathTaken, this, &CMainFrame::addRecentFile);
    connect(m_docManager.get(), &DocumentManager::statusMessage, this, &CMainFrame::showConfirmation);
    connect(m_docManager.get(), &DocumentManager::compareWithDisk, this, &CMainFrame::showDiskComparison);
    connect(m_docManager.get(), &DocumentManager::documentSaved, this,
            [this](const CQuorvaldDoc* doc) { showConfirmation(tr("Saved %1.").arg(doc->title())); });
    // The toolbar follows the clipboard as Paste does.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            m_pasteState.reset();
            m_clipboardAskable = true;
            updateActions();
        });
    updateActions();
    updateCaption();
    // Room for a document window and some space around it, in the user's
    // font; but within nine tenths of the screen's free area, so that with a
    // large font or scale factor the window with its frame, status bar
    // included, stays on the screen.
    const QFontMetrics metrics = fontMetrics();
    QSize size(std::max(800, metrics.averageCharWidth() * 120), std::max(600, metrics.height() * 40));
    if (const QScreen* current = screen())
        size = size.boundedTo(current->availableGeometry().size() * 9 / 10);
    resize(size);
}

CMainFrame::~CMainFrame()
{
    // The document windows go first, while the frame can still hear of it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    disconnect(m_toolBar, nullptr, this, nullptr);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        disconnect(clipboard, nullptr, this, nullptr);
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        disconnect(window, nullptr, this, nullptr);
    for (CQuorvaldDoc* doc : m_docManager->documents()) {
        disconnect(doc, nullptr, this, nullptr);
        disconnect(&doc->undoStack(), nullptr, this, nullptr);
    }
    m_docManager.reset();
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
    m_recentMenu = new RecentFileMenu(m_recentFiles, this);
    connect(m_recentMenu, &RecentFileMenu::openRecentFile, this,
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
            m_recentMenu->attachTo(&menu);
            break;
        }
    }
}

void CMainFrame::createBars()
{
    m_toolBar = buildMainToolBar(m_actions, this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(m_toolBar, &QToolBar::visibilityChanged, this, &CMainFrame::updateActions);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    m_statusPanes = new StatusBarPanes(statusBar(), LockKeyState::forApplication());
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

    const auto windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu.addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The title as the window shows it, with the unsaved mark; an "&" in
        // it is shown, not taken for the entry's mnemonic.
        const QString title = shownTitle(*window).replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        item->setStatusTip(translated(kCommandsContext, kPromptActivateWindow));
        item->setCheckable(true);
        item->setChecked(window == m_mdiArea->currentSubWindow());
        m_windowChoices->addAction(item);
        connect(item, &QAction::triggered, this, [this, window] { m_mdiArea->setActiveSubWindow(window); });
    }
}

void CMainFrame::onFileNew() { m_docManager->onFileNew(); }

void CMainFrame::onFileOpen() { m_docManager->onFileOpen(); }

void CMainFrame::onFileClose()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        m_docManager->onFileClose(*doc);
}

void CMainFrame::onFileSave()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        m_docManager->onFileSave(*doc);
}

void CMainFrame::onFileSaveAs()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        m_docManager->onFileSaveAs(*doc);
}

void CMainFrame::onFileExport()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        showConfirmation(OnFileExport(*doc, m_options.codePage, m_prompts, this));
}

void CMainFrame::onFileImport()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        showConfirmation(OnFileImport(*doc, m_options.codePage, m_prompts, this));
}

void CMainFrame::onFilePrintSetup() { m_printCommands.filePrintSetup(this); }

void CMainFrame::onAppExit() { close(); }

void CMainFrame::onEditUndo()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        doc->undoStack().undo();
}

void CMainFrame::onEditRedo()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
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
    m_toolBar->setVisible(m_toolBar->isHidden());
    updateActions();
}

void CMainFrame::onViewStatusBar()
{
    statusBar()->setVisible(statusBar()->isHidden());
    updateActions();
}

void CMainFrame::onWindowNew()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument())
        m_docManager->onWindowNew(*doc);
}

void CMainFrame::onWindowCascade() { m_mdiArea->cascadeSubWindows(); }

void CMainFrame::onWindowTile() { m_mdiArea->tileSubWindows(); }

void CMainFrame::updateEditUndo(QAction& action) const
{
    CQuorvaldDoc* doc = m_docManager->activeDocument();
    action.setEnabled(doc && doc->undoStack().canUndo());
}

void CMainFrame::updateEditRedo(QAction& action) const
{
    CQuorvaldDoc* doc = m_docManager->activeDocument();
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
    const CQuorvaldView* view = activeView();
    if (!view)
        return;
    if (!m_clipboardAskable) {
        action.setEnabled(false);
        return;
    }
    // Asked of the clipboard once per change of its content.
    if (!m_pasteState) {
        view->OnUpdateEditPaste(action);
        m_pasteState = action.isEnabled();
    }
    action.setEnabled(*m_pasteState);
}

void CMainFrame::updateViewToolbar(QAction& action) const { action.setChecked(!m_toolBar->isHidden()); }

void CMainFrame::updateViewStatusBar(QAction& action) const { action.setChecked(!statusBar()->isHidden()); }

void CMainFrame::updateOptionsIgnoreCase(QAction& action) const { action.setChecked(m_options.m_bIgnoreCase); }

void CMainFrame::updateOptionsCodePage1252(QAction& action) const
{
    action.setChecked(m_options.codePage == CodePage::windows1252);
}

void CMainFrame::updateOptionsCodePage437(QAction& action) const
{
    action.setChecked(m_options.codePage == CodePage::dos437);
}

// The Help item reads differently with and without a document window.
void CMainFrame::updateAppAbout(QAction& action) const
{
    const char* text = m_docManager->activeDocument() ? kAboutMenuTextDocument : kAboutMenuTextNoDocument;
    action.setText(translated(kCommandsContext, text));
}

void CMainFrame::OnFileCompare()
{
    // The dialog belongs to the active form view; every use starts afresh:
    // empty names, both sides Document.
    CQuorvaldView* view = activeView();
    if (!view || !m_settings)
        return;
    DocumentManager& docs = *m_docManager;
    const CompareServices services{[&docs] { return docs.documents(); },
                                   [this](const QString& path) { addRecentFile(path); }, m_prompts,
                                   *m_settings, this, m_options.codePage};
    CCompareDlg dialog(services, view);
    dialog.DoModal();
}

void CMainFrame::showDiskComparison(CQuorvaldDoc* doc, const ScenarioTable& onDisk)
{
    if (!doc || !m_settings)
        return;
    // The file on disk is the reference, the document the target.
    CCompareResultsDlg::open(*m_settings, this, {tr("%1 (on disk)").arg(doc->title()), nullptr, onDisk},
                             {doc->title(), doc, doc->table()}, m_options.codePage);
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
    m_recentFiles.add(path.toStdString());
    m_recentMenu->update();
}

CQuorvaldView* CMainFrame::activeView() const
{
    const ChildFrame* frame = m_docManager->activeFrame();
    return frame ? frame->view() : nullptr;
}

void CMainFrame::updateHistoryActions()
{
    updateEditUndo(*m_undoAction);
    updateEditRedo(*m_redoAction);
}

void CMainFrame::updateActions()
{
    const bool hasDocument = m_docManager->activeDocument() != nullptr;
    showMenusOf(hasDocument ? MenuState::document : MenuState::noDocument);
    m_actions.updateStates(*this, *m_menuState);
}

QMenu* CMainFrame::fileMenu() const { return m_menus.constFirst().second; }

void CMainFrame::updateCaption()
{
    const CQuorvaldDoc* doc = m_docManager->activeDocument();
    const ChildFrame* frame = m_docManager->activeFrame();
    // A maximized document window adds " - [its title]" to the caption
    // itself, so the document is named once either way.
    const bool modified = doc && doc->IsModified();
    if (!doc || (frame && frame->isMaximized()))
        showUnsavedMark(*this, tr(kFrameTitle), false);
    else
        showUnsavedMark(*this, QStringLiteral("%1 - %2").arg(tr(kFrameTitle), doc->title()), modified);
    // The maximized window's title, which the caption then shows, carries the mark.
    if (isWindowModified() != modified)
        setWindowModified(modified);
}

void CMainFrame::showTextsAgain()
{
    // Every window, hidden ones too; the text typed in them stays.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (const auto* frame = qobject_cast<ChildFrame*>(window); frame && frame->view())
            frame->view()->showTextsAgain();
    }
    for (CCompareResultsDlg* results : findChildren<CCompareResultsDlg*>(QString(), Qt::FindDirectChildrenOnly))
        results->setCodePage(m_options.codePage);
    updateActions();
}

void CMainFrame::arrangeIcons()
{
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int y = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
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
    m_docManager->openDocumentFiles(paths);
}

void CMainFrame::onOpenRecentFile(const QString& path)
{
    // An entry that no longer opens leaves the list; the reader has said why.
    if (!m_docManager->OpenDocumentFile(path)) {
        m_recentFiles.remove(path.toStdString());
        m_recentMenu->update();
    }
}

void CMainFrame::OnFilePrint()
{
    CQuorvaldDoc* doc = m_docManager->activeDocument();
    if (!doc)
        return;
    m_printCommands.setCodePage(m_options.codePage);
    if (m_printCommands.filePrint(this, doc->table(), doc->title(), doc->pathName())
        == PrintCommands::Result::failed)
        m_prompts.message(this, tr("Could not start print job."));
}

void CMainFrame::OnFilePrintPreview()
{
    if (CQuorvaldDoc* doc = m_docManager->activeDocument()) {
        m_printCommands.setCodePage(m_options.codePage);
        m_printCommands.filePrintPreview(this, doc->table());
    }
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Paste asks the clipboard once the window is up: at the next turn of the event loop.
    if (!m_clipboardAskable)
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_clipboardAskable = true;
                updateActions();
            },
            Qt::QueuedConnection);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_docManager->closeAllForExit()) {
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
