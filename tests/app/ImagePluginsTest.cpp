#include "app/ImagePlugins.h"

#include "../support/LibraryLoaded.h"

#include <QBuffer>
#include <QFileIconProvider>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>

// The plug-ins are loaded by the worker alone (checked in a process of its own, where no image
// was read before).
TEST(ImagePlugins, TheWorkerLoadsThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool Before = LibraryLoaded("/imageformats/");
            { const std::jthread Loader = LoadImagePluginsAhead(); }
            std::exit(!Before && LibraryLoaded("/imageformats/") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Meanwhile the main thread makes the style's file icons and reads pictures as without it.
TEST(ImagePlugins, IconsAndPicturesMadeMeanwhileAreWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A 3 x 2 PNG of colour (200, 100, 50).
            QByteArray Png(
                "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02"
                "\x08\x02\x00\x00\x00\x12\x16\xf1\x4d\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\x38\x91\x62"
                "\x04\x41\x0c\x70\x16\x00\x55\xa0\x08\x35\xae\xdb\xca\x19\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
                "\x60\x82",
                73);
            bool Whole;
            {
                // The worker is joined before the exit, which runs no destructor of this scope.
                const std::jthread Loader = LoadImagePluginsAhead();
                const QIcon Folder = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
                QBuffer In(&Png);
                const QImage Read = QImageReader(&In).read();
                Whole = !Folder.availableSizes().isEmpty() && Read.size() == QSize(3, 2) &&
                        Read.pixelColor(2, 1) == QColor(200, 100, 50);
            }
            std::exit(Whole ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
