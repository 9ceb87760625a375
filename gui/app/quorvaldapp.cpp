#include "gui/app/quorvaldapp.h"

#include "gui/app/aboutdialog.h"
#include "gui/app/appicon.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/recoverykeeper.h"
#include "gui/app/singleinstance.h"
#include "gui/app/statusbarpanes.h"
#include "gui/editor/scenarioclipboard.h"
#include "gui/common/dialogcolours.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>

namespace {

constexpr std::string_view kOptionsSection = "Options";
constexpr std::string_view kIgnoreCaseKey = "IgnoreCase";
constexpr std::string_view kCodePageKey = "CodePage";
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPreviewPagesKey = "PreviewPages";

} // namespace

CQuorvaldApp::CQuorvaldApp(UserPrompts& prompts, std::string settingsPath)
    : m_prompts(prompts), m_settings(std::move(settingsPath))
{
}

CQuorvaldApp::~CQuorvaldApp() = default;

void CQuorvaldApp::loadStdProfileSettings()
{
    m_recentFiles.readList(m_settings);
    m_numPreviewPages = std::max(0, m_settings.GetProfileInt(kSettingsSection, kPreviewPagesKey, 0));
}

void CQuorvaldApp::InitInstance(const QStringList& files)
{
    setDialogColours();
    loadStdProfileSettings();
    m_options.m_bIgnoreCase = m_settings.GetProfileInt(kOptionsSection, kIgnoreCaseKey, 1) != 0;
    // Any value but the two code pages reads as Windows-1252.
    m_options.codePage = codepage::fromNumber(m_settings.GetProfileInt(kOptionsSection, kCodePageKey, 1252))
                               .value_or(CodePage::windows1252);
    m_options.scenarioFormat = scenarioclipboard::format();
    m_recovery.reset();
    // The one document type, the scenario document in its form view, is the
    // document manager's: nothing to register.
    m_mainFrame = std::make_unique<CMainFrame>(m_prompts, m_options, m_recentFiles);
    m_mainFrame->setSettings(m_settings);
    m_mainFrame->printing().setNumPreviewPages(m_numPreviewPages);
    // The main window takes the application's icon.
    QApplication::setWindowIcon(applicationIcon());

    CMainFrame* frame = m_mainFrame.get();
    // The application's commands in the table run here.
    frame->setApplication(*this);
    QObject::connect(frame, &CMainFrame::exiting, frame, [this] { saveStdProfileSettings(); });

    frame->docManager().openDocumentFiles(files);
    frame->DragAcceptFiles();
    frame->show();
    // The window is up. What the window system tells is asked now, before
    // its first paint; the journals are looked after from here on (nothing
    // is edited before the event loop runs): the keeper takes the documents
    // open now, and then the journals that wait are asked about.
    frame->statusPanes()->refreshLockKeys();
    if (!m_recoveryFolder.empty()) {
        m_recovery = std::make_unique<RecoveryKeeper>(frame->docManager(), m_prompts, m_options, m_recoveryFolder);
        m_recovery->setDialogParent(frame);
        QObject::connect(m_recovery.get(), &RecoveryKeeper::statusMessage, &frame->docManager(),
                         &DocumentManager::statusMessage);
        m_recovery->lookForJournals();
    }
}

void CQuorvaldApp::serveOpenRequests(SingleInstance& instance)
{
    QObject::connect(&instance, &SingleInstance::openRequested, &instance,
                     [this](const QString& path) { onOpenRequest(path); });
}

void CQuorvaldApp::onOpenRequest(const QString& path)
{
    if (!m_mainFrame)
        return;
    m_mainFrame->activateFrame();
    m_mainFrame->docManager().OpenDocumentFile(path);
}

void CQuorvaldApp::OnAppAbout()
{
    AboutDialog dialog(m_mainFrame.get());
    dialog.exec();
}

void CQuorvaldApp::OnOptionsIgnoreCase()
{
    m_options.m_bIgnoreCase = !m_options.m_bIgnoreCase;
    m_settings.WriteProfileInt(kOptionsSection, kIgnoreCaseKey, m_options.m_bIgnoreCase ? 1 : 0);
    if (m_mainFrame)
        m_mainFrame->updateActions();
}

void CQuorvaldApp::onOptionsCodePage(CodePage page)
{
    m_options.codePage = page;
    m_settings.WriteProfileInt(kOptionsSection, kCodePageKey, codepage::number(page));
    if (m_mainFrame)
        m_mainFrame->showTextsAgain();
}

void CQuorvaldApp::saveStdProfileSettings()
{
    m_recentFiles.writeList(m_settings);
    if (m_mainFrame)
        m_numPreviewPages = m_mainFrame->printing().numPreviewPages();
    if (m_numPreviewPages != 0)
        m_settings.WriteProfileInt(kSettingsSection, kPreviewPagesKey, m_numPreviewPages);
}
