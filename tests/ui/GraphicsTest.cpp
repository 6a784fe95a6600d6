/*
 * Checks the drawing classes against the system's own view of them: colours against GetSysColor,
 * fonts, pens and brushes against the structures GetObject returns, bitmaps against their raw
 * rows. Bitmaps, icons and pictures are also sent through streams or files and compared with what
 * went in, often byte for byte. Values are picked so that a mistake in channel order, row order,
 * padding or copying changes a checked result. Small helpers build the image and icon data, and
 * the last test feeds in pictures whose declared size does not fit their data.
 */
#include "ui/Graphics.h"

#include "../support/PictureFixtures.h"

#include "platform/win/Gdi.h"
#include "rtl/Streams.h"
#include "ui/Filer.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace GraphicsTest {

TEST(GraphicsColors, ColorToRGBResolvesSystemColoursFromTheTable) {
    // The system colour index sits in the low bits below the clSystemColor flag, and the upper
    // bound is itself a valid index, hence <=.
    for (int32_t I = 0; I <= COLOR_ENDCOLORS; ++I)
        EXPECT_EQ(ColorToRGB(clSystemColor | I), GetSysColor(I)) << I;
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ColorToRGB(clHighlight), GetSysColor(COLOR_HIGHLIGHT));
    // The flag 0x80000000 joined with index 15, the value of COLOR_BTNFACE.
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(clBlue), RGB(0, 0, 255));
    EXPECT_EQ(ColorToRGB(clTeal), RGB(0, 128, 128));
    EXPECT_EQ(ColorToRGB(clSkyBlue), RGB(166, 202, 240));
    // Without the system flag a value passes through unchanged. The same holds for clNone below,
    // although it is no real colour.
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu);
}

TEST(GraphicsObjects, FontSizeAndHeightAt96PixelsPerInch) {
    struct Case {
        int32_t Size;
        int32_t Height;
    };
    // Height is -(Size * 96 / 72), rounded: size 8 gives 10.67 and so -11, size 10 gives 13.33 and
    // so -13. Going back, 11 * 72 / 96 = 8.25 rounds to 8, so the size survives. The minus sign
    // tells GDI that character height is meant, not cell height.
    for (const Case C : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{72, -96}}) {
        TFont F;
        F.SetSize(C.Size);
        EXPECT_EQ(F.Height(), C.Height) << C.Size;
        EXPECT_EQ(F.Size(), C.Size) << C.Size;
    }
    TFont F;
    int Changes = 0;
    // Counts one event for each of name, style, orientation and colour. Setting the height to its
    // present value must not add a fifth.
    F.OnChange = [&](TObject*) { ++Changes; };
    F.SetName("Arial");
    F.SetStyle({fsBold, fsItalic});
    F.SetOrientation(900);
    F.SetColor(clRed);
    F.SetHeight(F.Height()); // no change, no event
    EXPECT_EQ(Changes, 4);
    LOGFONT L;
    ASSERT_GT(GetObject(F.Handle(), sizeof L, &L), 0);
    // No size was set on F, so this is the default height, the same as for size 8.
    EXPECT_EQ(L.lfHeight, -11);
    EXPECT_EQ(L.lfWeight, FW_BOLD);
    EXPECT_EQ(L.lfItalic, 1);
    EXPECT_EQ(L.lfUnderline, 0);
    // Tenths of a degree, so 900 is text turned by 90 degrees.
    EXPECT_EQ(L.lfEscapement, 900);
    EXPECT_STREQ(L.lfFaceName, "Arial");

    TFont G;
    G.Assign(&F);
    EXPECT_EQ(G.Name(), "Arial");
    EXPECT_EQ(G.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(G.Color(), clRed);
    TFont H;
    // The opposite direction: the properties are read back out of an existing GDI font, here one
    // made from the LOGFONT just fetched.
    H.SetHandle(CreateFontIndirect(L));
    EXPECT_EQ(H.Name(), "Arial");
    EXPECT_TRUE(H.Style().Contains(fsItalic));
    EXPECT_EQ(H.Orientation(), 900);
}

