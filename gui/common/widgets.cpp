/*
 * Creates named dialog controls, each owned by the parent passed in, through the shared helper
 * `named`, and converts dialog units to pixels.
 */
#include "gui/common/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString withoutMnemonic(QString text)
{
    // After a removal the loop steps past the character that moved into place, so a doubled
    // ampersand leaves one: "Cut && &Paste" gives "Cut & Paste".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1);
    }
    return text;
}

template <class Control>
Control* named(Control* control, const QString& objectName, const QString& accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

} // namespace

QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = named(new QPushButton(text, parent), objectName, withoutMnemonic(text));
    // Enter belongs to the default button alone.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* makeCheckBox(const QString& text, const QString& objectName, QWidget* parent)
{
    return named(new QCheckBox(text, parent), objectName, withoutMnemonic(text));
}

QRadioButton* makeRadio(const QString& text, const QString& objectName, QWidget* parent)
{
    return named(new QRadioButton(text, parent), objectName, withoutMnemonic(text));
}

QLineEdit* makeLineEdit(const QString& accessibleName, const QString& objectName, QWidget* parent)
{
    return named(new QLineEdit(parent), objectName, accessibleName);
}

// Multiplying before dividing keeps the fraction until the end: 3 units at an average width of 6
// give 18 / 4 = 4, where 6 / 4 first would give 3.
int dialogUnitsX(const QWidget* widget, int units) { return units * widget->fontMetrics().averageCharWidth() / 4; }
int dialogUnitsY(const QWidget* widget, int units) { return units * widget->fontMetrics().height() / 8; }
