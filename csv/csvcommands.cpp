#include "csv/csvcommands.h"

#include "csv/scenariocsv.h"
#include "gui/filedialogs.h"
#include "gui/filefailure.h"
#include "gui/userprompts.h"
#include "gui/waitcursor.h"
#include "scenario/quorvalddoc.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>

namespace {

FileDialogRequest csvDialog(const QString& caption)
{
    return {caption,
            {QStringLiteral("Comma delimited files (*.csv)"), QStringLiteral("All files (*.*)")},
            QStringLiteral("quorvald.csv"),
            QStringLiteral("csv")};
}

} // namespace

QString OnFileExport(const CQuorvaldDoc& doc, UserPrompts& prompts, QWidget* parent)
{
    const auto chosen = ChooseFileToWrite(prompts, parent, csvDialog(QObject::tr("Save As")));
    if (!chosen)
        return {};
    FileStatus status;
    {
        const WaitCursor wait;
        status = ExportScenarioCsv(FileSystemPath(chosen->path), doc.m_aScenarios);
    }
    if (!status) {
        ReportFileFailure(prompts, parent, chosen->path, status, FileDirection::writing);
        return {};
    }
    return QObject::tr("Exported the %1 slots of %2 to %3.")
        .arg(MAX_SCENARIOS)
        .arg(doc.GetTitle(), QFileInfo(chosen->path).fileName());
}

QString OnFileImport(CQuorvaldDoc& doc, UserPrompts& prompts, QWidget* parent)
{
    const auto chosen = prompts.chooseOpenFile(parent, csvDialog(QObject::tr("Open")));
    if (!chosen)
        return {};
    if (!HasCsvExtension(FileSystemPath(*chosen))) {
        ReportFileFailure(prompts, parent, *chosen, FileStatus::failure(std::nullopt, kPromptInvalidFilename),
                          FileDirection::reading);
        return {};
    }

    ScenarioTable imported = doc.m_aScenarios;
    FileStatus status;
    {
        const WaitCursor wait;
        const ImportQuestion ask = [&prompts, parent](const std::string& question) {
            // The question is answered with the ordinary cursor.
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            const auto answer = prompts.ask(parent, QString::fromLatin1(question), AppTitle(),
                                            UserPrompts::Buttons::yesNo, UserPrompts::Icon::stop);
            QGuiApplication::restoreOverrideCursor();
            return answer == UserPrompts::Answer::yes;
        };
        status = ImportScenarioCsv(FileSystemPath(*chosen), imported, ask);
    }
    if (!status) {
        ReportFileFailure(prompts, parent, *chosen, status, FileDirection::reading);
        return {};
    }
    // One step of the history, however many lines were taken.
    doc.ReplaceTable(imported, QObject::tr("Import"));
    return QObject::tr("Imported from %1.").arg(QFileInfo(*chosen).fileName());
}
