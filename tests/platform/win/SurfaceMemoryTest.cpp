// Surface images: every size draws and reads back like an ordinary image; a large one lies on
// huge-page boundaries and its memory goes back to the system with its last copy.
#include "platform/win/SurfaceMemory.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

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
    return mincore(const_cast<void*>(Address), 1, &Resident) == 0 || errno != ENOMEM;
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

}  // namespace
