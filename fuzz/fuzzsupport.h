#pragma once

// Helpers shared by the fuzz targets: a check that stops the run, and
// files in one scratch folder made for the process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Stops the run at a broken promise, naming the line of the check.
inline void FuzzCheck(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}
#define require(condition) FuzzCheck((condition), __LINE__)

// A path for `name` in a folder made once for the process under $TMPDIR
// (default /tmp); fuzz.sh points TMPDIR at a folder it removes afterwards.
inline std::string ScratchPath(const char* name)
{
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/halquorv-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        return templ;
    }();
    return dir + "/" + name;
}

// Replaces the file at `path` with the given bytes.
inline void WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadScratchFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
