#pragma once

#include "core/app/recoverystore.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <string>

// Writes and removes recovery journals on a thread of its own, one job after
// another in the order asked, so that a disk's flush (some milliseconds, a
// slow disk's far more) never holds up the window.
//
// A journal's claim is shared with the jobs that use it: once a claim has
// been handed to a job, only the writer's thread touches it, and whichever
// side lets go of it last releases it. An empty claim is taken when the
// first write needs it.
class JournalWriter : public QObject {
    Q_OBJECT

public:
    using SharedClaim = std::shared_ptr<RecoveryClaim>;

    explicit JournalWriter(std::string folder, QObject* parent = nullptr);
    // Finishes every job asked for, then ends the thread.
    ~JournalWriter() override;

    // Writes `journal` (the claim's name must be its path's); `title` names
    // the document in a failure's report.
    void write(SharedClaim claim, RecoveryJournal journal, const QString& title);
    // Removes the claimed journal; the claim is taken again for the next write.
    void remove(SharedClaim claim, const QString& title);
    // Removes the claimed journal and lets the claim go.
    void removeAndRelease(SharedClaim claim, const QString& title);
    // Returns once every job asked for so far is done.
    void finish();

signals:
    // A job failed with the host's error (delivered on the receiver's thread).
    void failed(const QString& title, int osError);

private:
    void post(std::function<void()> job);

    RecoveryStore m_store; // the thread's alone
    QThread m_thread;
    QObject* m_context; // lives in m_thread, where the jobs run
};
