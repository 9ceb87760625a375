#include "app/appicon.h"

#include "app/commandtexts.h"
#include "app/maintoolbar.h"

#include <QIcon>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(halquorv);
}

void InitApplicationResources()
{
    static const bool done = (initResources(), true);
    (void)done;
}

QIcon ApplicationIcon()
{
    InitApplicationResources();
    // Sizes given, so that each picture is read only when it is drawn.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/halquorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon DocumentIcon()
{
    // The toolbar's blank page, made once for every document window.
    static const QIcon icon = CommandIcon(ID_FILE_NEW, nullptr);
    return icon;
}
