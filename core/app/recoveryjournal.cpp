/*
 * Converts the unsaved state of a document to one self-checking block of bytes and back. The
 * encoder appends the fields in a fixed order and ends with a hash of everything before it. The
 * decoder walks the same order with a JournalReader, where each step moves a shared position
 * forward, and gives up at the first difference. A change to the order or form of a field must
 * therefore be made on both sides.
 */
#include "core/app/recoveryjournal.h"

#include "core/scenario/scenario.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kImageSize = static_cast<std::size_t>(QUORVALD_FILE_SIZE);
constexpr std::string_view kNoBase = "none";

void appendLine(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key).append(1, ' ').append(value).append(1, '\n');
}

// The length goes first so that the bytes may themselves hold line breaks: "/a/b.c" is stored as
// "path 6", then the six bytes and a line break.
void appendField(std::string& out, std::string_view key, std::string_view bytes)
{
    appendLine(out, key, std::to_string(bytes.size()));
    out.append(bytes).append(1, '\n');
}

// Sixteen digits and the closing NUL fill the 17 characters. Leading zeros are kept, so the text
// has a fixed width.
std::string hexHash(std::string_view bytes)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(recoveryHash(bytes)));
    return text;
}

// Reads a journal front to back; every step fails on anything but the exact
// form encodeRecoveryJournal writes.
class JournalReader {
public:
    explicit JournalReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // The next line, without its line break.
    bool line(std::string_view& text)
    {
        // A last line without its line break counts as cut short and is refused.
        const auto end = m_bytes.find('\n', m_at);
        if (end == std::string_view::npos)
            return false;
        text = m_bytes.substr(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

    // "KEY VALUE": the value.
    bool keyed(std::string_view key, std::string_view& value)
    {
        std::string_view text;
        // The length is tested before the character after the key is read. Requiring a space there
        // keeps "paths 3" from matching the key "path".
        if (!line(text) || !text.starts_with(key) || text.size() <= key.size() || text[key.size()] != ' ')
            return false;
        value = text.substr(key.size() + 1);
        return true;
    }

    // "KEY NUMBER", decimal digits without a sign or leading zeros.
    bool number(std::string_view key, std::uint64_t max, std::uint64_t& value)
    {
        std::string_view text;
        return keyed(key, text) && parseNumber(text, max, value);
    }

    // `size` bytes and a line break.
    bool bytes(std::size_t size, std::string_view& out)
    {
        // The position never passes the end, so the subtraction cannot wrap. The extra 1 is for
        // the line break, which must be there and is skipped but not returned.
        if (m_bytes.size() - m_at < size + 1 || m_bytes[m_at + size] != '\n')
            return false;
        out = m_bytes.substr(m_at, size);
        m_at += size + 1;
        return true;
    }

    static bool parseNumber(std::string_view text, std::uint64_t max, std::uint64_t& value)
    {
        // Each number has one accepted spelling: "0" and "7000" pass, "07000" does not.
        if (text.empty() || (text.size() > 1 && text[0] == '0'))
            return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Stopping before the end of the text, as in "12x", is a failure, and so is a number too
        // large for 64 bits. The value may already be overwritten when this returns false.
        return error == std::errc() && end == text.data() + text.size() && value <= max;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

std::string magicLine()
{
    return std::string(kRecoveryJournalMagic) + " " + std::to_string(kRecoveryJournalVersion);
}

} // namespace

std::uint64_t recoveryHash(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would alter the upper
        // bits of the hash where char is signed. The multiplication wraps at 64 bits by design of
        // FNV-1a.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::optional<std::string> encodeRecoveryJournal(const RecoveryJournal& journal)
{
    // These are the limits the decoder applies too, so a journal that could not be read back is
    // not stored.
    if (journal.path.empty() || journal.path.size() > kMaxRecoveryPathLength ||
        journal.path.find('\0') != std::string::npos || journal.table.size() != kImageSize ||
        (journal.base && journal.base->size() != kImageSize) || journal.time < 0)
        return std::nullopt;
    std::string out = magicLine() + "\n";
    appendField(out, "path", journal.path);
    appendLine(out, "codepage", std::to_string(codepage::number(journal.codePage)));
    appendLine(out, "time", std::to_string(journal.time));
    appendField(out, "table", journal.table);
    if (journal.base)
        appendField(out, "base", *journal.base);
    else
        appendLine(out, "base", kNoBase);
    // The hash is computed before appendLine adds to the text, so it covers everything up to the
    // check line but not that line.
    appendLine(out, "check", hexHash(out));
    return out;
}

std::optional<RecoveryJournal> decodeRecoveryJournal(std::string_view bytes)
{
    if (bytes.size() > kMaxRecoveryJournalSize)
        return std::nullopt;
    JournalReader in(bytes);
    RecoveryJournal journal;
    std::string_view text;
    std::uint64_t number = 0;

    if (!in.line(text) || text != magicLine())
        return std::nullopt;

    // The length is bounded before that many bytes are taken, and an empty path is refused as in
    // the encoder.
    if (!in.number("path", kMaxRecoveryPathLength, number) || number == 0 || !in.bytes(number, text) ||
        text.find('\0') != std::string_view::npos)
        return std::nullopt;
    journal.path = text;

    if (!in.number("codepage", 65535, number))
        return std::nullopt;
    const auto page = codepage::fromNumber(static_cast<long>(number));
    if (!page)
        return std::nullopt;
    journal.codePage = *page;

    // The upper bound keeps the cast to a signed time from turning negative.
    if (!in.number("time", static_cast<std::uint64_t>(INT64_MAX), number))
        return std::nullopt;
    journal.time = static_cast<std::int64_t>(number);

    if (!in.number("table", kImageSize, number) || number != kImageSize || !in.bytes(kImageSize, text))
        return std::nullopt;
    journal.table = text;

    if (!in.keyed("base", text))
        return std::nullopt;
    // The value is either the word for a missing file or a length, which must be exactly the image
    // size.
    if (text != kNoBase) {
        if (!JournalReader::parseNumber(text, kImageSize, number) || number != kImageSize ||
            !in.bytes(kImageSize, text))
            return std::nullopt;
        journal.base = std::string(text);
    }

    // The position is taken before the check line is read, so the hash runs over the same bytes as
    // in the encoder.
    const std::size_t checked = in.position();
    if (!in.keyed("check", text) || text != hexHash(bytes.substr(0, checked)) || !in.atEnd())
        return std::nullopt;
    return journal;
}
