#include "gui/common/filefailure.h"

#include "gui/common/translated.h"
#include "gui/common/userprompts.h"

#include <QFile>

void reportFileFailure(UserPrompts& prompts, QWidget* parent, const QString& path, const FileStatus& status,
                       FileDirection direction)
{
    // The path is filled in as the file system's bytes; the whole text is decoded then.
    const QString text = translated("LoadSaveReport", saveLoadReportText(status, direction));
    const std::string filled = fillReportPath(text.toStdString(), fileSystemPath(path));
    prompts.message(parent, QFile::decodeName(QByteArray::fromStdString(filled)));
}

std::string fileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
