#pragma once

#include "gui/app/commandactions.h"
#include "gui/editor/printcommands.h"
#include "core/scenario/scenario.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class CQuorvaldApp;
class CQuorvaldDoc;
class CQuorvaldView;
class DocumentManager;
class QActionGroup;
class QMdiArea;
class QMenu;
class QToolBar;
class RecentFileList;
class RecentFileMenu;
class SettingsFile;
class StatusBarPanes;
class UserPrompts;
struct EditorOptions;

// The main window: menu bar, toolbar, status bar and the area in which the
// document windows open, overlap, tile and shrink to icons. Its caption also
// names the active document. The menus show the items for "no document"
// or for an active document window, as the active window changes.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // `options` and `recentFiles` belong to the application and outlive the window.
    CMainFrame(UserPrompts& prompts, const EditorOptions& options, RecentFileList& recentFiles,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }
    DocumentManager& docManager() const { return *m_docManager; }
    const CommandActions& commands() const { return m_actions; }
    PrintCommands& printing() { return m_printCommands; }
    QToolBar* toolBar() const { return m_toolBar; }
    StatusBarPanes* statusPanes() const { return m_statusPanes; }
    RecentFileMenu* recentMenu() const { return m_recentMenu; }
    QMenu* fileMenu() const;

    // Where the comparison results windows keep their display options;
    // File Compare needs it. The file must outlive the main window.
    void setSettings(SettingsFile& settings) { m_settings = &settings; }
    // The application, which runs its own commands (its options, About);
    // it must outlive the main window. Without one they do nothing.
    void setApplication(CQuorvaldApp& app) { m_app = &app; }
    CQuorvaldApp* application() const { return m_app; }

    // Lines the minimized document windows up along the bottom edge.
    void arrangeIcons();
    // Enables, disables, checks and shows the commands for the active window.
    void updateActions();
    // Undo and Redo as the active document's history stands, after each of
    // its steps (the other commands' states do not follow the history).
    void updateHistoryActions();
    void updateCaption();
    // Every window shows its texts again, through the options' code page.
    void showTextsAgain();

    // Files dropped on the window are opened from now on.
    void DragAcceptFiles() { setAcceptDrops(true); }
    // Brings the window to the front, as an open request from outside does.
    void activateFrame();
    // Opens the files one after another through the open-document step,
    // after the window has been activated.
    void openDroppedFiles(const QStringList& paths);

    // The handlers of the menu commands, which their rows in the command
    // table name (gui/app/commandactions.cpp); arrangeIcons() is one too.
    void onFileNew();
    void onFileOpen();
    void onFileClose();
    void onFileSave();
    void onFileSaveAs();
    void onFileExport();
    void onFileImport();
    void OnFileCompare();
    void OnFilePrint();
    void OnFilePrintPreview();
    void onFilePrintSetup();
    void onAppExit();
    void onEditUndo();
    void onEditRedo();
    void onEditCopy();
    void onEditPaste();
    void onViewToolbar();
    void onViewStatusBar();
    void onWindowNew();
    void onWindowCascade();
    void onWindowTile();

    // The states of the commands that depend on more than whether a
    // document window is active, which their rows name.
    void updateEditUndo(QAction& action) const;
    void updateEditRedo(QAction& action) const;
    void updateEditCut(QAction& action) const;
    void updateEditCopy(QAction& action) const;
    void updateEditPaste(QAction& action) const;
    void updateViewToolbar(QAction& action) const;
    void updateViewStatusBar(QAction& action) const;
    void updateOptionsIgnoreCase(QAction& action) const;
    void updateOptionsCodePage1252(QAction& action) const;
    void updateOptionsCodePage437(QAction& action) const;
    void updateAppAbout(QAction& action) const;

signals:
    // The window is closing for good: every document has been closed.
    void exiting();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void showMenusOf(MenuState state);
    void addMenuEntries(QMenu& menu, const QList<MenuEntry>& entries);
    void createBars();
    void fillWindowMenu(QMenu& menu);
    QMenu* submenu(QMenu& menu, const char* title);
    void addRecentFile(const QString& path);
    void showConfirmation(const QString& text);
    void showDiskComparison(CQuorvaldDoc* doc, const ScenarioTable& onDisk);
    void onOpenRecentFile(const QString& path);
    CQuorvaldView* activeView() const;

    UserPrompts& m_prompts;
    const EditorOptions& m_options;
    RecentFileList& m_recentFiles;
    SettingsFile* m_settings = nullptr;
    CQuorvaldApp* m_app = nullptr;
    QMdiArea* m_mdiArea;
    std::unique_ptr<DocumentManager> m_docManager;
    CommandActions m_actions;
    PrintCommands m_printCommands;
    RecentFileMenu* m_recentMenu = nullptr;
    // The menus in bar order, each showing the entries of m_menuState.
    QList<std::pair<MenuId, QMenu*>> m_menus;
    std::optional<MenuState> m_menuState;
    QHash<QString, QMenu*> m_submenus;
    // The Window menu's document entries, one choice; kept while the menu is
    // filled again, its entries leave it as they are deleted.
    QActionGroup* m_windowChoices;
    // Undo and Redo, which follow every step of the history.
    QAction* m_undoAction;
    QAction* m_redoAction;
    QToolBar* m_toolBar = nullptr;
    StatusBarPanes* m_statusPanes = nullptr;
    // Whether Paste takes the clipboard's content, known until it changes;
    // not asked before the window is first up, as the answer may have to
    // come from the program that holds the clipboard.
    mutable std::optional<bool> m_pasteState;
    bool m_clipboardAskable = false;
    // The confirmation in the status bar and when its time is up.
    QString m_confirmation;
    QDeadlineTimer m_confirmationEnds;
};
