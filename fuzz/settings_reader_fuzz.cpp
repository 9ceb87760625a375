// Any bytes as the settings file: reading never crashes and follows the
// profile rules; a write either fails, leaving the file as it was, or reads
// back as written while every other value stays as it was read.
#include "app/settingsfile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratch()
{
    static const std::string path = [] {
        std::string templ = "/tmp/halquorv-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        return templ + "/halquorv.ini";
    }();
    return path;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratch();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SettingsFile settings(path);
    const int ignoreCase = settings.GetProfileInt("Options", "IgnoreCase", 1);
    const std::string recent = settings.GetProfileString("Recent File List", "File1");
    const int showMoved = settings.GetProfileInt("compare", "SHOWMOVED", 1);
    if (settings.GetProfileInt("No Such Section", "Key", 42) != 42)
        std::abort();

    const std::string before = contents(path);
    if (!settings.WriteProfileInt("Options", "IgnoreCase", ignoreCase == 0 ? 1 : 0)) {
        if (contents(path) != before)
            std::abort(); // a refused write leaves the file alone
        return 0;
    }
    if (settings.GetProfileInt("OPTIONS", "ignorecase", 7) != (ignoreCase == 0 ? 1 : 0))
        std::abort();
    if (settings.GetProfileString("Recent File List", "File1") != recent ||
        settings.GetProfileInt("Compare", "ShowMoved", 1) != showMoved)
        std::abort();
    return 0;
}