TEST(GraphicsObjects, PenAndBrushMakeMatchingGdiObjects) {
    const std::pair<TPenMode, int32_t> Modes[] = {{pmBlack, R2_BLACK},
                                                  {pmWhite, R2_WHITE},
                                                  {pmNop, R2_NOP},
                                                  {pmNot, R2_NOT},
                                                  {pmCopy, R2_COPYPEN},
                                                  {pmNotCopy, R2_NOTCOPYPEN},
                                                  {pmMergePenNot, R2_MERGEPENNOT},
                                                  {pmMaskPenNot, R2_MASKPENNOT},
                                                  {pmMergeNotPen, R2_MERGENOTPEN},
                                                  {pmMaskNotPen, R2_MASKNOTPEN},
                                                  {pmMerge, R2_MERGEPEN},
                                                  {pmNotMerge, R2_NOTMERGEPEN},
                                                  {pmMask, R2_MASKPEN},
                                                  {pmNotMask, R2_NOTMASKPEN},
                                                  {pmXor, R2_XORPEN},
                                                  {pmNotXor, R2_NOTXORPEN}};
    // Compares each pen mode with its GDI raster operation by name, so a reordering of either
    // enumeration shows up as a failure for that mode.
    for (auto [Mode, Rop] : Modes)
        EXPECT_EQ(PenModeToRop2(Mode), Rop) << int(Mode);

    TPen P;
    P.SetColor(clBtnShadow);
    P.SetWidth(3);
    P.SetStyle(psInsideFrame);
    LOGPEN LP;
    ASSERT_GT(GetObject(P.Handle(), sizeof LP, &LP), 0);
    EXPECT_EQ(LP.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
    EXPECT_EQ(LP.lopnWidth.X, 3);
    // The pen holds a system colour, but GDI has to receive the resolved RGB value.
    EXPECT_EQ(LP.lopnColor, GetSysColor(COLOR_BTNSHADOW));
    // Asking for the handle again after a change must give a pen of the new style, not the one
    // fetched above.
    P.SetStyle(psClear);
    ASSERT_GT(GetObject(P.Handle(), sizeof LP, &LP), 0);
    EXPECT_EQ(LP.lopnStyle, static_cast<UINT>(PS_NULL));

    TBrush B;
    B.SetStyle(bsDiagCross);
    B.SetColor(clRed);
    LOGBRUSH LB;
    ASSERT_GT(GetObject(B.Handle(), sizeof LB, &LB), 0);
    EXPECT_EQ(LB.lbStyle, BS_HATCHED);
    EXPECT_EQ(LB.lbHatch, static_cast<uintptr_t>(HS_DIAGCROSS));
    // The order matters: the style is cleared first, so that setting the colour afterwards is what
    // turns the brush solid.
    B.SetStyle(bsClear);
    B.SetColor(clBlue); // a colour makes a clear brush solid
    EXPECT_EQ(B.Style(), bsSolid);
    ASSERT_GT(GetObject(B.Handle(), sizeof LB, &LB), 0);
    EXPECT_EQ(LB.lbStyle, BS_SOLID);
    EXPECT_EQ(LB.lbColor, RGB(0, 0, 255));
}

// One pixel format with the raw bytes that set a single pixel and what should come of them. The
// bytes run from the start of the row, so they also cover pixel 0, which stays black.
struct FormatCase {
    TPixelFormat Format;
    // DIB rows are padded to a multiple of 4 bytes: at 24 bits, 3 pixels take 9 bytes and so 12;
    // at 16 bits 6 become 8; at 1 bit a single byte becomes 4.
    int32_t RowBytes;            // 3 pixels wide
    std::vector<uint8_t> Pixel1; // the bytes of row 1 that make pixel (1, 1)
    TColor Expected;
    // Can differ from what the format's name suggests: pf15bit is stored with 16 bits per pixel,
    // and pfDevice with 32.
    uint16_t FileBits; // bits per pixel of the BMP file written
};

class BitmapFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BitmapFormatTest, ScanLineHasTheDibLayoutOfThePixelFormat) {
    const FormatCase C = GetParam();
    TBitmap B;
    B.SetPixelFormat(C.Format);
    B.SetSize(3, 2);
    EXPECT_EQ(B.PixelFormat(), C.Format);
    ASSERT_EQ(B.RowBytes(), C.RowBytes);
    auto* Row = static_cast<uint8_t*>(B.ScanLine(1));
    // Writes behind the canvas's back, so the reads that follow show that ScanLine and Canvas work
    // on the same memory.
    std::memcpy(Row, C.Pixel1.data(), C.Pixel1.size());
    EXPECT_EQ(B.Canvas()->Pixels(1, 1), C.Expected);
    // The pixel above and the one to the left must stay black, which catches a wrong row order or
    // a wrong offset within the row.
    EXPECT_EQ(B.Canvas()->Pixels(1, 0), clBlack);
    EXPECT_EQ(B.Canvas()->Pixels(0, 1), clBlack);
    // Rows are RowBytes apart, the top row at the highest address (bottom-up DIB).
    EXPECT_EQ(static_cast<uint8_t*>(B.ScanLine(0)) - static_cast<uint8_t*>(B.ScanLine(1)), C.RowBytes);
    // Valid rows are 0 and 1; the height itself is the first index refused.
    EXPECT_THROW(B.ScanLine(2), EInvalidGraphicOperation);
}

