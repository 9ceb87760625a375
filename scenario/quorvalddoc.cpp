#include "scenario/quorvalddoc.h"

#include "app/userprompts.h"
#include "app/waitcursor.h"
#include "csv/scenariocsv.h"
#include "scenario/scenariofile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

void report(UserPrompts& prompts, const std::string& path, const FileStatus& status, FileDirection direction)
{
    const std::string text = ReportSaveLoadException(path, status, direction);
    prompts.message(nullptr, QFile::decodeName(QByteArray::fromStdString(text)), AppTitle(),
                    UserPrompts::Icon::exclamation);
}

const QString kCsvInitialName = QStringLiteral("quorvald.csv");
const QString kCsvDefaultExtension = QStringLiteral("csv");

QStringList csvFilters()
{
    return {QStringLiteral("Comma delimited files (*.csv)"), QStringLiteral("All files (*.*)")};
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

void CQuorvaldDoc::OnFileExport()
{
    const QString caption = tr("Save As");
    QString path;
    for (;;) {
        const auto chosen =
            m_prompts.chooseSaveFile(nullptr, caption, kCsvInitialName, csvFilters(), kCsvDefaultExtension);
        if (!chosen)
            return;
        path = *chosen;
        if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
            path += QLatin1Char('.') + kCsvDefaultExtension;
        path = QFileInfo(path).absoluteFilePath();
        if (!QFileInfo::exists(path))
            break;
        const auto answer =
            m_prompts.ask(nullptr, tr("%1 already exists.\nDo you want to replace it?").arg(path), caption,
                          UserPrompts::Buttons::yesNo, UserPrompts::Icon::exclamation);
        if (answer == UserPrompts::Answer::yes)
            break;
    }

    const std::string file = QFile::encodeName(path).toStdString();
    FileStatus status;
    {
        const WaitCursor wait;
        status = ExportScenarioCsv(file, m_aScenarios);
    }
    if (!status)
        report(m_prompts, file, status, FileDirection::writing);
}

void CQuorvaldDoc::OnFileImport()
{
    const auto chosen =
        m_prompts.chooseOpenFile(nullptr, tr("Open"), csvFilters(), kCsvInitialName, kCsvDefaultExtension);
    if (!chosen)
        return;
    const std::string file = QFile::encodeName(*chosen).toStdString();
    if (!HasCsvExtension(file)) {
        report(m_prompts, file, FileStatus::failure(std::nullopt, kPromptInvalidFilename), FileDirection::reading);
        return;
    }

    // A stopped import leaves the table as it was: the user loses nothing.
    FileStatus status;
    {
        const WaitCursor wait;
        const ImportQuestion ask = [this](const std::string& question) {
            // The question is answered with the ordinary cursor.
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            const auto answer = m_prompts.ask(nullptr, QString::fromLatin1(question), AppTitle(),
                                              UserPrompts::Buttons::yesNo, UserPrompts::Icon::stop);
            QGuiApplication::restoreOverrideCursor();
            return answer == UserPrompts::Answer::yes;
        };
        status = ImportScenarioCsv(file, m_aScenarios, ask);
    }
    if (!status) {
        report(m_prompts, file, status, FileDirection::reading);
        return;
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0);
}

void CQuorvaldDoc::UpdateAllViews(QObject* sender, qint32 hint) { emit viewsUpdated(sender, hint); }

void CQuorvaldDoc::AddView(QObject* view)
{
    if (!m_viewList.contains(view))
        m_viewList.append(view);
}

void CQuorvaldDoc::RemoveView(QObject* view) { m_viewList.removeAll(view); }
