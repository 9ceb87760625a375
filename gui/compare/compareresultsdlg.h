#pragma once

#include "core/compare/comparekinds.h"
#include "core/compare/compareresult.h"
#include "core/compare/comparescenarios.h"
#include "core/scenario/scenario.h"
#include "core/text/codepage.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class CQuorvaldDoc;
class QAction;
class QCheckBox;
class QKeyEvent;
class QListWidget;
class QPushButton;
class SettingsFile;

// One side of a comparison: the name the user gave it, and either an open
// document (which a copy from the other side may change) or the table read
// from a file.
struct CompareSide {
    QString name;
    QPointer<CQuorvaldDoc> doc;
    ScenarioTable table;
};

// The modeless window that shows the lines of one comparison, filtered by
// kind through five check boxes, one per row of kCompareKinds, whose states
// live in the settings, section "Compare". The window keeps its own copy of
// the lines; it never follows later changes of the documents, but when a
// side is an open document, "Copy to Target" (or "Copy to Reference") copies
// the selected lines' slots from the other side into it, as one step of its
// history, and compares again. It deletes itself when closed.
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

    // A results window comparing `target` with `reference`, owned by `owner`
    // (the main window), with the caption for the two names, shown.
    static CCompareResultsDlg* open(SettingsFile& settings, QWidget* owner, CompareSide reference,
                                    CompareSide target, CodePage page);

    // Shows the lines through another code page.
    void setCodePage(CodePage page);

    // The comparison's lines in their order; filled before OnInitDialog.
    std::vector<CCompareResult> m_results;

    // Into the target (or the reference): slot N of it becomes slot N of the
    // other side, N being the line's reference slot, or its target slot for
    // an added line, for each selected line; then the sides are compared
    // again. Nothing happens unless that side is an open document.
    void copyToTarget();
    void copyToReference();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnShowOption();
    void FillResultList();
    // Check boxes to flags (save) or flags to check boxes.
    void DoDataExchange(bool save);
    // Compares the two sides' tables as they are now into the lines, and
    // shows them (compareSides).
    void compareTables();
    void compareSides();
    void copySelected(CompareSide& to, const CompareSide& from, const QString& step);
    void updateCopyCommands();
    void showLineMenu(const QPoint& pos);

    SettingsFile& m_settings;
    CodePage m_codePage = CodePage::windows1252;
    QListWidget* m_listResults = nullptr;
    CompareSide m_reference;
    CompareSide m_target;
    // What each line of m_results is about, when the window compared the sides itself.
    std::vector<CompareLineSlots> m_slots;
    QAction* m_actCopyToTarget = nullptr;
    QAction* m_actCopyToReference = nullptr;
    QPushButton* m_btnCopyToTarget = nullptr;
    QPushButton* m_btnCopyToReference = nullptr;
    // By kind: the check box of its display option and the option's value.
    std::array<QCheckBox*, kCompareKinds.size()> m_checkShow{};
    std::array<int, kCompareKinds.size()> m_show{};
};
