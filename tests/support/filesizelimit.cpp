#include "support/filesizelimit.h"

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

bool runsWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
