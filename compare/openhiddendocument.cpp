#include "compare/openhiddendocument.h"

#include "app/documentmanager.h"
#include "scenario/quorvalddoc.h"

#include <QFileInfo>

std::unique_ptr<CQuorvaldDoc> OpenHiddenDocument(DocumentManager& docs, const QString& name)
{
    return docs.ReadHiddenDocument(QFileInfo(name).absoluteFilePath());
}
