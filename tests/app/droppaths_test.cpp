/*
 * Checks which entries of dropped data count as local files to open, and that the yes/no query
 * agrees with the path list.
 */
#include "gui/app/droppaths.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(DropPaths, LocalFilesInTheOrderDropped)
{
    QMimeData data;
    // The https and empty URLs drop out; %C3%A9 is UTF-8 for U+00E9 and must come back decoded.
    data.setUrls({QUrl::fromLocalFile("/tmp/b.bin"), QUrl("https://example.org/c.bin"),
                  QUrl::fromLocalFile("/tmp/a dir/a.BIN"), QUrl("file:///tmp/caf%C3%A9.bin"), QUrl()});
    EXPECT_EQ(localFilePaths(&data), (QStringList {"/tmp/b.bin", "/tmp/a dir/a.BIN", "/tmp/caf\u00e9.bin"}));
    EXPECT_TRUE(hasLocalFilePaths(&data));
}

TEST(DropPaths, NothingToOpen)
{
    QMimeData text;
    // A path as plain text is no dropped file.
    text.setText(QStringLiteral("/tmp/a.bin"));
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/a.bin")});
    // Null data must give an empty list and false.
    for (const QMimeData* data : {static_cast<const QMimeData*>(&text), static_cast<const QMimeData*>(&remote),
                                  static_cast<const QMimeData*>(nullptr)}) {
        EXPECT_TRUE(localFilePaths(data).isEmpty());
        EXPECT_FALSE(hasLocalFilePaths(data));
    }
}

} // namespace
