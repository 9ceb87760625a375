#pragma once

#include "app/settingsfile.h"
#include "compare/settingscompareoptions.h"

#include <QStringList>

#include <memory>

class CMainFrame;
class UserPrompts;

// The application object: sets the form and dialog colours, creates the
// main window and opens the files named on the command line.
class CQuorvaldApp {
public:
    explicit CQuorvaldApp(UserPrompts& prompts);
    ~CQuorvaldApp();

    // Start-up; false when the main window could not be made.
    bool InitInstance(const QStringList& files);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

private:
    void SetDialogColours();

    UserPrompts& m_prompts;
    SettingsFile m_settings{SettingsFile::DefaultPath()};
    SettingsCompareOptions m_compareOptions{m_settings};
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
