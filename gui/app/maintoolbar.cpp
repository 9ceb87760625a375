/*
 * Builds the toolbar from the command table's own actions and derives each button's short name
 * from the command's menu text.
 */
#include "gui/app/maintoolbar.h"

#include "gui/app/appicon.h"
#include "gui/app/commandactions.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

QString plainCommandText(const QString& menuText)
{
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    QString plain;
    // Each marking ampersand is dropped and the character after it copied, so "&&" leaves one "&";
    // an ampersand at the very end marks nothing and stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

QToolBar* buildMainToolBar(const CommandActions& actions, QWidget* parent)
{
    auto* toolBar = new QToolBar(QObject::tr("Toolbar"), parent);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    int image = 0;
    for (QAction* action : actions.toolBarButtons()) {
        // A null entry stands for a gap and uses up no image: button, gap, button take images 0
        // and 1.
        if (!action) {
            toolBar->addSeparator();
            continue;
        }
        action->setIcon(toolBarImage(image++));
        // The button's tooltip and the name a screen reader says: the
        // command's name alone, without its keys.
        const QString name = plainCommandText(action->text());
        action->setToolTip(name);
        action->setIconText(name);
        toolBar->addAction(action);
    }
    return toolBar;
}
