#include "core/settings/settingsfile.h"

#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/io/userfolders.h"
#include "core/text/asciicase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The settings text as lines, each kept byte for byte with its own line end
// until it is the line of a key being written, as the Windows profile
// functions do: comments, blank lines, lines that are neither a section nor
// a key, repeated sections and unknown keys all stay as they are. Names are
// compared without regard to ASCII letter case; a key is looked for in every
// section of its name, and its first line in the file is the one read and
// written.
class ProfileText {
public:
    explicit ProfileText(std::string_view text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            const auto newline = text.find('\n', start);
            const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
            std::string_view line = text.substr(start, next - start);
            std::string_view end;
            if (line.ends_with("\r\n"))
                end = "\r\n";
            else if (line.ends_with('\n'))
                end = "\n";
            line.remove_suffix(end.size());
            if (m_lineEnd.empty() && !end.empty())
                m_lineEnd = end;
            m_lines.push_back({std::string(line), std::string(end)});
            start = next;
        }
        // Appended rather than assigned: GCC 12 warns falsely of an overlap
        // at -O3 on the assignment (GCC bug 105329).
        if (m_lineEnd.empty())
            m_lineEnd.push_back('\n');
    }

    std::optional<std::string> value(std::string_view section, std::string_view key) const
    {
        const auto at = findKey(section, key);
        if (!at)
            return std::nullopt;
        const Meaning m = meaning(*at);
        return std::string(m.value);
    }

    // Sets or (nullopt) removes the key; false when the text stays as it was.
    bool set(std::string_view section, std::string_view key, std::optional<std::string_view> value)
    {
        if (!value) {
            const std::vector<std::size_t> lines = keyLines(section, key);
            for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*it));
            return !lines.empty();
        }
        const std::string entry = std::string(key) + "=" + std::string(*value);
        if (const auto at = findKey(section, key)) {
            const Meaning m = meaning(*at);
            if (m.value == *value)
                return false;
            std::string& text = m_lines[*at].text;
            text = text.substr(0, m.valueAt) + std::string(*value);
            return true;
        }
        // A new key goes after the last line of its section that holds
        // something, before the blank and comment lines that lead to the next.
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const Meaning m = meaning(i);
            if (m.kind != Meaning::section || !equalIgnoringAsciiCase(m.name, section))
                continue;
            std::size_t last = i;
            for (std::size_t j = i + 1; j < m_lines.size(); ++j) {
                const Meaning n = meaning(j);
                if (n.kind == Meaning::section)
                    break;
                if (n.kind != Meaning::blank)
                    last = j;
            }
            insert(last + 1, entry);
            return true;
        }
        insert(m_lines.size(), "[" + std::string(section) + "]");
        insert(m_lines.size(), entry);
        return true;
    }

    std::string text() const
    {
        std::string out;
        for (const Line& line : m_lines)
            out.append(line.text).append(line.end);
        return out;
    }

private:
    struct Line {
        std::string text;
        std::string end; // "\n", "\r\n", or nothing on a last line without one
    };
    struct Meaning {
        enum Kind { blank, other, section, key } kind = other; // blank: also a comment
        std::string_view name;
        std::string_view value;
        std::size_t valueAt = 0; // where the value starts in the line
    };

    Meaning meaning(std::size_t index) const
    {
        std::string_view text = m_lines[index].text;
        std::size_t skipped = 0;
        if (index == 0 && text.starts_with(kUtf8Bom))
            skipped = kUtf8Bom.size();
        const std::string_view body = trimmed(text.substr(skipped));
        Meaning m;
        if (body.empty() || body[0] == ';' || body[0] == '#') {
            m.kind = Meaning::blank;
        } else if (body[0] == '[') {
            if (const auto close = body.find(']'); close != std::string_view::npos) {
                m.kind = Meaning::section;
                m.name = trimmed(body.substr(1, close - 1));
            }
        } else if (const auto equals = text.find('=', skipped); equals != std::string_view::npos) {
            m.name = trimmed(text.substr(skipped, equals - skipped));
            if (!m.name.empty()) {
                m.kind = Meaning::key;
                const auto valueAt = text.find_first_not_of(" \t", equals + 1);
                m.valueAt = valueAt == std::string_view::npos ? text.size() : valueAt;
                m.value = trimmed(text.substr(m.valueAt));
            }
        }
        return m;
    }

    // Every line of the key, in every section of the name, in order.
    std::vector<std::size_t> keyLines(std::string_view section, std::string_view key) const
    {
        std::vector<std::size_t> lines;
        bool inSection = false;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const Meaning m = meaning(i);
            if (m.kind == Meaning::section)
                inSection = equalIgnoringAsciiCase(m.name, section);
            else if (inSection && m.kind == Meaning::key && equalIgnoringAsciiCase(m.name, key))
                lines.push_back(i);
        }
        return lines;
    }

    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const
    {
        const std::vector<std::size_t> lines = keyLines(section, key);
        return lines.empty() ? std::nullopt : std::optional(lines.front());
    }

    // A new line before `index`; the line before it gets a line end if it had none.
    void insert(std::size_t index, std::string text)
    {
        if (index > 0 && m_lines[index - 1].end.empty())
            m_lines[index - 1].end = m_lineEnd;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), Line {std::move(text), m_lineEnd});
    }

    std::vector<Line> m_lines;
    std::string m_lineEnd; // that of the file's first line that has one
};

