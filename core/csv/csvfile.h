#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reader and writer of comma-delimited text. The file's bytes are held in
// memory: a reader is given the whole text with openText, a writer builds its
// text in output(), which the caller saves (atomically) in one piece. The text
// is handled as a text-mode file: lines written end in CR LF, CR LF read back
// is one line feed. A physical line ends at a line feed or at the end of the
// text; it is too long when it holds 4095 or more bytes before its line end
// (the text-mode line buffer holds 4096 characters, the line feed and the
// terminating zero included).
//
// Line syntax: fields are separated by commas; every comma ends a field and an
// empty field takes its column. White space around an unquoted field is
// trimmed. A double quote opens a quoted part in which commas, white space and
// line breaks are part of the value ("" is one double quote); text around a
// quoted part joins it. A line break inside a quoted part continues the value
// on the next physical line and is stored as CR LF. Outside quotes a CR or LF
// ends the line's scan. Nothing is ever converted between code pages.
class CCsvFile {
public:
    enum Error : std::int16_t {
        noError = 0,
        invalidIndex = 1,
        invalidName = 2,
        lineTooLong = 5,
        tooManyRecords = 6,
    };

    static constexpr std::size_t kBufferSize = 4096;


    // The fixed text of an error code ("No Error", "Line was too long", ...).
    static std::string_view errorText(Error code);

    // Starts reading `text` from its beginning (the open of a reader).
    void openText(std::string text);
    // The text written so far, CR LF line ends included.
    const std::string& output() const { return m_output; }

    // Writer: sets the columns from a list of names ended by a null entry.
    void SetColumnNames(const char* const* names);
    // Writes the column names as one line, each quoted.
    void WriteHeader();
    // Puts the text into the row at `index`; quoted, it is enclosed in double
    // quotes with each double quote doubled and each line break (CR LF, a lone
    // CR or LF) written as CR LF. A bad index sets invalidIndex and leaves the row.
    void WriteColumn(std::int16_t index, std::string_view text, bool quote);
    // Puts the number's decimal digits into the row at `index`, never quoted.
    void WriteColumn(std::int16_t index, std::uint16_t number);
    // Writes the row as one line, its values separated by commas, and empties it.
    void WriteLine();

    // Reader: sets `columns` and reads the next line as the column names.
    // False when that line cannot be read (end of text, too long, too many fields).
    bool ReadHeader(std::int16_t columns);
    // Reads the next record into the row. A last line without a line end is
    // read like any other. False at the end of the text (noError), for a
    // record of which a physical line is too long or holds a NUL (lineTooLong,
    // the row left empty), and for a record of more fields than columns
    // (tooManyRecords, the row holding the first m_nColumns fields). A failed
    // record is read to its end all the same (its quoted parts followed over
    // line breaks), so the next ReadLine starts on the physical line after it.
    bool ReadLine();

    // The index of the column of that name, compared without regard to case
    // (Windows-1252 letters), or -1 with invalidName.
    int FindColumn(std::string_view name);
    // The named column's value of the current row; false, `value` unchanged,
    // when no column has that name.
    bool GetColumn(std::string_view name, std::string& value);
    // The value as a number: leading spaces and tabs skipped, an optional sign,
    // the digits up to the first other character (none gives 0), taken modulo
    // 65536. Never fails for a known column.
    bool GetColumn(std::string_view name, std::uint16_t& value);

    std::int16_t m_nColumns = 0;
    std::vector<std::string> m_astrNames;
    std::vector<std::string> m_astrValues;
    Error m_nError = noError;
    // True when the last record read held no non-empty field.
    bool m_bEmptyLine = false;
    // The physical line (from 1) on which the last record read began, and the
    // number of physical lines read so far. A physical line ends at a line feed.
    int recordLine = 0;
    int linesRead = 0;

private:
    // Reads the next physical line as a text mode reads it: up to and
    // including its line feed, CR LF read as LF, or to the end of the text.
    // `usable` is false when the line is too long or holds a NUL. False when
    // nothing is left.
    bool readString(std::string& line, bool& usable);
    bool checkIndex(std::int16_t index);
    void resizeRow(std::int16_t columns);

    std::string m_input;
    std::size_t m_inputPos = 0;
    std::string m_output;
};
