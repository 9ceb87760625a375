#include "core/app/openrequest.h"

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates) without C0 controls or DEL.
bool isAcceptablePath(std::string_view path)
{
    if (path.empty() || path.size() > kMaxOpenRequestPathLength || path.front() != '/')
        return false;
    std::size_t i = 0;
    while (i < path.size()) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned int codePoint = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + length > path.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(path[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        constexpr unsigned int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        // C1 controls have no place in a file name shown to the user either.
        if (codePoint >= 0x80 && codePoint < 0xA0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

ParsedOpenRequest parseOpenRequest(std::string_view bytes)
{
    ParsedOpenRequest result;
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
            if (result.paths.empty() || end + 1 != bytes.size())
                return invalid();
            result.state = OpenRequestState::complete;
            return result;
        }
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
    if (message.size() > kMaxOpenRequestSize)
        return std::nullopt;
    return message;
}
