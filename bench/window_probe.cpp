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
// threads per idle sample (a thread that ended counts one). Meant for a
// display that runs nothing else.
#include "x11launch.h"

#include <vector>

using namespace x11launch;

int main(int argc, char** argv)
{
    probeName = "bench_window_probe";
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

    Display* display = openDisplay();
    const Launched launched = launch(display, command);
    const pid_t pid = launched.pid;
    // An idle window is watched as a user's is: active, its focus where the
    // program puts it.
    if (idleSeconds > 0) {
        XSetInputFocus(display, launched.window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = statusValue("/proc/" + std::to_string(pid) + "/status", "VmHWM");
    std::vector<long> switches;
    for (int sample = 0; sample < samples && idleSeconds > 0; ++sample) {
        const auto before = contextSwitches(pid);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        switches.push_back(wakeUps(before, contextSwitches(pid)));
    }
    end(display, launched);
    XCloseDisplay(display);

    std::printf("%lld %ld", static_cast<long long>(launched.mapped.count()), peak);
    for (const long count : switches)
        std::printf(" %ld", count);
    std::printf("\n");
    return 0;
}
