#pragma once

#include <functional>
#include <sys/resource.h>

// Runs `work` in a forked child whose file-size limit is `limitBytes`, with
// SIGXFSZ ignored, so that a write past the limit fails with EFBIG as on a
// full disk. True when the child ran to its end and `work` returned true.
bool runsWithFileSizeLimit(rlim_t limitBytes, const std::function<bool()>& work);
