// What the X11 probes share: starting a program, waiting for the X server's
// map of its first top-level window, reading /proc, ending the program.
#pragma once

#include "threadlook.h"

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

using threadlook::statusValue;
using threadlook::wakeUps;

// The threads of the process, by thread id.
inline threadlook::Threads contextSwitches(pid_t pid)
{
    const std::optional<threadlook::Threads> threads = threadlook::look("/proc/" + std::to_string(pid) + "/task");
    if (!threads)
        fail("cannot read the program's threads");
    return *threads;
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
