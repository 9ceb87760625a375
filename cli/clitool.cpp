/*
 * Reads tables of scenario slots from files, prints or compares them, and writes changed tables
 * back. Jobs that print end in finishOutput, which turns a failed output stream into exit status
 * 1. Jobs that change a file check their input and put their questions first, as far as they can,
 * and then make a ScenarioFileUpdate whose read and write enclose the change. Questions pass
 * through ask, which leaves in m_unanswered why no answer came; stopped reads that, so it must
 * follow the refused question before another one is asked.
 */
#include "cli/clitool.h"

#include "cli/clireport.h"
#include "cli/jsonoutput.h"
#include "cli/outputbuffer.h"
#include "cli/slotedits.h"
#include "core/compare/comparekinds.h"
#include "core/compare/comparescenarios.h"
#include "core/scenario/scenariofile.h"
#include "core/scenario/slotedit.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <utility>
#include <unistd.h>

namespace {

Json slotJson(int slot, const SCENARIO& scenario, CodePage page, bool withDescription)
{
    Json object;
    object["slot"] = slot;
    object["name"] = codepage::toUtf8(page, scenario.GetName());
    if (withDescription)
        object["description"] = codepage::toUtf8(page, scenario.GetDescription());
    // `active` folds the byte to a truth value while `flag` keeps it: a byte of 2 gives true and
    // 2, so a reader of the JSON can tell it from a byte of 1.
    object["active"] = scenario.bActive != 0;
    object["flag"] = static_cast<unsigned char>(scenario.bActive); // the byte the file holds
    return object;
}

// One side of a comparison line.
Json sideJson(int slot, const ScenarioTable& table, CodePage page)
{
    // The slot indexes the table unchecked, so callers must first rule out the negative number
    // that stands for a side the line does not have.
    Json side;
    side["slot"] = slot;
    side["name"] = codepage::toUtf8(page, table[slot].GetName());
    return side;
}

// The lines of a description as show prints them: split at CR LF, LF or CR,
// empty lines kept; none for an empty description.
std::vector<std::string_view> descriptionLines(std::string_view text)
{
    // The views point into the caller's text, which must outlive them. "a\r\n\r\nb" gives "a", ""
    // and "b"; a break at the very end gives one more empty line, so "a\n" yields "a" and "".
    std::vector<std::string_view> lines;
    if (text.empty())
        return lines;
    while (true) {
        const auto end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        // CR LF is tried first, or it would count as two breaks and add an empty line. A lone CR
        // as the last character is fine: compare shortens its range to what is left, finds no
        // match, and one character is removed.
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
}

// Far more than any document of 40 slots; keeps an endless input from
// filling the memory. The message for a larger input names it.
constexpr std::size_t kMaxJsonInput = 16 * 1024 * 1024;

} // namespace

// Both streams are kept by reference and must outlive the tool.
CliTool::CliTool(std::ostream& out, std::ostream& err, AnswerPolicy policy)
    : m_out(out), m_err(err), m_policy(policy)
{
}

void CliTool::report(const std::string& path, const FileStatus& status, FileDirection direction)
{
    reportFileFailure(m_err, path, status, direction);
}

bool CliTool::load(const std::string& path, ScenarioTable& table)
{
    // The status converts to true on success; a failure is reported here, so callers only return 1
    // and print nothing more.
    const FileStatus status = readScenarioFile(path, table);
    if (!status)
        report(path, status, FileDirection::reading);
    return bool(status);
}

// Reads through the update object, not by path as load does, so that the table belongs to the same
// locked change that write finishes. The path serves only the report.
bool CliTool::read(ScenarioFileUpdate& file, const std::string& path, ScenarioTable& table)
{
    const FileStatus status = file.read(table);
    if (!status)
        report(path, status, FileDirection::reading);
    return bool(status);
}

int CliTool::write(ScenarioFileUpdate& file, const std::string& output, const ScenarioTable& table)
{
    // Gives the exit status directly, since writing the file is the last step of each command that
    // uses it.
    const FileStatus status = file.write(table);
    if (!status)
        report(output, status, FileDirection::writing);
    return status ? 0 : 1;
}

bool CliTool::ask(const std::string& question)
{
    // A question's CR LF line break is a plain line feed on the terminal.
    for (std::size_t i = 0; i < question.size(); ++i) {
        // Only a CR directly before an LF is dropped. The bound on i + 1 keeps a CR at the end of
        // the question from being compared with a character past it, and that CR is printed.
        if (!(question[i] == '\r' && i + 1 < question.size() && question[i + 1] == '\n'))
            m_err << question[i];
    }
    m_err << '\n' << std::flush;
    // Cleared before the policy is looked at, so that a No given by the policy or typed by the
    // user is not explained with the reason left by an earlier question.
    m_unanswered.clear();
    switch (m_policy) {
    case AnswerPolicy::yes:
        return true;
    case AnswerPolicy::no:
        return false;
    case AnswerPolicy::ask:
        break;
    }
    // Piped input is not read for an answer, so a "y" waiting in a pipe counts for nothing. The
    // call returns No and records why for stopped.
    if (!::isatty(STDIN_FILENO)) {
        m_unanswered = "standard input is not a terminal";
        return false;
    }
    m_err << "(y/n) " << std::flush;
    std::string reply;
    if (!std::getline(std::cin, reply)) {
        m_unanswered = "standard input ended";
        return false;
    }
    // Only the first character counts: "yes" and "Y" are Yes, while an empty line or " y" is No.
    // Such a No is a real answer, so m_unanswered stays empty.
    return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

bool CliTool::confirm(const SlotEdit& edit)
{
    // The order matters: an edit that needs no confirmation must not reach ask, which would print
    // the question and, without a terminal, refuse the edit.
    return !edit.needsConfirmation() || ask(std::string(kUnusedSlotQuestion));
}

int CliTool::stopped()
{
    // A No that was really given, by --answer or at the prompt, adds no line here; the status is 1
    // either way.
    if (!m_unanswered.empty())
        m_err << "halquorv-cli: the question had no answer (" << m_unanswered
              << "); give one with --answer yes|no, or run the command on a terminal\n";
    return 1;
}

int CliTool::finishOutput(int status)
{
    // The printing loops do not test their writes one by one. A stream keeps its failed state, so
    // the test after the flush also catches a write that failed earlier in the job.
    if (m_outputFailed)
        return 1;
    if (m_out.flush())
        return status;
    // Remembered for the life of the tool: later calls return 1 at once, whatever status they are
    // given, without a second report.
    m_outputFailed = true;
    report("-", FileStatus::failure(FileCause::generic, FileStep::write, outputError(m_out)),
           FileDirection::writing);
    return 1;
}

int CliTool::list(const std::string& path)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    if (m_json) {
        std::vector<Json> slots;
        for (int i = 0; i < MAX_SCENARIOS; ++i)
            slots.push_back(slotJson(i, table[i], jsonCodePage(), false));
        printJsonArray(m_out, slots);
        return finishOutput(0);
    }
    for (int i = 0; i < MAX_SCENARIOS; ++i)
        m_out << scenarioListLine(i, table[i]) << '\n';
    return finishOutput(0);
}

int CliTool::show(const std::string& path, const std::vector<int>& slots)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    // The slots index the table as given, so they must lie from 0 to MAX_SCENARIOS - 1. A slot
    // named twice is printed twice.
    std::vector<int> order = slots;
    if (order.empty()) {
        for (int i = 0; i < MAX_SCENARIOS; ++i)
            order.push_back(i);
    }
    if (m_json) {
        std::vector<Json> objects;
        for (const int slot : order)
            objects.push_back(slotJson(slot, table[slot], jsonCodePage(), true));
        printJsonArray(m_out, objects);
        return finishOutput(0);
    }
    for (const int slot : order) {
        m_out << scenarioListLine(slot, table[slot]) << '\n';
        // The copy has a name because descriptionLines returns views into it; a temporary passed
        // straight into the loop would be gone before the first line is printed.
        const std::string description = table[slot].GetDescription();
        for (const std::string_view line : descriptionLines(description))
            m_out << "    " << line << '\n';
    }
    return finishOutput(0);
}

