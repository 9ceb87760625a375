/*
 * Looks up the home folder in two places; either answer is a C string that is copied into the
 * result.
 */
#include "core/io/userfolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}
