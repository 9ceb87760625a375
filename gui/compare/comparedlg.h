#pragma once

#include "core/scenario/scenario.h"
#include "gui/compare/compareservices.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

class CQuorvaldDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The dialog that names the two sides of a comparison, the reference and
// the target, each an open document or a scenario file on disk. "Compare"
// checks both sides, compares their tables and opens a results window owned
// by the main window; the dialog then closes.
class CCompareDlg : public QDialog {
    Q_OBJECT

public:
    CCompareDlg(const CompareServices& services, QWidget* parent = nullptr);
    ~CCompareDlg() override;

    // Both sides to Document, the fields from the names, the focus on the
    // reference field.
    void OnInitDialog();
    // OnInitDialog, then the dialog runs modally.
    int DoModal();

    void OnBrowseReference();
    void OnBrowseTarget();
    // "Compare": the checks, then the comparison. A failed check shows its
    // message and leaves the dialog open.
    void OnOK();

private:
    struct Side;

    // Names to fields (save false) or fields to names (save true).
    void UpdateData(bool save);
    void browse(const Side& side);
    bool checkSide(const Side& side);
    bool refuse(QLineEdit* focus, const QString& text);
    // The table a side stands for: its stored document's, or in File mode
    // the file's, read into `fromFile`. Null when the file could not be read.
    const ScenarioTable* sideTable(const Side& side, std::optional<ScenarioTable>& fromFile);
    Side referenceSide();
    Side targetSide();

    QLineEdit* m_editReference = nullptr;
    QRadioButton* m_radioReferenceDocument = nullptr;
    QRadioButton* m_radioReferenceFile = nullptr;
    QPushButton* m_btnBrowseReference = nullptr;
    QLineEdit* m_editTarget = nullptr;
    QRadioButton* m_radioTargetDocument = nullptr;
    QRadioButton* m_radioTargetFile = nullptr;
    QPushButton* m_btnBrowseTarget = nullptr;
    QPushButton* m_btnCompare = nullptr;
    QPushButton* m_btnCancel = nullptr;

    QString m_strReference;
    QString m_strTarget;
    QPointer<CQuorvaldDoc> m_pReferenceDoc;
    QPointer<CQuorvaldDoc> m_pTargetDoc;

    CompareServices m_services;
};