int CliTool::check(const std::vector<std::string>& paths)
{
    if (m_json) {
        int status = 0;
        std::vector<Json> files;
        // A bad file does not end the loop: each path gets its object, and one failure is enough
        // to make the exit status 1. The report goes into the object's "error", not to the error
        // stream, so the document tells the whole result.
        for (const auto& path : paths) {
            ScenarioTable table;
            const FileStatus loaded = readScenarioFile(path, table);
            Json file;
            file["file"] = path;
            file["ok"] = bool(loaded);
            if (!loaded) {
                file["error"] = ReportSaveLoadException(path, loaded, FileDirection::reading);
                status = 1;
            }
            files.push_back(std::move(file));
        }
        printJsonArray(m_out, files);
        return finishOutput(status);
    }
    int status = 0;
    // Good files are named on the output stream and bad ones on the error stream by load; the loop
    // goes on after a failure here as well.
    for (const auto& path : paths) {
        ScenarioTable table;
        if (load(path, table))
            m_out << path << ": ok\n";
        else
            status = 1;
    }
    return finishOutput(status);
}

bool CliTool::textsToBytes(SlotChange& change)
{
    // Without a code page on the command line the texts are taken as bytes already and pass
    // unchanged, with no UTF-8 check.
    if (!m_codePage)
        return true;
    // The pairs hold pointers to the optionals, so the conversion replaces the texts in place. A
    // name may already be converted when the description is refused; the caller must then drop the
    // whole change.
    for (const auto& [text, field] : {std::pair{&change.name, "name"}, std::pair{&change.description, "description"}}) {
        if (!*text)
            continue;
        auto bytes = scenarioTextBytes(**text, *m_codePage);
        if (const auto* problem = std::get_if<TextProblem>(&bytes)) {
            m_err << "The " << field
                  << (*problem == TextProblem::notUtf8 ? " is not valid UTF-8."
                                                       : " contains a character that cannot be stored in a scenario "
                                                         "file.")
                  << '\n';
            return false;
        }
        **text = std::move(std::get<std::string>(bytes));
    }
    return true;
}

