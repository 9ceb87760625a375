/*
 * Keeps a short list of file paths, newest first, and moves it to and from numbered keys in the
 * settings. Paths are stored as absolute text but matched through canonicalPath, which consults
 * the disk, so a match can change when links or folders do. Changes stay in memory until the
 * caller runs writeList.
 */
#include "core/app/recentfilelist.h"

#include "core/settings/settingsfile.h"

#include <filesystem>

namespace {

// Keys count from 1 while the list counts from 0: index 0 is "File1".
std::string entryKey(int index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

RecentFileList::RecentFileList(int size) : m_size(size > 0 ? size : kDefaultSize) {}

std::string RecentFileList::canonicalPath(std::string_view path)
{
    // The error_code forms keep file system errors from being thrown. If the path cannot be made
    // absolute it is used as given, and if links cannot be resolved its "." and ".." parts are
    // still folded as text.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec)
        absolute = std::filesystem::path(path);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : canonical).string();
}

int RecentFileList::findEntry(std::string_view path) const
{
    const std::string wanted = canonicalPath(path);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (canonicalPath(m_entries[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

void RecentFileList::readList(const SettingsFile& settings)
{
    m_entries.clear();
    for (int i = 0; i < m_size; ++i) {
        std::string entry = settings.profileString(kSection, entryKey(i));
        // Of two stored paths to one file the first, more recent one stays. Skipped keys leave no
        // gap: File1 and File3 set with File2 empty become entries 0 and 1.
        if (!entry.empty() && findEntry(entry) < 0)
            m_entries.push_back(std::move(entry));
    }
}

bool RecentFileList::writeList(SettingsFile& settings) const
{
    // One rewrite of the file for the whole list.
    std::vector<std::string> keys;
    for (int i = 0; i < m_size; ++i)
        keys.push_back(entryKey(i));
    // A path that cannot stand in the file (a line break) leaves its key as
    // it was, and the list is reported as not written whole.
    bool whole = true;
    std::vector<SettingsFile::StringEntry> entries;
    for (int i = 0; i < m_size; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Slots past the end are passed without a value to remove their keys; with size 4 and two
        // entries these are File3 and File4.
        if (i >= count())
            entries.emplace_back(keys[index], std::nullopt);
        else if (m_entries[index].find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
            entries.emplace_back(keys[index], m_entries[index]);
        else
            whole = false;
    }
    // The write comes first in the condition, so the storable entries are written even when
    // another one was left out.
    return settings.writeProfileStrings(kSection, entries) && whole;
}

void RecentFileList::add(std::string_view path)
{
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // The entry keeps the names of any links, unlike the canonical form, so the menu shows the
    // path the user knows.
    const std::string entry = (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
    // The old entry goes before the new one is inserted, so a reopened file moves up without
    // pushing the oldest one out.
    if (const int existing = findEntry(entry); existing >= 0)
        m_entries.erase(m_entries.begin() + existing);
    m_entries.insert(m_entries.begin(), entry);
    if (count() > m_size)
        m_entries.resize(static_cast<std::size_t>(m_size));
}

void RecentFileList::remove(int index)
{
    if (index >= 0 && index < count())
        m_entries.erase(m_entries.begin() + index);
}

void RecentFileList::remove(std::string_view path)
{
    // findEntry gives -1 when nothing matches, which the index overload ignores.
    remove(findEntry(path));
}

std::string RecentFileList::abbreviatePath(std::string_view path, std::size_t maxLength)
{
    if (path.size() <= maxLength)
        return std::string(path);
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos || lastSlash == 0)
        return std::string(path);
    // The root part: "/first" for an absolute path, "first" for a relative one.
    const auto rootEnd = path.find('/', path.front() == '/' ? 1 : 0);
    // With no folder between the first part and the file name there is nothing to leave out, so
    // the path stays whole even if too long.
    if (rootEnd == std::string_view::npos || rootEnd >= lastSlash)
        return std::string(path);
    const std::string_view root = path.substr(0, rootEnd);
    constexpr std::string_view kEllipsis = "/...";
    // Take whole trailing parts while they fit; the file name always.
    std::size_t tailStart = lastSlash;
    while (tailStart > rootEnd) {
        const auto previous = path.rfind('/', tailStart - 1);
        if (previous == std::string_view::npos || previous <= rootEnd)
            break;
        // For "/home/ann/docs/work/a.txt" and a limit of 20, taking "/work" gives 5 + 4 + 11 = 20
        // and fits, while "/docs" would give 25. The result is "/home/.../work/a.txt".
        if (root.size() + kEllipsis.size() + (path.size() - previous) > maxLength)
            break;
        tailStart = previous;
    }
    return std::string(root) + std::string(kEllipsis) + std::string(path.substr(tailStart));
}

std::string RecentFileList::displayName(int index, std::size_t maxLength) const
{
    if (index < 0 || index >= count())
        return {};
    // Appended piece by piece: GCC 12 at -O3 wrongly reports -Wrestrict on
    // "&" + std::string (GCC bug 105329).
    std::string text = "&";
    text += std::to_string(index + 1);
    text += ' ';
    // The path is shortened before "&" is doubled, so maxLength counts neither the doubled
    // characters nor the number in front.
    for (const char c : abbreviatePath(m_entries[static_cast<std::size_t>(index)], maxLength)) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}
