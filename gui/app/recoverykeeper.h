#pragma once

#include "core/app/recoverystore.h"
#include "gui/app/journalwriter.h"

#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <string>

class CQuorvaldDoc;
class DocumentManager;
class QWidget;
class UserPrompts;
struct EditorOptions;

// Keeps the unsaved changes of the open documents in recovery journals, so
// that an editor or a machine that goes down loses none of them, and offers
// them back:
//
// - Each open document holds the claim on its journal. A modified
//   document's journal is written a moment after a change of its table (the
//   first change starts the wait, the changes within it join the one
//   write); an unmodified document has none, so a save, an undo back to the
//   state on disk or a close without saving removes it. Typing in the form
//   is no change until it is applied, and nothing runs while nothing changes.
// - lookForJournals() asks about each journal that no running editor holds:
//   Recover, Discard or Later. A document opened later on whose journal
//   still waits is asked about in the same way.
// - A journal that cannot be read is set aside, with a word in the status bar.
//
// A document that goes without being closed (the editor torn down without
// the save question) keeps its journal; so does every document when the
// keeper goes first, after writing what was still waiting.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    // How long after a change its journal is written.
    static constexpr int kWriteDelayMs = 1000;

    // Keeps the journals of `documents`' documents in `folder`. The manager,
    // the prompts and the options must outlive the keeper.
    RecoveryKeeper(DocumentManager& documents, UserPrompts& prompts, const EditorOptions& options, std::string folder,
                   QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // Parent of the questions.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // At start: asks about every journal in the folder that no editor holds,
    // one after another.
    void lookForJournals();

    // Writes at once every journal whose wait is running, and returns once
    // every write and removal asked for so far is done.
    void flush();

    const RecoveryStore& store() const { return m_store; }

signals:
    // A few words for the status bar.
    void statusMessage(const QString& text);

private:
    struct Kept;
    // A journal to ask about, claimed meanwhile.
    struct Waiting {
        RecoveryClaim claim;
        RecoveryJournal journal;
    };

    void adopt(CQuorvaldDoc* doc);
    void closed(CQuorvaldDoc* doc);
    void saved(const CQuorvaldDoc* doc);
    // A change of the table or of the modified state: the wait starts.
    void changed(Kept& kept);
    // The wait is over: the journal is written, or removed when the
    // document is no longer modified.
    void update(Kept& kept);
    void write(Kept& kept);
    void writePending();
    // Removes the document's journal, keeping the claim on its name.
    void removeJournal(Kept& kept);
    // Claims the journal of the document's path; a journal found there waits
    // for the question.
    void claimFor(Kept& kept);
    // Looks at the journal just claimed: one that can be read joins the
    // queue of questions with its claim; one that cannot is set aside; a
    // read that the host refused lets the claim go. Only where there is no
    // journal (missing) is the claim still held.
    JournalState examine(RecoveryClaim& claim);
    void setAside(RecoveryClaim& claim);
    // Asks about the waiting journals, unless that is going on already.
    void askWaiting();
    void ask(Waiting& waiting);
    void recover(Waiting& waiting);
    void reportFailure(const QString& title, int osError);
    Kept* find(const CQuorvaldDoc* doc) const;
    Kept* findPath(const std::string& path) const;

    DocumentManager& m_documents;
    UserPrompts& m_prompts;
    const EditorOptions& m_options;
    // Claims, reads and the questions' removals here; the writes, and the
    // removals that must follow them, on the writer's thread.
    RecoveryStore m_store;
    JournalWriter m_writer;
    QWidget* m_dialogParent = nullptr;
    std::map<const CQuorvaldDoc*, std::unique_ptr<Kept>> m_kept;
    std::deque<Waiting> m_waiting;
    bool m_asking = false;
};
