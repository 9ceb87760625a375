#include "gui/app/recoverykeeper.h"

#include "core/scenario/scenariofile.h"
#include "gui/app/documentmanager.h"
#include "gui/common/editoroptions.h"
#include "gui/common/filefailure.h"
#include "gui/common/userprompts.h"
#include "gui/document/quorvalddoc.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QUndoStack>

#include <cstring>
#include <utility>
#include <vector>

struct RecoveryKeeper::Kept {
    CQuorvaldDoc* doc = nullptr;
    // The document's path as the journal names it.
    std::string path;
    // Shared with the writer's jobs: only they look into it.
    JournalWriter::SharedClaim claim = std::make_shared<RecoveryClaim>();
    QTimer timer;
    // This session has written the journal now on disk.
    bool written = false;
    // An earlier journal waits under the same name: nothing is written over it.
    bool deferred = false;
};

namespace {

enum Choice { recoverChoice, discardChoice, laterChoice };

// A path from the file system, as fileSystemPath gives it.
QString fromFileSystem(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString titleOf(const std::string& path) { return QFileInfo(fromFileSystem(path)).fileName(); }

QString errorText(int osError) { return QString::fromLocal8Bit(std::strerror(osError)); }

} // namespace

RecoveryKeeper::RecoveryKeeper(DocumentManager& documents, UserPrompts& prompts, const EditorOptions& options,
                               std::string folder, QObject* parent)
    : QObject(parent), m_documents(documents), m_prompts(prompts), m_options(options), m_store(folder),
      m_writer(folder)
{
    connect(&m_writer, &JournalWriter::failed, this, &RecoveryKeeper::reportFailure);
    connect(&documents, &DocumentManager::documentOpened, this, &RecoveryKeeper::adopt);
    connect(&documents, &DocumentManager::documentClosed, this, &RecoveryKeeper::closed);
    connect(&documents, &DocumentManager::documentSaved, this, &RecoveryKeeper::saved);
    for (CQuorvaldDoc* doc : documents.documents())
        adopt(doc);
}

// The writer, which goes next, finishes what is asked for here.
RecoveryKeeper::~RecoveryKeeper() { writePending(); }

RecoveryKeeper::Kept* RecoveryKeeper::find(const CQuorvaldDoc* doc) const
{
    const auto it = m_kept.find(doc);
    return it == m_kept.end() ? nullptr : it->second.get();
}

RecoveryKeeper::Kept* RecoveryKeeper::findPath(const std::string& path) const
{
    for (const auto& [doc, kept] : m_kept) {
        if (kept->path == path)
            return kept.get();
    }
    return nullptr;
}

void RecoveryKeeper::adopt(CQuorvaldDoc* doc)
{
    if (find(doc))
        return;
    auto owned = std::make_unique<Kept>();
    Kept& kept = *owned;
    kept.doc = doc;
    kept.path = fileSystemPath(doc->pathName());
    kept.timer.setSingleShot(true);
    kept.timer.setInterval(kWriteDelayMs);
    connect(&kept.timer, &QTimer::timeout, this, [this, &kept] { update(kept); });
    // Through the timer, so that they end with the entry. The history's own
    // signals are not used: a history torn down with its document sends
    // them too, and that is no change of the table.
    connect(doc, &CQuorvaldDoc::viewsUpdated, &kept.timer, [this, &kept] { changed(kept); });
    connect(doc, &CQuorvaldDoc::modifiedChanged, &kept.timer, [this, &kept] { changed(kept); });
    // Gone without being closed: the journal stays for the next start.
    connect(doc, &QObject::destroyed, this, [this, doc] { m_kept.erase(doc); });
    m_kept.emplace(doc, std::move(owned));
    claimFor(kept);
    // A document opened from a journal alone is modified from the start.
    changed(kept);
}

void RecoveryKeeper::claimFor(Kept& kept)
{
    kept.claim = std::make_shared<RecoveryClaim>();
    ClaimResult result = m_store.tryClaimFor(kept.path);
    // Held by another editor, or by a question about it that is pending.
    if (result.outcome == ClaimOutcome::heldByAnother)
        return;
    if (result.outcome == ClaimOutcome::failed) {
        reportFailure(kept.doc->title(), result.status.osError);
        return;
    }
    switch (examine(result.claim)) {
    case JournalState::missing:
        *kept.claim = std::move(result.claim);
        break;
    case JournalState::read:
        kept.deferred = true;
        QTimer::singleShot(0, this, &RecoveryKeeper::askWaiting);
        break;
    case JournalState::unreadable:
        if (ClaimResult again = m_store.tryClaimFor(kept.path); again.outcome == ClaimOutcome::claimed)
            *kept.claim = std::move(again.claim);
        break;
    case JournalState::failed:
        // What could not be read is not written over either.
        kept.deferred = true;
        break;
    }
}

JournalState RecoveryKeeper::examine(RecoveryClaim& claim)
{
    JournalReadResult read = m_store.read(claim);
    switch (read.state) {
    case JournalState::read:
        m_waiting.push_back({std::move(claim), std::move(read.journal)});
        break;
    case JournalState::unreadable:
        setAside(claim);
        break;
    case JournalState::failed:
        emit statusMessage(tr("The recovery journal %1 could not be read: %2.")
                               .arg(QString::fromStdString(claim.name()), errorText(read.osError)));
        claim.release();
        break;
    case JournalState::missing:
        break;
    }
    return read.state;
}

void RecoveryKeeper::setAside(RecoveryClaim& claim)
{
    const QString name = QString::fromStdString(claim.name());
    std::string aside;
    if (m_store.setAside(claim, &aside)) {
        emit statusMessage(tr("The recovery journal %1 could not be read and was set aside as %2.")
                               .arg(name, QString::fromStdString(aside)));
    } else {
        emit statusMessage(tr("The recovery journal %1 could not be read.").arg(name));
        claim.release();
    }
}

void RecoveryKeeper::closed(CQuorvaldDoc* doc)
{
    Kept* kept = find(doc);
    if (!kept)
        return;
    // The user has answered the save question: what was not saved goes.
    m_writer.removeAndRelease(kept->claim, doc->title());
    m_kept.erase(doc);
}

void RecoveryKeeper::saved(const CQuorvaldDoc* doc)
{
    Kept* kept = find(doc);
    if (!kept)
        return;
    kept->timer.stop();
    const std::string path = fileSystemPath(doc->pathName());
    if (path == kept->path) {
        if (kept->written)
            removeJournal(*kept);
    } else {
        // Save As: the journal's name follows the document's new path.
        if (kept->written)
            m_writer.removeAndRelease(kept->claim, doc->title());
        kept->written = false;
        kept->deferred = false;
        kept->path = path;
        claimFor(*kept);
    }
    changed(*kept);
}

void RecoveryKeeper::changed(Kept& kept)
{
    // The first change starts the wait; the ones within it join its write.
    // Whether the document is still modified is decided when it ends.
    if (kept.deferred || kept.timer.isActive())
        return;
    if (kept.doc->IsModified() || kept.written)
        kept.timer.start();
}

void RecoveryKeeper::update(Kept& kept)
{
    if (kept.doc->IsModified())
        write(kept);
    else if (kept.written)
        removeJournal(kept);
}

void RecoveryKeeper::writePending()
{
    for (const auto& [doc, kept] : m_kept) {
        if (kept->timer.isActive()) {
            kept->timer.stop();
            update(*kept);
        }
    }
}

void RecoveryKeeper::flush()
{
    writePending();
    m_writer.finish();
}

void RecoveryKeeper::write(Kept& kept)
{
    if (kept.deferred)
        return;
    CQuorvaldDoc& doc = *kept.doc;
    m_writer.write(kept.claim,
                   {kept.path, scenarioFileImage(doc.table()), doc.file().diskImage(), m_options.codePage,
                    QDateTime::currentSecsSinceEpoch()},
                   doc.title());
    kept.written = true;
}

void RecoveryKeeper::removeJournal(Kept& kept)
{
    m_writer.remove(kept.claim, kept.doc->title());
    kept.written = false;
}

void RecoveryKeeper::lookForJournals()
{
    std::vector<std::string> names;
    if (const RecoveryStatus status = m_store.list(names); !status) {
        emit statusMessage(tr("The recovery folder %1 cannot be used: %2.")
                               .arg(fromFileSystem(m_store.folder()), errorText(status.osError)));
        return;
    }
    for (const std::string& name : names) {
        // A journal that a running editor holds is that editor's.
        ClaimResult result = m_store.tryClaim(name);
        if (result.outcome != ClaimOutcome::claimed)
            continue;
        // An empty journal is the start of a first write that never finished.
        if (examine(result.claim) == JournalState::missing)
            m_store.remove(result.claim);
    }
    askWaiting();
}

void RecoveryKeeper::askWaiting()
{
    // Questions come one at a time; what joins the queue meanwhile (a file
    // handed over while a box is open) is asked about after them.
    if (m_asking)
        return;
    m_asking = true;
    while (!m_waiting.empty()) {
        Waiting waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        ask(waiting);
    }
    m_asking = false;
}

void RecoveryKeeper::ask(Waiting& waiting)
{
    const RecoveryJournal& journal = waiting.journal;
    const QString date =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(journal.time), QLocale::ShortFormat);
    const QStringList choices = {tr("Recover"), tr("Discard"), tr("Later")};
    // Later loses nothing: the default, and the answer of Escape.
    const int answer = m_prompts.choose(
        m_dialogParent,
        tr("%1 has changes from %2 that were not saved.\nRecover them?").arg(titleOf(journal.path), date),
        appTitle(), UserPrompts::Icon::question, choices, laterChoice);
    if (answer == recoverChoice) {
        recover(waiting);
        return;
    }
    Kept* open = findPath(journal.path);
    if (answer == discardChoice) {
        if (const RecoveryStatus status = m_store.remove(waiting.claim); !status) {
            reportFailure(titleOf(journal.path), status.osError);
            return;
        }
        if (open) {
            open->deferred = false;
            claimFor(*open);
            changed(*open);
        }
        return;
    }
    waiting.claim.release();
    if (open) {
        emit statusMessage(tr("The earlier changes of %1 wait for the next start; until then its changes are not "
                              "kept for recovery.")
                               .arg(open->doc->title()));
    }
}

