#pragma once

#include "core/compare/comparekinds.h"
#include "core/compare/compareresult.h"
#include "core/text/codepage.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class SettingsFile;
class QKeyEvent;
class QListWidget;

// The modeless window that shows the lines of one comparison, filtered by
// kind through five check boxes, one per row of kCompareKinds, whose states
// live in the settings, section "Compare". The window keeps its own copy of the lines; it never follows
// later changes of the documents. It deletes itself when closed.
class CCompareResultsDlg : public QDialog {
    Q_OBJECT

public:
    // `parent` is the main window, which owns the results window; `settings`
    // must outlive the window.
    CCompareResultsDlg(SettingsFile& settings, QWidget* parent = nullptr);
    ~CCompareResultsDlg() override;

    // Reads the five options, sets the check boxes from them and fills the
    // list. Call once, after m_results is filled and before the window is
    // shown; the caller then sets the caption and shows it.
    void OnInitDialog();

    // "Comparison of REFERENCE to TARGET", the names as the user gave them.
    static QString captionOf(const QString& reference, const QString& target);

    // A results window of the lines, owned by `owner` (the main window),
    // with the caption for the two names, shown.
    static CCompareResultsDlg* Open(SettingsFile& settings, QWidget* owner, std::vector<CCompareResult> results,
                                    const QString& reference, const QString& target, CodePage page);

    // Shows the lines through another code page.
    void setCodePage(CodePage page);

    // The comparison's lines in their order; filled before OnInitDialog.
    std::vector<CCompareResult> m_results;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnShowOption();
    void FillResultList();
    // Check boxes to flags (save) or flags to check boxes.
    void DoDataExchange(bool save);

    SettingsFile& m_settings;
    CodePage m_codePage = CodePage::windows1252;
    QListWidget* m_listResults = nullptr;
    // By kind: the check box of its display option and the option's value.
    std::array<QCheckBox*, kCompareKinds.size()> m_checkShow{};
    std::array<int, kCompareKinds.size()> m_bShow{};
};
