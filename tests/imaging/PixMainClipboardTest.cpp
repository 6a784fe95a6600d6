/*
 * Checks how a picture gets into and out of a TPixImage through the clipboard and from a device
 * context. A copy from one control is pasted into another and compared pixel by pixel. Failing
 * pastes and captures must report an error, as an exception or a return code, and leave the
 * current picture in place. The last test checks the byte size reported for a page.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixProcess.h"
#include "platform/win/Gdi.h"
#include "ui/Clipbrd.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

void LoadTestPage(TPixImage& I, int32_t Width, int32_t Height, int32_t Page = 0) {
    TBitmapHandleRecord B = TestPage(Width, Height, Page);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
}

} // namespace

TEST(PixMainClipboard, CopyThenPasteCarriesThePicture) {
    TPixImage Source(nullptr);
    LoadTestPage(Source, 6, 5);
    ASSERT_EQ(Source.Copy(CLIPBOARD_COPY), PIX_SUCCESS);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    TPixImage Target(nullptr);
    // The target starts with page 1 at 3 x 3, so a paste that did nothing would show in both size
    // and colours.
    LoadTestPage(Target, 3, 3, 1);
    EXPECT_EQ(Target.Paste(CLIPBOARD_TEST), 1);
    EXPECT_EQ(Target.BitmapWidth(), 3); // the test leaves the picture alone
    int Changes = 0;
    Target.OnChange = [&](TObject*) { ++Changes; };
    ASSERT_EQ(Target.Paste(0), PIX_SUCCESS);
    ASSERT_TRUE(Target.ImageAllocated());
    EXPECT_EQ(Target.BitmapListCount(), 1);
    EXPECT_EQ(Target.BitmapWidth(), 6);
    EXPECT_EQ(Target.BitmapHeight(), 5);
    for (int32_t Y = 0; Y < 5; ++Y)
        for (int32_t X = 0; X < 6; ++X)
            EXPECT_EQ(PixelOf(*Target.Bitmap(), X, Y), TestColor(0, X, Y)) << X << "," << Y;
}

TEST(PixMainClipboard, PasteWithoutAPictureOnTheClipboardLeavesTheControlAlone) {
    Clipboard()->SetAsText("no picture here");
    TPixImage I(nullptr);
    I.SetName("Image1");
    LoadTestPage(I, 4, 3);
    EXPECT_EQ(I.Paste(CLIPBOARD_TEST), 0);
    EXPECT_THROW(I.Paste(0), EPixImageError);
    EXPECT_EQ(I.LastError(), PIX_FAILURE);
    // With method errors off, the same failed paste comes back as a return code instead of an
    // exception.
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(I.Paste(0), PIX_FAILURE);
    ASSERT_TRUE(I.ImageAllocated());
    EXPECT_EQ(I.BitmapWidth(), 4);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 1), TestColor(0, 2, 1));

    TPixImage Empty(nullptr);
    Empty.SetEnableMethodErrors(false);
    EXPECT_EQ(Empty.Paste(0), PIX_FAILURE);
    EXPECT_FALSE(Empty.ImageAllocated());
}

TEST(PixMainClipboard, CaptureTakesARectangleOfADCAsThePicture) {
    QImage Screen(10, 8, QImage::Format_RGB32);
    Screen.fill(0x808080);
    Screen.setPixel(2, 3, 0xFF0000);
    Screen.setPixel(5, 5, 0x0000FF);
    const HDC DC = CreateImageDC(&Screen, TPoint(0, 0));
    TPixImage I(nullptr);
    I.SetName("Image1");
    LoadTestPage(I, 2, 2);
    ASSERT_EQ(I.Capture(DC, 2, 3, 4, 3), PIX_SUCCESS);
    EXPECT_EQ(I.BitmapWidth(), 4);
    EXPECT_EQ(I.BitmapHeight(), 3);
    // The captured rectangle starts at (2, 3), so screen pixel (2, 3) lands at (0, 0) and (5, 5)
    // at (3, 2). QImage keeps red in the high byte while PixelOf reports it in the low one, so
    // 0xFF0000 is read back as 0x0000FF.
    EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 0), 0x0000FFu);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 3, 2), 0xFF0000u);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), 0x808080u);
    EXPECT_TRUE(I.EnableMethodErrors());
    EXPECT_FALSE(I.RefBitmap());
    try {
        // A width of 0 is the failing input here.
        I.Capture(DC, 0, 0, 0, 5);
        ADD_FAILURE() << "captured nothing";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message().rfind("Image1 \nError code: -13\nCapture: ", 0), 0u) << E.Message();
    }
    EXPECT_EQ(I.BitmapWidth(), 4); // a failed capture keeps the picture
    EXPECT_FALSE(I.Processing());
    DeleteDC(DC);
}

TEST(PixMainClipboard, BitmapSizeIsThePagesPixelData) {
    TPixImage I(nullptr);
    LoadTestPage(I, 6, 5);
    EXPECT_EQ(I.BitmapSize(), 20 * 5); // 18 bytes a row, padded to 20
    EXPECT_EQ(I.LastError(), PIX_SUCCESS);
}
