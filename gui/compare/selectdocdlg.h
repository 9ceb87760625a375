#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class CQuorvaldDoc;
class QListWidget;
class QPushButton;

// The chooser of an open document for one side of a comparison: one entry
// "TITLE (PATH)" per open document, oldest first.
class CSelectDocDlg : public QDialog {
    Q_OBJECT

public:
    CSelectDocDlg(const QList<CQuorvaldDoc*>& documents, QWidget* parent = nullptr);
    ~CSelectDocDlg() override;

    // Fills the list and selects the first entry that begins with
    // m_strSelected (letter case ignored), else the first entry.
    void OnInitDialog();
    // OnInitDialog, then the dialog runs modally.
    int DoModal();
    // "Select" or a double-click: takes the selected document and ends with
    // Accepted; with nothing selected ends as if cancelled.
    void OnOK();

    // On entry the side's stored name and document; on Accepted the chosen
    // document and its title.
    QString m_strSelected;
    QPointer<CQuorvaldDoc> m_pSelectedDoc;

private:
    QListWidget* m_listDocuments = nullptr;
    QPushButton* m_btnSelect = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QList<QPointer<CQuorvaldDoc>> m_documents;
};
