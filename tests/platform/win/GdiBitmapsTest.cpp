// DIB sections of every depth keep their bits in the Windows layout; GetDIBits/SetDIBits
// convert rows; GetObject describes bitmaps.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A positive Height makes a bottom-up DIB and a negative one a top-down DIB. Table gives the
// palette in index order and must fit in bmiColors; direct-colour depths pass none.
BITMAPINFO DibInfo(int32_t Width, int32_t Height, WORD Bits, std::vector<COLORREF> Table = {}) {
    BITMAPINFO Info{};
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = Height;
    Info.bmiHeader.biBitCount = Bits;
    for (size_t I = 0; I < Table.size(); ++I) {
        Info.bmiColors[I].rgbRed = GetRValue(Table[I]);
        Info.bmiColors[I].rgbGreen = GetGValue(Table[I]);
        Info.bmiColors[I].rgbBlue = GetBValue(Table[I]);
    }
    // Without a table this is 0, which in a DIB header means the full palette for depths up to 8
    // and no palette above that.
    Info.bmiHeader.biClrUsed = static_cast<DWORD>(Table.size());
    return Info;
}

// A DIB section selected into a memory DC.
struct TDibSurface {
    // CreateDIBSection stores the address of the pixel memory in Bits, so whatever is drawn
    // through DC can be checked as raw bytes. A failure isn't reported here, so tests assert on
    // Bitmap before they touch Bytes().
    TDibSurface(const BITMAPINFO& Info) {
        Bitmap = CreateDIBSection(0, &Info, DIB_RGB_COLORS, &Bits, 0, 0);
        DC = CreateCompatibleDC(0);
        Old = SelectObject(DC, Bitmap);
    }
    // The old bitmap goes back first because GDI doesn't delete a bitmap that is still selected
    // into a DC.
    ~TDibSurface() {
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    // The memory belongs to the DIB section, so the pointer is valid only until Bitmap is deleted.
    uint8_t* Bytes() const { return static_cast<uint8_t*>(Bits); }
    HBITMAP Bitmap = 0;
    HDC DC = 0;
    HGDIOBJ Old = 0;
    void* Bits = nullptr;
};

TEST(GdiBitmaps, EightBitBottomUpRowsArePaddedAndIndexed) {
    TDibSurface S(DibInfo(3, 2, 8, {GdiBlack, GdiRed, GdiGreen, GdiBlue}));
    ASSERT_NE(S.Bitmap, 0u);
    HBRUSH Red = CreateSolidBrush(GdiRed);
    FillRect(S.DC, {0, 0, 3, 1}, Red);  // the top row is the last in memory
    DeleteObject(Red);
    // Three one-byte pixels are padded to a 4-byte row. The bottom row comes first with index 0
    // (black), then the top row with index 1 (red), each ending in a padding byte.
    const uint8_t Expected[] = {0, 0, 0, 0, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(S.Bytes(), Expected, sizeof(Expected)), 0);
    S.Bytes()[0] = 3;  // the caller writes the bottom-left pixel directly
    // Reading through the DC has to see the direct write: byte 0 is pixel (0, 1), and index 3 is
    // blue.
    EXPECT_EQ(GetPixel(S.DC, 0, 1), GdiBlue);
    DIBSECTION Section;
    ASSERT_EQ(GetObject(S.Bitmap, sizeof(Section), &Section), static_cast<int32_t>(sizeof(Section)));
    EXPECT_EQ(Section.dsBm.bmBits, S.Bits);
    EXPECT_EQ(Section.dsBm.bmWidthBytes, 4);
    EXPECT_EQ(Section.dsBm.bmBitsPixel, 8);
    // Two rows of 4 bytes, padding included.
    EXPECT_EQ(Section.dsBmih.biSizeImage, 8u);
}

TEST(GdiBitmaps, EveryDepthStoresPixelsInItsOwnLayout) {
    struct TCase {
        WORD Bits;
        std::vector<COLORREF> Table;
        std::vector<uint8_t> FirstRow;  // after drawing pixel 0 red and pixel 1 white, top-down
    };
    // Packed pixels fill a byte from the high end. At 1 bit, red is index 0 and white index 1,
    // giving binary 01 and so 0x40; at 4 bits, indices 2 and 1 give 0x21. At 16 bits, red is
    // 0x7C00 in 5-5-5, stored low byte first. At 24 bits, six bytes in B, G, R order are padded to
    // eight.
    const TCase Cases[] = {
        {1, {GdiRed, GdiWhite}, {0x40, 0, 0, 0}},
        {4, {GdiBlack, GdiWhite, GdiRed}, {0x21, 0, 0, 0}},
        {8, {GdiBlack, GdiWhite, GdiRed}, {2, 1, 0, 0}},
        {16, {}, {0x00, 0x7C, 0xFF, 0x7F}},
        {24, {}, {0, 0, 255, 255, 255, 255, 0, 0}},
        {32, {}, {0, 0, 255, 255, 255, 255, 255, 255}},
    };
    for (const TCase& C : Cases) {
        TDibSurface S(DibInfo(2, -1, C.Bits, C.Table));
        ASSERT_NE(S.Bitmap, 0u) << C.Bits;
        SetPixel(S.DC, 0, 0, GdiRed);
        SetPixel(S.DC, 1, 0, GdiWhite);
        EXPECT_EQ(std::vector<uint8_t>(S.Bytes(), S.Bytes() + C.FirstRow.size()), C.FirstRow) << C.Bits << " bits";
        EXPECT_EQ(GetPixel(S.DC, 0, 0), GdiRed) << C.Bits;
        EXPECT_EQ(GetPixel(S.DC, 1, 0), GdiWhite) << C.Bits;
    }
}

// Drawing into part of a row converts only that part back into the bits: packed pixels that share
// a byte with it keep their colour, and so do the pixels and bytes past it, written directly.
TEST(GdiBitmaps, DrawingPartOfARowKeepsTheRestOfIt) {
    struct TCase {
        WORD Bits;
        std::vector<COLORREF> Table;
        int32_t Width, X;  // a pixel drawn red on a white row
        std::vector<uint8_t> Row;
    };
    // At 1 bit, pixel 9 is bit 6 of the second byte, so clearing it turns 0xFF into 0xBF; the
    // 20-pixel row uses only the high half of the third byte, hence 0xF0. At 4 bits, pixel 2 is
    // the high half of the second byte, so 0x11 becomes 0x21.
    const TCase Cases[] = {
        {1, {GdiRed, GdiWhite}, 20, 9, {0xFF, 0xBF, 0xF0, 0x5A}},
        {4, {GdiBlack, GdiWhite, GdiRed}, 6, 2, {0x11, 0x21, 0x11, 0x5A}},
        {8, {GdiBlack, GdiWhite, GdiRed}, 5, 1, {1, 2, 1, 1, 1, 0, 0, 0x5A}},
        {24, {}, 3, 1, {255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 0, 0x5A}},
    };
    for (const TCase& C : Cases) {
        TDibSurface S(DibInfo(C.Width, -1, C.Bits, C.Table));
        ASSERT_NE(S.Bitmap, 0u) << C.Bits;
        HBRUSH White = CreateSolidBrush(GdiWhite);
        FillRect(S.DC, {0, 0, C.Width, 1}, White);
        DeleteObject(White);
        // This comes after the fill and before SetPixel, so the comparison shows that drawing one
        // pixel doesn't rewrite the row's padding.
        S.Bytes()[C.Row.size() - 1] = 0x5A;  // the last byte, written by the caller
        SetPixel(S.DC, C.X, 0, GdiRed);
        EXPECT_EQ(std::vector<uint8_t>(S.Bytes(), S.Bytes() + C.Row.size()), C.Row) << C.Bits << " bits";
    }
}

TEST(GdiBitmaps, UnsupportedDibsAreRefused) {
    BITMAPINFO Two = DibInfo(2, 2, 2);
    // A non-null start value proves that the failing call itself clears the pointer.
    void* Bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(0, &Two, DIB_RGB_COLORS, &Bits, 0, 0), 0u);
    EXPECT_EQ(Bits, nullptr);
    // The pixels would take 2^42 bytes, far more than a 32-bit size can hold.
    BITMAPINFO Huge = DibInfo(1 << 20, 1 << 20, 32);
    EXPECT_EQ(CreateDIBSection(0, &Huge, DIB_RGB_COLORS, &Bits, 0, 0), 0u);
}

