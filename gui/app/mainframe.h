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

class CQuorvaldDoc;
class CQuorvaldView;
class DocumentManager;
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

    QMdiArea* mdiArea() const { return m_pMdiArea; }
    DocumentManager& docManager() const { return *m_pDocManager; }
    const CommandActions& commands() const { return m_actions; }
    PrintCommands& printing() { return m_printCommands; }
    QToolBar* toolBar() const { return m_pToolBar; }
    StatusBarPanes* statusPanes() const { return m_pStatusPanes; }
    RecentFileMenu* recentMenu() const { return m_pRecentMenu; }
    QMenu* fileMenu() const;

    // Where the comparison results windows keep their display options;
    // File Compare needs it. The file must outlive the main window.
    void setSettings(SettingsFile& settings) { m_pSettings = &settings; }

    // Lines the minimized document windows up along the bottom edge.
    void arrangeIcons();
    // Enables, disables, checks and shows the commands for the active window.
    void updateActions();
    // Cut, Copy and Paste as the active form view says; all off without one.
    void updateEditActions();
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

signals:
    // The window is closing for good: every document has been closed.
    void exiting();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void showMenusOf(MenuState state);
    void addMenuEntries(QMenu& menu, const QList<MenuEntry>& entries);
    void createBars();
    void connectActions();
    void fillWindowMenu(QMenu& menu);
    QMenu* submenu(QMenu& menu, const char* title);
    void OnFileCompare();
    void addRecentFile(const QString& path);
    void showConfirmation(const QString& text);
    void showDiskComparison(CQuorvaldDoc* doc, const ScenarioTable& onDisk);
    void onOpenRecentFile(const QString& path);
    void OnFilePrint();
    void OnFilePrintPreview();
    CQuorvaldView* activeView() const;

    UserPrompts& m_prompts;
    const EditorOptions& m_options;
    RecentFileList& m_recentFiles;
    SettingsFile* m_pSettings = nullptr;
    QMdiArea* m_pMdiArea;
    std::unique_ptr<DocumentManager> m_pDocManager;
    CommandActions m_actions;
    PrintCommands m_printCommands;
    RecentFileMenu* m_pRecentMenu = nullptr;
    // The menus in bar order, each showing the entries of m_menuState.
    QList<std::pair<MenuId, QMenu*>> m_menus;
    std::optional<MenuState> m_menuState;
    QHash<QString, QMenu*> m_submenus;
    QToolBar* m_pToolBar = nullptr;
    StatusBarPanes* m_pStatusPanes = nullptr;
    // The confirmation in the status bar and when its time is up.
    QString m_confirmation;
    QDeadlineTimer m_confirmationEnds;
};
