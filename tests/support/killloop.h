#pragma once

#include <functional>

// Forks `rounds` children one after the other; each runs `work`, which never
// returns, until the parent kills it with SIGKILL after a random pause of up
// to `maxPauseNs` (from a generator seeded with `seed`). After each child is
// reaped, `check` is called with the round number; a false result stops the
// loop. Returns how many children died by the signal.
int KillRepeatedly(int rounds, long maxPauseNs, unsigned seed, const std::function<void()>& work,
                   const std::function<bool(int round)>& check);
