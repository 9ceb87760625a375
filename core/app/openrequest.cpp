/*
 * Turns a list of absolute paths into one NUL-separated message, and reads such a message back
 * from however many bytes have arrived. The parser keeps nothing between calls, so the caller
 * passes the whole buffer from its first byte each time until the state is no longer incomplete.
 * Both directions share the path check and the limits, so the parser accepts what the encoder
 * returns.
 */
#include "core/app/openrequest.h"

#include "core/text/codepage.h"

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates) without C0 controls,
// DEL or C1 controls, which have no place in a file name shown to the user.
bool isAcceptablePath(std::string_view path)
{
    if (path.empty() || path.size() > kMaxOpenRequestPathLength || path.front() != '/')
        return false;
    while (!path.empty()) {
        const std::optional<char32_t> c = codepage::takeUtf8(path);
        if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0))
            return false;
    }
    return true;
}

} // namespace

ParsedOpenRequest parseOpenRequest(std::string_view bytes)
{
    ParsedOpenRequest result;
    // Paths are cleared on both early exits, so a caller finds paths only in a complete request.
    const auto invalid = [&result] {
        result.state = OpenRequestState::invalid;
        result.paths.clear();
        return result;
    };
    const auto incomplete = [&result] {
        result.paths.clear();
        return result;
    };
    if (bytes.size() > kMaxOpenRequestSize)
        return invalid();

    // The tag and its NUL.
    const std::string_view tagPart = bytes.substr(0, kOpenRequestTag.size() + 1);
    const std::string tag = std::string(kOpenRequestTag) + '\0';
    // Compares just the part of the tag that has arrived: "HALQ" passes and ends as incomplete,
    // while "HALX" is refused at once.
    if (std::string_view(tag).substr(0, tagPart.size()) != tagPart)
        return invalid();
    if (tagPart.size() < tag.size())
        return incomplete();

    std::size_t pos = tag.size();
    while (true) {
        const auto end = bytes.find('\0', pos);
        const std::string_view field = bytes.substr(pos, end == std::string_view::npos ? bytes.npos : end - pos);
        // Refuse a path that is already too long or cannot begin a valid one.
        if (field.size() > kMaxOpenRequestPathLength || (!field.empty() && field.front() != '/'))
            return invalid();
        if (end == std::string_view::npos)
            return incomplete();
        if (field.empty()) {
            // An empty field ends the request. It is refused when no path came before it or a byte
            // follows it.
            if (result.paths.empty() || end + 1 != bytes.size())
                return invalid();
            result.state = OpenRequestState::complete;
            return result;
        }
        // The UTF-8 check waits for the closing NUL, because an unfinished field may stop inside a
        // character.
        if (!isAcceptablePath(field) || result.paths.size() == kMaxOpenRequestPaths)
            return invalid();
        result.paths.emplace_back(field);
        pos = end + 1;
    }
}

std::optional<std::string> encodeOpenRequest(const std::vector<std::string>& paths)
{
    if (paths.empty() || paths.size() > kMaxOpenRequestPaths)
        return std::nullopt;
    std::string message(kOpenRequestTag);
    message.push_back('\0');
    for (const std::string& path : paths) {
        if (!isAcceptablePath(path))
            return std::nullopt;
        message += path;
        message.push_back('\0');
    }
    message.push_back('\0');
    // The count and length limits do not imply this one: 64 paths of 4096 bytes would make 262144
    // bytes.
    if (message.size() > kMaxOpenRequestSize)
        return std::nullopt;
    return message;
}
