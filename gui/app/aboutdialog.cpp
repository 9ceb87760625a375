#include "gui/app/aboutdialog.h"

#include "gui/app/appicon.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), m_pIcon(new QLabel(this)),
      m_pText(new QLabel(tr(kAboutVersionText).arg(QStringLiteral(HALQUORV_VERSION)), this)),
      m_pOk(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr(kAboutCaption));
    const QIcon icon = applicationIcon();
    setWindowIcon(icon);

    m_pIcon->setObjectName(QStringLiteral("iconLabel"));
    m_pIcon->setPixmap(icon.pixmap(32, 32));
    m_pIcon->setAccessibleName(tr("Application icon"));
    m_pText->setObjectName(QStringLiteral("versionLabel"));
    m_pText->setAccessibleName(m_pText->text());
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pOk->setAccessibleName(tr("OK"));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);

    // Icon at the left, the text beside it, OK at the top right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pIcon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_pText, 0, 1, Qt::AlignTop);
    layout->addWidget(m_pOk, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(16);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
