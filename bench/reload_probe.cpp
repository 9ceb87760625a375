// Starts a program with a file open and measures how long its window takes to
// show another program's replacement of that file: the probe writes the new
// bytes under another name beside the file and renames them over it, then
// sleeps until the X server reports damage to the program's window (XDamage).
// Before each replacement the window must have been quiet (no damage) for a
// while, so that the damage seen is the reaction to it. The window is given
// the input focus first, as a user's window has it.
//
//   bench_reload_probe --file PATH --with A --with B [--times N] [--quiet MS] -- COMMAND...
//
// COMMAND opens PATH; the replacements alternate between the bytes of the
// files A and B (each unlike the one before it). Prints one line: the
// microseconds from each replacement to the damage.
#include "x11launch.h"

#include <X11/extensions/Xdamage.h>

#include <iterator>
#include <string>
#include <vector>

using namespace x11launch;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read a replacement file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` beside `path` and renames them over it, as an editor or a
// game that saves safely does.
void replace(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0)
        fail("cannot replace the file");
}

struct DamageWatch {
    Display* display;
    int eventBase;

    // Sleeps until the window is damaged or the deadline passes; true when
    // it was damaged.
    bool wait(Clock::time_point deadline) const
    {
        const int fd = ConnectionNumber(display);
        for (;;) {
            bool damaged = false;
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == eventBase + XDamageNotify)
                    damaged = true;
            }
            if (damaged)
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left));
        }
    }

    // Waits until the window has had no damage for `quietMs`; false when
    // that does not come within the timeout.
    bool waitQuiet(int quietMs, std::chrono::seconds timeout) const
    {
        const Clock::time_point giveUp = Clock::now() + timeout;
        while (Clock::now() < giveUp) {
            if (!wait(Clock::now() + std::chrono::milliseconds(quietMs)))
                return true;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    probeName = "bench_reload_probe";
    std::string file;
    std::vector<std::string> with;
    int times = 20;
    int quietMs = 600;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            fail("an option without its value");
        if (std::strcmp(argv[i], "--file") == 0)
            file = argv[++i];
        else if (std::strcmp(argv[i], "--with") == 0)
            with.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--times") == 0)
            times = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quietMs = std::atoi(argv[++i]);
        else
            fail("unknown option");
    }
    if (i + 1 >= argc || file.empty() || with.size() != 2)
        fail("usage: bench_reload_probe --file PATH --with A --with B [--times N] [--quiet MS] -- COMMAND...");
    char** command = argv + i + 1;
    const std::string images[2] = {readAll(with[0]), readAll(with[1])};

    Display* display = openDisplay();
    int eventBase = 0;
    int errorBase = 0;
    int major = 1;
    int minor = 1;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) || !XDamageQueryVersion(display, &major, &minor))
        fail("the X server has no DAMAGE extension");
    const Launched launched = launch(display, command);
    XSetInputFocus(display, launched.window, RevertToParent, CurrentTime);
    const Damage damage = XDamageCreate(display, launched.window, XDamageReportRawRectangles);
    XSync(display, False);
    const DamageWatch watch{display, eventBase};

    std::vector<long long> latencies;
    for (int run = 0; run < times; ++run) {
        if (!watch.waitQuiet(quietMs, std::chrono::seconds(20))) {
            end(display, launched);
            fail("the window did not stay quiet");
        }
        const Clock::time_point start = Clock::now();
        replace(file, images[run % 2]);
        if (!watch.wait(start + std::chrono::seconds(5))) {
            end(display, launched);
            fail("the window showed no change within 5 s");
        }
        latencies.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    }
    XDamageDestroy(display, damage);
    XSync(display, False);
    end(display, launched);
    XCloseDisplay(display);

    for (std::size_t n = 0; n < latencies.size(); ++n)
        std::printf(n == 0 ? "%lld" : " %lld", latencies[n]);
    std::printf("\n");
    return 0;
}
