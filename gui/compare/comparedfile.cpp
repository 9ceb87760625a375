/*
 * Resolves a name, reads its table under a wait cursor, and then either reports the failure or
 * records the path.
 */
#include "gui/compare/comparedfile.h"

#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/common/waitcursor.h"
#include "gui/compare/compareservices.h"

#include <QFileInfo>

std::optional<ScenarioTable> readComparedFile(const CompareServices& services, QWidget* parent, const QString& name)
{
    const QString path = QFileInfo(name).absoluteFilePath();
    ScenarioTable table;
    FileStatus status;
    {
        // Destroyed at the end of this block, before any failure box opens.
        const WaitCursor wait;
        status = readScenarioFile(fileSystemPath(path), table);
    }
    if (!status) {
        reportFileFailure(services.prompts, parent, path, status, FileDirection::reading);
        return std::nullopt;
    }
    // The callback is optional and hears of successful reads only.
    if (services.fileRead)
        services.fileRead(path);
    return table;
}
