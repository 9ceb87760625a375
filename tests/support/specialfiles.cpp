#include "support/specialfiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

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

ProtectedSymlinks::ProtectedSymlinks() : m_lock(::open(kProtectedSymlinks, O_RDONLY | O_CLOEXEC))
{
    // A lock on the setting's own file, which every holder opens.
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX) != 0)
        return;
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
    if (m_lock >= 0)
        ::close(m_lock);
}

bool ProtectedSymlinks::active() const
{
    std::ifstream in(kProtectedSymlinks);
    int now = 0;
    return m_set && (in >> now) && now == 1;
}

FifoReader::FifoReader(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_thread([this] {
          // Before any writer came, poll waits (no hang-up yet); after the
          // last writer left, read gives the end. Ten seconds without a byte end it too.
          char buffer[4096];
          for (pollfd in {m_fd, POLLIN, 0}; m_fd >= 0 && ::poll(&in, 1, 10000) > 0;) {
              const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
              if (n > 0)
                  m_bytes.append(buffer, static_cast<std::size_t>(n));
              else if (n == 0 || errno != EAGAIN)
                  break;
          }
      })
{
}

FifoReader::~FifoReader() { bytes(); }

const std::string& FifoReader::bytes()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    return m_bytes;
}

StalledFifo::StalledFifo(const std::string& path)
    : m_reader(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      m_filler(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC))
{
    // Whole pages first, then single bytes into what is left of the last one.
    const std::string chunk(4096, 'f');
    for (const std::size_t size : {chunk.size(), std::size_t {1}}) {
        for (ssize_t n; m_filler >= 0 && (n = ::write(m_filler, chunk.data(), size)) > 0;)
            m_filled += static_cast<std::size_t>(n);
    }
}

StalledFifo::~StalledFifo()
{
    for (const int fd : {m_filler, m_reader}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool StalledFifo::ready() const { return m_reader >= 0 && m_filler >= 0 && m_filled > 0; }

std::string StalledFifo::drainExtra()
{
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(m_reader, buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    return all.size() > m_filled ? all.substr(m_filled) : std::string();
}
