// Any bytes of any length as a scenario file: refused with a report, or
// loaded; a loaded table is written back as 7000 bytes that read again to
// the same table.
#include "fuzz/fuzzsupport.h"
#include "core/app/loadsavereport.h"
#include "core/scenario/scenariofile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = ScratchPath("input.bin");
    static const std::string output = ScratchPath("output.bin");
    WriteScratchFile(input, data, size);

    ScenarioTable table;
    const FileStatus status = readScenarioFile(input, table);
    if (!status) {
        if (size == QUORVALD_FILE_SIZE)
            std::abort(); // a 7000-byte regular file always loads
        if (ReportSaveLoadException(input, status, FileDirection::reading).empty() || !(table == ScenarioTable()))
            std::abort();
        return 0;
    }
    if (size != QUORVALD_FILE_SIZE || !writeScenarioFile(output, table))
        std::abort();
    if (ReadScratchFile(output).size() != QUORVALD_FILE_SIZE)
        std::abort();
    ScenarioTable again;
    if (!readScenarioFile(output, again) || !(again == table))
        std::abort();
    return 0;
}
