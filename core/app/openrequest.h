#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The message a second launch of the editor sends to the running one: the
// files to open, as absolute paths. On the wire it is the tag
// "HALQUORV-OPEN/1", then each path, each of these followed by a NUL byte,
// and one more NUL byte to end the request. The editor answers a request it
// accepted with kOpenRequestAnswer.
inline constexpr std::string_view kOpenRequestTag = "HALQUORV-OPEN/1";
inline constexpr std::string_view kOpenRequestAnswer = "OK";

inline constexpr std::size_t kMaxOpenRequestPaths = 64;
inline constexpr std::size_t kMaxOpenRequestPathLength = 4096;
inline constexpr std::size_t kMaxOpenRequestSize = 64 * 1024;

enum class OpenRequestState {
    incomplete, // a valid beginning: wait for more bytes
    complete,   // a whole, valid request (nothing may follow it)
    invalid,    // not an open request: drop the connection
};

struct ParsedOpenRequest {
    OpenRequestState state = OpenRequestState::incomplete;
    std::vector<std::string> paths;
};

// Reads the bytes received so far. A request is valid when it starts with the
// tag, holds 1 to kMaxOpenRequestPaths paths, each absolute (starting with
// "/"), at most kMaxOpenRequestPathLength bytes of UTF-8 without control
// characters, and fits in kMaxOpenRequestSize bytes with nothing after its end.
ParsedOpenRequest parseOpenRequest(std::string_view bytes);

// The request for `paths`; nullopt when they break the rules above.
std::optional<std::string> encodeOpenRequest(const std::vector<std::string>& paths);
