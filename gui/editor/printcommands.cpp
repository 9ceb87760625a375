/*
 * Runs the print, preview and page setup dialogs over one shared printer and hands the table to a
 * ScenarioPrintJob for drawing. What a dialog chooses travels in the printer itself: the dialog
 * writes to it, the job then reads it, and it stays there for the next command. The preview works
 * the other way round: its dialog asks for pages by signal, and the handlers leave page counts in
 * this object for the next preview.
 */
#include "gui/editor/printcommands.h"

#include "gui/editor/scenarioprintjob.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <algorithm>

PrintCommands::PrintCommands() = default;

QPrinter& PrintCommands::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

PrintCommands::Result PrintCommands::filePrint(QWidget* parent, const ScenarioTable& table,
                                                 const QString& title, const QString& pathName)
{
    const std::unique_ptr<QPrintDialog> dialog = createPrintDialog(parent, title, pathName);
    if (dialog->exec() != QDialog::Accepted)
        return Result::cancelled;
    ScenarioPrintJob job(table, m_codePage);
    // A negative result of the job means failure; zero and above count as printed.
    return job.print(printer()) < 0 ? Result::failed : Result::printed;
}

void PrintCommands::filePrintPreview(QWidget* parent, const ScenarioTable& table)
{
    // The dialog is destroyed on return, so its reference to the caller's table lasts no longer
    // than this call.
    const std::unique_ptr<QPrintPreviewDialog> dialog = createPrintPreview(parent, table);
    dialog->exec();
}

bool PrintCommands::filePrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&printer(), parent);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<QPrintDialog> PrintCommands::createPrintDialog(QWidget* parent, const QString& title,
                                                                const QString& pathName)
{
    // Every print starts with all pages chosen.
    QPrinter& device = printer();
    // The printer outlives each dialog, so a range chosen for the last print would otherwise carry
    // over to this one.
    device.setPrintRange(QPrinter::AllPages);
    device.setPageRanges(QPageRanges());
    device.setDocName(title);
    const bool outputFileChosen = !device.outputFileName().isEmpty();
    auto dialog = std::make_unique<QPrintDialog>(&device, parent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                       | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's own dialog would offer print.pdf, or the title, in the current
    // folder; its output file field is the line edit "filename".
    QLineEdit* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName && !outputFileChosen && !title.isEmpty() && !pathName.isEmpty()) {
        // Drops the last extension alone: "north.v2.dat" offers "north.v2.pdf". A title such as
        // ".dat" has an empty base, so the whole title is kept and ".dat.pdf" is offered.
        const QString base = QFileInfo(title).completeBaseName();
        fileName->setText(QFileInfo(pathName).absoluteDir().filePath((base.isEmpty() ? title : base)
                                                                     + QStringLiteral(".pdf")));
    }
    return dialog;
}

std::unique_ptr<QPrintPreviewDialog> PrintCommands::createPrintPreview(QWidget* parent, const ScenarioTable& table)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer(), parent);
    QPrintPreviewWidget* preview = dialog->findChild<QPrintPreviewWidget*>();
    if (preview && m_numPreviewPages == 2)
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    else if (preview && m_numPreviewPages > 2)
        preview->setViewMode(QPrintPreviewWidget::AllPagesView);

    // The handler also holds this object, which must outlive the dialog as the table must. A
    // failed job is noted as 0 pages.
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [this, &table](QPrinter* printer) {
                         ScenarioPrintJob job(table, m_codePage);
                         m_lastPreviewPageCount = std::max(0, job.printAllPages(*printer));
                     });
    QObject::connect(dialog.get(), &QDialog::finished, dialog.get(), [this, preview]() {
        if (!preview)
            return;
        switch (preview->viewMode()) {
        case QPrintPreviewWidget::SinglePageView: m_numPreviewPages = 1; break;
        case QPrintPreviewWidget::FacingPagesView: m_numPreviewPages = 2; break;
        // Seven pages shown store 7, which is above 2 and so selects all pages again next time;
        // the floor of 1 keeps 0 for "not yet known".
        case QPrintPreviewWidget::AllPagesView: m_numPreviewPages = std::max(1, preview->pageCount()); break;
        }
    });
    return dialog;
}
