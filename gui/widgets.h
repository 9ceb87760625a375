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
QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent);
QCheckBox* MakeCheckBox(const QString& text, const QString& objectName, QWidget* parent);
QRadioButton* MakeRadio(const QString& text, const QString& objectName, QWidget* parent);
QLineEdit* MakeLineEdit(const QString& accessibleName, const QString& objectName, QWidget* parent);

// Dialog units of a widget's font: a quarter of the average character width
// across, an eighth of the line height down.
int DialogUnitsX(const QWidget* widget, int units);
int DialogUnitsY(const QWidget* widget, int units);