TEST_P(BitmapFormatTest, BmpFilesRoundTripByteForByte) {
    const FormatCase C = GetParam();
    TBitmap B;
    B.SetPixelFormat(C.Format);
    B.SetSize(3, 2);
    for (int32_t Y = 0; Y < 2; ++Y)
        std::memcpy(B.ScanLine(Y), C.Pixel1.data(), C.Pixel1.size());
    TMemoryStream S;
    B.SaveToStream(S);
    std::string First(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
    // Parses the written file with a separate reader, so the bit count is not judged by the class
    // that wrote it.
    const TDibImage File = ReadBmp(reinterpret_cast<const uint8_t*>(First.data()), First.size());
    EXPECT_EQ(File.BitCount, C.FileBits);

    // Saving left the position at the end; without the rewind there would be nothing to load.
    S.SetPosition(0);
    TBitmap Back;
    Back.LoadFromStream(S);
    // The file records only 32 bits per pixel, so a device bitmap comes back as pf32bit.
    EXPECT_EQ(Back.PixelFormat(), C.Format == pfDevice ? pf32bit : C.Format);
    EXPECT_EQ(Back.Width(), 3);
    EXPECT_EQ(Back.Height(), 2);
    EXPECT_EQ(Back.Canvas()->Pixels(1, 1), C.Expected);
    // Compares whole rows, padding included, not just the visible pixels.
    for (int32_t Y = 0; Y < 2; ++Y)
        EXPECT_EQ(0, std::memcmp(Back.ScanLine(Y), B.ScanLine(Y), static_cast<size_t>(C.RowBytes)));
    TMemoryStream Again;
    Back.SaveToStream(Again);
    EXPECT_EQ(std::string(static_cast<const char*>(Again.Memory()), static_cast<size_t>(Again.Size())),
              First);
}

// Pixel 1 is reached differently in each format. 0x40 is 01000000, the second bit from the left;
// in 0x09 the low half byte is the second pixel. The 16-bit values are stored low byte first, so
// 0x00, 0x7C is 0x7C00, the five red bits of 5-5-5, while 0xF800 is red in 5-6-5. In 24 and 32
// bits the order is blue, green, red.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, BitmapFormatTest,
    ::testing::Values(FormatCase{pf1bit, 4, {0x40}, clWhite, 1},
                      FormatCase{pf4bit, 4, {0x09}, clRed, 4},               // index 9: red
                      FormatCase{pf8bit, 4, {0x00, 12}, clBlue, 8},          // index 12: blue
                      FormatCase{pf15bit, 8, {0, 0, 0x00, 0x7C}, clRed, 16}, // 0x7C00
                      FormatCase{pf16bit, 8, {0, 0, 0x00, 0xF8}, clRed, 16}, // 0xF800
                      FormatCase{pf24bit, 12, {0, 0, 0, 0x00, 0x00, 0xFF}, clRed, 24},
                      FormatCase{pf32bit, 12, {0, 0, 0, 0, 0xFF, 0x00, 0x00, 0}, clBlue, 32},
                      FormatCase{pfDevice, 12, {0, 0, 0, 0, 0x00, 0xFF, 0x00, 0}, clLime, 32}),
    [](const auto& Info) { return "pf" + std::to_string(static_cast<int>(Info.param.Format)); });

