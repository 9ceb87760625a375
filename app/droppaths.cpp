#include "app/droppaths.h"

#include <QMimeData>
#include <QUrl>

QStringList LocalFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    return paths;
}

bool HasLocalFilePaths(const QMimeData* data)
{
    return !LocalFilePaths(data).isEmpty();
}
