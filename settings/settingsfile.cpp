#include "settings/settingsfile.h"

#include "scenario/filestore.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class LoadState { loaded, absent, unreadable };

// The settings as parsed, with what SimpleIni would drop on a rewrite: a
// byte-order mark and the comment lines after the last entry.
struct LoadedSettings {
    CSimpleIniA ini;
    LoadState state = LoadState::absent;
    bool bom = false;
    std::string trailingComments;

    LoadedSettings()
    {
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetSpaces(false);
    }
};

bool isCommentOrBlank(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// The comment block after the last section or key line, LF line ends.
// SimpleIni keeps a file of comments alone as its file comment.
std::string trailingCommentBlock(std::string_view text)
{
    std::string block;
    bool hasComment = false;
    bool hasEntry = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!isCommentOrBlank(line)) {
            block.clear();
            hasComment = false;
            hasEntry = true;
        } else {
            block.append(line).push_back('\n');
            hasComment = hasComment || line.find_first_not_of(" \t") != std::string_view::npos;
        }
        start = end + 1;
    }
    return hasEntry && hasComment ? block : std::string();
}

void load(const std::string& path, LoadedSettings& settings)
{
    settings.state = LoadState::unreadable;
    if (path.empty())
        return;
    std::string text;
    const FileStatus status = ReadWholeFile(path, text, SettingsFile::kMaxFileSize);
    if (!status) {
        if (status.cause == FileCause::fileNotFound)
            settings.state = LoadState::absent;
        return;
    }
    // SimpleIni stops at a NUL byte: such a file is read as absent and never rewritten.
    if (text.find('\0') != std::string::npos)
        return;
    std::string_view body = text;
    if (body.starts_with(kUtf8Bom)) {
        settings.bom = true;
        body.remove_prefix(kUtf8Bom.size());
    }
    if (settings.ini.LoadData(body.data(), body.size()) < 0)
        return;
    settings.trailingComments = trailingCommentBlock(body);
    settings.state = LoadState::loaded;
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

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path)) {}

std::string SettingsFile::DefaultPath(std::string_view baseName)
{
    if (const char* explicitPath = std::getenv("HALQUORV_SETTINGS"); explicitPath && *explicitPath)
        return explicitPath;
    const std::string fileName = std::string(baseName) + ".ini";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/" + fileName;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config/" + fileName;
}

std::optional<int> SettingsFile::ParseProfileInt(std::string_view text)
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
    LoadedSettings settings;
    load(m_path, settings);
    if (settings.state != LoadState::loaded)
        return defaultValue;
    const char* value = settings.ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!value)
        return defaultValue;
    return ParseProfileInt(value).value_or(defaultValue);
}

std::string SettingsFile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) const
{
    LoadedSettings settings;
    load(m_path, settings);
    if (settings.state != LoadState::loaded)
        return std::string(defaultValue);
    const char* value = settings.ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return value ? std::string(value) : std::string(defaultValue);
}

bool SettingsFile::WriteProfileInt(std::string_view section, std::string_view key, int value)
{
    return WriteProfileString(section, key, std::to_string(value));
}

bool SettingsFile::WriteProfileString(std::string_view section, std::string_view key,
                                      std::optional<std::string_view> value)
{
    if (!isValidName(section) || !isValidName(key))
        return false;
    if (value && value->find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return false;

    LoadedSettings settings;
    load(m_path, settings);
    // A file we could not read is left alone rather than replaced by a stub.
    if (settings.state == LoadState::unreadable)
        return false;

    const std::string sectionName(section);
    const std::string keyName(key);
    const char* current = settings.ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
    if (value) {
        if (current && std::string_view(current) == *value)
            return true;
        if (settings.ini.SetValue(sectionName.c_str(), keyName.c_str(), std::string(*value).c_str()) < 0)
            return false;
    } else {
        if (!current)
            return true;
        settings.ini.Delete(sectionName.c_str(), keyName.c_str(), true);
    }

    std::string text;
    if (settings.ini.Save(text) < 0)
        return false;
    if (settings.bom)
        text.insert(0, kUtf8Bom);
    if (!settings.trailingComments.empty())
        text += settings.trailingComments;
    if (settings.state == LoadState::absent)
        createParentFolders(m_path);
    return static_cast<bool>(AtomicWriteFile(m_path, text));
}
