// Reading a process's threads from /proc: their context switches and names,
// and the wake-ups between two looks. Shared by the X11 probes and the
// in-process document benchmark.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <dirent.h>

namespace threadlook {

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

struct Thread {
    long switches = 0; // voluntary and involuntary
    std::string name;
};
using Threads = std::map<std::string, Thread>; // by thread id

// The threads in `tasks` ("/proc/PID/task"), but the one `skip` names;
// nothing when the folder cannot be read.
inline std::optional<Threads> look(const std::string& tasks, const std::string& skip = {})
{
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        return std::nullopt;
    Threads threads;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_name == skip)
            continue;
        const std::string task = tasks + '/' + entry->d_name;
        const long voluntary = statusValue(task + "/status", "voluntary_ctxt_switches");
        const long involuntary = statusValue(task + "/status", "nonvoluntary_ctxt_switches");
        if (voluntary < 0 || involuntary < 0)
            continue; // ended between the listing and the read
        Thread& thread = threads[entry->d_name];
        thread.switches = voluntary + involuntary;
        std::ifstream comm(task + "/comm");
        std::getline(comm, thread.name);
    }
    ::closedir(dir);
    return threads;
}

// The wake-ups between two looks: a thread's new switches; a thread that
// started meanwhile, all of its own; one that ended, at least the one that
// ended it. `who`, when given, collects the names of the threads that woke.
inline long wakeUps(const Threads& before, const Threads& after, std::set<std::string>* who = nullptr)
{
    long total = 0;
    for (const auto& [tid, thread] : after) {
        const auto it = before.find(tid);
        const long woke = it == before.end() ? thread.switches : thread.switches - it->second.switches;
        if (woke > 0 && who)
            who->insert(thread.name);
        total += woke;
    }
    for (const auto& [tid, thread] : before) {
        if (!after.contains(tid)) {
            if (who)
                who->insert(thread.name + " (ended)");
            ++total;
        }
    }
    return total;
}

} // namespace threadlook
