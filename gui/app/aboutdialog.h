#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

inline constexpr const char* kAboutCaption = "About Halvex (DOS) QUORVALD Editor";
inline constexpr const char* kAboutVersionText = "Halvex (DOS) Quorvald.bin Editor " HALQUORV_VERSION;

// The About box, dialog 100: the application icon, the name and version, and
// OK as the default button. Nothing to exchange; OK closes it.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

private:
    QLabel* m_pIcon;
    QLabel* m_pText;
    QPushButton* m_pOk;
};
