/*
 * Loops the save dialog until the path is free or its replacement is confirmed, and writes nothing
 * itself.
 */
#include "gui/common/filedialogs.h"

#include <QFileInfo>
#include <QObject>

std::optional<ChosenFile> chooseFileToWrite(UserPrompts& prompts, QWidget* parent, const FileDialogRequest& request)
{
    QString extension = request.defaultSuffix;
    // Both "bin" and ".bin" become ".bin"; an empty suffix appends nothing.
    if (!extension.isEmpty() && !extension.startsWith(QLatin1Char('.')))
        extension.prepend(QLatin1Char('.'));
    for (;;) {
        auto chosen = prompts.chooseSaveFile(parent, request);
        if (!chosen)
            return std::nullopt;
        // Only the file name is searched, so with ".bin" the path "v1.2/map" still becomes
        // "v1.2/map.bin".
        if (!QFileInfo(chosen->path).fileName().contains(QLatin1Char('.')))
            chosen->path += extension;
        chosen->path = QFileInfo(chosen->path).absoluteFilePath();
        // Checked last, on the full name that the caller will get.
        if (!QFileInfo::exists(chosen->path))
            return chosen;
        const auto answer =
            prompts.ask(parent, QObject::tr("%1 already exists.\nDo you want to replace it?").arg(chosen->path),
                        request.caption, UserPrompts::Buttons::yesNo, UserPrompts::Icon::exclamation);
        if (answer == UserPrompts::Answer::yes)
            return chosen;
    }
}