int CliTool::set(const std::string& path, int slot, const SlotChange& given,
                 const std::optional<std::string>& output)
{
    // A copy, because textsToBytes rewrites the texts in place and the caller's change is const.
    SlotChange change = given;
    if (!textsToBytes(change))
        return 1;
    // Fields that were not given stay empty optionals in the edit, which keeps "not given" apart
    // from an empty text or an `active` of 0. Any other number for `active` means true.
    SlotEdit edit;
    edit.slot = slot;
    edit.name = change.name;
    edit.description = change.description;
    if (change.active)
        edit.active = *change.active != 0;
    // The field check comes before the question, so nobody confirms an edit that would then be
    // refused.
    if (const auto failure = edit.check()) {
        m_err << fieldCheckMessage(*failure) << '\n';
        return 1;
    }
    // Nothing of this depends on FILE's bytes: it is asked before FILE is
    // locked, so nobody waits for the lock while the question waits.
    if (!confirm(edit))
        return stopped();

    // FILE stays locked from this read to the write below.
    ScenarioFileUpdate file(path, output.value_or(path));
    ScenarioTable table;
    if (!read(file, path, table))
        return 1;
    // The edit is applied to the record just read under the lock, so a change another program made
    // while the question waited is built upon, not overwritten with older data.
    table[slot] = edit.applyTo(table[slot]);
    return write(file, output.value_or(path), table);
}

