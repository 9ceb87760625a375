// Starts a program on the X display in DISPLAY and measures what a user
// waits for: the time from the launch to the X server's MapNotify of the
// program's first top-level window (seen through SubstructureNotify on the
// root window: the probe sleeps until the server reports it), then its peak
// memory and, on request, how often its threads wake up while it sits idle.
// Ends the program.
//
//   bench_window_probe [--settle MS] [--idle SECONDS --samples N] -- COMMAND...
//
// Prints one line: the microseconds to the map, the peak RSS in KiB after the
// settle time (default 500 ms), then one count of context switches over all
// threads per idle sample. Meant for a display that runs nothing else.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "bench_window_probe: %s\n", message);
    std::exit(2);
}

// The value of a "Key:   N ..." line of a /proc status file, or -1.
long statusValue(const std::string& path, const char* key)
{
    std::ifstream in(path);
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

// Voluntary and involuntary context switches of every thread of the process.
long contextSwitches(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        fail("cannot read the program's threads");
    long total = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string status = tasks + '/' + entry->d_name + "/status";
        const long voluntary = statusValue(status, "voluntary_ctxt_switches");
        const long involuntary = statusValue(status, "nonvoluntary_ctxt_switches");
        // A thread that ended between the listing and the read counts nothing.
        if (voluntary >= 0 && involuntary >= 0)
            total += voluntary + involuntary;
    }
    ::closedir(dir);
    return total;
}

void end(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Waits for the map of a new top-level window that is not a popup; false
// when the program ends first or nothing comes within the timeout.
bool waitForMap(Display* display, pid_t pid, Clock::time_point deadline)
{
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display) &&
                !event.xmap.override_redirect)
                return true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        pollfd ready {fd, POLLIN, 0};
        ::poll(&ready, 1, 100);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    int settleMs = 500;
    int idleSeconds = 0;
    int samples = 0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            fail("an option without its value");
        if (std::strcmp(argv[i], "--settle") == 0)
            settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--idle") == 0)
            idleSeconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--samples") == 0)
            samples = std::atoi(argv[++i]);
        else
            fail("unknown option");
    }
    if (i + 1 >= argc)
        fail("usage: bench_window_probe [--settle MS] [--idle SECONDS --samples N] -- COMMAND...");
    char** command = argv + i + 1;

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    ::fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("cannot start the program");
    if (pid == 0) {
        ::execvp(command[0], command);
        ::_exit(127);
    }
    if (!waitForMap(display, pid, start + std::chrono::seconds(30))) {
        end(pid);
        fail("the program showed no window");
    }
    const auto mapped = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = statusValue("/proc/" + std::to_string(pid) + "/status", "VmHWM");
    std::vector<long> switches;
    for (int sample = 0; sample < samples && idleSeconds > 0; ++sample) {
        const long before = contextSwitches(pid);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        switches.push_back(contextSwitches(pid) - before);
    }
    end(pid);
    XCloseDisplay(display);

    std::printf("%lld %ld", static_cast<long long>(mapped.count()), peak);
    for (const long count : switches)
        std::printf(" %ld", count);
    std::printf("\n");
    return 0;
}
