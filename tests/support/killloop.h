#pragma once

#include <functional>
#include <string>

// Forks `rounds` children one after the other; each runs `work`, which never
// returns, until the parent kills it with SIGKILL after a random pause of up
// to `maxPauseNs` (from a generator seeded with `seed`). After each child is
// reaped, `check` is called with the round number; a false result stops the
// loop. Returns how many children died by the signal.
int killRepeatedly(int rounds, long maxPauseNs, unsigned seed, const std::function<void()>& work,
                   const std::function<bool(int round)>& check);

// Kills, 220 times at random moments (pauses of up to 3 ms), a child that
// calls `write(0)`, `write(1)`, ... without end, each call replacing the file
// at `path` with `either` or `or_`. After each kill the file must hold one of
// them byte for byte; a gtest failure names the round otherwise, and ends the
// loop. Returns how many children died by the signal.
int killDuringWrites(const std::string& path, const std::string& either, const std::string& or_, unsigned seed,
                     const std::function<void(int i)>& write);
