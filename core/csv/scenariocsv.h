#pragma once

#include "core/text/codepage.h"
#include "core/io/fileerror.h"
#include "core/io/fileops.h"
#include "core/scenario/scenario.h"
#include "core/text/translatable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The export and import of a scenario table as comma-delimited text: a quoted
// header "Number","Active","Name","Description", then one line per slot.

// The column names of the layout, ended by a null entry.
inline constexpr const char* kScenarioColumns[] = {"Number", "Active", "Name", "Description", nullptr};

// A question of the import about one of its lines: the text with "%d" for
// the line's number (the editor shows it translated in the context
// "ScenarioCsv"), and the number.
struct ImportLineQuestion {
    const char* format;
    int line;

    // The English text, the number filled in.
    std::string text() const;
    // The same, so that an answer that takes the question as a string needs no change.
    operator std::string() const { return text(); }
};

// Asks a Yes/No question of the import; true for Yes.
using ImportQuestion = std::function<bool(const ImportLineQuestion& question)>;

// How the text of a comma-delimited file stands for the scenario bytes.
enum class CsvEncoding {
    raw,  // the bytes as the scenario file holds them (its own code page)
    utf8, // UTF-8, the bytes read as characters through a code page
};

// The UTF-8 byte-order mark that starts a UTF-8 export, and by which an
// import recognises a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How an import reads a text when no encoding is given: UTF-8 when it starts
// with the byte-order mark, or when it is valid UTF-8 throughout and holds at
// least one multi-byte sequence (spreadsheets and scripts often save UTF-8
// without the mark); raw bytes otherwise. A text of ASCII alone is raw, which
// reads the same either way; Windows-1252 or DOS text with a byte above 7F
// (such as E9 alone) is almost never valid UTF-8.
CsvEncoding detectCsvEncoding(std::string_view text);

// How an export writes its text. The default is the raw bytes.
struct CsvExportOptions {
    CsvEncoding encoding = CsvEncoding::raw;
    // For utf8: the code page through which the bytes are read as characters.
    CodePage codePage = CodePage::windows1252;
};

// How an import reads its text.
struct CsvImportOptions {
    // Nothing (the default): read as detectCsvEncoding says. raw or utf8
    // force that reading; a mark before a UTF-8 text is skipped, before a raw
    // text it is part of it.
    std::optional<CsvEncoding> encoding;
    // For UTF-8: the code page into which the characters are stored.
    CodePage codePage = CodePage::windows1252;
    // When set, receives how many lines a completed import took into the table.
    int* linesTaken = nullptr;
};

// True when the path is at least four characters long and ends in ".csv",
// the letters in either case.
bool hasCsvExtension(std::string_view path);

// The exact bytes of the export: the header and the 40 slots, 41 lines, each
// ending in CR LF. Texts are quoted with double quotes doubled and line breaks
// written as CR LF; the flag is written as an unsigned 16-bit number. In
// UTF-8 the text starts with the byte-order mark and every name and
// description is its bytes read through the code page, written as UTF-8 (a
// CR LF stays CR LF); the tables are lossless, so every byte has a character.
std::string scenarioCsvImage(const ScenarioTable& table, const CsvExportOptions& options = {});

// Writes scenarioCsvImage atomically to `path`: a failed export leaves any
// earlier file there byte-identical. Report failures in the writing
// direction.
FileStatus exportScenarioCsv(const std::string& path, const ScenarioTable& table,
                             const CsvExportOptions& options = {}, FileOps& ops = FileOps::host());

// Imports comma-delimited text into the table by the import's rules, asking
// `ask` at each bad line; any No (and a missing `ask`) stops. The import
// either completes, or stops and leaves the table exactly as it was: a
// header that cannot be read (an empty text, a header line that is too long,
// holds a NUL or has more than four fields) or a No gives the cause
// invalidFile at the read step.
//
// The import never ends before the end of the text: a last line without a
// line end is read like any other, and a record that is too long (a physical
// line of 4095 or more bytes before its line end), holds a NUL or has more
// than four fields asks "Line %d is too long or has too many fields.
// Continue (Y/N)?"; Yes skips the whole record (all its physical lines) and
// goes on. In UTF-8, a record whose bytes are not UTF-8 or hold a character
// that the code page has no byte for asks "Line %d contains a character that
// cannot be stored in a scenario file. Continue (Y/N)?"; Yes skips it. Line
// numbers count physical lines from 1 after the header; a question names the
// line on which its record starts. Lengths are checked on the stored bytes.
FileStatus importScenarioCsvText(std::string text, ScenarioTable& table, const ImportQuestion& ask,
                                 const CsvImportOptions& options = {});

// Reads the whole comma-delimited file at `path` for an import. A path
// without the ".csv" extension is refused by its name (no cause) before
// anything is opened. Report failures in the reading direction.
FileStatus readScenarioCsvFile(const std::string& path, std::string& text, FileOps& ops = FileOps::host());

// Reads the file at `path` (readScenarioCsvFile) and imports it as above. A path without the ".csv"
// extension is refused by its name (no cause) before anything is opened.
// Report failures in the reading direction. The table changes only on
// success, so a caller marks its document modified only then.
FileStatus importScenarioCsv(const std::string& path, ScenarioTable& table, const ImportQuestion& ask,
                             const CsvImportOptions& options = {}, FileOps& ops = FileOps::host());
