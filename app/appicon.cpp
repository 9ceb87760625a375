#include "app/appicon.h"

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
    return QIcon(QStringLiteral(":/icons/halquorv.svg"));
}
