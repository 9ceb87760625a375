// Any bytes as comma-delimited text: the reader never crashes, the row keeps
// its shape, the error code agrees with the result, it reads every physical
// line before it reports the end, and whatever a line yields reads back
// unchanged after the writer has written it.
#include "core/csv/csvfile.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool allEmpty(const std::vector<std::string>& values)
{
    return std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); });
}

// Line breaks inside a value are always CR LF, and a value holds no NUL.
bool wellFormedValue(const std::string& value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\0')
            return false;
        if (value[i] == '\r' && (i + 1 == value.size() || value[i + 1] != '\n'))
            return false;
        if (value[i] == '\n' && (i == 0 || value[i - 1] != '\r'))
            return false;
    }
    return true;
}

void checkShape(const CCsvFile& file, std::int16_t columns)
{
    require(file.m_nColumns == columns);
    require(file.m_astrNames.size() == static_cast<std::size_t>(columns));
    require(file.m_astrValues.size() == static_cast<std::size_t>(columns));
    require(!CCsvFile::errorText(file.m_nError).empty());
    require(file.recordLine >= 1 && file.recordLine <= file.linesRead + 1);
}

// The longest physical line of a text, its line feed included.
std::size_t longestLine(const std::string& text)
{
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        longest = std::max(longest, stop - start);
        start = stop;
    }
    return longest;
}

// The physical lines of a text: each ends at a line feed or at the end.
int physicalLines(const std::string& text)
{
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(feeds) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Writes the row quoted, one line, and reads it back into the same values.
void checkRoundTrip(const std::vector<std::string>& values)
{
    std::vector<std::string> names(values.size(), "c");
    std::vector<const char*> list;
    for (const auto& n : names)
        list.push_back(n.c_str());
    list.push_back(nullptr);

    CCsvFile writer;
    writer.SetColumnNames(list.data());
    for (std::size_t i = 0; i < values.size(); ++i)
        writer.WriteColumn(static_cast<std::int16_t>(i), values[i], true);
    require(writer.m_nError == CCsvFile::noError);
    writer.WriteLine();
    require(allEmpty(writer.m_astrValues));
    const std::string text = writer.output();
    // Text mode: CR LF is one character of the reader's line buffer.
    if (longestLine(text) - 1 >= CCsvFile::kBufferSize)
        return;

    CCsvFile reader;
    reader.openText(text);
    reader.SetColumnNames(list.data());
    require(reader.ReadLine());
    require(reader.m_astrValues == values);
    require(reader.m_bEmptyLine == allEmpty(values));
    require(!reader.ReadLine() && reader.m_nError == CCsvFile::noError);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the column count (0 to 7) and whether a header is read.
    const auto columns = static_cast<std::int16_t>(data[0] & 7);
    const bool header = (data[0] & 8) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    CCsvFile file;
    file.openText(text);
    if (header) {
        const bool read = file.ReadHeader(columns);
        require(file.m_nColumns == columns && file.m_astrNames.size() == static_cast<std::size_t>(columns) &&
                file.m_astrValues.size() == static_cast<std::size_t>(columns));
        if (read) {
            require(allEmpty(file.m_astrValues));
            for (const auto& name : file.m_astrNames)
                require(wellFormedValue(name));
        }
    } else {
        std::vector<std::string> names(static_cast<std::size_t>(columns), "c");
        std::vector<const char*> list;
        for (const auto& n : names)
            list.push_back(n.c_str());
        list.push_back(nullptr);
        file.SetColumnNames(list.data());
        require(file.m_nError == CCsvFile::noError);
    }

    // Every call consumes at least one byte until the end, so this ends.
    int lines = 0;
    int previousLinesRead = file.linesRead;
    for (std::size_t calls = 0; calls <= text.size() + 1; ++calls) {
        const bool read = file.ReadLine();
        checkShape(file, columns);
        require(file.linesRead >= previousLinesRead);
        previousLinesRead = file.linesRead;
        require(file.m_bEmptyLine == allEmpty(file.m_astrValues));
        for (const auto& value : file.m_astrValues)
            require(wellFormedValue(value));

        if (read) {
            require(file.m_nError == CCsvFile::noError);
            require(file.recordLine <= file.linesRead);
            ++lines;
            checkRoundTrip(file.m_astrValues);
            continue;
        }
        switch (file.m_nError) {
        case CCsvFile::noError: // the end: it stays the end
            require(!file.ReadLine() && file.m_nError == CCsvFile::noError && file.m_bEmptyLine);
            // Every physical line was read, a last one without line end included.
            require(file.linesRead == physicalLines(text));
            require(lines <= physicalLines(text));
            return 0;
        case CCsvFile::lineTooLong:
            require(allEmpty(file.m_astrValues) && file.m_bEmptyLine);
            break;
        case CCsvFile::tooManyRecords:
            break;
        default:
            std::abort(); // no other code comes from reading
        }
    }
    std::abort(); // the reader never reached the end
}
