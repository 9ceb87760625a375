#pragma once

#include "core/app/loadsavereport.h"

#include <QString>

class QWidget;
class UserPrompts;

// Tells the user why reading or writing `path` failed, in the words of the
// load and save failure report, in a box with the exclamation icon.
void reportFileFailure(UserPrompts& prompts, QWidget* parent, const QString& path, const FileStatus& status,
                       FileDirection direction);

// The path as the core's file functions take it: the file system's encoding.
std::string fileSystemPath(const QString& path);
