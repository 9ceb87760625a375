#include "core/csv/csvfile.h"

#include "core/text/codepage.h"

#include <algorithm>
#include <utility>

std::string_view CCsvFile::errorText(Error code)
{
    switch (code) {
    case noError:
        return "No Error";
    case invalidIndex:
        return "Invalid column index was specified";
    case invalidName:
        return "Invalid column name was specified";
    case lineTooLong:
        return "Line was too long";
    case tooManyRecords:
        return "Line contained too many records";
    }
    return {};
}

void CCsvFile::openText(std::string text)
{
    m_input = std::move(text);
    m_inputPos = 0;
    recordLine = 0;
    linesRead = 0;
}

bool CCsvFile::readString(std::string& line, bool& usable)
{
    line.clear();
    if (m_inputPos >= m_input.size())
        return false;
    const std::size_t end = m_input.find('\n', m_inputPos);
    const std::size_t stop = end == std::string::npos ? m_input.size() : end + 1;
    line.assign(m_input, m_inputPos, stop - m_inputPos);
    m_inputPos = stop;
    ++linesRead;

    // The bytes of the line before its line end (LF or CR LF); a physical
    // line holds a LF only at its end, so CR LF can only stand there.
    std::size_t bytes = line.size();
    if (line.back() == '\n') {
        --bytes;
        if (bytes > 0 && line[bytes - 1] == '\r') {
            --bytes;
            line.erase(bytes, 1);
        }
    }
    usable = bytes < kBufferSize - 1 && line.find('\0') == std::string::npos;
    return true;
}

void CCsvFile::resizeRow(std::int16_t columns)
{
    m_nColumns = std::max<std::int16_t>(columns, 0);
    m_astrNames.assign(static_cast<std::size_t>(m_nColumns), std::string());
    m_astrValues.assign(static_cast<std::size_t>(m_nColumns), std::string());
}

void CCsvFile::SetColumnNames(const char* const* names)
{
    m_nError = noError;
    std::int16_t count = 0;
    while (names && names[count])
        ++count;
    resizeRow(count);
    for (std::int16_t i = 0; i < count; ++i)
        m_astrNames[static_cast<std::size_t>(i)] = names[i];
}

void CCsvFile::WriteHeader()
{
    m_nError = noError;
    for (std::int16_t i = 0; i < m_nColumns; ++i)
        WriteColumn(i, m_astrNames[static_cast<std::size_t>(i)], true);
    WriteLine();
}

bool CCsvFile::checkIndex(std::int16_t index)
{
    if (index >= 0 && index < m_nColumns)
        return true;
    m_nError = invalidIndex;
    return false;
}

void CCsvFile::WriteColumn(std::int16_t index, std::string_view text, bool quote)
{
    m_nError = noError;
    if (!checkIndex(index))
        return;
    std::string& value = m_astrValues[static_cast<std::size_t>(index)];
    if (!quote) {
        value = text;
        return;
    }
    // Inside quotes every line break becomes one line feed, which the text
    // mode writes as CR LF; so a stored CR LF never reaches the file as CR CR LF.
    // Appended char by char: GCC 12 at -O3 wrongly reports -Wrestrict when a
    // one-character literal is assigned to a string (GCC bug 105329).
    value.clear();
    value += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            value += "\"\"";
        } else if (c == '\r') {
            value += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            value += c;
        }
    }
    value += '"';
}

void CCsvFile::WriteColumn(std::int16_t index, std::uint16_t number)
{
    if (!checkIndex(index))
        return;
    m_astrValues[static_cast<std::size_t>(index)] = std::to_string(number);
}

void CCsvFile::WriteLine()
{
    std::string line;
    for (std::size_t i = 0; i < m_astrValues.size(); ++i) {
        if (i > 0)
            line += ',';
        line += m_astrValues[i];
        m_astrValues[i].clear();
    }
    line += '\n';
    for (const char c : line) {
        if (c == '\n')
            m_output += '\r';
        m_output += c;
    }
}

bool CCsvFile::ReadHeader(std::int16_t columns)
{
    resizeRow(columns);
    if (!ReadLine())
        return false;
    for (std::size_t i = 0; i < m_astrValues.size(); ++i)
        m_astrNames[i] = std::exchange(m_astrValues[i], std::string());
    return true;
}

bool CCsvFile::ReadLine()
{
    m_nError = noError;
    m_bEmptyLine = true;
    for (auto& value : m_astrValues)
        value.clear();

    recordLine = linesRead + 1;
    std::string line;
    bool usable = true;
    if (!readString(line, usable))
        return false;
    // A physical line that is too long or holds a NUL spoils its record, but
    // the record is still scanned to its end, so that the next record starts
    // where the line syntax says it does.
    bool spoilt = !usable;

    std::string field;
    std::string held; // white space met since the field's last other character
    std::size_t column = 0;
    const auto columns = static_cast<std::size_t>(m_nColumns);
    auto endField = [&] {
        if (column >= columns) {
            m_nError = tooManyRecords;
        } else if (m_nError == noError) {
            if (!field.empty())
                m_bEmptyLine = false;
            m_astrValues[column++] = field;
        }
        field.clear();
        held.clear();
    };

    std::size_t i = 0;
    bool quoted = false;
    while (i < line.size()) {
        const char c = line[i++];
        if (quoted) {
            if (c == '"') {
                if (i < line.size() && line[i] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == '\r' || c == '\n') {
                // A line break of the value; CR before the line feed (CR CR LF
                // on disk) is part of the same break.
                field += "\r\n";
                const bool lineFeed = c == '\n' || (i < line.size() && line[i] == '\n');
                if (lineFeed) {
                    if (!readString(line, usable))
                        break; // still open at the end of the text: keep what it holds
                    spoilt = spoilt || !usable;
                    i = 0;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (!field.empty())
                held += c;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            break;
        } else {
            field += held;
            held.clear();
            if (c == '"')
                quoted = true;
            else
                field += c;
        }
    }
    endField();
    if (spoilt) {
        m_nError = lineTooLong;
        m_bEmptyLine = true;
        for (auto& value : m_astrValues)
            value.clear();
        return false;
    }
    return m_nError == noError;
}

int CCsvFile::FindColumn(std::string_view name)
{
    for (std::size_t i = 0; i < m_astrNames.size(); ++i) {
        // Names match without regard to case, by the Windows-1252 code page as the
        // original platform's comparison did.
        if (codepage::equalNoCase(CodePage::windows1252, name, m_astrNames[i]))
            return static_cast<int>(i);
    }
    m_nError = invalidName;
    return -1;
}

bool CCsvFile::GetColumn(std::string_view name, std::string& value)
{
    const int index = FindColumn(name);
    if (index < 0)
        return false;
    value = m_astrValues[static_cast<std::size_t>(index)];
    return true;
}

bool CCsvFile::GetColumn(std::string_view name, std::uint16_t& value)
{
    const int index = FindColumn(name);
    if (index < 0)
        return false;
    const std::string& text = m_astrValues[static_cast<std::size_t>(index)];
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint16_t number = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(text[i] - '0'));
    value = negative ? static_cast<std::uint16_t>(0u - number) : number;
    return true;
}