int CliTool::compare(const std::string& reference, const std::string& target, const std::set<int>& kinds)
{
    ScenarioTable referenceTable;
    ScenarioTable targetTable;
    // Both files are loaded before either result is tested, so that one run reports both when both
    // are bad.
    const bool referenceLoaded = load(reference, referenceTable);
    const bool targetLoaded = load(target, targetTable);
    if (!referenceLoaded || !targetLoaded)
        return 1;

    std::vector<CCompareResult> results;
    if (m_json) {
        std::vector<CompareLineSlots> slots;
        // Fills two vectors in step: slots[n] belongs to results[n]. The loop below therefore
        // counts by index and skips unwanted kinds without removing them, which would shift one
        // against the other.
        CompareScenarios(referenceTable, targetTable, results, slots);
        std::vector<Json> lines;
        for (std::size_t n = 0; n < results.size(); ++n) {
            if (kinds.count(results[n].m_nKind) == 0)
                continue;
            const CompareLineSlots& line = slots[n];
            Json object;
            // The lookup is dereferenced unchecked, so `kinds` may hold only values
            // findCompareKind knows. parseKinds builds such a set, since it inserts nothing but
            // kinds found by that lookup.
            object["kind"] = std::string(findCompareKind(results[n].m_nKind)->name);
            // A negative slot means the line has no such side; its key is then left out of the
            // object.
            if (line.referenceSlot >= 0)
                object["reference"] = sideJson(line.referenceSlot, referenceTable, jsonCodePage());
            if (line.targetSlot >= 0)
                object["target"] = sideJson(line.targetSlot, targetTable, jsonCodePage());
            if (results[n].m_nKind == CCompareResult::kindModified) {
                Json changes = Json::array();
                for (const auto& [changed, field] : {std::pair{line.nameChanged, "name"},
                                                     std::pair{line.descriptionChanged, "description"},
                                                     std::pair{line.activeChanged, "active"}}) {
                    if (changed)
                        changes.push_back(field);
                }
                object["changes"] = std::move(changes);
            }
            lines.push_back(std::move(object));
        }
        printJsonArray(m_out, lines);
        return finishOutput(0);
    }
    CompareScenarios(referenceTable, targetTable, results);
    for (const auto& result : results) {
        if (kinds.count(result.m_nKind) != 0)
            m_out << result.m_strText << '\n';
    }
    return finishOutput(0);
}

std::optional<std::set<int>> CliTool::parseKinds(const std::string& list)
{
    std::set<int> kinds;
    std::string_view rest = list;
    while (true) {
        const auto comma = rest.find(',');
        // "match,moved" has its comma at 5: "match" is looked up, six characters go, and "moved"
        // is the last piece, as substr with npos takes the rest. An empty piece, as after the
        // comma in "match,", is looked up like any name. Repeated names fall together in the set.
        const CompareKind* kind = findCompareKind(rest.substr(0, comma));
        if (!kind)
            return std::nullopt;
        kinds.insert(kind->kind);
        if (comma == std::string_view::npos)
            return kinds;
        rest.remove_prefix(comma + 1);
    }
}

std::optional<CodePage> CliTool::parseCodePage(std::string_view value) { return codepage::fromNumberText(value); }

int CliTool::exportCsv(const std::string& path, const std::string& out, const CsvExportOptions& options)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    if (out == "-") {
        // For the output stream the whole image is built in memory and written raw; finishOutput
        // then settles the status. The branch for a real file reports its own failure and leaves
        // m_out alone.
        const std::string image = scenarioCsvImage(table, options);
        m_out.write(image.data(), static_cast<std::streamsize>(image.size()));
        return finishOutput(0);
    }
    const FileStatus status = exportScenarioCsv(out, table, options);
    if (!status)
        report(out, status, FileDirection::writing);
    return status ? 0 : 1;
}

int CliTool::importCsv(const std::string& path, const std::string& csv, const std::optional<std::string>& output,
                       const CsvImportOptions& options)
{
    // The CSV and its questions first: none of them depends on FILE's bytes,
    // so nobody waits for FILE's lock while a question waits for its answer.
    std::string text;
    if (const FileStatus status = readScenarioCsvFile(csv, text); !status) {
        report(csv, status, FileDirection::reading);
        return 1;
    }
    int answered = 0;
    // The first run works on a blank table that is thrown away. It serves to find errors in the
    // CSV and to collect the answers before FILE is opened.
    ScenarioTable scratch;
    FileStatus status = importScenarioCsvText(
        text, scratch,
        [&](const std::string& question) {
            const bool yes = ask(question);
            answered += yes ? 1 : 0;
            return yes;
        },
        options);
    if (!status) {
        report(csv, status, FileDirection::reading);
        // Reached both for a bad CSV and for a No. stopped gives 1 in each case and adds its line
        // only if the last question lacked an answer.
        return stopped();
    }

    // FILE stays locked from this read to the write below. The import meets
    // the same questions again, each answered Yes above.
    ScenarioFileUpdate file(path, output.value_or(path));
    ScenarioTable table;
    if (!read(file, path, table))
        return 1;
    // The second run answers from the count instead of asking. With two Yes answers, 0 < 2 and 1 <
    // 2 give Yes and a third question gets 2 < 2, a No, which stops the import before anything is
    // written.
    int replayed = 0;
    status = importScenarioCsvText(
        std::move(text), table, [&](const std::string&) { return replayed++ < answered; }, options);
    if (!status) {
        report(csv, status, FileDirection::reading);
        return 1;
    }
    return write(file, output.value_or(path), table);
}

