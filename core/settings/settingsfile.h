#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The editor's private settings file: plain INI text ("[Options]",
// "IgnoreCase=1"), looked up like the Windows profile functions, with
// section and key names compared without regard to letter case. Every call
// reads the file afresh; every write goes to disk at once, through the safe
// save (a symbolic link is written through, the file it names replaced),
// and, as the profile functions do, changes only the line of its key (or
// adds one) and keeps every other line byte for byte. Nothing here ever
// fails loudly: a file that cannot be read gives the defaults, a file that
// cannot be written makes the write return false.
class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    // The settings file of this user: $HALQUORV_SETTINGS when set (a full
    // path), else `baseName`.ini in $XDG_CONFIG_HOME, else in ~/.config.
    static std::string defaultPath(std::string_view baseName = "halquorv");

    const std::string& path() const { return m_path; }

    // A missing section, key or file gives `defaultValue`; a present value is
    // read as an optional sign and the digits that follow ("5" is 5, "7x" is
    // 7, "abc" and "" are 0); one beyond the range of int gives the default.
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string profileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue = {}) const;

    // Writes the value as decimal text ("0", "1", "-3").
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);
    // Several keys of one section in one rewrite of the file.
    using IntEntry = std::pair<std::string_view, int>;
    bool writeProfileInts(std::string_view section, const std::vector<IntEntry>& values);
    // Sets the value, or removes the key when `value` is empty (nullopt).
    // Values holding a line break or a NUL byte are refused.
    bool writeProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value);
    using StringEntry = std::pair<std::string_view, std::optional<std::string_view>>;
    bool writeProfileStrings(std::string_view section, const std::vector<StringEntry>& values);

    // GetProfileInt's reading of one value; nullopt when it overflows int.
    static std::optional<int> parseProfileInt(std::string_view text);

    // What the editor itself may add to a file: its options and four recent
    // files of the longest path the system allows, with room to spare.
    static constexpr std::size_t kEditorRoom = 64 * 1024;
    // Files larger than this are not settings files: read as absent, never
    // overwritten. A write that would make a file larger is not made, so the
    // editor never makes its own file unreadable; a file of up to 1 MiB, as
    // people keep it, always has kEditorRoom left for the editor's writes.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024 + kEditorRoom;

private:
    std::string m_path;
};
