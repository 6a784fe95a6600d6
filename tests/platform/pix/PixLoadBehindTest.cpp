#include "PixTestSupport.h"

#include "platform/pix/PixFile.h"
#include "../../support/PixPages.h"
#include "platform/pix/PixLoadBehind.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// A JPEG file of Width x Height test pixels.
std::string WriteJpeg(const TPixTempDir& Dir, int32_t Width, int32_t Height) {
    const std::string File = Dir.Path("picture.jpg");
    TBitmapHandleRecord B = PixTestBitmap(Width, Height, 24);
    EXPECT_EQ(Pix_SaveBitmap(File, &B, FILE_JPEG, 24, 10, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    return File;
}

TBitmapHandleRecord Filled(int32_t Width, int32_t Height, uint8_t B, uint8_t G, uint8_t R) {
    TBitmapHandleRecord Page = PixTestBitmap(Width, Height, 24);
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* P = PixBitmapRow(Page, Y);
        for (int32_t X = 0; X < Width; ++X, P += 3)
            P[0] = B, P[1] = G, P[2] = R;
    }
    return Page;
}

} // namespace

// Whatever takes the page while the worker still decodes it (reading it, a copy kept of it, a
// copy written) gets the whole picture, the same as a plain load.
TEST(PixLoadBehind, EveryReaderOfThePageGetsTheWholePicture) {
    TPixTempDir Dir;
    const std::string File = WriteJpeg(Dir, 1200, 900);
    TBitmapHandleRecord Plain = LoadWhole(File);
    for (int Reader = 0; Reader < 3; ++Reader) {
        TPixLoadBehind Worker(File, [](int32_t) {});
        TBitmapHandleRecord Page;
        ASSERT_EQ(Worker.TakePage(Page), PIX_SUCCESS);
        TBitmapHandleRecord Copy;
        if (Reader > 0) {
            ASSERT_EQ(Pix_CopyBitmap(&Copy, &Page, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        }
        if (Reader == 2) PixBitmapRow(Copy, 0); // the copy's own pixels, copied from the whole page
        EXPECT_TRUE(SamePixels(Reader > 0 ? Copy : Page, Plain)) << Reader;
        EXPECT_FALSE(PixBitmapPending(Page));
        if (Reader > 0) Pix_FreeBitmap(&Copy);
        Pix_FreeBitmap(&Page);
    }
    Pix_FreeBitmap(&Plain);
}

// A page given up before the worker is done ends the worker; nothing stays behind.
TEST(PixLoadBehind, APageGivenUpOrNeverTakenLeavesNothing) {
    TPixTempDir Dir;
    const std::string File = WriteJpeg(Dir, 1200, 900);
    const size_t Before = PixLiveBitmapCount();
    {
        TPixLoadBehind Worker(File, [](int32_t) {});
        TBitmapHandleRecord Page;
        ASSERT_EQ(Worker.TakePage(Page), PIX_SUCCESS);
        Pix_FreeBitmap(&Page);
    }
    {
        TPixLoadBehind Untaken(File, [](int32_t) {});
    }
    EXPECT_EQ(PixLiveBitmapCount(), Before);
    TPixLoadBehind Missing(Dir.Path("missing.jpg"), [](int32_t) {});
    TBitmapHandleRecord Page;
    EXPECT_NE(Missing.TakePage(Page), PIX_SUCCESS);
}

// A reader on another thread waits for the writer of a pending page, then sees what it wrote.
TEST(PixLoadBehind, ReadersWaitForThePendingWriter) {
    TBitmapHandleRecord Page = Filled(64, 64, 0, 0, 0);
    std::atomic<int> Step{0};
    std::thread Writer([&] {
        PixBeginPendingWrite(Page);
        Step = 1;
        while (Step != 2)
            std::this_thread::yield();
        for (int32_t Y = 0; Y < Page.Height; ++Y)
            std::memset(PixBitmapRow(Page, Y), 0x7F, 64 * 3);
        PixEndPendingWrite(Page);
    });
    while (Step != 1)
        std::this_thread::yield();
    Step = 2;
    const uint8_t* Last = PixBitmapReadRow(Page, 63);
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(Last[63 * 3], 0x7F);
    Writer.join();
    Pix_FreeBitmap(&Page);
}

// While the page is pending, painting shows its stand-in, scaled to the page's place; once
// written, the page itself.
TEST(PixLoadBehind, PaintingShowsTheStandInUntilThePageIsWritten) {
    TBitmapHandleRecord Page = Filled(80, 40, 255, 255, 255);
    TBitmapHandleRecord StandIn = Filled(20, 10, 0, 0, 255); // red, its right half green
    for (int32_t Y = 0; Y < 10; ++Y)
        for (int32_t X = 10; X < 20; ++X)
            PixBitmapRow(StandIn, Y)[X * 3 + 1] = 255, PixBitmapRow(StandIn, Y)[X * 3 + 2] = 0;
    PixBeginPendingWrite(Page);
    ASSERT_TRUE(PixSetStandIn(Page, StandIn));
    QImage Image(40, 20, QImage::Format_RGB32);
    const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
    const TRect Dst(0, 0, 40, 20), RightHalf(40, 0, 80, 40);
    ASSERT_EQ(Pix_PaintDC(DC, &Page, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    EXPECT_EQ(Image.pixel(5, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Image.pixel(35, 10) & 0xFFFFFF, 0x00FF00u);
    ASSERT_EQ(Pix_PaintDC(DC, &Page, &RightHalf, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    EXPECT_EQ(Image.pixel(5, 10) & 0xFFFFFF, 0x00FF00u);
    PixEndPendingWrite(Page);
    ASSERT_EQ(Pix_PaintDC(DC, &Page, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    EXPECT_EQ(Image.pixel(5, 10) & 0xFFFFFF, 0xFFFFFFu);
    DeleteDC(DC);
    Pix_FreeBitmap(&Page);
}
