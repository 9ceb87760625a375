// Any bytes of any length as a scenario file: refused with a report, or
// loaded; a loaded table is written back as 7000 bytes that read again to
// the same table.
#include "scenario/scenariofile.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    static const std::string dir = [] {
        std::string templ = "/tmp/halquorv-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        return templ;
    }();
    return dir + "/" + name;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string input = scratch("input.bin");
    static const std::string output = scratch("output.bin");
    writeFile(input, data, size);

    ScenarioTable table;
    const FileStatus status = ReadScenarioFile(input, table);
    if (!status) {
        if (size == QUORVALD_FILE_SIZE)
            std::abort(); // a 7000-byte regular file always loads
        if (ReportSaveLoadException(input, status, FileDirection::reading).empty() || !(table == ScenarioTable()))
            std::abort();
        return 0;
    }
    if (size != QUORVALD_FILE_SIZE || !WriteScenarioFile(output, table))
        std::abort();
    std::ifstream in(output, std::ios::binary | std::ios::ate);
    if (in.tellg() != QUORVALD_FILE_SIZE)
        std::abort();
    ScenarioTable again;
    if (!ReadScenarioFile(output, again) || !(again == table))
        std::abort();
    return 0;
}
