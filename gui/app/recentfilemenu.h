#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class RecentFileList;

// The recent-file entries of the File menus: "&1 path" ... "&4 path", each
// with the prompt "Open this document", or one grey "Recent File" while the
// list is empty. The same actions can sit in several menus; they follow the
// list whenever one of those menus is about to show, and on update().
class RecentFileMenu : public QObject {
    Q_OBJECT

public:
    RecentFileMenu(RecentFileList& list, QObject* parent = nullptr);

    // Inserts the entries before `before` (nullptr: at the end).
    void attachTo(QMenu* menu, QAction* before = nullptr);
    // Shows the list's current entries.
    void update();

    QAction* placeholderAction() const { return m_placeholder; }
    QAction* entryAction(int index) const { return m_entries.value(index); }

signals:
    // Entry `index` was chosen; `path` is its file.
    void openRecentFile(int index, const QString& path);

private:
    RecentFileList& m_list;
    QAction* m_placeholder;
    QList<QAction*> m_entries;
};
