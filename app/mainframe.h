#pragma once

#include "app/commandactions.h"

#include <QMainWindow>

#include <memory>

class CQuorvaldView;
class DocumentManager;
class QMdiArea;
class QMenu;
class UserPrompts;

// The main window: menu bar and the area in which the document windows
// open, overlap, tile and shrink to icons. Its caption also names the
// active document.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(UserPrompts& prompts, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    DocumentManager& DocManager() const { return *m_pDocManager; }
    const CommandActions& Actions() const { return m_actions; }

    // Lines the minimized document windows up along the bottom edge.
    void arrangeIcons();
    // Enables, disables and shows the commands for the active window.
    void UpdateActions();
    // Cut, Copy and Paste as the active form view says; all off without one.
    void UpdateEditActions();
    void UpdateCaption();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void ConnectActions();
    void FillWindowMenu();
    CQuorvaldView* ActiveView() const;

    QMdiArea* m_pMdiArea;
    std::unique_ptr<DocumentManager> m_pDocManager;
    CommandActions m_actions;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pWindowMenu = nullptr;
    // Shown only while a document window is active.
    QList<QAction*> m_documentOnly;
};
