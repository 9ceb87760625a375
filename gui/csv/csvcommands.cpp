#include "gui/csv/csvcommands.h"

#include "core/csv/scenariocsv.h"
#include "gui/common/backgroundwrite.h"
#include "gui/common/filedialogs.h"
#include "gui/common/filefailure.h"
#include "gui/common/translated.h"
#include "gui/common/userprompts.h"
#include "gui/common/waitcursor.h"
#include "gui/document/quorvalddoc.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>

namespace {

const QString kInitialName = QStringLiteral("quorvald.csv");
const QString kExtension = QStringLiteral("csv");

// The export's file types, in the order of CsvEncoding.
const char* const kExportTypes[] = {QT_TRANSLATE_NOOP("QObject", "CSV in the file's code page (*.csv)"),
                                    QT_TRANSLATE_NOOP("QObject", "CSV in UTF-8 for spreadsheets (*.csv)")};

} // namespace

QString OnFileExport(const CQuorvaldDoc& doc, CodePage page, UserPrompts& prompts, QWidget* parent)
{
    const QStringList types = {QObject::tr(kExportTypes[0]), QObject::tr(kExportTypes[1])};
    const auto chosen = chooseFileToWrite(prompts, parent, {QObject::tr("Save As"), types, kInitialName, kExtension});
    if (!chosen)
        return {};
    const CsvExportOptions options{chosen->filter == 1 ? CsvEncoding::utf8 : CsvEncoding::raw, page};
    const std::string path = fileSystemPath(chosen->path);
    const ScenarioTable table = doc.table();
    const QString title = doc.title();
    FileStatus status;
    writeInBackground(parent, QObject::tr("Exporting to %1...").arg(QFileInfo(chosen->path).fileName()),
                      [&](FileOps& ops) { status = exportScenarioCsv(path, table, options, ops); });
    if (!status) {
        reportFileFailure(prompts, parent, chosen->path, status, FileDirection::writing);
        return {};
    }
    return QObject::tr("Exported the %1 slots of %2 to %3.")
        .arg(MAX_SCENARIOS)
        .arg(title, QFileInfo(chosen->path).fileName());
}

QString OnFileImport(CQuorvaldDoc& doc, CodePage page, UserPrompts& prompts, QWidget* parent)
{
    const auto chosen = prompts.chooseOpenFile(
        parent, {QObject::tr("Open"),
                 {QObject::tr("Comma delimited files (*.csv)"), QObject::tr("All files (*.*)")},
                 kInitialName,
                 kExtension});
    if (!chosen)
        return {};
    if (!hasCsvExtension(fileSystemPath(*chosen))) {
        reportFileFailure(prompts, parent, *chosen, FileStatus::refusedName(), FileDirection::reading);
        return {};
    }

    ScenarioTable imported = doc.table();
    int linesTaken = 0;
    FileStatus status;
    {
        const WaitCursor wait;
        const ImportQuestion ask = [&prompts, parent](const ImportLineQuestion& question) {
            const QString text = translated("ScenarioCsv", question.format)
                                     .replace(QLatin1String("%d"), QString::number(question.line));
            // The question is answered with the ordinary cursor.
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            const auto answer =
                prompts.ask(parent, text, appTitle(), UserPrompts::Buttons::yesNo, UserPrompts::Icon::stop);
            QGuiApplication::restoreOverrideCursor();
            return answer == UserPrompts::Answer::yes;
        };
        CsvImportOptions options;
        options.codePage = page;
        options.linesTaken = &linesTaken;
        status = importScenarioCsv(fileSystemPath(*chosen), imported, ask, options);
    }
    if (!status) {
        reportFileFailure(prompts, parent, *chosen, status, FileDirection::reading);
        return {};
    }
    // One step of the history, however many lines were taken.
    doc.replaceTable(imported, QObject::tr("Import"));
    return QObject::tr("Imported %1 lines from %2.").arg(linesTaken).arg(QFileInfo(*chosen).fileName());
}
