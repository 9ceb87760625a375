#pragma once

#include "compare/compareoptionsstore.h"
#include "compare/compareresult.h"
#include "scenario/codepage.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QKeyEvent;
class QListWidget;

// The modeless window that shows the lines of one comparison, filtered by
// kind through five check boxes whose states live in the settings, section
// "Compare". The window keeps its own copy of the lines; it never follows
// later changes of the documents. It deletes itself when closed.
class CCompareResultsDlg : public QDialog {
    Q_OBJECT

public:
    // `parent` is the main window, which owns the results window; `options`
    // must outlive the window.
    CCompareResultsDlg(CompareOptionsStore& options, QWidget* parent = nullptr);
    ~CCompareResultsDlg() override;

    // Reads the five options, sets the check boxes from them and fills the
    // list. Call once, after m_results is filled and before the window is
    // shown; the caller then sets the caption and shows it.
    void OnInitDialog();

    // "Comparison of REFERENCE to TARGET", the names as the user gave them.
    static QString Caption(const QString& reference, const QString& target);

    // A results window of the lines, owned by `owner` (the main window),
    // with the caption for the two names, shown.
    static CCompareResultsDlg* Open(CompareOptionsStore& options, QWidget* owner, std::vector<CCompareResult> results,
                                    const QString& reference, const QString& target, CodePage page);

    // Shows the lines through another code page.
    void SetCodePage(CodePage page);

    // The comparison's lines in their order; filled before OnInitDialog.
    std::vector<CCompareResult> m_results;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnShowOption();
    void FillResultList();
    // Check boxes to flags (save) or flags to check boxes.
    void DoDataExchange(bool save);

    CompareOptionsStore& m_options;
    CodePage m_codePage = CodePage::windows1252;
    QListWidget* m_listResults = nullptr;
    QCheckBox* m_checkMatch = nullptr;
    QCheckBox* m_checkDeleted = nullptr;
    QCheckBox* m_checkAdded = nullptr;
    QCheckBox* m_checkModified = nullptr;
    QCheckBox* m_checkMoved = nullptr;
    int m_bShowMatch = 0;
    int m_bShowDeleted = 0;
    int m_bShowAdded = 0;
    int m_bShowModified = 0;
    int m_bShowMoved = 0;
};
