#include "compare/openhiddendocument.h"

#include "compare/compareservices.h"
#include "gui/filefailure.h"
#include "gui/waitcursor.h"
#include "scenario/quorvalddoc.h"

#include <QFileInfo>

std::unique_ptr<CQuorvaldDoc> OpenHiddenDocument(const CompareServices& services, QWidget* parent,
                                                 const QString& name)
{
    const QString path = QFileInfo(name).absoluteFilePath();
    auto doc = std::make_unique<CQuorvaldDoc>();
    FileStatus status;
    {
        const WaitCursor wait;
        status = doc->OnOpenDocument(path);
    }
    if (!status) {
        reportFileFailure(services.prompts, parent, path, status, FileDirection::reading);
        return nullptr;
    }
    doc->setPathName(path);
    if (services.fileRead)
        services.fileRead(path);
    return doc;
}
