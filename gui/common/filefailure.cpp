#include "gui/common/filefailure.h"

#include "gui/common/userprompts.h"

#include <QFile>

void reportFileFailure(UserPrompts& prompts, QWidget* parent, const QString& path, const FileStatus& status,
                       FileDirection direction)
{
    const std::string text = ReportSaveLoadException(fileSystemPath(path), status, direction);
    prompts.message(parent, QFile::decodeName(QByteArray::fromStdString(text)));
}

std::string fileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
