#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Shown translated; the version fills the text's "%1".
inline constexpr const char* kAboutCaption = QT_TRANSLATE_NOOP("AboutDialog", "About Halvex (DOS) QUORVALD Editor");
inline constexpr const char* kAboutVersionText = QT_TRANSLATE_NOOP("AboutDialog", "Halvex (DOS) Quorvald.bin Editor %1");

// The About box, dialog 100: the application icon, the name and version, and
// OK as the default button. Nothing to exchange; OK closes it.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

private:
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_ok;
};
