#include "app/maintoolbar.h"

#include "app/appicon.h"
#include "app/commandactions.h"
#include "app/commandtexts.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <iterator>

QIcon CommandIcon(int id, const QStyle*)
{
    // The button images, 16 x 15 pixels side by side in button order, as one
    // small picture: quicker to load than a theme lookup or a vector icon each.
    static const QPixmap strip = [] {
        InitApplicationResources();
        return QPixmap(QStringLiteral(":/icons/toolbar.png"));
    }();
    static constexpr int kOrder[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_CUT,
                                     ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_PRINT, ID_APP_ABOUT};
    const auto* at = std::find(std::begin(kOrder), std::end(kOrder), id);
    if (at == std::end(kOrder))
        return {};
    const int index = static_cast<int>(at - std::begin(kOrder));
    return QIcon(strip.copy(16 * index, 0, 16, 15));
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

QToolBar* BuildMainToolBar(const CommandActions& actions, QWidget* parent)
{
    auto* toolBar = new QToolBar(QStringLiteral("Toolbar"), parent);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    // Null marks a gap between groups.
    QAction* const buttons[] = {
        actions.fileNew, actions.fileOpen,  actions.fileSave,  nullptr,          actions.editCut,
        actions.editCopy, actions.editPaste, nullptr,          actions.filePrint, actions.appAbout,
    };
    for (QAction* action : buttons) {
        if (!action) {
            toolBar->addSeparator();
            continue;
        }
        if (action->icon().isNull())
            action->setIcon(CommandIcon(action->data().toInt(), toolBar->style()));
        action->setToolTip(PlainCommandText(action->text()));
        toolBar->addAction(action);
    }
    return toolBar;
}
