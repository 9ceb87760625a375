#include "core/csv/scenariocsv.h"

#include "core/csv/csvfile.h"
#include "core/io/filestore.h"
#include "core/io/pathsuffix.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

enum Column : std::int16_t { number, active, name, description };

// The file format allows at most four fields on a line: a line of more is
// "too many fields", and a header of more cannot be read. This is the
// format's own rule, independent of the columns that the export writes
// (kScenarioColumns): an export of a fifth column would write lines that the
// import refuses, so such a column needs this rule changed with it.
constexpr std::int16_t kMaxFieldsPerLine = 4;
static_assert(std::size(kScenarioColumns) - 1 <= kMaxFieldsPerLine,
              "the import must read every column that the export writes");

// Far beyond any real export (about 8 KB); a larger file is refused rather
// than read into memory.
constexpr std::size_t kMaxImportSize = 64u << 20;

// The questions at a bad line.
constexpr const char* kLineTooLong =
    HALQUORV_TEXT("ScenarioCsv", "Line %d is too long or has too many fields. Continue (Y/N)?");
constexpr const char* kLineNotStorable =
    HALQUORV_TEXT("ScenarioCsv", "Line %d contains a character that cannot be stored in a scenario file. "
                  "Continue (Y/N)?");
constexpr const char* kLineWithoutData =
    HALQUORV_TEXT("ScenarioCsv", "Could not get data from line %d. Continue (Y/N)?");
constexpr const char* kLineBadNumber =
    HALQUORV_TEXT("ScenarioCsv", "Line %d contained an invalid scenario number. Continue (Y/N)?");
constexpr const char* kLineNameTooLong =
    HALQUORV_TEXT("ScenarioCsv", "Line %d contained a scenario name that was longer than 14 characters. "
                  "Truncate and continue (Y/N)?");
constexpr const char* kLineDescriptionTooLong =
    HALQUORV_TEXT("ScenarioCsv", "Line %d contained a scenario description that was longer than 160 characters. "
                  "Continue (Y/N)?");

FileStatus stopped() { return FileStatus::failure(FileCause::invalidFile, FileStep::read, -1); }

// Every value of the row, UTF-8, converted into the code page's bytes in
// place; false when one is not UTF-8 or holds a character the page has no
// byte for (the row is then of no use).
bool convertRow(CCsvFile& file, CodePage page)
{
    for (std::string& value : file.m_astrValues) {
        auto bytes = codepage::fromUtf8(page, value);
        if (!bytes)
            return false;
        value = std::move(*bytes);
    }
    return true;
}

} // namespace

std::string ImportLineQuestion::text() const
{
    char text[160];
    std::snprintf(text, sizeof text, format, line);
    return text;
}

CsvEncoding detectCsvEncoding(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        return CsvEncoding::utf8;
    bool multiByte = false;
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        if (!codepage::takeUtf8(text))
            return CsvEncoding::raw;
        multiByte = true;
    }
    return multiByte ? CsvEncoding::utf8 : CsvEncoding::raw;
}

bool hasCsvExtension(std::string_view path)
{
    return endsWithIgnoringCase(path, ".csv");
}

std::string scenarioCsvImage(const ScenarioTable& table, const CsvExportOptions& options)
{
    const bool utf8 = options.encoding == CsvEncoding::utf8;
    auto text = [&](const std::string& bytes) { return utf8 ? codepage::toUtf8(options.codePage, bytes) : bytes; };

    CCsvFile file;
    file.SetColumnNames(kScenarioColumns);
    file.WriteHeader();
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        const SCENARIO& s = table[slot];
        file.WriteColumn(number, static_cast<std::uint16_t>(slot));
        file.WriteColumn(active, static_cast<std::uint16_t>(s.bActive));
        file.WriteColumn(name, text(s.GetName()), true);
        file.WriteColumn(description, text(s.GetDescription()), true);
        file.WriteLine();
    }
    return utf8 ? std::string(kUtf8ByteOrderMark) + file.output() : file.output();
}

FileStatus exportScenarioCsv(const std::string& path, const ScenarioTable& table, const CsvExportOptions& options,
                             FileOps& ops)
{
    return atomicWriteFile(path, scenarioCsvImage(table, options), ops);
}

FileStatus importScenarioCsvText(std::string text, ScenarioTable& table, const ImportQuestion& ask,
                                 const CsvImportOptions& options)
{
    const bool marked = text.starts_with(kUtf8ByteOrderMark);
    const bool utf8 = (options.encoding ? *options.encoding : detectCsvEncoding(text)) == CsvEncoding::utf8;
    if (utf8 && marked)
        text.erase(0, kUtf8ByteOrderMark.size());

    CCsvFile file;
    file.openText(std::move(text));
    if (!file.ReadHeader(kMaxFieldsPerLine))
        return stopped();
    const int headerLines = file.linesRead;

    auto yes = [&ask](const ImportLineQuestion& question) { return ask && ask(question); };
    // The import works on a copy, so that a stop leaves the table as it was.
    ScenarioTable result = table;
    int taken = 0;
    while (true) {
        const bool read = file.ReadLine();
        if (!read && file.m_nError == CCsvFile::noError)
            break; // the end of the text
        const int line = file.recordLine - headerLines;
        if (!read) {
            // Too long, a NUL or too many fields: the reader has passed the record.
            if (!yes({kLineTooLong, line}))
                return stopped();
            continue;
        }
        if (file.m_bEmptyLine)
            continue;
        if (utf8 && !convertRow(file, options.codePage)) {
            if (!yes({kLineNotStorable, line}))
                return stopped();
            continue;
        }

        std::uint16_t slot = 0;
        std::uint16_t flag = 0;
        std::string nameText;
        std::string descriptionText;
        if (!file.GetColumn(kScenarioColumns[number], slot) || !file.GetColumn(kScenarioColumns[active], flag) ||
            !file.GetColumn(kScenarioColumns[name], nameText) ||
            !file.GetColumn(kScenarioColumns[description], descriptionText)) {
            if (!yes({kLineWithoutData, line}))
                return stopped();
            continue;
        }
        if (slot >= MAX_SCENARIOS) {
            if (!yes({kLineBadNumber, line}))
                return stopped();
            continue;
        }
        if (nameText.size() > static_cast<std::size_t>(SCENARIO_NAME_LEN)) {
            if (!yes({kLineNameTooLong, line}))
                return stopped();
            nameText.resize(SCENARIO_NAME_LEN);
        }
        if (descriptionText.size() > static_cast<std::size_t>(SCENARIO_DESC_LEN)) {
            if (!yes({kLineDescriptionTooLong, line}))
                return stopped();
            descriptionText.resize(SCENARIO_DESC_LEN);
        }
        SCENARIO& s = result[slot];
        s.bActive = flag != 0 ? 1 : 0;
        s.SetName(nameText);
        s.SetDescription(descriptionText);
        ++taken;
    }
    table = result;
    if (options.linesTaken)
        *options.linesTaken = taken;
    return FileStatus::success();
}

FileStatus readScenarioCsvFile(const std::string& path, std::string& text, FileOps& ops)
{
    if (!hasCsvExtension(path))
        return FileStatus::refusedName();
    return readWholeFile(path, text, kMaxImportSize, ops);
}

FileStatus importScenarioCsv(const std::string& path, ScenarioTable& table, const ImportQuestion& ask,
                             const CsvImportOptions& options, FileOps& ops)
{
    std::string text;
    if (const FileStatus status = readScenarioCsvFile(path, text, ops); !status)
        return status;
    return importScenarioCsvText(std::move(text), table, ask, options);
}