// A settings text may not hold a NUL byte: such a file is read as absent and never rewritten.
bool isSettingsText(std::string_view text) { return text.find('\0') == std::string_view::npos; }

// The value of the key, as the file now stands; nothing when the file or the key is missing or unreadable.
std::optional<std::string> readValue(const std::string& path, std::string_view section, std::string_view key)
{
    if (path.empty())
        return std::nullopt;
    std::string text;
    if (!readWholeFile(path, text, SettingsFile::kMaxFileSize) || !isSettingsText(text))
        return std::nullopt;
    return ProfileText(text).value(section, key);
}

bool isValidName(std::string_view name)
{
    return !name.empty() && name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Creates the missing folders above `path` with mode 0700, as a config folder should be.
void createParentFolders(const std::string& path)
{
    for (auto slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::string SettingsFile::defaultPath(std::string_view baseName)
{
    if (const char* explicitPath = std::getenv("HALQUORV_SETTINGS"); explicitPath && *explicitPath)
        return explicitPath;
    const std::string fileName = std::string(baseName) + ".ini";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/" + fileName;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config/" + fileName;
}

std::optional<int> SettingsFile::parseProfileInt(std::string_view text)
{
    bool negative = false;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

int SettingsFile::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const auto value = readValue(m_path, section, key);
    if (!value)
        return defaultValue;
    return parseProfileInt(*value).value_or(defaultValue);
}

std::string SettingsFile::profileString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const
{
    return readValue(m_path, section, key).value_or(std::string(defaultValue));
}

bool SettingsFile::WriteProfileInt(std::string_view section, std::string_view key, int value)
{
    return writeProfileString(section, key, std::to_string(value));
}

bool SettingsFile::writeProfileString(std::string_view section, std::string_view key,
                                      std::optional<std::string_view> value)
{
    return writeProfileStrings(section, {{key, value}});
}

bool SettingsFile::writeProfileInts(std::string_view section, const std::vector<IntEntry>& values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    std::vector<StringEntry> entries;
    for (const IntEntry& entry : values) {
        texts.push_back(std::to_string(entry.second));
        entries.emplace_back(entry.first, texts.back());
    }
    return writeProfileStrings(section, entries);
}

bool SettingsFile::writeProfileStrings(std::string_view section, const std::vector<StringEntry>& values)
{
    if (!isValidName(section))
        return false;
    for (const auto& [key, value] : values) {
        if (!isValidName(key))
            return false;
        if (value && value->find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return false;
    }
    // A FIFO would hold the editor until some program reads it: not a settings file.
    struct stat st {};
    if (m_path.empty() || (::stat(m_path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)))
        return false;

    // Read and rewritten under the writer's lock, so that two editors
    // writing their settings at once do not lose each other's change. A
    // character device has nothing to keep and is written directly. When
    // another writer creates the file first, its text is read and changed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        HeldFile file;
        FileStatus held = file.holdForWriting(m_path);
        if (!held && held.cause == FileCause::fileNotFound) {
            createParentFolders(m_path);
            held = file.holdForWriting(m_path);
        }
        if (!held)
            return false;
        std::string text;
        // A file we could not read is left alone rather than replaced by a stub.
        if (file.isRegular() && (!file.read(text, kMaxFileSize) || !isSettingsText(text)))
            return false;
        ProfileText profile(text);
        bool changed = false;
        for (const auto& [key, value] : values)
            changed = profile.set(section, key, value) || changed;
        if (!changed)
            return true;
        const std::string newText = profile.text();
        if (newText.size() > kMaxFileSize)
            return false; // it would no longer be read: left as it is
        const FileStatus written = file.replace(newText);
        if (written || file.exists() || written.osError != EEXIST)
            return static_cast<bool>(written);
    }
    return false;
}
