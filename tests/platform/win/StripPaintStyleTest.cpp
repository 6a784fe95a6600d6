// The application style that draws tall scroll bars in strips: the same pixels as the style it
// wraps, and none of Qt's thread-pool threads started to draw them (checked in a process of its
// own, where nothing was painted before).
#include "platform/win/StripPaintStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Threads of Qt's thread pool in this process.
int PoolThreads() {
    int Count = 0;
    DIR* Tasks = opendir("/proc/self/task");
    while (const dirent* Task = Tasks ? readdir(Tasks) : nullptr) {
        std::string Name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + Task->d_name + "/comm"), Name);
        Count += Name.find("pooled") != std::string::npos;
    }
    if (Tasks) closedir(Tasks);
    return Count;
}

QImage Drawn(QScrollBar& Bar) {
    QImage Image(Bar.size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    Bar.render(&Image);
    return Image;
}

TEST(StripPaintStyle, DrawsTallScrollBarsAsTheirStyleDoesWithoutQtsThreadPool) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString Base = QApplication::style()->name();
            InstallStripPaintStyle();
            QStyle* const Installed = QApplication::style();
            InstallStripPaintStyle();
            bool Right = Installed == QApplication::style();
            QScrollBar Bar(Qt::Vertical);
            Bar.resize(16, 880);
            Bar.setRange(0, 1000);
            Bar.setPageStep(50);
            Bar.setValue(300);
            const QImage Strips = Drawn(Bar);
            Right = Right && PoolThreads() == 0;
            // The wrapped style draws the same pixels, and it does start the pool's threads:
            // what this test looks for happens without the strips. (The style keeps parts it
            // drew in Qt's pixmap cache, which would spare it the drawing.)
            QStyle* const Plain = QStyleFactory::create(Base);
            Bar.setStyle(Plain);
            QPixmapCache::clear();
            Right = Right && Drawn(Bar) == Strips && PoolThreads() > 0;
            std::exit(Right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
