// What the X11 probes share: starting a program, waiting for the X server's
// map of its first top-level window, reading /proc, ending the program.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11launch {

using Clock = std::chrono::steady_clock;

inline const char* probeName = "bench probe";

[[noreturn]] inline void fail(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", probeName, message);
    std::exit(2);
}

// The value of a "Key:   N ..." line of a /proc status file, or -1.
inline long statusValue(const std::string& path, const char* key)
{
    std::ifstream in(path);
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

// Voluntary and involuntary context switches of each thread of the process,
// by thread id.
inline std::map<std::string, long> contextSwitches(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        fail("cannot read the program's threads");
    std::map<std::string, long> switches;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string status = tasks + '/' + entry->d_name + "/status";
        const long voluntary = statusValue(status, "voluntary_ctxt_switches");
        const long involuntary = statusValue(status, "nonvoluntary_ctxt_switches");
        // A thread that ended between the listing and the read is not there.
        if (voluntary >= 0 && involuntary >= 0)
            switches[entry->d_name] = voluntary + involuntary;
    }
    ::closedir(dir);
    return switches;
}

// The wake-ups between two looks: each thread's new switches; a thread that
// started meanwhile, all of its own; one that ended, the one that ended it.
inline long wakeUps(const std::map<std::string, long>& before, const std::map<std::string, long>& after)
{
    long total = 0;
    for (const auto& [tid, count] : after) {
        const auto it = before.find(tid);
        total += it == before.end() ? count : count - it->second;
    }
    for (const auto& [tid, count] : before)
        total += after.contains(tid) ? 0 : 1;
    return total;
}

// A program started by the probe, and its first top-level window.
struct Launched {
    pid_t pid = -1;
    Window window = None;
    std::chrono::microseconds mapped{};
};

// Opens the display with SubstructureNotify on the root window, so that the
// maps and destructions of top-level windows are reported.
inline Display* openDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    ::fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return display;
}

inline bool ended(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }

// Waits for an event on the root window that `accept` takes; false when the
// program ends first or nothing comes by the deadline.
template <typename Accept>
bool waitForRootEvent(Display* display, pid_t pid, Clock::time_point deadline, Accept accept)
{
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (accept(event))
                return true;
        }
        if (pid > 0 && ended(pid))
            return false;
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 100);
    }
    return false;
}

// Starts `command` and sleeps until the server maps a new top-level window
// that is not a popup.
inline Launched launch(Display* display, char** command)
{
    Launched launched;
    const Clock::time_point start = Clock::now();
    launched.pid = ::fork();
    if (launched.pid < 0)
        fail("cannot start the program");
    if (launched.pid == 0) {
        ::execvp(command[0], command);
        ::_exit(127);
    }
    const bool mapped = waitForRootEvent(display, launched.pid, start + std::chrono::seconds(30),
                                         [&](const XEvent& event) {
                                             if (event.type != MapNotify || event.xmap.event != DefaultRootWindow(display) ||
                                                 event.xmap.override_redirect)
                                                 return false;
                                             launched.window = event.xmap.window;
                                             return true;
                                         });
    if (!mapped) {
        ::kill(launched.pid, SIGKILL);
        ::waitpid(launched.pid, nullptr, 0);
        fail("the program showed no window");
    }
    launched.mapped = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    return launched;
}

// Ends the program, then waits until the server has destroyed its window, so
// that the next launch does not share the server with this one's teardown.
inline void end(Display* display, const Launched& launched)
{
    ::kill(launched.pid, SIGTERM);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = ended(launched.pid);
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!gone) {
        ::kill(launched.pid, SIGKILL);
        ::waitpid(launched.pid, nullptr, 0);
    }
    waitForRootEvent(display, -1, Clock::now() + std::chrono::seconds(2), [&](const XEvent& event) {
        return event.type == DestroyNotify && event.xdestroywindow.window == launched.window;
    });
}

} // namespace x11launch
