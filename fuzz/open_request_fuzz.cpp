// Any bytes from the single-instance socket: the parser never crashes, a
// complete request keeps its limits, and encoding its paths gives the same
// bytes back.
#include "core/app/openrequest.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParsedOpenRequest request = parseOpenRequest(bytes);
    if (request.state != OpenRequestState::complete) {
        if (!request.paths.empty() && request.state == OpenRequestState::invalid)
            std::abort(); // an invalid request hands over nothing
        return 0;
    }
    if (request.paths.empty() || request.paths.size() > kMaxOpenRequestPaths || size > kMaxOpenRequestSize)
        std::abort();
    for (const std::string& path : request.paths) {
        if (path.empty() || path.front() != '/' || path.size() > kMaxOpenRequestPathLength)
            std::abort();
    }
    const auto encoded = encodeOpenRequest(request.paths);
    if (!encoded || *encoded != bytes)
        std::abort();
    // Every shorter beginning of a valid request waits for more bytes.
    if (parseOpenRequest(bytes.substr(0, size - 1)).state != OpenRequestState::incomplete)
        std::abort();
    return 0;
}
