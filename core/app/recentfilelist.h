#pragma once

#include <string>
#include <string_view>
#include <vector>

class SettingsFile;

// The recent-file list of the File menu: at most `size` paths, most recent
// first, kept in the settings section "Recent File List" as File1, File2, ...
// Paths are compared by their canonical form, so a file reached through a
// link or a relative path is one entry.
class RecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    static constexpr std::string_view kSection = "Recent File List";

    explicit RecentFileList(int size = kDefaultSize);

    // Replaces the list by the entries stored in the settings; empty ones are skipped.
    void readList(const SettingsFile& settings);
    // Stores each entry that is set and removes the keys of the unset ones;
    // false when the file could not be written.
    bool writeList(SettingsFile& settings) const;

    // Puts `path` (made absolute) at the top; an entry for the same file moves up.
    void add(std::string_view path);
    void remove(int index);
    // Removes the entry for the same file as `path`, if there is one.
    void remove(std::string_view path);

    int size() const { return m_size; }
    int count() const { return static_cast<int>(m_entries.size()); }
    const std::string& operator[](int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& entries() const { return m_entries; }

    // The menu text of entry `index`: "&1 " and the path, shortened in the
    // middle when long, with "&" doubled so that it shows as itself.
    std::string displayName(int index, std::size_t maxLength = kMaxDisplayLength) const;
    static constexpr std::size_t kMaxDisplayLength = 60;

    // The absolute, canonical form used to compare paths; links are resolved
    // for the part of the path that exists.
    static std::string canonicalPath(std::string_view path);
    // "/home/ann/.../halvex/quorvald.bin": the first folder and as many of the
    // last parts as fit in `maxLength`; the file name is always kept whole.
    static std::string abbreviatePath(std::string_view path, std::size_t maxLength);

private:
    int findEntry(std::string_view path) const;

    int m_size;
    std::vector<std::string> m_entries;
};
