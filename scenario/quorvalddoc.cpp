#include "scenario/quorvalddoc.h"

#include "app/userprompts.h"
#include "app/waitcursor.h"
#include "scenario/scenariofile.h"

#include <QFile>
#include <QFileInfo>

namespace {

void report(UserPrompts& prompts, const std::string& path, const FileStatus& status, FileDirection direction)
{
    const std::string text = ReportSaveLoadException(path, status, direction);
    prompts.message(nullptr, QFile::decodeName(QByteArray::fromStdString(text)), AppTitle(),
                    UserPrompts::Icon::exclamation);
}

} // namespace

CQuorvaldDoc::CQuorvaldDoc(UserPrompts& prompts, QObject* parent) : QObject(parent), m_prompts(prompts) {}

void CQuorvaldDoc::SetPathName(const QString& path)
{
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
}

void CQuorvaldDoc::SetTitle(const QString& title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    emit titleChanged();
}

void CQuorvaldDoc::SetModifiedFlag(bool modified)
{
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

void CQuorvaldDoc::DeleteContents() { ResetTable(m_aScenarios); }

bool CQuorvaldDoc::OnOpenDocument(const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    FileStatus status;
    {
        const WaitCursor wait;
        SetModifiedFlag(true);
        status = ReadScenarioFile(file, m_aScenarios);
    }
    if (!status) {
        report(m_prompts, file, status, FileDirection::reading);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CQuorvaldDoc::OnSaveDocument(const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    FileStatus status;
    {
        const WaitCursor wait;
        status = WriteScenarioFile(file, m_aScenarios);
    }
    if (!status) {
        report(m_prompts, file, status, FileDirection::writing);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CQuorvaldDoc::UpdateAllViews(QObject* sender, qint32 hint) { emit viewsUpdated(sender, hint); }

void CQuorvaldDoc::AddView(QObject* view)
{
    if (!m_viewList.contains(view))
        m_viewList.append(view);
}

void CQuorvaldDoc::RemoveView(QObject* view) { m_viewList.removeAll(view); }
