#include "gui/document/documentfile.h"

#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"

#include <QObject>

#include <utility>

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
    ++m_diskGeneration;
    m_doc.SetModifiedFlag(false);
}

void DocumentFile::setFileMissing()
{
    m_diskImage.reset();
    ++m_diskGeneration;
    m_doc.SetModifiedFlag(true);
}

void DocumentFile::reload(const ScenarioTable& table)
{
    m_doc.replaceTable(table, QObject::tr("Reload"));
    tableIsOnDisk();
}

void DocumentFile::merge(const ScenarioTable& merged, const ScenarioTable& onDisk)
{
    std::string theirs = scenarioFileImage(onDisk);
    const bool sameAsFile = scenarioFileImage(merged) == theirs;
    replaceRemembering(merged, QObject::tr("Merge"), std::move(theirs));
    if (sameAsFile)
        m_doc.SetModifiedFlag(false);
}

void DocumentFile::recover(const ScenarioTable& table, const std::optional<std::string>& base)
{
    std::optional<std::string> remembered;
    if (base) {
        // As the reader would make it of the file.
        ScenarioTable baseTable;
        loadScenarioImage(*base, baseTable);
        remembered = scenarioFileImage(baseTable);
    }
    replaceRemembering(table, QObject::tr("Recover"), std::move(remembered));
}

void DocumentFile::openWithoutFile(const ScenarioTable& table)
{
    m_doc.startHistory(table);
    setFileMissing();
}

void DocumentFile::replaceRemembering(const ScenarioTable& table, const QString& text,
                                      std::optional<std::string> remembered)
{
    // Each redo and undo trades the remembered content for the other one,
    // unless a read or a write has put newer knowledge of the file there.
    auto trade = [this, generation = m_diskGeneration, expected = m_diskImage,
                  other = std::move(remembered)]() mutable {
        if (m_diskGeneration != generation || m_diskImage != expected)
            return;
        std::swap(expected, other);
        m_diskImage = expected;
    };
    m_doc.replaceTable(table, text, std::move(trade));
}
