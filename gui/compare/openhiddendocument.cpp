#include "gui/compare/openhiddendocument.h"

#include "gui/compare/compareservices.h"
#include "gui/common/filefailure.h"
#include "gui/common/waitcursor.h"
#include "gui/document/quorvalddoc.h"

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
