#include "scenario/quorvalddoc.h"

#include "scenario/scenariofile.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::string fileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

CQuorvaldDoc::CQuorvaldDoc(QObject* parent) : QObject(parent) {}

void CQuorvaldDoc::SetPathName(const QString& path)
{
    m_strPathName = path;
    const QString title = QFileInfo(path).fileName();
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

FileStatus CQuorvaldDoc::OnOpenDocument(const QString& path)
{
    SetModifiedFlag(true);
    const FileStatus status = ReadScenarioFile(fileSystemPath(path), m_aScenarios);
    if (status)
        SetModifiedFlag(false);
    return status;
}

FileStatus CQuorvaldDoc::OnSaveDocument(const QString& path)
{
    const FileStatus status = WriteScenarioFile(fileSystemPath(path), m_aScenarios);
    if (status)
        SetModifiedFlag(false);
    return status;
}

void CQuorvaldDoc::UpdateAllViews(QObject* sender, qint32 hint) { emit viewsUpdated(sender, hint); }

void CQuorvaldDoc::AddView(QObject* view)
{
    if (!m_viewList.contains(view))
        m_viewList.append(view);
}

void CQuorvaldDoc::RemoveView(QObject* view) { m_viewList.removeAll(view); }
