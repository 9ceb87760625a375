/*
 * Builds the whole About box in its constructor: the widgets are children of the dialog, so Qt
 * deletes them with it, and a click on OK goes straight to accept(), which closes it.
 */
#include "gui/app/aboutdialog.h"

#include "gui/app/appicon.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

// The version is filled in after translation, because tr() looks the text up with its %1 still in
// place.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), m_icon(new QLabel(this)),
      m_text(new QLabel(tr(kAboutVersionText).arg(QStringLiteral(HALQUORV_VERSION)), this)),
      m_ok(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr(kAboutCaption));
    const QIcon icon = applicationIcon();
    setWindowIcon(icon);

    m_icon->setObjectName(QStringLiteral("iconLabel"));
    m_icon->setPixmap(icon.pixmap(32, 32));
    m_icon->setAccessibleName(tr("Application icon"));
    m_text->setObjectName(QStringLiteral("versionLabel"));
    m_text->setAccessibleName(m_text->text());
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_ok->setAccessibleName(tr("OK"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Icon at the left, the text beside it, OK at the top right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_text, 0, 1, Qt::AlignTop);
    layout->addWidget(m_ok, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(16);
    // Holds the dialog at its layout's size hint, so longer text widens it but the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
