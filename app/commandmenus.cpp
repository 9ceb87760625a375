#include "app/commandmenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QList<QKeySequence> CommandShortcuts(int id)
{
    QList<QKeySequence> shortcuts;
    for (const AcceleratorText& accelerator : kAccelerators)
        if (accelerator.id == id)
            shortcuts << QKeySequence(QString::fromLatin1(accelerator.key), QKeySequence::PortableText);
    return shortcuts;
}

QAction* MakeCommandAction(int id, const QString& text, QObject* parent, bool checkable)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    const std::string_view prompt = CommandPrompt(id);
    action->setStatusTip(QString::fromLatin1(prompt.data(), static_cast<qsizetype>(prompt.size())));
    action->setShortcuts(CommandShortcuts(id));
    action->setCheckable(checkable);
    action->setEnabled(false);
    return action;
}

void AddMenuItems(QMenu* menu, std::span<const MenuItemText> items, CommandActionMap& actions, QObject* owner)
{
    for (const MenuItemText& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction*& action = actions[item.id];
        if (!action)
            action = MakeCommandAction(item.id, QString::fromLatin1(item.text), owner, item.checkable);
        menu->addAction(action);
    }
}

QMenu* AddMenu(QMenuBar* menuBar, const MenuText& text, CommandActionMap& actions, QObject* owner)
{
    QMenu* menu = menuBar->addMenu(QString::fromLatin1(text.title));
    AddMenuItems(menu, text.items, actions, owner);
    return menu;
}

QString PlainCommandText(const QString& menuText)
{
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}
