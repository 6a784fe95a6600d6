// The application style that draws scroll bars and wide header sections in tiles: the same
// pixels as the style it wraps, and none of Qt's thread-pool threads started to draw them
// (checked in a process of its own, where nothing was painted before).
#include "platform/win/StripPaintStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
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

QImage Drawn(QWidget& W) {
    QImage Image(W.size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    W.render(&Image);
    return Image;
}

// Whether A and B differ in at most Shaded pixels, by a shade each (antialiased edges that a tile
// cuts through are drawn a little apart); 0 asks for the same pixels.
bool Alike(const QImage& A, const QImage& B, int Shaded) {
    if (A.size() != B.size()) return false;
    int Apart = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
            if (P == Q) continue;
            const int Most = std::max({std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                                       std::abs(qBlue(P) - qBlue(Q)), std::abs(qAlpha(P) - qAlpha(Q))});
            if (Most > 24 || ++Apart > Shaded) return false;
        }
    return true;
}

std::unique_ptr<QWidget> ScrollBar(Qt::Orientation Orientation) {
    auto Bar = std::make_unique<QScrollBar>(Orientation);
    Bar->resize(Orientation == Qt::Vertical ? QSize(16, 880) : QSize(880, 16));
    // A long slider: its outline runs along whole tiles.
    Bar->setRange(0, 100);
    Bar->setPageStep(300);
    Bar->setValue(20);
    return Bar;
}

// A header of three sections, the first and second wide; it keeps its model.
std::unique_ptr<QWidget> Header() {
    auto View = std::make_unique<QHeaderView>(Qt::Horizontal);
    auto* Model = new QStandardItemModel(1, 3, View.get());
    Model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type")});
    View->setModel(Model);
    View->resize(460, 24);
    View->resizeSection(0, 240);
    View->resizeSection(1, 150);
    View->resizeSection(2, 70);
    return View;
}

struct TCase {
    const char* Name;
    std::function<std::unique_ptr<QWidget>()> Make;
    int Shaded = 0;  // pixels of antialiased edges allowed a shade apart
};

class StripPaintStyle : public ::testing::TestWithParam<TCase> {};

TEST_P(StripPaintStyle, DrawsAsItsStyleDoesWithoutQtsThreadPool) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString Base = QApplication::style()->name();
            InstallStripPaintStyle();
            QStyle* const Installed = QApplication::style();
            InstallStripPaintStyle();
            bool Right = Installed == QApplication::style();
            const std::unique_ptr<QWidget> W = GetParam().Make();
            const QImage Tiles = Drawn(*W);
            Right = Right && PoolThreads() == 0;
            // The wrapped style draws the same pixels, and it does start the pool's threads:
            // what this test looks for happens without the tiles. (The style keeps parts it
            // drew in Qt's pixmap cache, which would spare it the drawing.)
            QStyle* const Plain = QStyleFactory::create(Base);
            W->setStyle(Plain);
            QPixmapCache::clear();
            Right = Right && Alike(Drawn(*W), Tiles, GetParam().Shaded) && PoolThreads() > 0;
            std::exit(Right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Controls, StripPaintStyle,
                         ::testing::Values(TCase{"TallScrollBar", [] { return ScrollBar(Qt::Vertical); }},
                                           TCase{"WideScrollBar", [] { return ScrollBar(Qt::Horizontal); }, 8},
                                           TCase{"HeaderOfWideSections", Header}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