bool CliTool::readInput(const std::string& path, std::string& contents)
{
    // The bytes are appended to `contents`, and the size limit counts what it already holds, so
    // callers pass an empty string.
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report(path, FileStatus::fromErrno(FileStep::open), FileDirection::reading);
        return false;
    }
    int error = 0;
    bool tooLarge = false;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data came; that is no failure, and the read
        // is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0) {
            // errno is saved at once, because the close below may change it before the report is
            // made.
            error = errno;
            break;
        }
        // Tested before appending, so `contents` never grows past the limit: exactly 16777216
        // bytes pass, and one more is refused.
        tooLarge = contents.size() + static_cast<std::size_t>(n) > kMaxJsonInput;
        if (tooLarge)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    // Standard input was not opened here, so it is left open.
    if (!standardInput)
        ::close(fd);
    if (error != 0)
        report(path, FileStatus::failure(FileCause::generic, FileStep::read, error), FileDirection::reading);
    if (tooLarge)
        m_err << "The JSON input is larger than 16 MiB, far more than any list of slot objects.\n";
    return error == 0 && !tooLarge;
}

bool CliTool::applyEdits(const std::vector<SlotEdit>& edits, ScenarioTable& table, std::vector<bool>& confirmed)
{
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const SlotEdit& edit = edits[i];
        // Each edit sees the table as the edits before it left it, so two objects for one slot
        // build on each other in their order.
        const SCENARIO record = edit.applyTo(table[edit.slot]);
        // An object that changes nothing needs no confirmation.
        if (record == table[edit.slot])
            continue;
        // `confirmed` runs parallel to `edits` and must have its size. A false return leaves the
        // earlier edits in the table, so the caller must not write it.
        if (!confirmed[i] && !confirm(edit))
            return false;
        confirmed[i] = true;
        table[edit.slot] = record;
    }
    return true;
}

int CliTool::apply(const std::string& path, const std::string& json, const std::optional<std::string>& output)
{
    // The objects first: a pipe from `show --json FILE` must have read FILE
    // before it is locked for the change.
    std::string text;
    if (!readInput(json, text))
        return 1;
    auto parsed = readSlotEdits(text, jsonCodePage());
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        m_err << *refusal << '\n';
        return 1;
    }
    const std::vector<SlotEdit>& given = std::get<std::vector<SlotEdit>>(parsed);

    // Which objects change a slot, and so ask, depends on FILE's bytes, and
    // so does whether `active` or `flag` is an object's change: the
    // questions go by a read of FILE before it is locked, so that nobody
    // waits for the lock while a question waits for its answer.
    std::vector<bool> confirmed(given.size(), false);
    ScenarioTable preview;
    if (!load(path, preview))
        return 1;
    // Settling changes the edits to suit one particular table, so it works on a copy; `given`
    // stays as parsed for the second round.
    std::vector<SlotEdit> edits = given;
    if (const auto refusal = settleActiveAndFlag(edits, preview)) {
        m_err << *refusal << '\n';
        return 1;
    }
    // Only `confirmed` is carried on from this round; the changed preview is dropped.
    if (!applyEdits(edits, preview, confirmed))
        return stopped();

    // FILE stays locked from this read to the write below, and the objects
    // are settled again against it. Only an object that another program's
    // change made a change since then still asks.
    ScenarioFileUpdate file(path, output.value_or(path));
    ScenarioTable table;
    if (!read(file, path, table))
        return 1;
    // Starts again from the parsed objects, since the edits still hold what was settled against
    // the preview, and FILE may have changed since that read.
    edits = given;
    if (const auto refusal = settleActiveAndFlag(edits, table)) {
        m_err << *refusal << '\n';
        return 1;
    }
    if (!applyEdits(edits, table, confirmed))
        return stopped();
    return write(file, output.value_or(path), table);
}
