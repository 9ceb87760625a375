#include "gui/document/quorvalddoc.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <utility>

namespace {

// The names of the steps, shared by every command of a kind.
const QString& applyText()
{
    static const QString kText = QObject::tr("Apply Changes");
    return kText;
}

} // namespace

// One applied change of a slot. It keeps the one record that the table does
// not hold at the moment and swaps it in and out: a long history stays small.
class CQuorvaldDoc::ApplyScenarioCommand : public QUndoCommand {
public:
    ApplyScenarioCommand(CQuorvaldDoc& doc, int slot, const SCENARIO& after, QObject* sender)
        : QUndoCommand(applyText()), m_doc(doc), m_other(after), m_sender(sender), m_slot(slot)
    {
    }

    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    void swap()
    {
        std::swap(m_doc.m_aScenarios[static_cast<std::size_t>(m_slot)], m_other);
        // The view that applied the change has shown it already; after that
        // every view follows.
        m_doc.UpdateAllViews(std::exchange(m_sender, nullptr), m_slot);
    }

    CQuorvaldDoc& m_doc;
    SCENARIO m_other;
    QObject* m_sender;
    int m_slot;
};

// A change of the whole table: an import, a reload, a merge.
class CQuorvaldDoc::ReplaceTableCommand : public QUndoCommand {
public:
    ReplaceTableCommand(CQuorvaldDoc& doc, const ScenarioTable& after, const QString& text,
                        std::function<void()> alongside)
        : QUndoCommand(text), m_doc(doc), m_other(after), m_alongside(std::move(alongside))
    {
    }

    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    void swap()
    {
        std::swap(m_doc.m_aScenarios, m_other);
        if (m_alongside)
            m_alongside();
        m_doc.UpdateAllViews(nullptr, kWholeTable);
    }

    CQuorvaldDoc& m_doc;
    ScenarioTable m_other;
    std::function<void()> m_alongside;
};

CQuorvaldDoc::CQuorvaldDoc(QObject* parent) : QObject(parent)
{
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, &CQuorvaldDoc::updateModified);
}

void CQuorvaldDoc::setPathName(const QString& path)
{
    m_pathName = path;
    const QString title = QFileInfo(path).fileName();
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void CQuorvaldDoc::SetModifiedFlag(bool modified)
{
    m_markedModified = modified;
    if (!modified)
        m_undoStack.setClean();
    updateModified();
}

void CQuorvaldDoc::dropModifiedMark()
{
    m_markedModified = false;
    updateModified();
}

void CQuorvaldDoc::holdModified(bool hold)
{
    m_modifiedHeld = hold;
    updateModified();
}

void CQuorvaldDoc::updateModified()
{
    if (m_modifiedHeld)
        return;
    const bool modified = m_markedModified || !m_undoStack.isClean();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CQuorvaldDoc::applyScenario(int n, const SCENARIO& scenario, QObject* sender)
{
    m_undoStack.push(new ApplyScenarioCommand(*this, n, scenario, sender));
}

void CQuorvaldDoc::replaceTable(const ScenarioTable& table, const QString& text)
{
    replaceTable(table, text, {});
}

void CQuorvaldDoc::replaceTable(const ScenarioTable& table, const QString& text, std::function<void()> alongside)
{
    m_undoStack.push(new ReplaceTableCommand(*this, table, text, std::move(alongside)));
}

void CQuorvaldDoc::startHistory(const ScenarioTable& table)
{
    m_undoStack.clear();
    m_aScenarios = table;
}

void CQuorvaldDoc::UpdateAllViews(QObject* sender, qint32 hint) { emit viewsUpdated(sender, hint); }