TEST(Bitmap, AssignResizeAndConvert) {
    TBitmap A;
    A.SetPixelFormat(pf24bit);
    A.SetSize(3, 3);
    A.Canvas()->SetPixels(2, 2, clBlue);
    A.Canvas()->SetPixels(0, 0, clRed);
    A.Canvas()->SetPixels(1, 0, clWhite);

    TBitmap B;
    B.Assign(&A);
    EXPECT_EQ(B.PixelFormat(), pf24bit);
    EXPECT_EQ(B.Canvas()->Pixels(2, 2), clBlue);
    B.Canvas()->SetPixels(2, 2, clLime);
    EXPECT_EQ(A.Canvas()->Pixels(2, 2), clBlue); // a copy, not a share

    // Growing keeps the old pixels at their coordinates and fills the new ones with black.
    A.SetSize(4, 4);
    EXPECT_EQ(A.Canvas()->Pixels(2, 2), clBlue);
    EXPECT_EQ(A.Canvas()->Pixels(3, 3), clBlack);
    // Shrinking cuts from the right and the bottom, so the red and white pixels of the top row are
    // what is left for the conversions below.
    A.SetSize(2, 1);
    EXPECT_EQ(A.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(A.Canvas()->Pixels(1, 0), clWhite);

    A.SetPixelFormat(pf4bit);
    EXPECT_EQ(A.Canvas()->Pixels(0, 0), clRed); // in the 16-colour table
    // Red differs from black in one channel but from white in two, so it becomes black.
    A.SetMonochrome(true);
    EXPECT_TRUE(A.Monochrome());
    EXPECT_EQ(A.PixelFormat(), pf1bit);
    EXPECT_EQ(A.Canvas()->Pixels(0, 0), clBlack); // red is nearer black than white
    EXPECT_EQ(A.Canvas()->Pixels(1, 0), clWhite);

    TBitmap Empty;
    B.Assign(&Empty);
    EXPECT_TRUE(B.Empty());
    // Null is accepted as a source too, and leaves the bitmap empty.
    B.Assign(nullptr);
    EXPECT_TRUE(B.Empty());
}

TEST(Bitmap, DormantMaskHandleAndPalette) {
    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(2, 2);
    B.Canvas()->SetPixels(1, 1, clRed);
    // Gives up the GDI handle but not the picture. The next canvas access creates the handle
    // again, as the checks around it show.
    B.Dormant();
    EXPECT_FALSE(B.HandleAllocated());
    EXPECT_EQ(B.Canvas()->Pixels(1, 1), clRed);
    EXPECT_TRUE(B.HandleAllocated());
    B.FreeImage();
    EXPECT_EQ(B.Canvas()->Pixels(1, 1), clRed);

    TBitmap Moved;
    // Hands the GDI bitmap from one object to the other: B lets go of it and is empty afterwards,
    // so the two do not both hold it.
    Moved.SetHandle(B.ReleaseHandle());
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(Moved.Width(), 2);
    EXPECT_EQ(Moved.Canvas()->Pixels(1, 1), clRed);

    // Turns the bitmap into a monochrome mask in which pixels of the given colour become white and
    // the others black.
    Moved.Mask(clRed);
    EXPECT_TRUE(Moved.Monochrome());
    EXPECT_EQ(Moved.Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(Moved.Canvas()->Pixels(0, 0), clBlack);

    TBitmap P;
    P.SetPixelFormat(pf8bit);
    P.SetSize(1, 1);
    HPALETTE Pal = P.Palette();
    ASSERT_NE(Pal, 0u);
    PALETTEENTRY E;
    // Nobody set a palette, so entry 9 comes from the default colour table for 8 bits, where it is
    // red.
    ASSERT_EQ(GetPaletteEntries(Pal, 9, 1, &E), 1u);
    EXPECT_EQ(E.peRed, 255);
    EXPECT_EQ(E.peGreen, 0);
    // A new palette changes the colours, not the indices.
    LOGPALETTE L;
    // A palette of one entry is enough, because the only pixel has index 0. It shows as blue
    // afterwards while its stored byte is still 0.
    L.palNumEntries = 1;
    L.palPalEntry[0] = {0, 0, 255, 0};
    P.SetPalette(CreatePalette(L));
    EXPECT_EQ(P.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(static_cast<uint8_t*>(P.ScanLine(0))[0], 0);
}

// Pixels of every colour channel and alpha value in turn.
QImage PatternImage(int Width, int Height) {
    QImage Image(Width, Height, QImage::Format_ARGB32);
    for (int Y = 0; Y < Height; ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        // Alpha is 255 unless X + Y is divisible by 3, when it is the low byte of X * Y. At X = 4,
        // Y = 2 the sum is 6, so the pixel has red 30, green 10, blue 6 and alpha 8.
        for (int X = 0; X < Width; ++X)
            Row[X] = qRgba((X * 7 + Y) & 255, (X + Y * 3) & 255, (X ^ Y) & 255, (X + Y) % 3 ? 255 : (X * Y) & 255);
    }
    return Image;
}

// A picture read by Qt keeps every pixel in the bitmap, whatever the image's format: 32 bits
// with its alpha when it has one, 24 bits otherwise. The 24-bit colour image crosses the bands
// (64 rows of 16384 pixels) in which the formats other than 32 bits are converted on the way.
TEST(Bitmap, LoadFromImageKeepsEveryPixelOfAnyFormat) {
    const QImage Small = PatternImage(300, 200);
    QImage Indexed(300, 200, QImage::Format_Indexed8);
    // An opaque, a half transparent and a fully transparent entry, so that this image has an alpha
    // channel although its pixels are mere indices.
    Indexed.setColorTable({qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 128), qRgba(0, 255, 0, 0)});
    for (int Y = 0; Y < Indexed.height(); ++Y)
        for (int X = 0; X < Indexed.width(); ++X) Indexed.setPixel(X, Y, (X + Y) % 3);
    // The wide image has 66 rows, two more than one band holds, so its last rows come from a
    // second band.
    const QImage Cases[] = {Small,
                            Small.convertToFormat(QImage::Format_RGB32),
                            Small.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                            PatternImage(16384, 66).convertToFormat(QImage::Format_RGB888),
                            Small.convertToFormat(QImage::Format_Grayscale8),
                            Indexed};
    for (const QImage& Source : Cases) {
        SCOPED_TRACE(static_cast<int>(Source.format()));
        TBitmap B;
        B.LoadFromImage(Source);
        const bool Alpha = Source.hasAlphaChannel();
        ASSERT_EQ(B.PixelFormat(), Alpha ? pf32bit : pf24bit);
        const QImage Expected = Source.convertToFormat(QImage::Format_ARGB32);
        const QImage Loaded = B.ToImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(Loaded.size(), Expected.size());
        // Without alpha in the source the top byte carries no information and is left out of the
        // comparison.
        const QRgb Mask = Alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
        // Differences are counted and checked once, since a check per pixel could print over a
        // million failures for the 16384 x 66 image.
        int Differing = 0;
        for (int Y = 0; Y < Expected.height(); ++Y) {
            const auto* E = reinterpret_cast<const QRgb*>(Expected.constScanLine(Y));
            const auto* L = reinterpret_cast<const QRgb*>(Loaded.constScanLine(Y));
            for (int X = 0; X < Expected.width(); ++X) Differing += ((E[X] ^ L[X]) & Mask) != 0;
        }
        EXPECT_EQ(Differing, 0);
    }
}

TEST(Bitmap, ACorruptStreamIsAnErrorAndLeavesTheBitmap) {
    TBitmap B;
    B.SetSize(2, 2);
    B.Canvas()->SetPixels(0, 0, clRed);
    TMemoryStream Good;
    B.SaveToStream(Good);
    // Drops the last 3 bytes, so the headers are intact and the pixel data ends too early.
    TStringStream Cut(
        std::string(static_cast<const char*>(Good.Memory()), static_cast<size_t>(Good.Size() - 3)));
    // Made 1 pixel wide, unlike the stored 2, so the width tells whether the failed load changed
    // anything.
    TBitmap C;
    C.SetSize(1, 1);
    EXPECT_THROW(C.LoadFromStream(Cut), EReadError);
    EXPECT_EQ(C.Width(), 1);
}

// Exposes the streamed properties of a bitmap.
class TStreamedBitmap : public TBitmap {
public:
    using TBitmap::DefineProperties;
};

TEST(Bitmap, StoresItsPixelsAsTheDataPropertyOfComponentStreams) {
    TStreamedBitmap A;
    A.SetPixelFormat(pf8bit);
    A.SetSize(3, 2);
    A.Canvas()->SetPixels(2, 1, clBlue);
    TMemoryStream S;
    {
        // The inner block ends the writer before the stream is rewound and read.
        TWriter Writer(S);
        Writer.WriteProperties(&A);
    }
    S.SetPosition(0);
    TStreamedBitmap B;
    {
        TReader Reader(S);
        Reader.ReadProperties(&B);
    }
    EXPECT_EQ(B.PixelFormat(), pf8bit);
    EXPECT_EQ(B.Width(), 3);
    EXPECT_EQ(B.Canvas()->Pixels(2, 1), clBlue);

    // An empty bitmap stores nothing.
    TStreamedBitmap Empty;
    TMemoryStream E;
    {
        TWriter Writer(E);
        Writer.WriteProperties(&Empty);
    }
    E.SetPosition(0);
    TStreamedBitmap C;
    // Given a size beforehand, to show that reading a stream without the data property leaves the
    // bitmap as it was.
    C.SetSize(1, 1);
    {
        TReader Reader(E);
        Reader.ReadProperties(&C);
    }
    EXPECT_EQ(C.Width(), 1);
}

// An icon of a 16×16 image (left half transparent, right half red) and an opaque blue 32×32.
std::string TwoSizeIcon() {
    // Pixels are 0xAARRGGBB: 0 is fully transparent, 0xFFFF0000 opaque red and 0xFF0000FF opaque
    // blue. The small image is stored with 24 bits, which have no room for alpha, so its
    // transparency has to be carried by the icon's mask.
    TIconFile File;
    std::vector<uint32_t> Small(16 * 16);
    for (int32_t I = 0; I < 16 * 16; ++I)
        Small[I] = (I % 16) < 8 ? 0 : 0xFFFF0000u;
    File.Entries.push_back(IconEntryFromArgb32(Small.data(), 16, 16, 24));
    std::vector<uint32_t> Large(32 * 32, 0xFF0000FFu);
    File.Entries.push_back(IconEntryFromArgb32(Large.data(), 32, 32, 32));
    std::vector<uint8_t> Bytes = WriteIcon(File);
    return std::string(Bytes.begin(), Bytes.end());
}

TEST(Icon, PicksTheNearestSizeAndDrawsWithItsMask) {
    const std::string Bytes = TwoSizeIcon();
    TStringStream S(Bytes);
    TIcon Icon;
    Icon.LoadFromStream(S);
    EXPECT_EQ(Icon.Width(), 32);
    EXPECT_EQ(Icon.Height(), 32);
    // Choosing a size selects among the stored images: entry 0 is the 16 x 16 one, added first by
    // the helper.
    Icon.SetSize(16, 16);
    EXPECT_EQ(Icon.Width(), 16);
    EXPECT_EQ(Icon.CurrentEntry(), 0);

    TBitmap B;
    B.SetPixelFormat(pf32bit);
    B.SetSize(16, 16);
    // The white ground makes transparency visible: column 3 lies in the transparent left half and
    // stays white, column 12 in the red half.
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(Rect(0, 0, 16, 16));
    B.Canvas()->Draw(0, 0, &Icon);
    EXPECT_EQ(B.Canvas()->Pixels(3, 3), clWhite);
    EXPECT_EQ(B.Canvas()->Pixels(12, 3), clRed);

    TMemoryStream Out;
    Icon.SaveToStream(Out);
    // All images are written back, not only the chosen one, and the result equals the input byte
    // for byte.
    EXPECT_EQ(std::string(static_cast<const char*>(Out.Memory()), static_cast<size_t>(Out.Size())), Bytes);

    TIcon Copy;
    Copy.Assign(&Icon);
    // The copy takes over the chosen size as well, not the 32 it would pick on a fresh load.
    EXPECT_EQ(Copy.Width(), 16);
    EXPECT_NE(Copy.Handle(), 0u);
}

TEST(Picture, LoadsByExtension) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Base = Dir.path().toStdString() + "/";

    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(3, 2);
    B.Canvas()->SetPixels(2, 1, clRed);
    B.SaveToFile(Base + "a.bmp");
    {
        std::ofstream Ico(Base + "b.ico", std::ios::binary);
        Ico << TwoSizeIcon();
    }
    QImage Png(4, 3, QImage::Format_RGB32);
    Png.fill(QColor(0, 0, 255));
    ASSERT_TRUE(Png.save(QString::fromStdString(Base + "c.png")));

    TPicture P;
    int Changes = 0;
    // Each successful load raises the event once, which makes 3 by the end of the three files.
    P.OnChange = [&](TObject*) { ++Changes; };
    P.LoadFromFile(Base + "a.bmp");
    ASSERT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 3);
    EXPECT_EQ(P.Bitmap()->Canvas()->Pixels(2, 1), clRed);
    EXPECT_EQ(P.Bitmap()->PixelFormat(), pf24bit);

    P.LoadFromFile(Base + "b.ico");
    ASSERT_NE(dynamic_cast<TIcon*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 32);

    P.LoadFromFile(Base + "c.png");
    ASSERT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);
    EXPECT_EQ(P.Height(), 3);
    EXPECT_EQ(P.Bitmap()->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Changes, 3);

    // The refused load must leave the picture from c.png in place, hence the check that the height
    // is still 3.
    EXPECT_THROW(P.LoadFromFile(Base + "e.unknownext"), EInvalidGraphic);
    EXPECT_EQ(P.Height(), 3); // unchanged

    TPicture Q;
    Q.Assign(&P);
    EXPECT_EQ(Q.Width(), 4);
    // Called for its effect: asking for an icon while the picture holds a bitmap replaces the
    // bitmap with an icon. P keeps its own graphic, so Q was a real copy.
    Q.Icon();
    EXPECT_NE(dynamic_cast<TIcon*>(Q.Graphic()), nullptr);
    EXPECT_EQ(P.Width(), 4);
}

