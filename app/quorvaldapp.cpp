#include "app/quorvaldapp.h"

#include "app/documentmanager.h"
#include "app/mainframe.h"

#include <QApplication>
#include <QPalette>

CQuorvaldApp::CQuorvaldApp(UserPrompts& prompts) : m_prompts(prompts) {}

CQuorvaldApp::~CQuorvaldApp() = default;

void CQuorvaldApp::SetDialogColours()
{
    // Forms and dialogs: light grey background, black text; edit fields keep
    // their own background.
    QPalette palette = QApplication::palette();
    const QColor grey(192, 192, 192);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, grey);
        palette.setColor(group, QPalette::Button, grey);
    }
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    QApplication::setPalette(palette, "CQuorvaldView");
    QApplication::setPalette(palette, "QDialog");
}

bool CQuorvaldApp::InitInstance(const QStringList& files)
{
    SetDialogColours();
    m_pMainFrame = std::make_unique<CMainFrame>(m_prompts);
    m_pMainFrame->SetCompareOptions(m_compareOptions);
    m_pMainFrame->show();
    for (const QString& file : files)
        m_pMainFrame->DocManager().OpenDocumentFile(file);
    return true;
}
