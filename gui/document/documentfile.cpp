#include "gui/document/documentfile.h"

#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"

#include <QObject>

FileStatus DocumentFile::open(const QString& path)
{
    ScenarioTable table;
    const FileStatus status = readScenarioFile(fileSystemPath(path), table);
    if (status) {
        m_doc.startHistory(table);
        tableIsOnDisk();
    }
    return status;
}

FileStatus DocumentFile::save(const QString& path)
{
    const FileStatus status = writeScenarioFile(fileSystemPath(path), m_doc.table());
    if (status)
        tableIsOnDisk();
    return status;
}

CompareWriteResult DocumentFile::saveIfUnchanged(const QString& path)
{
    const CompareWriteResult result = writeScenarioFileIfUnchanged(fileSystemPath(path), m_diskImage, m_doc.table());
    if (result)
        tableIsOnDisk();
    return result;
}

void DocumentFile::tableIsOnDisk()
{
    m_diskImage = scenarioFileImage(m_doc.table());
    m_doc.SetModifiedFlag(false);
}

void DocumentFile::setFileMissing()
{
    m_diskImage.reset();
    m_doc.SetModifiedFlag(true);
}

void DocumentFile::reload(const ScenarioTable& table)
{
    m_doc.replaceTable(table, QObject::tr("Reload"));
    tableIsOnDisk();
}
