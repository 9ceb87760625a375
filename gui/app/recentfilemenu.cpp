/*
 * Keeps one action per slot of the recent-file list, plus a placeholder, and matches their text
 * and visibility to the list in update(). The actions are made once, in the constructor, and
 * attachTo() ties update() to the aboutToShow signal of the menu it fills.
 */
#include "gui/app/recentfilemenu.h"

#include "core/app/commandtexts.h"
#include "core/app/recentfilelist.h"
#include "gui/common/translated.h"

#include <QAction>
#include <QMenu>

RecentFileMenu::RecentFileMenu(RecentFileList& list, QObject* parent)
    : QObject(parent), m_list(list), m_placeholder(new QAction(translated(kCommandsContext, kRecentFilePlaceholder), this))
{
    const QString prompt = translated(kCommandsContext, kPromptOpenRecentFile);
    m_placeholder->setObjectName(QStringLiteral("recentFilePlaceholder"));
    m_placeholder->setStatusTip(prompt);
    m_placeholder->setEnabled(false);
    for (int i = 0; i < m_list.size(); ++i) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        action->setData(ID_FILE_MRU_FILE1 + i);
        action->setStatusTip(prompt);
        connect(action, &QAction::triggered, this, [this, i] {
            // The list may have become shorter since the last update(), so the index is checked
            // against the count at the moment of the click.
            if (i < m_list.count())
                emit openRecentFile(i, QString::fromStdString(m_list[i]));
        });
        m_entries << action;
    }
    update();
}

void RecentFileMenu::attachTo(QMenu* menu, QAction* before)
{
    menu->insertAction(before, m_placeholder);
    menu->insertActions(before, m_entries);
    // The unique connection keeps a menu attached twice from running update() twice.
    connect(menu, &QMenu::aboutToShow, this, &RecentFileMenu::update, Qt::UniqueConnection);
}

void RecentFileMenu::update()
{
    m_placeholder->setVisible(m_list.count() == 0);
    for (int i = 0; i < m_entries.size(); ++i) {
        QAction* action = m_entries[i];
        const bool used = i < m_list.count();
        action->setVisible(used);
        action->setText(used ? QString::fromStdString(m_list.displayName(i)) : QString());
    }
}
