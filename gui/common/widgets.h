#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Controls made with an object name (tests and UI automation find them by
// it) and an accessible name (what screen readers say): for a control with
// a text of its own, that text without its mnemonic.
QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent);
QCheckBox* makeCheckBox(const QString& text, const QString& objectName, QWidget* parent);
QRadioButton* makeRadio(const QString& text, const QString& objectName, QWidget* parent);
QLineEdit* makeLineEdit(const QString& accessibleName, const QString& objectName, QWidget* parent);

// Dialog units of a widget's font: a quarter of the average character width
// across, an eighth of the line height down.
int dialogUnitsX(const QWidget* widget, int units);
int dialogUnitsY(const QWidget* widget, int units);
