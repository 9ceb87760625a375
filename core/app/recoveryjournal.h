#pragma once

#include "core/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The unsaved state of one document, kept so that a crash loses nothing:
// what the editor needs to offer the changes back and to apply them.
struct RecoveryJournal {
    std::string path;                // the document's path as opened
    std::string table;               // the 7000 bytes a save would write
    std::optional<std::string> base; // the file's 7000 bytes the changes started from; nullopt: there was no file
    CodePage codePage = CodePage::windows1252;
    std::int64_t time = 0;           // seconds since the epoch

    bool operator==(const RecoveryJournal&) const = default;
};

// The first line of a journal, before its version number.
inline constexpr std::string_view kRecoveryJournalMagic = "HALQUORV-RECOVERY";
inline constexpr int kRecoveryJournalVersion = 1;
inline constexpr std::size_t kMaxRecoveryPathLength = 4096;
// No journal of this version is larger; anything larger is not one.
inline constexpr std::size_t kMaxRecoveryJournalSize = 32 * 1024;

// The journal as it is stored. Text lines with the lengths, each byte field
// on its own after its line:
//
//   HALQUORV-RECOVERY 1
//   path LENGTH          followed by the path's bytes and a line break
//   codepage 1252|437
//   time SECONDS
//   table 7000           followed by the table's bytes and a line break
//   base 7000 | base none   (the base's bytes as for the table)
//   check HASH           FNV-1a (64 bits, 16 hex digits) of all bytes before this line
//
// nullopt when the journal cannot be stored: an empty path, one longer than
// kMaxRecoveryPathLength or holding a NUL byte, a table or base of another
// length than 7000 bytes, a negative time.
std::optional<std::string> encodeRecoveryJournal(const RecoveryJournal& journal);

// The journal in `bytes`, or nullopt unless they are exactly a whole journal
// of this version as encodeRecoveryJournal writes it: a journal cut short,
// of another version, with a wrong hash or anything after its end is not
// read at all, so no part of it is ever applied.
std::optional<RecoveryJournal> decodeRecoveryJournal(std::string_view bytes);

// FNV-1a over the bytes, 64 bits: the journal's check and its file name.
std::uint64_t recoveryHash(std::string_view bytes);
