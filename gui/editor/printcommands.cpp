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

QPrinter& PrintCommands::getPrinter()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

PrintCommands::Result PrintCommands::filePrint(QWidget* pParent, const ScenarioTable& table,
                                                 const QString& strTitle, const QString& strPathName)
{
    const std::unique_ptr<QPrintDialog> dialog = createPrintDialog(pParent, strTitle, strPathName);
    if (dialog->exec() != QDialog::Accepted)
        return Result::Cancelled;
    ScenarioPrintJob job(table, m_codePage);
    return job.Print(getPrinter()) < 0 ? Result::Failed : Result::Printed;
}

void PrintCommands::filePrintPreview(QWidget* pParent, const ScenarioTable& table)
{
    const std::unique_ptr<QPrintPreviewDialog> dialog = createPrintPreview(pParent, table);
    dialog->exec();
}

bool PrintCommands::filePrintSetup(QWidget* pParent)
{
    QPageSetupDialog dialog(&getPrinter(), pParent);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<QPrintDialog> PrintCommands::createPrintDialog(QWidget* pParent, const QString& strTitle,
                                                                const QString& strPathName)
{
    // Every print starts with all pages chosen.
    QPrinter& device = getPrinter();
    device.setPrintRange(QPrinter::AllPages);
    device.setPageRanges(QPageRanges());
    device.setDocName(strTitle);
    const bool bOutputFileChosen = !device.outputFileName().isEmpty();
    auto dialog = std::make_unique<QPrintDialog>(&device, pParent);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                       | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's own dialog would offer print.pdf, or the title, in the current
    // folder; its output file field is the line edit "filename".
    QLineEdit* pFileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (pFileName && !bOutputFileChosen && !strTitle.isEmpty() && !strPathName.isEmpty()) {
        const QString strBase = QFileInfo(strTitle).completeBaseName();
        pFileName->setText(QFileInfo(strPathName).absoluteDir().filePath((strBase.isEmpty() ? strTitle : strBase)
                                                                         + QStringLiteral(".pdf")));
    }
    return dialog;
}

std::unique_ptr<QPrintPreviewDialog> PrintCommands::createPrintPreview(QWidget* pParent, const ScenarioTable& table)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(&getPrinter(), pParent);
    QPrintPreviewWidget* preview = dialog->findChild<QPrintPreviewWidget*>();
    if (preview && m_nNumPreviewPages == 2)
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    else if (preview && m_nNumPreviewPages > 2)
        preview->setViewMode(QPrintPreviewWidget::AllPagesView);

    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [this, &table](QPrinter* printer) {
                         ScenarioPrintJob job(table, m_codePage);
                         m_nLastPreviewPageCount = std::max(0, job.printAllPages(*printer));
                     });
    QObject::connect(dialog.get(), &QDialog::finished, dialog.get(), [this, preview]() {
        if (!preview)
            return;
        switch (preview->viewMode()) {
        case QPrintPreviewWidget::SinglePageView: m_nNumPreviewPages = 1; break;
        case QPrintPreviewWidget::FacingPagesView: m_nNumPreviewPages = 2; break;
        case QPrintPreviewWidget::AllPagesView: m_nNumPreviewPages = std::max(1, preview->pageCount()); break;
        }
    });
    return dialog;
}