TEST(GdiBitmaps, GetAndSetDIBitsRoundTrip) {
    HBITMAP A = CreateCompatibleBitmap(0, 3, 2);
    HDC DC = CreateCompatibleDC(0);
    HGDIOBJ Old = SelectObject(DC, A);
    SetPixel(DC, 0, 0, RGB(1, 2, 3));
    SetPixel(DC, 2, 1, RGB(4, 5, 6));
    BITMAPINFO Info = DibInfo(3, 2, 24);
    std::vector<uint8_t> Rows(2 * 12);
    // GetDIBits requires that the bitmap isn't selected into a DC, so A is released before it is
    // read.
    SelectObject(DC, Old);
    ASSERT_EQ(GetDIBits(DC, A, 0, 2, Rows.data(), &Info, DIB_RGB_COLORS), 2);
    // Bottom-up: the second image row comes first; B, G, R order; 9 bytes padded to 12.
    EXPECT_EQ(Rows[6], 6);
    EXPECT_EQ(Rows[7], 5);
    EXPECT_EQ(Rows[8], 4);
    EXPECT_EQ(Rows[12], 3);
    EXPECT_EQ(Rows[13], 2);
    EXPECT_EQ(Rows[14], 1);
    HBITMAP B = CreateCompatibleBitmap(0, 3, 2);
    ASSERT_EQ(SetDIBits(DC, B, 0, 2, Rows.data(), &Info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetBitmapImage(A), GetBitmapImage(B));

    BITMAPINFO Query{};
    // With no buffer and a zero biBitCount, the call only describes the bitmap in the header and
    // converts no rows.
    ASSERT_TRUE(GetDIBits(DC, A, 0, 0, nullptr, &Query, DIB_RGB_COLORS));
    EXPECT_EQ(Query.bmiHeader.biWidth, 3);
    EXPECT_EQ(Query.bmiHeader.biHeight, 2);
    EXPECT_EQ(Query.bmiHeader.biBitCount, 32);
    DeleteObject(A);
    DeleteObject(B);
    DeleteDC(DC);
}

TEST(GdiBitmaps, BitmapSelectedIntoOneDCOnly) {
    HBITMAP B = CreateCompatibleBitmap(0, 2, 2);
    HDC First = CreateCompatibleDC(0), Second = CreateCompatibleDC(0);
    HGDIOBJ Old = SelectObject(First, B);
    EXPECT_NE(Old, 0u);
    // A bitmap belongs to one memory DC at a time. The second selection returns 0 until First gets
    // its old bitmap back.
    EXPECT_EQ(SelectObject(Second, B), 0u);
    SelectObject(First, Old);
    EXPECT_NE(SelectObject(Second, B), 0u);
    BITMAP Info;
    ASSERT_EQ(GetObject(B, sizeof(Info), &Info), static_cast<int32_t>(sizeof(Info)));
    EXPECT_EQ(Info.bmWidth, 2);
    EXPECT_EQ(Info.bmBitsPixel, 32);
    EXPECT_EQ(GetObjectType(B), OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(First), OBJ_MEMDC);
    // Second still holds B here, so both DCs go first; that frees B and lets DeleteObject succeed.
    DeleteDC(First);
    DeleteDC(Second);
    EXPECT_TRUE(DeleteObject(B));
}

}  // namespace
