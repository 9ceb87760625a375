#include "support/failingops.h"

#include <cerrno>

bool FailingOps::fails(SaveStep step)
{
    if (step != m_step || (m_failures > 0 && step != SaveStep::lock))
        return false;
    if (m_skip > 0) {
        --m_skip;
        return false;
    }
    ++m_failures;
    errno = m_error;
    return true;
}

int FailingOps::openWrite(int dirFd, const std::string& name, int flags)
{
    return fails(SaveStep::open) ? -1 : FileOps::openWrite(dirFd, name, flags);
}

int FailingOps::lockExclusive(int fd) { return fails(SaveStep::lock) ? -1 : FileOps::lockExclusive(fd); }

int FailingOps::createTemp(int dirFd, const std::string& name, mode_t mode)
{
    return fails(SaveStep::createTemp) ? -1 : FileOps::createTemp(dirFd, name, mode);
}

ssize_t FailingOps::write(int fd, const void* data, size_t size)
{
    // The write that fails is preceded by one that puts 100 bytes on disk.
    if (m_step == SaveStep::write && m_failures == 0 && m_skip == 0 && !m_partial && size > 100) {
        m_partial = true;
        return FileOps::write(fd, data, 100);
    }
    return fails(SaveStep::write) ? -1 : FileOps::write(fd, data, size);
}

int FailingOps::flush(int fd) { return fails(SaveStep::flush) ? -1 : FileOps::flush(fd); }

int FailingOps::close(int fd)
{
    const int rc = FileOps::close(fd);
    return fails(SaveStep::close) ? -1 : rc;
}

int FailingOps::rename(int dirFd, const std::string& from, const std::string& to, bool replace)
{
    return fails(SaveStep::rename) ? -1 : FileOps::rename(dirFd, from, to, replace);
}

const char* saveStepName(SaveStep step)
{
    switch (step) {
    case SaveStep::open:
        return "open";
    case SaveStep::lock:
        return "lock";
    case SaveStep::createTemp:
        return "createTemp";
    case SaveStep::write:
        return "write";
    case SaveStep::flush:
        return "flush";
    case SaveStep::close:
        return "close";
    case SaveStep::rename:
        return "rename";
    }
    return "?";
}
