// Renders the icon sources into the PNG images the editor loads, so that it
// needs no SVG rendering at start-up. Not part of the build; after changing
// an SVG under gui/res/icons, run from the repository's root:
//   g++ -std=c++17 -fPIC gui/res/tools/rendericons.cpp -o /tmp/rendericons $(pkg-config --cflags --libs Qt6Widgets)
//   QT_QPA_PLATFORM=offscreen /tmp/rendericons gui/res/icons
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The toolbar's images, 16 x 15 pixels side by side, in button order; the
    // last one no button uses. toolbar@2x.png holds the same at twice the
    // size, drawn from the same SVGs, for screens at a scale factor of 2.
    const QStringList strip = {"document-new", "document-open", "document-save", "edit-cut", "edit-copy",
                               "edit-paste", "document-print", "help-about", "help-context"};
    for (const int scale : {1, 2}) {
        QImage image(16 * scale * int(strip.size()), 15 * scale, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < strip.size(); ++i)
            QIcon(dir + "/toolbar/" + strip[i] + ".svg")
                .paint(&painter, QRect(16 * scale * i, 0, 16 * scale, 15 * scale));
        painter.end();
        image.save(dir + (scale == 1 ? "/toolbar.png" : "/toolbar@2x.png"));
    }

    for (int size : {16, 32, 48, 64}) {
        QImage icon(size, size, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        QIcon(dir + "/halquorv.svg").paint(&p, QRect(0, 0, size, size));
        p.end();
        icon.save(QStringLiteral("%1/halquorv-%2.png").arg(dir).arg(size));
    }
    return 0;
}
