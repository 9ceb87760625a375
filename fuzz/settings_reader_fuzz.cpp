// Any bytes as the settings file: reading never crashes and follows the
// profile rules; a write either fails, leaving the file as it was, or reads
// back as written while every other value stays as it was read.
#include "fuzz/fuzzsupport.h"
#include "core/settings/settingsfile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = ScratchPath("halquorv.ini");
    WriteScratchFile(path, data, size);
    SettingsFile settings(path);
    const int ignoreCase = settings.GetProfileInt("Options", "IgnoreCase", 1);
    const std::string recent = settings.profileString("Recent File List", "File1");
    const int showMoved = settings.GetProfileInt("compare", "SHOWMOVED", 1);
    if (settings.GetProfileInt("No Such Section", "Key", 42) != 42)
        std::abort();

    const std::string before = ReadScratchFile(path);
    if (!settings.WriteProfileInt("Options", "IgnoreCase", ignoreCase == 0 ? 1 : 0)) {
        if (ReadScratchFile(path) != before)
            std::abort(); // a refused write leaves the file alone
        return 0;
    }
    if (settings.GetProfileInt("OPTIONS", "ignorecase", 7) != (ignoreCase == 0 ? 1 : 0))
        std::abort();
    if (settings.profileString("Recent File List", "File1") != recent ||
        settings.GetProfileInt("Compare", "ShowMoved", 1) != showMoved)
        std::abort();
    return 0;
}
