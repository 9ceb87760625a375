// Any bytes as a recovery journal: the reader never crashes, a journal it
// accepts keeps the format's limits and is stored as the very same bytes,
// and no shorter beginning of it is read.
#include "core/app/recoveryjournal.h"
#include "fuzzsupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto journal = decodeRecoveryJournal(bytes);
    if (!journal)
        return 0;
    require(!journal->path.empty() && journal->path.size() <= kMaxRecoveryPathLength);
    require(journal->table.size() == 7000 && (!journal->base || journal->base->size() == 7000));
    require(journal->time >= 0);
    const auto encoded = encodeRecoveryJournal(*journal);
    require(encoded && *encoded == bytes);
    require(!decodeRecoveryJournal(bytes.substr(0, size - 1)));
    return 0;
}
