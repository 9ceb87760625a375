#include "support/lockholder.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

LockHolder::LockHolder(const std::string& path, bool exclusive, std::chrono::milliseconds holdFor)
{
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        ::close(ready[0]);
        const int fd = ::open(path.c_str(), O_RDONLY);
        const char done = fd >= 0 && ::flock(fd, exclusive ? LOCK_EX : LOCK_SH) == 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &done, 1);
        std::this_thread::sleep_for(holdFor);
        ::_exit(0);
    }
    ::close(ready[1]);
    char done = '0';
    const ssize_t n = ::read(ready[0], &done, 1);
    ::close(ready[0]);
    if (n != 1 || done != '1')
        throw std::runtime_error("cannot lock " + path);
}

LockHolder::~LockHolder()
{
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

long elapsedMs(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
