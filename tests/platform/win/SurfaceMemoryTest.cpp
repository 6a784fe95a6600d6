// Surface images: every size draws and reads back like an ordinary image; a large one lies on
// huge-page boundaries and its memory goes back to the system with its last copy; middle-sized
// ones share a page, which goes back with its last image unless new ones are still carved from it.
#include "platform/win/SurfaceMemory.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

TEST(SurfaceMemory, ImagesOfEverySizeDrawAndReadBack) {
    const QSize Sizes[] = {{0, 0}, {1, 1}, {40, 30}, {511, 512}, {512, 512}, {711, 561}, {1920, 1080}};
    for (const QSize& Size : Sizes) {
        SCOPED_TRACE(testing::Message() << Size.width() << "x" << Size.height());
        QImage Image = NewSurfaceImage(Size.width(), Size.height());
        ASSERT_EQ(Image.size(), Size);
        if (Size.isEmpty()) continue;
        EXPECT_EQ(Image.format(), QImage::Format_RGB32);
        EXPECT_EQ(Image.bytesPerLine(), Size.width() * 4);
        Image.fill(QColor(10, 20, 30));
        EXPECT_EQ(Image.pixelColor(0, 0), QColor(10, 20, 30));
        QPainter(&Image).fillRect(QRect(QPoint(Size.width() - 1, Size.height() - 1), QSize(1, 1)), Qt::red);
        EXPECT_EQ(Image.pixelColor(Size.width() - 1, Size.height() - 1), QColor(Qt::red));
    }
}

bool Mapped(const void* Address) {
    unsigned char Resident = 0;
    void* Page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(Address) & ~uintptr_t(4095));
    return mincore(Page, 1, &Resident) == 0 || errno != ENOMEM;
}

TEST(SurfaceMemory, ALargeImageLiesOnHugePagesUntilItsLastCopyGoes) {
    const void* Bits = nullptr;
    {
        QImage Image = NewSurfaceImage(1024, 512);  // 2 MiB
        Bits = Image.constBits();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Bits) % (2u << 20), 0u);
        Image.fill(Qt::white);
        QImage Copy = Image;
        Image = QImage();
        ASSERT_TRUE(Mapped(Bits));
        EXPECT_EQ(Copy.pixelColor(1023, 511), QColor(Qt::white));
    }
    EXPECT_FALSE(Mapped(Bits));
}

uintptr_t PageOf(const QImage& Image) { return reinterpret_cast<uintptr_t>(Image.constBits()) / (2u << 20); }

TEST(SurfaceMemory, MiddleSizedImagesShareAPageThatGoesWithItsLastImage) {
    // 1 000 000 bytes each: two fit in a page. The page in use may hold others already.
    std::vector<QImage> Images;
    for (int I = 0; I < 4; ++I) {
        Images.push_back(NewSurfaceImage(500, 500));
        Images.back().fill(QColor(I, I, I));
        const auto Last = reinterpret_cast<uintptr_t>(Images.back().constBits()) + 999'999;
        EXPECT_EQ(Last / (2u << 20), PageOf(Images.back())) << "image " << I << " crosses a page";
    }
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Images[I].pixelColor(499, 499), QColor(I, I, I));
    // The second image's page holds only these images and is not the one carved from now.
    ASSERT_TRUE(PageOf(Images[1]) == PageOf(Images[0]) || PageOf(Images[1]) == PageOf(Images[2]));
    ASSERT_NE(PageOf(Images[1]), PageOf(Images[3]));
    const void* Second = Images[1].constBits();
    const uintptr_t CarvedPage = PageOf(Images[3]);
    const uintptr_t CarvedStart = reinterpret_cast<uintptr_t>(
        PageOf(Images[2]) == CarvedPage ? Images[2].constBits() : Images[3].constBits());
    Images.clear();
    EXPECT_FALSE(Mapped(Second));
    // The page carved from stays, and the next image starts where its first one was.
    const QImage Next = NewSurfaceImage(500, 500);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Next.constBits()), CarvedStart);
}

TEST(SurfaceMemory, AClearImageIsTransparentUntilDrawnOnAndItsMemoryGoesWithIt) {
    const void* Bits = nullptr;
    for (const QSize& Size : {QSize(3, 2), QSize(400, 300)}) {
        SCOPED_TRACE(testing::Message() << Size.width() << "x" << Size.height());
        QImage Image = NewClearImage(Size.width(), Size.height(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(Image.size(), Size);
        EXPECT_EQ(Image.format(), QImage::Format_ARGB32_Premultiplied);
        for (int Y = 0; Y < Size.height(); ++Y)
            for (int X = 0; X < Size.width(); ++X)
                ASSERT_EQ(Image.pixel(X, Y), 0u) << X << "," << Y;
        QPainter(&Image).fillRect(QRect(1, 1, 1, 1), Qt::red);
        EXPECT_EQ(Image.pixelColor(1, 1), QColor(Qt::red));
        Bits = Image.constBits();
    }
    // The large one was a mapping of its own.
    EXPECT_FALSE(Mapped(Bits));
}

}  // namespace
