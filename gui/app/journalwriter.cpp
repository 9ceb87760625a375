/*
 * Runs the recovery store's work as queued calls to an object that lives in a worker thread, which
 * takes them one at a time in the order posted. Each job keeps the shared claim alive until it has
 * run, and asks held() only then, because an earlier job may have changed the claim.
 */
#include "gui/app/journalwriter.h"

#include <utility>

JournalWriter::JournalWriter(std::string folder, QObject* parent)
    : QObject(parent), m_store(std::move(folder)), m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("recovery journals"));
    // The context is made without a parent, since an object that has one cannot be moved to
    // another thread.
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

JournalWriter::~JournalWriter()
{
    // Behind the jobs asked for, so that all of them run first.
    post([this] { m_thread.quit(); });
    // The thread deletes the context on its way out.
    m_thread.wait();
}

void JournalWriter::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

void JournalWriter::write(SharedClaim claim, RecoveryJournal journal, const QString& title)
{
    post([this, claim = std::move(claim), journal = std::move(journal), title] {
        if (!claim->held()) {
            ClaimResult result = m_store.tryClaimFor(journal.path);
            if (result.outcome == ClaimOutcome::failed)
                emit failed(title, result.status.osError);
            // Another editor holds the name: its document, its journal.
            if (result.outcome != ClaimOutcome::claimed)
                return;
            *claim = std::move(result.claim);
        }
        if (const RecoveryStatus status = m_store.write(*claim, journal); !status)
            emit failed(title, status.osError);
    });
}

void JournalWriter::remove(SharedClaim claim, const QString& title)
{
    post([this, claim = std::move(claim), title] {
        if (!claim->held())
            return;
        // Read while the claim is still held, as the name is needed to claim it again after the
        // removal.
        const std::string name = claim->name();
        if (const RecoveryStatus status = m_store.remove(*claim); !status) {
            emit failed(title, status.osError);
            return;
        }
        if (ClaimResult again = m_store.tryClaim(name); again.outcome == ClaimOutcome::claimed)
            *claim = std::move(again.claim);
    });
}

void JournalWriter::removeAndRelease(SharedClaim claim, const QString& title)
{
    post([this, claim = std::move(claim), title] {
        if (!claim->held())
            return;
        if (const RecoveryStatus status = m_store.remove(*claim); !status)
            emit failed(title, status.osError);
        // The claim is let go even when the removal failed and was reported.
        claim->release();
    });
}

void JournalWriter::finish()
{
    // An empty job behind all the others: the caller blocks until it has run. Called from the
    // writer's own thread, this would deadlock.
    QMetaObject::invokeMethod(m_context, [] {}, Qt::BlockingQueuedConnection);
}
