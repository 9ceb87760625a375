#pragma once

#include <string>
#include <vector>

// Scenario files as players have them, not as this program writes them:
// bytes after a text's NUL, flag bytes other than 0 and 1, the DOS graphic
// bytes in names, line breaks of every kind in descriptions, full fields
// without a terminator, an all-zero file and one of random bytes. Every
// file is 7000 bytes; the names are invented.
struct PlayerFile {
    std::string label; // a test-name-safe label: letters, digits, underscores
    std::string bytes;
};

const std::vector<PlayerFile>& playerFiles();

// The offsets of slot `slot`'s fields in a 7000-byte image.
int flagOffset(int slot);
int nameOffset(int slot);
int descriptionOffset(int slot);
