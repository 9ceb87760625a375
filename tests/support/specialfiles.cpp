#include "support/specialfiles.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* kProtectedSymlinks = "/proc/sys/fs/protected_symlinks";

} // namespace

std::string kindOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        return "file";
    case S_IFLNK:
        return "link";
    case S_IFIFO:
        return "fifo";
    case S_IFCHR:
        return "character device";
    case S_IFBLK:
        return "block device";
    case S_IFSOCK:
        return "socket";
    case S_IFDIR:
        return "folder";
    }
    return "?";
}

bool makeSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

ProtectedSymlinks::ProtectedSymlinks()
{
    std::ifstream in(kProtectedSymlinks);
    if (!(in >> m_old))
        return;
    std::ofstream out(kProtectedSymlinks);
    m_set = static_cast<bool>(out << "1\n") && static_cast<bool>(out.flush());
}

ProtectedSymlinks::~ProtectedSymlinks()
{
    if (m_set)
        std::ofstream(kProtectedSymlinks) << m_old << "\n";
}

bool ProtectedSymlinks::active() const
{
    std::ifstream in(kProtectedSymlinks);
    int now = 0;
    return m_set && (in >> now) && now == 1;
}

FifoReader::FifoReader(const std::string& path)
    : m_thread([this, path] {
          const int fd = ::open(path.c_str(), O_RDONLY);
          char buffer[4096];
          for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
              m_bytes.append(buffer, static_cast<std::size_t>(n));
          if (fd >= 0)
              ::close(fd);
      })
{
}

FifoReader::~FifoReader() { bytes(); }

const std::string& FifoReader::bytes()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_bytes;
}