void RecoveryKeeper::recover(Waiting& waiting)
{
    const RecoveryJournal& journal = waiting.journal;
    ScenarioTable table;
    loadScenarioImage(journal.table, table);
    const QString path = fromFileSystem(journal.path);
    // The journal's code page is not taken: the option is the editor's, and
    // the bytes are the same under either.
    const bool fileThere = QFileInfo::exists(path);
    CQuorvaldDoc* doc = fileThere ? m_documents.OpenDocumentFile(path) : m_documents.openWithoutFile(path, table);
    if (!doc) {
        // Told why; the journal waits for the next start.
        waiting.claim.release();
        return;
    }
    Kept* kept = find(doc);
    if (kept && kept->path == journal.path) {
        kept->claim = std::make_shared<RecoveryClaim>(std::move(waiting.claim));
        kept->written = true;
        kept->deferred = false;
    } else {
        // Open already under another name of the file: its own journal
        // takes the changes from now on.
        m_store.remove(waiting.claim);
    }
    emit statusMessage(tr("Recovered the unsaved changes of %1.").arg(doc->title()));
    if (fileThere) {
        doc->file().recover(table, journal.base);
        // A file changed since the journal's base brings the question of a
        // change on disk, with its merge.
        m_documents.checkFileNow(*doc);
    }
}

void RecoveryKeeper::reportFailure(const QString& title, int osError)
{
    emit statusMessage(tr("The unsaved changes of %1 cannot be kept for recovery: %2.")
                           .arg(title, errorText(osError)));
}
