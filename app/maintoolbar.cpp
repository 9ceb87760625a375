#include "app/maintoolbar.h"

#include "app/appicon.h"
#include "app/commandactions.h"
#include "app/commandtexts.h"

#include <QAction>
#include <QIcon>
#include <QStyle>
#include <QToolBar>

QIcon CommandIcon(int id, const QStyle* style)
{
    InitApplicationResources();
    const auto fromTheme = [](const char* name, const QIcon& fallback) {
        return QIcon::fromTheme(QLatin1String(name), fallback);
    };
    const auto own = [](const char* file) { return QIcon(QStringLiteral(":/icons/") + QLatin1String(file)); };
    switch (id) {
    case ID_FILE_NEW:
        return fromTheme("document-new", style->standardIcon(QStyle::SP_FileIcon));
    case ID_FILE_OPEN:
        return fromTheme("document-open", style->standardIcon(QStyle::SP_DirOpenIcon));
    case ID_FILE_SAVE:
        return fromTheme("document-save", style->standardIcon(QStyle::SP_DialogSaveButton));
    case ID_EDIT_CUT:
        return fromTheme("edit-cut", own("edit-cut.svg"));
    case ID_EDIT_COPY:
        return fromTheme("edit-copy", own("edit-copy.svg"));
    case ID_EDIT_PASTE:
        return fromTheme("edit-paste", own("edit-paste.svg"));
    case ID_FILE_PRINT:
        return fromTheme("document-print", own("document-print.svg"));
    case ID_APP_ABOUT:
        return fromTheme("help-about", style->standardIcon(QStyle::SP_MessageBoxQuestion));
    default:
        return {};
    }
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