TEST(Picture, PicturesWhoseDataCannotFillTheirSizeAreRefusedBeforeTheyAreDecoded) {
    // Qt's GIF reader would make a 512 x 60 001 screen for the first far frame.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // The first row is a sound GIF that must load, so the refusals cannot come from turning every
    // GIF away. The rows using substr(6) replace the six signature characters and keep the rest of
    // the data.
    const struct {
        const char* Name;
        std::string Data;
        int Width;  // 0: refused
    } Cases[] = {
        {"filled.gif", OneFrameGif(16, 8, 0, 0, 16, 8), 16},
        {"far-frame.gif", OneFrameGif(512, 0, 60000, 60000, 32768, 1), 0},
        {"far-frame-named.png", OneFrameGif(512, 0, 60000, 60000, 32768, 1), 0},
        // Qt's reader takes a file named .gif for a GIF whatever its signature, and runs its GIF
        // reader even to tell the format of one whose signature is near a GIF's.
        {"far-frame-bad-signature.gif", "GI?89a" + OneFrameGif(512, 0, 60000, 60000, 32768, 1).substr(6), 0},
        {"far-frame-near-signature.gif", "GI8F9a" + OneFrameGif(512, 0, 60000, 60000, 32768, 1).substr(6), 0},
        {"huge-screen.gif", OneFrameGif(4000, 4000, 0, 0, 16, 8), 0},
        // Read by content: a 78-byte bitmap of 3 x 2 097 154 pixels, bottom up and top down.
        {"tall-bitmap-named.jpg", TallBitmap(2097154), 0},
        {"tall-top-down-bitmap-named.tif", TallBitmap(-2097154), 0},
    };
    for (const auto& C : Cases) {
        const std::string Name = Dir.path().toStdString() + "/" + C.Name;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before it is loaded.
        std::ofstream(Name, std::ios::binary) << C.Data;
        TPicture P;
        if (C.Width) {
            P.LoadFromFile(Name);
            EXPECT_EQ(P.Width(), C.Width) << C.Name;
        } else {
            EXPECT_THROW(P.LoadFromFile(Name), EInvalidGraphic) << C.Name;
            // The picture was new, so a null graphic shows that the refusal left nothing half
            // loaded behind.
            EXPECT_EQ(P.Graphic(), nullptr) << C.Name;
        }
    }
}

} // namespace GraphicsTest
