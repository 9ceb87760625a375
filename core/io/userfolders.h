#pragma once

#include <string>

// The user's home folder: $HOME when set and not empty, else the password
// database's entry; empty when neither tells.
std::string homeFolder();
