#pragma once

#include <string>
#include <string_view>

// A fresh directory under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }
    // Names of the entries in the directory, sorted.
    std::string listing() const;

private:
    std::string m_path;
};

// Names of the entries in `folder`, sorted, separated by spaces.
std::string folderListing(const std::string& folder);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, std::string_view bytes);
