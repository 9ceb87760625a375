#include "gui/compare/selectdocdlg.h"

#include "gui/document/quorvalddoc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CSelectDocDlg::CSelectDocDlg(const QList<CQuorvaldDoc*>& documents, QWidget* parent) : QDialog(parent)
{
    for (CQuorvaldDoc* doc : documents)
        m_documents.append(doc);

    setObjectName(QStringLiteral("IDD_SELECT_DOCUMENT"));
    setWindowTitle(tr("Select document"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(tr("Open documents"), this);
    label->setAlignment(Qt::AlignHCenter);
    m_listDocuments = new QListWidget(this);
    m_listDocuments->setObjectName(QStringLiteral("listDocuments"));
    m_listDocuments->setAccessibleName(tr("Open documents"));
    m_listDocuments->setSortingEnabled(false);
    m_listDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listDocuments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    label->setBuddy(m_listDocuments);

    m_btnSelect = new QPushButton(tr("Select"), this);
    m_btnSelect->setObjectName(QStringLiteral("btnSelect"));
    m_btnSelect->setAccessibleName(tr("Select"));
    m_btnSelect->setDefault(true);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setAccessibleName(tr("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnSelect);
    buttons->addSpacing(fontMetrics().averageCharWidth() * 4);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_listDocuments, 1);
    layout->addLayout(buttons);

    setTabOrder(m_listDocuments, m_btnSelect);
    setTabOrder(m_btnSelect, m_btnCancel);

    connect(m_btnSelect, &QPushButton::clicked, this, &CSelectDocDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_listDocuments, &QListWidget::itemDoubleClicked, this, &CSelectDocDlg::OnOK);

    // 229 by 101 dialog units of the 8-point system font.
    resize(344, 164);
}

CSelectDocDlg::~CSelectDocDlg() = default;

void CSelectDocDlg::OnInitDialog()
{
    m_listDocuments->clear();
    for (int i = 0; i < m_documents.size(); ++i) {
        const CQuorvaldDoc* doc = m_documents[i];
        if (!doc)
            continue;
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(doc->title(), doc->pathName()));
        item->setData(Qt::UserRole, i);
        m_listDocuments->addItem(item);
    }
    if (m_listDocuments->count() == 0)
        return;
    int row = 0;
    if (!m_strSelected.isEmpty()) {
        for (int i = 0; i < m_listDocuments->count(); ++i) {
            if (m_listDocuments->item(i)->text().startsWith(m_strSelected, Qt::CaseInsensitive)) {
                row = i;
                break;
            }
        }
    }
    m_listDocuments->setCurrentRow(row);
    m_listDocuments->setFocus(Qt::OtherFocusReason);
}

int CSelectDocDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CSelectDocDlg::OnOK()
{
    const QListWidgetItem* item = m_listDocuments->currentItem();
    CQuorvaldDoc* doc = item && item->isSelected() ? m_documents.value(item->data(Qt::UserRole).toInt()) : nullptr;
    if (!doc) {
        reject();
        return;
    }
    m_pSelectedDoc = doc;
    m_strSelected = doc->title();
    accept();
}
