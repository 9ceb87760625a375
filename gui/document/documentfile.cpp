#include "gui/document/documentfile.h"

#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"

#include <QObject>

#include <sys/stat.h>
#include <utility>

FileStatus DocumentFile::open(const QString& path)
{
    ScenarioTable table;
    const FileStatus status = readScenarioFile(fileSystemPath(path), table);
    if (status) {
        m_doc.startHistory(table);
        tableIsOnDisk(table);
    }
    return status;
}

void DocumentFile::writeHere(const std::function<void(FileOps&)>& write) { write(FileOps::host()); }

FileStatus DocumentFile::save(const QString& path, const FileWriteRunner& run)
{
    const std::string file = fileSystemPath(path);
    const ScenarioTable table = m_doc.table();
    FileStatus status;
    run([&](FileOps& ops) { status = writeScenarioFile(file, table, ops); });
    if (status)
        tableIsOnDisk(table);
    return status;
}

CompareWriteResult DocumentFile::saveIfUnchanged(const QString& path, const FileWriteRunner& run)
{
    const std::string file = fileSystemPath(path);
    const ScenarioTable table = m_doc.table();
    const std::string expected = m_diskImage;
    CompareWriteResult result;
    run([&](FileOps& ops) {
        result = writeScenarioFileIfUnchanged(file, expected, table, ops);
        // Gone, whether or not the watcher has said so yet. Anything else
        // there (even a FIFO, which a write would wait on) has changed.
        struct stat st {};
        if (result.outcome == CompareWriteOutcome::changedOnDisk && ::stat(file.c_str(), &st) != 0)
            result = writeScenarioFileIfUnchanged(file, std::nullopt, table, ops);
    });
    if (result)
        tableIsOnDisk(table);
    return result;
}

void DocumentFile::tableIsOnDisk(const ScenarioTable& table)
{
    m_diskImage = scenarioFileImage(table);
    m_state = State::onDisk;
    ++m_diskGeneration;
    if (m_doc.table() == table)
        m_doc.SetModifiedFlag(false);
}

void DocumentFile::setFileLost(State state)
{
    m_state = state;
    ++m_diskGeneration;
    m_doc.SetModifiedFlag(true);
}

void DocumentFile::setFileMissing() { setFileLost(State::missing); }

void DocumentFile::setFileRefused() { setFileLost(State::refused); }

void DocumentFile::setFileBack()
{
    if (m_state == State::onDisk)
        return;
    m_state = State::onDisk;
    m_doc.dropModifiedMark();
}

void DocumentFile::reload(const ScenarioTable& table)
{
    m_doc.holdModified(true);
    m_doc.replaceTable(table, QObject::tr("Reload"));
    tableIsOnDisk(table);
    m_doc.holdModified(false);
}

void DocumentFile::merge(const ScenarioTable& merged, const ScenarioTable& onDisk)
{
    std::string theirs = scenarioFileImage(onDisk);
    const bool sameAsFile = scenarioFileImage(merged) == theirs;
    m_doc.holdModified(true);
    replaceRemembering(merged, QObject::tr("Merge"), std::move(theirs));
    if (sameAsFile)
        m_doc.SetModifiedFlag(false);
    m_doc.holdModified(false);
}

void DocumentFile::recover(const ScenarioTable& table, const std::optional<std::string>& base)
{
    // Without a base (the file was gone when the journal was written), what
    // the file holds now is what the changes stand on.
    std::string remembered = m_diskImage;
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

void DocumentFile::replaceRemembering(const ScenarioTable& table, const QString& text, std::string remembered)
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
