#include "support/failingops.h"

#include <cerrno>

bool FailingOps::fails(SaveStep step)
{
    if (step != m_step || m_spent)
        return false;
    m_spent = true;
    errno = m_error;
    return true;
}

int FailingOps::lockExclusive(int fd) { return fails(SaveStep::lock) ? -1 : FileOps::lockExclusive(fd); }

int FailingOps::createTemp(std::string& pathTemplate)
{
    return fails(SaveStep::createTemp) ? -1 : FileOps::createTemp(pathTemplate);
}

ssize_t FailingOps::write(int fd, const void* data, size_t size)
{
    if (m_step == SaveStep::write && !m_spent && size > 100)
        return FileOps::write(fd, data, 100);
    return fails(SaveStep::write) ? -1 : FileOps::write(fd, data, size);
}

int FailingOps::flush(int fd) { return fails(SaveStep::flush) ? -1 : FileOps::flush(fd); }

int FailingOps::close(int fd)
{
    const int rc = FileOps::close(fd);
    return fails(SaveStep::close) ? -1 : rc;
}

int FailingOps::rename(const std::string& from, const std::string& to)
{
    return fails(SaveStep::rename) ? -1 : FileOps::rename(from, to);
}

const char* SaveStepName(SaveStep step)
{
    switch (step) {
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
