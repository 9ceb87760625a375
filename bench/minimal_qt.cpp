// The toolkit's own floor for start-up and memory: the same kind of window as
// the editor's, built with plain Qt and the same Qt modules: a main window
// with its icon, menus, a toolbar and a status bar with panes, an MDI area,
// and one subwindow with a list of 40 lines beside a form (name, flag,
// description, button, find). Its pictures are the editor's, from its own
// resources, so that it decodes as much as the editor does.
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QWidget* buildForm()
{
    auto* form = new QWidget;
    auto* list = new QListWidget(form);
    for (int i = 0; i < 40; ++i)
        list->addItem(QStringLiteral("%1  Scenario %1").arg(i + 1));
    list->setCurrentRow(0);

    auto* current = new QGroupBox(QStringLiteral("Current Scenario"), form);
    auto* name = new QLineEdit(QStringLiteral("Scenario 1"), current);
    auto* description = new QPlainTextEdit(QStringLiteral("A description of the first scenario."), current);
    auto* currentLayout = new QGridLayout(current);
    currentLayout->addWidget(new QLabel(QStringLiteral("Name:"), current), 0, 0);
    currentLayout->addWidget(name, 0, 1);
    currentLayout->addWidget(new QCheckBox(QStringLiteral("Active"), current), 1, 0, 1, 2);
    currentLayout->addWidget(new QLabel(QStringLiteral("Description"), current), 2, 0, 1, 2);
    currentLayout->addWidget(description, 3, 0, 1, 2);
    currentLayout->addWidget(new QPushButton(QStringLiteral("Apply Changes"), current), 4, 0, 1, 2, Qt::AlignHCenter);

    auto* find = new QGroupBox(QStringLiteral("Find"), form);
    auto* findLayout = new QGridLayout(find);
    findLayout->addWidget(new QLineEdit(find), 0, 0, 1, 3);
    findLayout->addWidget(new QPushButton(QStringLiteral("Find &First"), find), 1, 0);
    findLayout->addWidget(new QPushButton(QStringLiteral("Find &Next"), find), 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Scenarios"), form));
    left->addWidget(list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(current, 1);
    right->addWidget(find);
    auto* layout = new QHBoxLayout(form);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return form;
}

// A toolbar button's picture from the strip of 16 x 15 pictures.
QIcon buttonIcon(const QPixmap& strip, int index)
{
    return QIcon(strip.copy(16 * index, 0, 16, 15));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QIcon windowIcon;
    for (const int size : {16, 32, 48, 64})
        windowIcon.addFile(QStringLiteral(":/floor/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(windowIcon);
    const QPixmap strip(QStringLiteral(":/floor/toolbar.png"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt main window"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);

    // As many menus, items, shortcuts, prompts and buttons as the editor has.
    const struct {
        const char* menu;
        int items;
    } menus[] = {{"&File", 12}, {"&Edit", 5}, {"&View", 2}, {"&Options", 3}, {"&Window", 4}, {"&Help", 1}};
    QToolBar* tools = window.addToolBar(QStringLiteral("Standard"));
    tools->setIconSize(QSize(16, 16));
    int number = 0;
    for (const auto& [title, items] : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        if (number == 19)
            menu = menu->addMenu(QStringLiteral("&Character Set"));
        for (int i = 0; i < items; ++i, ++number) {
            QAction* action = menu->addAction(QStringLiteral("Command &%1").arg(number));
            action->setStatusTip(QStringLiteral("What command %1 does").arg(number));
            if (number < 10)
                action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_A + number)));
            if (number % 3 == 0 && tools->actions().size() < 8) {
                action->setIcon(buttonIcon(strip, static_cast<int>(tools->actions().size())));
                tools->addAction(action);
            }
        }
    }
    // Printing is set up on first use, as in the editor; the module is loaded.
    window.menuBar()->actions().first()->menu()->addAction(QStringLiteral("&Print..."), &window, [&window] {
        QPrinter printer;
        QPrintDialog(&printer, &window).exec();
    });
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(window.statusBar());
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1String(pane)) + 12);
        window.statusBar()->addPermanentWidget(label);
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));

    QMdiSubWindow* child = area->addSubWindow(buildForm());
    child->setWindowTitle(QStringLiteral("quorvald.bin"));
    child->setWindowIcon(buttonIcon(strip, 0));
    child->show();
    window.resize(800, 600);
    window.show();
    return app.exec();
}
