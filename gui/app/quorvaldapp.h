#pragma once

#include "core/app/recentfilelist.h"
#include "gui/common/editoroptions.h"
#include "core/settings/settingsfile.h"

#include <QStringList>

#include <memory>
#include <string>
#include <utility>

class CMainFrame;
class RecoveryKeeper;
class SingleInstance;
class UserPrompts;

// The application object: reads the settings, registers the clipboard
// format, creates the main window and opens the files named on the command
// line. It owns the application's commands (About, Ignore case, the code
// pages), whose rows in the command table name its members, and writes the
// recent-file list and the preview page count when the main window closes
// for good.
class CQuorvaldApp {
public:
    CQuorvaldApp(UserPrompts& prompts, std::string settingsPath = SettingsFile::defaultPath());
    ~CQuorvaldApp();

    // Unsaved changes are kept in recovery journals in `folder` and offered
    // back at start (see RecoveryKeeper); without a folder, in none. Set
    // before InitInstance, only by the first editor of the user.
    void setRecoveryFolder(std::string folder) { m_recoveryFolder = std::move(folder); }

    // Start-up; `files` are opened one after another, then the journals that
    // wait are asked about. Writes no settings.
    void InitInstance(const QStringList& files);

    // Files handed over by a second launch are opened in the main window.
    void serveOpenRequests(SingleInstance& instance);
    // Brings the main window to the front and opens `path` there.
    void onOpenRequest(const QString& path);

    void OnAppAbout();
    void OnOptionsIgnoreCase();
    // Options > Character Set: every window shows the texts through `page`
    // at once, and the choice is stored.
    void onOptionsCodePage(CodePage page);
    void onOptionsCodePage1252() { onOptionsCodePage(CodePage::windows1252); }
    void onOptionsCodePage437() { onOptionsCodePage(CodePage::dos437); }
    // The recent-file list and the preview page count, written on exit.
    void saveStdProfileSettings();

    CMainFrame* mainFrame() const { return m_mainFrame.get(); }
    RecoveryKeeper* recovery() const { return m_recovery.get(); }
    const EditorOptions& options() const { return m_options; }
    SettingsFile& settings() { return m_settings; }

private:
    void loadStdProfileSettings();

    UserPrompts& m_prompts;
    SettingsFile m_settings;
    RecentFileList m_recentFiles;
    EditorOptions m_options;
    int m_numPreviewPages = 0;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::string m_recoveryFolder;
    // Goes before the main window, so that the documents it leaves keep their journals.
    std::unique_ptr<RecoveryKeeper> m_recovery;
};
