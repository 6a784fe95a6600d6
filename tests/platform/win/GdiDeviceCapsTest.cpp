// GetDeviceCaps answers from the DC: memory, image, screen and printer DCs.
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TCapsCase {
    int32_t Index;
    int32_t Expected;
};

// Failures are non-fatal, so one run reports every wrong index. The index is in the message
// because all cases share this line.
void ExpectCaps(HDC DC, const std::vector<TCapsCase>& Cases) {
    for (const TCapsCase& C : Cases) EXPECT_EQ(GetDeviceCaps(DC, C.Index), C.Expected) << "index " << C.Index;
}

// Compared for equality, so an extra capability bit fails the test as surely as a missing one.
constexpr int32_t AllRasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

}  // namespace

TEST(GdiDeviceCaps, MemoryDCFollowsItsBitmap) {
    const HDC DC = CreateCompatibleDC(0);
    ASSERT_NE(DC, 0u);
    // The default 1×1 monochrome bitmap, then a colour bitmap.
    ExpectCaps(DC, {{TECHNOLOGY, DT_RASDISPLAY}, {BITSPIXEL, 1}, {NUMCOLORS, 2}, {PLANES, 1}});
    const HBITMAP Bitmap = CreateBitmap(40, 30, 1, 32, nullptr);
    const HGDIOBJ Old = SelectObject(DC, Bitmap);
    // Resolution and physical size describe the screen, not the selected 40×30 bitmap; only the
    // colour values follow the bitmap. NUMCOLORS is -1 above 8 bits per pixel, and an unknown
    // index answers 0. The sizes in millimetres hold only for a 1024×768 screen.
    ExpectCaps(DC, {{TECHNOLOGY, DT_RASDISPLAY},
                    {LOGPIXELSX, 96},
                    {LOGPIXELSY, 96},
                    {BITSPIXEL, 32},
                    {PLANES, 1},
                    {NUMCOLORS, -1},
                    {RASTERCAPS, AllRasterCaps},
                    {HORZRES, GetSystemMetrics(SM_CXSCREEN)},
                    {VERTRES, GetSystemMetrics(SM_CYSCREEN)},
                    {HORZSIZE, 271},  // 1024 px at 96 dpi = 270.9 mm
                    {VERTSIZE, 203},  // 768 px = 203.2 mm
                    {PHYSICALWIDTH, 0},
                    {PHYSICALHEIGHT, 0},
                    {PHYSICALOFFSETX, 0},
                    {PHYSICALOFFSETY, 0},
                    {SIZEPALETTE, 0},
                    {12345, 0}});
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
}

TEST(GdiDeviceCaps, ImageDCReportsItsImageSize) {
    QImage Image(120, 90, QImage::Format_RGB32);
    const HDC DC = CreateImageDC(&Image, {0, 0});
    ASSERT_NE(DC, 0u);
    // Unlike a memory DC, an image DC takes HORZRES and VERTRES from the image it draws on.
    ExpectCaps(DC, {{TECHNOLOGY, DT_RASDISPLAY}, {HORZRES, 120}, {VERTRES, 90}, {LOGPIXELSX, 96}, {BITSPIXEL, 32}});
    DeleteDC(DC);
}

TEST(GdiDeviceCaps, PrinterDCReportsThePrinter) {
    // A Letter page at 300 dpi with a quarter-inch left and a sixth-inch top margin.
    TPrinterCaps Caps;
    Caps.DpiX = Caps.DpiY = 300;
    Caps.PageWidth = 2400;
    Caps.PageHeight = 3200;
    // The paper is 8.5 × 300 by 11 × 300 dots. The printable page is smaller and starts at the
    // offset, so 75 + 2400 stays within 2550.
    Caps.PaperWidth = 2550;
    Caps.PaperHeight = 3300;
    Caps.OffsetX = 75;
    Caps.OffsetY = 50;
    // The image is a tenth of the page in each direction, so the expected 2400 and 3200 can come
    // only from Caps and not from the image.
    QImage Page(Caps.PageWidth / 10, Caps.PageHeight / 10, QImage::Format_ARGB32_Premultiplied);
    const HDC DC = CreatePrinterImageDC(&Page, Caps);
    ASSERT_NE(DC, 0u);
    // Millimetres are dots / dpi * 25.4, rounded to the nearest: 2400 / 300 * 25.4 = 203.2 gives
    // 203.
    ExpectCaps(DC, {{TECHNOLOGY, DT_RASPRINTER},
                    {LOGPIXELSX, 300},
                    {LOGPIXELSY, 300},
                    {HORZRES, 2400},
                    {VERTRES, 3200},
                    {HORZSIZE, 203},  // 8 in = 203.2 mm
                    {VERTSIZE, 271},  // 10.67 in = 270.9 mm
                    {PHYSICALWIDTH, 2550},
                    {PHYSICALHEIGHT, 3300},
                    {PHYSICALOFFSETX, 75},
                    {PHYSICALOFFSETY, 50},
                    {BITSPIXEL, 32},
                    {PLANES, 1},
                    {RASTERCAPS, AllRasterCaps}});
    // It draws into the page like any image DC.
    EXPECT_TRUE(PatBlt(DC, 0, 0, 2, 2, BLACKNESS));
    // The alpha byte must be 0xFF too: the page has an alpha channel, and black with zero alpha
    // would be transparent.
    EXPECT_EQ(Page.pixel(1, 1), 0xFF000000u);
    DeleteDC(DC);

    // A null image and a palette image are both refused with 0, even when the caps are valid.
    EXPECT_EQ(CreatePrinterImageDC(nullptr, Caps), 0u);
    QImage Indexed(4, 4, QImage::Format_Indexed8);
    EXPECT_EQ(CreatePrinterImageDC(&Indexed, Caps), 0u);
}

TEST(GdiDeviceCaps, ScreenDCReportsTheScreen) {
    // Both spellings of the device name must work, so the lookup ignores case. All three DCs are
    // created before the first pass, and each is deleted at the end of its own.
    for (const HDC DC : {CreateScreenDC(), CreateDC("DISPLAY"), CreateDC("display")}) {
        ASSERT_NE(DC, 0u);
        EXPECT_TRUE(IsScreenDC(DC));
        ExpectCaps(DC, {{TECHNOLOGY, DT_RASDISPLAY},
                        {HORZRES, GetSystemMetrics(SM_CXSCREEN)},
                        {VERTRES, GetSystemMetrics(SM_CYSCREEN)},
                        {LOGPIXELSX, 96},
                        {LOGPIXELSY, 96},
                        {BITSPIXEL, 32}});
        EXPECT_TRUE(DeleteDC(DC));
    }
    // Other device names, the empty one included, give no DC.
    EXPECT_EQ(CreateDC("WINSPOOL"), 0u);
    EXPECT_EQ(CreateDC(""), 0u);
    // A null DC answers 0 and doesn't fall back to the screen's values.
    EXPECT_EQ(GetDeviceCaps(0, LOGPIXELSX), 0);
}
