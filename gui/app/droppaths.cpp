/*
 * Reduces a drag's URLs to the paths of files; the yes-or-no test runs the same filter, so the two
 * cannot disagree.
 */
#include "gui/app/droppaths.h"

#include <QMimeData>
#include <QUrl>

QStringList localFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    return paths;
}

bool hasLocalFilePaths(const QMimeData* data)
{
    return !localFilePaths(data).isEmpty();
}
