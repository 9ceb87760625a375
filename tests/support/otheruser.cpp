#include "support/otheruser.h"

#include <csignal>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool becomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
           ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
}

pid_t forkOrThrow()
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    return child;
}

} // namespace

bool runsAsOtherUser(const std::function<bool()>& work)
{
    const pid_t child = forkOrThrow();
    if (child == 0)
        ::_exit(becomeOtherUser() && work() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

OtherUserLoop::OtherUserLoop(const std::function<void()>& step)
{
    m_pid = forkOrThrow();
    if (m_pid == 0) {
        if (!becomeOtherUser())
            ::_exit(1);
        for (;;)
            step();
    }
}

OtherUserLoop::~OtherUserLoop()
{
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

bool OtherUserLoop::running() const
{
    siginfo_t info {};
    // Looked at, not reaped: the destructor reaps it.
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}
