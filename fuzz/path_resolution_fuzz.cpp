// Where a save goes, against a small tree of files, folders, links (relative,
// absolute, chains, loops, dangling), hard links and FIFOs made from the
// bytes in a scratch folder, for a path into it made from the bytes too:
// - a save that succeeds has put its bytes where the kernel now reads the
//   path, into one regular file (or the names of one file written in place),
//   and changed nothing else: every link keeps its text, no temporary file
//   stays, nothing goes;
// - a save that fails has changed nothing, and the kernel could not have
//   created or opened a regular file there for writing either;
// - nothing ever appears outside the tree, in the empty folders above it.
// Paths whose resolution by the kernel leaves the tree are skipped.
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/openat2.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPadding = 8;           // empty folders above the tree
constexpr std::string_view kData = "the saved bytes\n";

struct Entry {
    char kind; // f file, d folder, l link, p FIFO
    std::string content; // a file's bytes, a link's text
    ino_t inode = 0;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

void snapshot(const std::string& root, const std::string& relative, Snapshot& into)
{
    DIR* dir = ::opendir((root + relative).c_str());
    if (!dir)
        return;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + "/" + name;
        struct stat st {};
        if (::lstat((root + path).c_str(), &st) != 0)
            continue;
        Entry e;
        e.inode = st.st_ino;
        if (S_ISDIR(st.st_mode)) {
            e.kind = 'd';
            snapshot(root, path, into);
        } else if (S_ISLNK(st.st_mode)) {
            e.kind = 'l';
            std::error_code error;
            e.content = fs::read_symlink(root + path, error).string();
        } else if (S_ISFIFO(st.st_mode)) {
            e.kind = 'p';
        } else {
            e.kind = 'f';
            e.content = ReadScratchFile(root + path);
        }
        into[path] = e;
    }
    ::closedir(dir);
}

// A short text over the letters that make paths: names, ".", "..", slashes.
std::string pathText(FuzzedDataProvider& fuzz, std::size_t most)
{
    static constexpr char kLetters[] = {'a', 'b', 'c', '/', '.', '/', 'a', '.'};
    std::string text;
    const std::size_t length = fuzz.ConsumeIntegralInRange<std::size_t>(1, most);
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(kLetters[fuzz.ConsumeIntegralInRange(0, 7)]);
    return text;
}

std::string entryName(FuzzedDataProvider& fuzz)
{
    static const char* kNames[] = {"a", "b", "c", "a/a", "a/b", "b/a", "b/c", "a/a/b"};
    return kNames[fuzz.ConsumeIntegralInRange(0, 7)];
}

// Whether every folder above `name` in the tree is a folder of its own,
// not a link.
bool madeHere(const std::string& root, const std::string& name)
{
    for (auto slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        struct stat st {};
        if (::lstat((root + "/" + name.substr(0, slash)).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// Whether the kernel's walk of `relative` from the tree stays inside it.
bool staysInside(int rootFd, const std::string& relative)
{
    open_how how {};
    how.flags = O_PATH;
    how.resolve = RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0)
        ::close(static_cast<int>(fd));
    return fd >= 0 || errno != EXDEV;
}

// The padding holds nothing but the next folder down.
bool paddingIsEmpty(const std::string& top)
{
    std::string folder = top;
    for (int level = 0; level <= kPadding; ++level) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name != (level == kPadding ? "tree" : "p"))
                return false;
        }
        folder += level == kPadding ? "/tree" : "/p";
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string top = ScratchPath("paths");
    static const std::string root = [] {
        std::string path = top;
        for (int level = 0; level < kPadding; ++level)
            path += "/p";
        return path + "/tree";
    }();
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root, error);
    const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    require(rootFd >= 0);

    FuzzedDataProvider fuzz(data, size);
    const int entries = fuzz.ConsumeIntegralInRange(0, 8);
    std::string lastFile;
    for (int i = 0; i < entries; ++i) {
        const std::string name = entryName(fuzz);
        const std::string path = root + "/" + name;
        const int kind = fuzz.ConsumeIntegralInRange(0, 4);
        std::string text = kind == 2 ? pathText(fuzz, 12) : std::string();
        // The tree is made only in its own folders: never through a link it holds.
        if (!madeHere(root, name))
            continue;
        switch (kind) {
        case 0: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0) {
                require(::write(fd, "old", 3) == 3);
                ::close(fd);
                lastFile = path;
            }
            break;
        }
        case 1:
            ::mkdir(path.c_str(), 0755);
            break;
        case 2:
            if (text[0] == '/')
                text = root + text; // absolute, but into the tree
            ::symlink(text.c_str(), path.c_str());
            break;
        case 3:
            ::mkfifo(path.c_str(), 0644);
            break;
        default:
            if (!lastFile.empty())
                ::link(lastFile.c_str(), path.c_str());
            break;
        }
    }
    const std::string relative = pathText(fuzz, 16);
    const std::string path = root + (relative[0] == '/' ? "" : "/") + relative;

    if (staysInside(rootFd, relative[0] == '/' ? relative.substr(1) : relative)) {
        Snapshot before;
        snapshot(root, "", before);
        const FileStatus status = atomicWriteFile(path, kData);
        Snapshot after;
        snapshot(root, "", after);

        for (const auto& [name, entry] : after)
            require(fs::path(name).filename().string().rfind(kTempPrefix, 0) != 0);
        if (status) {
            int changed = 0;
            ino_t inode = 0;
            for (const auto& [name, entry] : after) {
                const auto was = before.find(name);
                if (was != before.end() && was->second == entry)
                    continue;
                // New or rewritten: a regular file with the saved bytes,
                // the same file under each of its names.
                require(entry.kind == 'f' && entry.content == kData);
                require(changed == 0 || entry.inode == inode || (was != before.end() && was->second.kind == 'f'));
                inode = entry.inode;
                ++changed;
            }
            for (const auto& [name, entry] : before)
                require(after.count(name) == 1 && (entry.kind != 'l' || after[name] == entry));
            // What the kernel reads at the path now, unless it is a FIFO.
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                require(changed > 0);
                ::close(fd);
                require(ReadScratchFile(path) == kData);
            } else {
                require(fd < 0 ? errno == ELOOP : S_ISFIFO(st.st_mode));
                if (fd >= 0)
                    ::close(fd);
            }
        } else {
            require(after == before);
            // The kernel's own writer fails there too.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
            struct stat st {};
            const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            if (fd >= 0)
                ::close(fd);
            require(!regular);
        }
    }
    ::close(rootFd);
    require(paddingIsEmpty(top));
    return 0;
}
