/*
 * Checks the message that hands file paths over in an open request, in both directions. It
 * consists of a tag ended by a NUL, each path with its own NUL, and one more NUL as the end.
 * Encoding gives no message for paths that may not be sent. Parsing tells a beginning that may
 * still be completed from bytes that no continuation can mend, and yields paths for a complete
 * message alone.
 */
#include "core/app/openrequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The s suffix keeps the closing NUL, which a plain literal would lose on the way into the string.
const std::string kTag = "HALQUORV-OPEN/1\0"s;

TEST(OpenRequest, EncodedRequestsParseBack)
{
    const std::vector<std::string> paths = {"/home/ann/quorvald.bin", "/tmp/Caf\xC3\xA9 & co/x.BIN"};
    const auto message = encodeOpenRequest(paths);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, kTag + "/home/ann/quorvald.bin\0/tmp/Caf\xC3\xA9 & co/x.BIN\0\0"s);
    const ParsedOpenRequest parsed = parseOpenRequest(*message);
    EXPECT_EQ(parsed.state, OpenRequestState::complete);
    EXPECT_EQ(parsed.paths, paths);

    // Every proper beginning only asks for more.
    for (std::size_t n = 0; n < message->size(); ++n) {
        const ParsedOpenRequest part = parseOpenRequest(std::string_view(*message).substr(0, n));
        EXPECT_EQ(part.state, OpenRequestState::incomplete) << n;
        EXPECT_TRUE(part.paths.empty());
    }
}

TEST(OpenRequest, MalformedMessagesAreInvalid)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The two unfinished cases must fail before any terminator arrives: a wrong first byte or too
    // great a length is final. The UTF-8 cases encode U+0085 (C2 85), an overlong slash (C0 AF),
    // U+D800 (ED A0 80) and U+110000 (F4 90 80 80).
    const Case cases[] = {
        {"another tag", "HALQUORV-OPEN/2\0/a.bin\0\0"s},
        {"plain text", "open /a.bin\n"s},
        {"no paths", kTag + "\0"s},
        {"relative path", kTag + "a.bin\0\0"s},
        {"relative path, unfinished", kTag + "a"s},
        {"bytes after the end", kTag + "/a.bin\0\0/b.bin\0"s},
        {"a line break", kTag + "/a\n.bin\0\0"s},
        {"a tab", kTag + "/a\t.bin\0\0"s},
        {"DEL", kTag + "/a\x7F.bin\0\0"s},
        {"a C1 control", kTag + "/a\xC2\x85.bin\0\0"s},
        {"broken UTF-8", kTag + "/a\xC3.bin\0\0"s},
        {"overlong UTF-8", kTag + "/a\xC0\xAF.bin\0\0"s},
        {"a surrogate", kTag + "/a\xED\xA0\x80.bin\0\0"s},
        {"beyond U+10FFFF", kTag + "/a\xF4\x90\x80\x80.bin\0\0"s},
        {"a path too long", kTag + "/" + std::string(kMaxOpenRequestPathLength, 'a') + "\0\0"s},
        {"a path too long, unfinished", kTag + "/" + std::string(kMaxOpenRequestPathLength, 'a')},
    };
    for (const Case& c : cases) {
        const ParsedOpenRequest parsed = parseOpenRequest(c.bytes);
        EXPECT_EQ(parsed.state, OpenRequestState::invalid) << c.what;
        EXPECT_TRUE(parsed.paths.empty()) << c.what;
    }
}

TEST(OpenRequest, LimitsOfCountAndSize)
{
    std::vector<std::string> many(kMaxOpenRequestPaths, "/a.bin");
    ASSERT_TRUE(encodeOpenRequest(many));
    EXPECT_EQ(parseOpenRequest(*encodeOpenRequest(many)).paths.size(), kMaxOpenRequestPaths);
    many.push_back("/a.bin");
    EXPECT_FALSE(encodeOpenRequest(many));
    // Put together by hand, since the encoder refuses this many paths and the parser's own limit
    // is to be tested.
    std::string tooMany = kTag;
    for (const std::string& path : many)
        tooMany += path + '\0';
    EXPECT_EQ(parseOpenRequest(tooMany + '\0').state, OpenRequestState::invalid);

    // The slash counts towards the length: 1 + (limit - 1) is exactly the limit, and one more "p"
    // exceeds it.
    const std::string longest = "/" + std::string(kMaxOpenRequestPathLength - 1, 'p');
    EXPECT_TRUE(encodeOpenRequest({longest}));
    EXPECT_FALSE(encodeOpenRequest({longest + "p"}));
    const std::vector<std::string> big(20, longest);
    EXPECT_FALSE(encodeOpenRequest(big)); // beyond the size of one message
    EXPECT_EQ(parseOpenRequest(std::string(kMaxOpenRequestSize + 1, '/')).state, OpenRequestState::invalid);

    EXPECT_FALSE(encodeOpenRequest({}));
    EXPECT_FALSE(encodeOpenRequest({"relative.bin"}));
    EXPECT_FALSE(encodeOpenRequest({""}));
}

} // namespace
