// Pixel fixtures for bit blits: every raster code on 2×2 inputs, monochrome/colour conversion,
// stretching, masks, transparency and alpha.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A memory DC with a 32-bit bitmap of the given pixels (row by row).
class TMemorySurface {
public:
    // Only a Bpp of 1 makes a monochrome bitmap; any other value gives a bitmap compatible with
    // the screen. Without Pixels nothing is drawn, so the caller must not rely on the initial
    // contents.
    TMemorySurface(int32_t Width, int32_t Height, std::vector<COLORREF> Pixels = {}, UINT Bpp = 32) {
        DC = CreateCompatibleDC(0);
        Bitmap = Bpp == 1 ? CreateBitmap(Width, Height, 1, 1, nullptr) : CreateCompatibleBitmap(0, Width, Height);
        Old = SelectObject(DC, Bitmap);
        for (size_t I = 0; I < Pixels.size(); ++I)
            SetPixel(DC, static_cast<int32_t>(I) % Width, static_cast<int32_t>(I) / Width, Pixels[I]);
    }
    // The bitmap must be deselected before it can be deleted, so Old is restored first.
    ~TMemorySurface() {
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    // A copy would own the same handles and delete them a second time.
    TMemorySurface(const TMemorySurface&) = delete;
    TMemorySurface& operator=(const TMemorySurface&) = delete;
    HDC DC = 0;
    HBITMAP Bitmap = 0;
    HGDIOBJ Old = 0;
};

TEST(GdiBlits, EveryRasterCodeOnTwoByTwoInputs) {
    const std::vector<COLORREF> Src{RGB(0xF0, 0x0F, 0x33), RGB(0x00, 0xFF, 0xAA), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0)};
    const std::vector<COLORREF> Dst{RGB(0x55, 0xAA, 0x0F), RGB(0xFF, 0x00, 0x3C), RGB(0x12, 0x34, 0x56), RGB(0xFF, 0xFF, 0xFF)};
    const COLORREF Pat = RGB(0xC3, 0x5A, 0x99);
    using TFn = std::function<uint32_t(uint32_t, uint32_t, uint32_t)>;
    // Each function states the code's truth table on whole COLORREF values, with pattern, source
    // and destination as arguments. The operations are bitwise, so the channels don't affect each
    // other: SRCINVERT on the first pixel gives F0^55, 0F^AA, 33^0F = A5, A5, 3C. The last code
    // takes the source where the pattern bit is 1 and the destination where it is 0. Inversions
    // also set the unused high byte, so the comparison masks it off.
    const std::vector<std::pair<DWORD, TFn>> Codes{
        {SRCCOPY, [](uint32_t, uint32_t S, uint32_t) { return S; }},
        {SRCPAINT, [](uint32_t, uint32_t S, uint32_t D) { return S | D; }},
        {SRCAND, [](uint32_t, uint32_t S, uint32_t D) { return S & D; }},
        {SRCINVERT, [](uint32_t, uint32_t S, uint32_t D) { return S ^ D; }},
        {SRCERASE, [](uint32_t, uint32_t S, uint32_t D) { return S & ~D; }},
        {NOTSRCCOPY, [](uint32_t, uint32_t S, uint32_t) { return ~S; }},
        {NOTSRCERASE, [](uint32_t, uint32_t S, uint32_t D) { return ~(S | D); }},
        {MERGECOPY, [](uint32_t P, uint32_t S, uint32_t) { return P & S; }},
        {MERGEPAINT, [](uint32_t, uint32_t S, uint32_t D) { return ~S | D; }},
        {PATCOPY, [](uint32_t P, uint32_t, uint32_t) { return P; }},
        {PATPAINT, [](uint32_t P, uint32_t S, uint32_t D) { return P | ~S | D; }},
        {PATINVERT, [](uint32_t P, uint32_t, uint32_t D) { return P ^ D; }},
        {DSTINVERT, [](uint32_t, uint32_t, uint32_t D) { return ~D; }},
        {BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {ROP_DSPDxax, [](uint32_t P, uint32_t S, uint32_t D) { return (S & P) | (~S & D); }},
    };
    TMemorySurface Source(2, 2, Src);
    for (const auto& [Code, Expect] : Codes) {
        // The destination is an operand and is overwritten, so each code starts from a fresh
        // surface; the source is only read and can be shared.
        TGdiSurface D(2, 2);
        for (int32_t I = 0; I < 4; ++I) SetPixel(D.DC, I % 2, I / 2, Dst[I]);
        // Declared after D, so it is destroyed before the surface whose DC it uses.
        TSelected Brush(D.DC, CreateSolidBrush(Pat));
        ASSERT_TRUE(BitBlt(D.DC, 0, 0, 2, 2, Source.DC, 0, 0, Code));
        for (int32_t I = 0; I < 4; ++I)
            EXPECT_EQ(D.At(I % 2, I / 2), Expect(Pat, Src[I], Dst[I]) & 0xFFFFFFu) << std::hex << "code " << Code << " pixel " << I;
    }
}

TEST(GdiBlits, PatBltNeedsNoSourceAndRefusesSourceCodes) {
    TGdiSurface S(3, 1, GdiRed);
    // A deep copy is needed, since the later calls change the pixels of S.Image.
    const QImage Before = S.Image.copy();
    TSelected Brush(S.DC, CreateSolidBrush(GdiBlue));
    EXPECT_TRUE(PatBlt(S.DC, 0, 0, 2, 1, PATINVERT));
    // Red XOR blue is magenta. Pixel 2 lies outside the 2-pixel box and stays red.
    EXPECT_EQ(S.At(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(S.At(2, 0), GdiRed);
    // XOR with the same pattern a second time restores the original pixels.
    EXPECT_TRUE(PatBlt(S.DC, 0, 0, 2, 1, PATINVERT));
    EXPECT_EQ(S.Image, Before);
    // SRCCOPY reads a source, and PatBlt has none to offer.
    EXPECT_FALSE(PatBlt(S.DC, 0, 0, 2, 1, SRCCOPY));
}

TEST(GdiBlits, MonochromeSourceTakesTextAndBackgroundColours) {
    // CreateBitmap expects rows padded to 16 bits, so each 2-pixel row takes two bytes, with the
    // leftmost pixel in the highest bit.
    const uint8_t Bits[] = {0x40, 0x00, 0x80, 0x00};  // rows: 0 1 / 1 0
    HBITMAP Mono = CreateBitmap(2, 2, 1, 1, Bits);
    HDC MemDC = CreateCompatibleDC(0);
    HGDIOBJ Old = SelectObject(MemDC, Mono);
    TGdiSurface D(2, 2);
    // The colours come from the destination DC: a 0 bit becomes the text colour and a 1 bit the
    // background colour.
    SetTextColor(D.DC, GdiRed);
    SetBkColor(D.DC, GdiBlue);
    BitBlt(D.DC, 0, 0, 2, 2, MemDC, 0, 0, SRCCOPY);
    EXPECT_EQ(D.At(0, 0), GdiRed);
    EXPECT_EQ(D.At(1, 0), GdiBlue);
    EXPECT_EQ(D.At(0, 1), GdiBlue);
    EXPECT_EQ(D.At(1, 1), GdiRed);
    // A memory DC reports the depth of the bitmap selected into it.
    EXPECT_EQ(GetDeviceCaps(MemDC, BITSPIXEL), 1);
    SelectObject(MemDC, Old);
    DeleteObject(Mono);
    DeleteDC(MemDC);
}

TEST(GdiBlits, ColourSourceOnMonochromeMarksTheBackgroundColour) {
    TGdiSurface Src(3, 1);
    SetPixel(Src.DC, 0, 0, GdiGreen);
    SetPixel(Src.DC, 1, 0, GdiRed);
    SetPixel(Src.DC, 2, 0, GdiGreen);
    // In this direction the background colour of the source DC decides: pixels equal to it become
    // 1 (white), all others 0 (black).
    SetBkColor(Src.DC, GdiGreen);
    TMemorySurface Mono(3, 1, {}, 1);
    ASSERT_TRUE(BitBlt(Mono.DC, 0, 0, 3, 1, Src.DC, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(Mono.DC, 0, 0), GdiWhite);
    EXPECT_EQ(GetPixel(Mono.DC, 1, 0), GdiBlack);
    EXPECT_EQ(GetPixel(Mono.DC, 2, 0), GdiWhite);

    // The classic mask idiom: AND the mask, then OR the image with black where transparent.
    TGdiSurface D(3, 1, GdiBlue);
    // Black text and white background expand the mask to all-zero and all-one colours, so SRCAND
    // clears the destination under 0 bits and keeps it under 1 bits. Other colours would tint the
    // result.
    SetTextColor(D.DC, GdiBlack);
    SetBkColor(D.DC, GdiWhite);
    BitBlt(D.DC, 0, 0, 3, 1, Mono.DC, 0, 0, SRCAND);
    EXPECT_EQ(D.At(0, 0), GdiBlue);
    EXPECT_EQ(D.At(1, 0), GdiBlack);
}

TEST(GdiBlits, ARasterCodeChangesOnlyPixelsInsideTheClipAndTheSource) {
    TMemorySurface Src(2, 1, {GdiRed, GdiGreen});
    TGdiSurface D(4, 1, GdiBlue);
    const HRGN Clip = CreateRectRgn(1, 0, 4, 1);
    SelectClipRgn(D.DC, Clip);
    // SelectClipRgn copies the region, so the caller still owns this handle and can delete it at
    // once.
    DeleteObject(Clip);
    // The box is 4 pixels wide but the source only 2, so columns 2 and 3 have no source pixel to
    // combine with and must stay as they are.
    ASSERT_TRUE(BitBlt(D.DC, 0, 0, 4, 1, Src.DC, 0, 0, SRCPAINT));
    EXPECT_EQ(D.At(0, 0), GdiBlue);                 // clipped away
    EXPECT_EQ(D.At(1, 0), RGB(0, 255, 255));       // green | blue
    EXPECT_EQ(D.At(2, 0), GdiBlue);                 // past the source's right edge
    EXPECT_EQ(D.At(3, 0), GdiBlue);
}

TEST(GdiBlits, StretchAndMirror) {
    TMemorySurface Src(2, 1, {GdiRed, GdiBlue});
    TGdiSurface D(4, 2);
    StretchBlt(D.DC, 0, 0, 4, 2, Src.DC, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(D.Picture({0, 0, 4, 2}, {{GdiRed, 'r'}, {GdiBlue, 'b'}}), "rrbb\nrrbb\n");
    // A negative width runs left from x = 4 over columns 3 to 0, so the red source pixel lands on
    // the right. Only row 0 is redrawn.
    StretchBlt(D.DC, 4, 0, -4, 1, Src.DC, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(D.Picture({0, 0, 4, 1}, {{GdiRed, 'r'}, {GdiBlue, 'b'}}), "bbrr\n");
}

TEST(GdiBlits, OverlappingCopyWithinOneSurface) {
    TGdiSurface S(4, 2);
    const COLORREF Row[] = {GdiRed, GdiGreen, GdiBlue, GdiWhite};
    for (int32_t X = 0; X < 4; ++X) SetPixel(S.DC, X, 0, Row[X]);
    // The ranges overlap by two pixels. Copying left to right in place would read pixels already
    // overwritten and give "rrrr" instead of "rrgb".
    BitBlt(S.DC, 1, 0, 3, 1, S.DC, 0, 0, SRCCOPY);
    const std::map<COLORREF, char> Key{{GdiRed, 'r'}, {GdiGreen, 'g'}, {GdiBlue, 'b'}, {GdiWhite, '.'}};
    EXPECT_EQ(S.Picture({0, 0, 4, 1}, Key), "rrgb\n");
    BitBlt(S.DC, 0, 1, 4, 1, S.DC, 0, 0, SRCCOPY);
    // Now the overlap runs the other way, over two rows: columns 1 to 3 move left by one, and
    // column 3 keeps its blue, so "rrgb" becomes "rgbb".
    BitBlt(S.DC, 0, 0, 3, 2, S.DC, 1, 0, SRCCOPY);
    EXPECT_EQ(S.Picture({0, 0, 4, 2}, Key), "rgbb\nrgbb\n");
}

TEST(GdiBlits, CopiesOnlyInsideTheClip) {
    TMemorySurface Src(4, 4, std::vector<COLORREF>(16, GdiRed));
    TGdiSurface D(4, 4);
    HRGN Clip = CreateRectRgn(1, 1, 3, 3);
    SelectClipRgn(D.DC, Clip);
    DeleteObject(Clip);
    BitBlt(D.DC, 0, 0, 4, 4, Src.DC, 0, 0, SRCCOPY);
    // The drawn area is exactly the clip, columns and rows 1 and 2; right and bottom are
    // exclusive.
    EXPECT_EQ(D.Ink(GdiWhite), TRect(1, 1, 3, 3));
}

TEST(GdiBlits, HugeBoxesCostOnlyTheVisiblePart) {
    TMemorySurface Src(2, 1, {GdiRed, GdiBlue});
    TGdiSurface D(4, 4);
    SetStretchBltMode(D.DC, HALFTONE);
    // The box has 10^18 pixels, so work must be limited to the visible 4×4 part. Each source pixel
    // spans 500 million columns, which puts (3, 3) deep inside the red one.
    ASSERT_TRUE(StretchBlt(D.DC, 0, 0, 1000000000, 1000000000, Src.DC, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(D.At(3, 3), GdiRed);
    // From -10^9 the box reaches +10^9 and covers the whole surface. BLACKNESS reads no source, so
    // the source DC can be 0. The empty box expected below means no pixel differs from black.
    ASSERT_TRUE(BitBlt(D.DC, -1000000000, -1000000000, 2000000000, 2000000000, 0, 0, 0, BLACKNESS));
    EXPECT_EQ(D.Ink(GdiBlack), TRect());
}

TEST(GdiBlits, MaskBltChoosesTheCodeByMaskBit) {
    TMemorySurface Src(2, 1, {GdiRed, GdiRed});
    const uint8_t MaskBits[] = {0x80, 0x00};  // pixel 0 is 1, pixel 1 is 0
    HBITMAP Mask = CreateBitmap(2, 1, 1, 1, MaskBits);
    TGdiSurface D(2, 1, GdiBlue);
    // The first code applies where the mask bit is 1 and the second where it is 0. The second
    // leaves the destination alone, so pixel 1 stays blue.
    ASSERT_TRUE(MaskBlt(D.DC, 0, 0, 2, 1, Src.DC, 0, 0, Mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(D.At(0, 0), GdiRed);
    EXPECT_EQ(D.At(1, 0), GdiBlue);
    DeleteObject(Mask);
}

TEST(GdiBlits, TransparentBltSkipsTheTransparentColour) {
    TMemorySurface Src(3, 1, {GdiRed, GdiGreen, GdiBlue});
    TGdiSurface D(6, 1, GdiWhite);
    // Each source pixel is stretched to two columns, so green would fall on columns 2 and 3, which
    // keep the white background.
    ASSERT_TRUE(TransparentBlt(D.DC, 0, 0, 6, 1, Src.DC, 0, 0, 3, 1, GdiGreen));
    EXPECT_EQ(D.Picture({0, 0, 6, 1}, {{GdiRed, 'r'}, {GdiBlue, 'b'}, {GdiWhite, '.'}}), "rr..bb\n");
}

TEST(GdiBlits, AlphaBlendWithConstantAndPerPixelAlpha) {
    TMemorySurface Red(1, 1, {GdiRed});
    TGdiSurface D(1, 1, GdiWhite);
    BLENDFUNCTION Half;
    Half.SourceConstantAlpha = 128;
    ASSERT_TRUE(AlphaBlend(D.DC, 0, 0, 1, 1, Red.DC, 0, 0, 1, 1, Half));
    // Alpha 128 of 255 leaves 127/255 of the white: green and blue become 127, while red is 128 +
    // 127 = 255.
    EXPECT_EQ(D.At(0, 0), RGB(255, 127, 127));

    // A premultiplied half-transparent red from a 32-bit DIB section.
    BITMAPINFO Info{};
    Info.bmiHeader.biWidth = 1;
    Info.bmiHeader.biHeight = -1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Dib = CreateDIBSection(0, &Info, DIB_RGB_COLORS, &Bits, 0, 0);
    ASSERT_NE(Dib, 0u);
    // Premultiplied means the colour is already scaled by alpha: full red at alpha 128 is stored
    // as 128.
    const uint8_t Pixel[] = {0, 0, 128, 128};  // B, G, R, A
    std::memcpy(Bits, Pixel, 4);
    HDC MemDC = CreateCompatibleDC(0);
    HGDIOBJ Old = SelectObject(MemDC, Dib);
    // The first blend left the pixel pink, so it is reset to give both blends the same start. The
    // source's 128 is then added to 127 from the white, with no further scaling by alpha.
    D.Fill(GdiWhite);
    BLENDFUNCTION PerPixel;
    PerPixel.AlphaFormat = AC_SRC_ALPHA;
    ASSERT_TRUE(AlphaBlend(D.DC, 0, 0, 1, 1, MemDC, 0, 0, 1, 1, PerPixel));
    EXPECT_EQ(D.At(0, 0), RGB(255, 127, 127));
    // A 2-pixel source box reaches past the 1-pixel bitmap, and AlphaBlend refuses it instead of
    // clipping.
    EXPECT_FALSE(AlphaBlend(D.DC, 0, 0, 1, 1, MemDC, 0, 0, 2, 1, PerPixel));
    SelectObject(MemDC, Old);
    DeleteObject(Dib);
    DeleteDC(MemDC);
}

}  // namespace
