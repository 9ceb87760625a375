#include "gui/app/appicon.h"

#include <QIcon>
#include <QPixmap>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initResources()
{
    Q_INIT_RESOURCE(halquorv);
}

void initApplicationResources()
{
    static const bool kDone = (initResources(), true);
    (void)kDone;
}

QIcon applicationIcon()
{
    initApplicationResources();
    // Sizes given, so that each picture is read only when it is drawn.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/halquorv-%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon toolBarImage(int index)
{
    // The button images, 16 x 15 pixels side by side in button order, as one
    // small picture: quicker to load than a theme lookup or a vector icon each.
    // The same at twice the size, drawn from the same vector images, for a
    // screen at a scale factor of 2, where Qt takes the larger one.
    struct Strips {
        QPixmap normal;
        QPixmap doubled;
    };
    static const Strips kStrips = [] {
        initApplicationResources();
        return Strips{QPixmap(QStringLiteral(":/icons/toolbar.png")),
                      QPixmap(QStringLiteral(":/icons/toolbar@2x.png"))};
    }();
    QIcon icon;
    icon.addPixmap(kStrips.normal.copy(16 * index, 0, 16, 15));
    QPixmap doubled = kStrips.doubled.copy(32 * index, 0, 32, 30);
    doubled.setDevicePixelRatio(2);
    icon.addPixmap(doubled);
    return icon;
}

QIcon documentIcon()
{
    // The toolbar's blank page, made once for every document window.
    static const QIcon kIcon = toolBarImage(0);
    return kIcon;
}
