/*
 * Checks the BMP reader and writer against files whose bytes are known. Images from Pattern go
 * through WriteBmp and back through ReadBmp, while files the writer does not produce, such as
 * run-length, core-header and damaged ones, are put together with Bytes and InfoFile. Malformed
 * input must end in EReadError and an inconsistent image in EWriteError.
 */
#include "platform/win/BmpFormat.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstring>

namespace BmpFormatTest {

// Little-endian byte builder for hand-made fixtures.
struct Bytes {
    std::vector<uint8_t> V;
    // Each call returns the builder, so a header reads as one chain. Wider values are split into
    // bytes from the low end up, whatever the byte order of the host.
    Bytes& u8(uint32_t X) { V.push_back(static_cast<uint8_t>(X)); return *this; }
    Bytes& u16(uint32_t X) { return u8(X).u8(X >> 8); }
    Bytes& u32(uint32_t X) { return u16(X & 0xFFFF).u16(X >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> L) { V.insert(V.end(), L); return *this; }
};

// The top byte is widened to unsigned before the shift, since shifting a value of 128 or more into
// the sign bit of an int would go wrong.
uint32_t At32(const std::vector<uint8_t>& B, size_t Pos) {
    return B[Pos] | (B[Pos + 1] << 8) | (B[Pos + 2] << 16) | (uint32_t(B[Pos + 3]) << 24);
}

// A file header and a 40-byte info header; the caller appends the palette and pixels.
Bytes InfoFile(int32_t W, int32_t H, uint16_t Bpp, uint32_t Compression, uint32_t OffBits, uint32_t ClrUsed = 0) {
    Bytes B;
    // The file size field is left at 0, so the fixtures that decode also show that the reader does
    // not insist on it.
    B.raw({'B', 'M'}).u32(0).u32(0).u32(OffBits);
    // A negative height passes through the cast as two's complement, which is how the format marks
    // rows stored top-down.
    B.u32(40).u32(static_cast<uint32_t>(W)).u32(static_cast<uint32_t>(H)).u16(1).u16(Bpp).u32(Compression);
    B.u32(0).u32(0).u32(0).u32(ClrUsed).u32(0);
    return B;
}

// An image of every depth with distinct pixels and palette entries.
TDibImage Pattern(int32_t W, int32_t H, uint16_t Bpp) {
    TDibImage Image = NewDibImage(W, H, Bpp);
    // The mask keeps the fourth byte of each entry at zero. Entry 1, for example, is 0x010305 +
    // 0x102030 = 0x112335.
    for (size_t I = 0; I < Image.Palette.size(); ++I)
        Image.Palette[I] = static_cast<uint32_t>(I * 0x010305 + 0x102030) & 0x00FFFFFF;
    for (int32_t Y = 0; Y < H; ++Y) {
        uint8_t* Row = Image.ScanLine(Y);
        // Only the pixel bytes carry data; the row padding stays zero as writers leave it.
        int32_t Used = (W * Bpp + 7) / 8;
        for (int32_t X = 0; X < Used; ++X)
            Row[X] = static_cast<uint8_t>(Y * 31 + X * 7 + 1);
        // Clears the unused low bits of the last byte, as pixels fill a byte from the high end.
        // Five 1-bit pixels leave 3 bits over, so the mask is 0xF8.
        if ((W * Bpp) % 8)
            Row[Used - 1] &= static_cast<uint8_t>(0xFF << (8 - (W * Bpp) % 8));
    }
    Image.XPelsPerMeter = 3780;
    Image.YPelsPerMeter = 3780;
    return Image;
}

// Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16, at 16
// bits they need 10 and take 12.
struct DepthCase {
    uint16_t Bpp;
    uint32_t PaletteEntries;
    uint32_t RowBytes;   // for a width of 5
};

class BmpDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BmpDepthTest, WritesTheWindowsLayoutAndReadsItBackByteForByte) {
    const DepthCase C = GetParam();
    const TDibImage Image = Pattern(5, 3, C.Bpp);
    ASSERT_EQ(static_cast<uint32_t>(Image.RowBytes()), C.RowBytes);
    const std::vector<uint8_t> File = WriteBmp(Image);

    // At 8 bits the pixels start at 54 + 256 * 4 = 1078, and three rows of 8 bytes bring the file
    // to 1102.
    const uint32_t OffBits = 14 + 40 + C.PaletteEntries * 4;
    ASSERT_EQ(File.size(), OffBits + C.RowBytes * 3);
    EXPECT_EQ(File[0], 'B');
    EXPECT_EQ(File[1], 'M');
    EXPECT_EQ(At32(File, 2), File.size());                 // bfSize
    EXPECT_EQ(At32(File, 6), 0u);                          // reserved
    EXPECT_EQ(At32(File, 10), OffBits);                    // bfOffBits
    EXPECT_EQ(At32(File, 14), 40u);                        // biSize
    EXPECT_EQ(At32(File, 18), 5u);
    EXPECT_EQ(At32(File, 22), 3u);
    EXPECT_EQ(File[26] | (File[27] << 8), 1);              // planes
    EXPECT_EQ(File[28] | (File[29] << 8), C.Bpp);
    EXPECT_EQ(At32(File, 30), BmpCompressionRGB);
    EXPECT_EQ(At32(File, 34), C.RowBytes * 3);             // biSizeImage
    EXPECT_EQ(At32(File, 38), 3780u);
    EXPECT_EQ(At32(File, 46), 0u);                         // full palette: biClrUsed 0
    for (uint32_t I = 0; I < C.PaletteEntries; ++I)
        EXPECT_EQ(At32(File, 54 + I * 4), Image.Palette[I]);
    // Rows bottom-up: the file's first row is the image's last.
    EXPECT_EQ(0, std::memcmp(File.data() + OffBits, Image.ScanLine(2), C.RowBytes));
    EXPECT_EQ(0, std::memcmp(File.data() + OffBits + 2 * C.RowBytes, Image.ScanLine(0), C.RowBytes));

    size_t Consumed = 0;
    const TDibImage Back = ReadBmp(File.data(), File.size(), &Consumed);
    EXPECT_EQ(Consumed, File.size());
    EXPECT_EQ(Back.Width, 5);
    EXPECT_EQ(Back.Height, 3);
    EXPECT_EQ(Back.BitCount, C.Bpp);
    EXPECT_FALSE(Back.TopDown);
    EXPECT_EQ(Back.Palette, Image.Palette);
    EXPECT_EQ(Back.Bits, Image.Bits);
    // Writing the image that was read must reproduce the file exactly, so no header field may be
    // lost on the way.
    EXPECT_EQ(WriteBmp(Back), File);
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, BmpDepthTest,
                         ::testing::Values(DepthCase{1, 2, 4}, DepthCase{4, 16, 4}, DepthCase{8, 256, 8},
                                           DepthCase{16, 0, 12}, DepthCase{24, 0, 16}, DepthCase{32, 0, 20}),
                         [](const auto& Info) { return std::to_string(Info.param.Bpp) + "bpp"; });

TEST(BmpFormat, TopDownShortPaletteAndBitfieldsRoundTrip) {
    TDibImage Image = Pattern(4, 2, 8);
    // Three entries instead of 256 take 12 bytes, which moves the pixels to 66. The count has to
    // be stored, because a zero would mean a full palette.
    Image.Palette.resize(3);
    Image.ClrUsed = 3;
    Image.TopDown = true;
    std::vector<uint8_t> File = WriteBmp(Image);
    // The sign of the stored height carries the row order, so the image of 2 rows is written with
    // -2.
    EXPECT_EQ(static_cast<int32_t>(At32(File, 22)), -2);
    EXPECT_EQ(At32(File, 46), 3u);
    EXPECT_EQ(At32(File, 10), 14u + 40 + 12);
    EXPECT_EQ(0, std::memcmp(File.data() + 66, Image.ScanLine(0), 4));   // top row first
    TDibImage Back = ReadBmp(File.data(), File.size());
    EXPECT_TRUE(Back.TopDown);
    EXPECT_EQ(Back.Palette.size(), 3u);
    EXPECT_EQ(Back.Bits, Image.Bits);
    EXPECT_EQ(WriteBmp(Back), File);

    TDibImage Rgb565 = Pattern(3, 2, 16);
    Rgb565.RedMask = 0xF800;
    Rgb565.GreenMask = 0x07E0;
    Rgb565.BlueMask = 0x001F;
    File = WriteBmp(Rgb565);
    // The masks follow the 40-byte header as three 4-byte values at 54, 58 and 62, so the pixels
    // again start at 66.
    EXPECT_EQ(At32(File, 30), BmpCompressionBitfields);
    EXPECT_EQ(At32(File, 54), 0xF800u);
    EXPECT_EQ(At32(File, 62), 0x001Fu);
    EXPECT_EQ(At32(File, 10), 14u + 40 + 12);
    Back = ReadBmp(File.data(), File.size());
    EXPECT_EQ(Back.RedMask, 0xF800u);
    EXPECT_EQ(Back.GreenMask, 0x07E0u);
    EXPECT_EQ(WriteBmp(Back), File);
}

TEST(BmpFormat, StreamReadStopsAfterThePixelsAndWriteGoesThroughTheStream) {
    const TDibImage Image = Pattern(3, 3, 24);
    TMemoryStream S;
    // The markers on either side of the image show that reading starts at the current position and
    // consumes nothing beyond the last row, so a BMP can sit inside a larger stream.
    WriteUInt32LE(S, 0xDEADBEEF);
    WriteBmp(Image, S);
    WriteUInt32LE(S, 0xCAFEF00D);
    S.SetPosition(4);
    TDibImage Back = ReadBmp(S);
    EXPECT_EQ(Back.Bits, Image.Bits);
    EXPECT_EQ(ReadUInt32LE(S), 0xCAFEF00Du);
}

TEST(BmpFormat, PixelColoursOfEveryEncoding) {
    TDibImage P = NewDibImage(2, 1, 4);
    P.Palette[3] = 0x00112233;
    P.ScanLine(0)[0] = 0x30;   // pixel 0 -> index 3, pixel 1 -> index 0
    EXPECT_EQ(DibPixelArgb(P, 0, 0, true), 0xFF112233u);
    EXPECT_EQ(DibPixelArgb(P, 1, 0, true), 0xFF000000u);

    TDibImage W16 = NewDibImage(1, 1, 16);
    // The two bytes form 0x7C1F: red 31, green 0, blue 31. A full 5-bit channel must widen to 255,
    // not to 248.
    W16.ScanLine(0)[0] = 0x1F;   // 5-5-5: blue full, red 0x1F at bits 10..14
    W16.ScanLine(0)[1] = 0x7C;
    EXPECT_EQ(DibPixelArgb(W16, 0, 0, true), 0xFFFF00FFu);

    TDibImage W32 = NewDibImage(1, 1, 32);
    // The bytes are stored blue, green, red, so the colour reads 0x302010. The fourth byte counts
    // as alpha only with an alpha mask and with the last argument true; otherwise the pixel is
    // opaque.
    const uint8_t Px[4] = {0x10, 0x20, 0x30, 0x40};
    std::memcpy(W32.ScanLine(0), Px, 4);
    EXPECT_EQ(DibPixelArgb(W32, 0, 0, true), 0xFF302010u);   // BI_RGB: the fourth byte is not alpha
    W32.AlphaMask = 0xFF000000;
    EXPECT_EQ(DibPixelArgb(W32, 0, 0, true), 0x40302010u);
    EXPECT_EQ(DibPixelArgb(W32, 0, 0, false), 0xFF302010u);
}

TEST(BmpFormat, ReadsTheOs2CoreHeaderWithThreeBytePalette) {
    Bytes B;
    // The core header has 12 bytes with 16-bit sizes, and its two palette entries have 3 bytes
    // each, which puts the pixels at 32.
    B.raw({'B', 'M'}).u32(0).u32(0).u32(14 + 12 + 6);
    B.u32(12).u16(3).u16(1).u16(1).u16(1);
    B.raw({0x01, 0x02, 0x03, 0xA1, 0xA2, 0xA3});
    // 0xA0 is 1010 0000 in binary, and the row is padded to 4 bytes.
    B.raw({0xA0, 0, 0, 0});   // pixels 1,0,1
    TDibImage Image = ReadBmp(B.V.data(), B.V.size());
    ASSERT_EQ(Image.Palette.size(), 2u);
    // The entry is stored blue first, so A1 A2 A3 becomes 0x00A3A2A1.
    EXPECT_EQ(Image.Palette[1], 0x00A3A2A1u);
    EXPECT_EQ(DibPixelArgb(Image, 0, 0, false), 0xFFA3A2A1u);
    EXPECT_EQ(DibPixelArgb(Image, 1, 0, false), 0xFF030201u);
}

TEST(BmpFormat, ReadsV5HeaderMasksWithAlpha) {
    Bytes B;
    B.raw({'B', 'M'}).u32(0).u32(0).u32(14 + 124);
    B.u32(124).u32(1).u32(static_cast<uint32_t>(-1)).u16(1).u16(32).u32(BmpCompressionBitfields);
    B.u32(4).u32(0).u32(0).u32(0).u32(0);
    B.u32(0x000000FF).u32(0x0000FF00).u32(0x00FF0000).u32(0xFF000000);   // R, G, B, A masks
    // Fills the rest of the 124-byte header with zeros so that the pixel starts at the offset
    // declared above.
    while (B.V.size() < 14 + 124)
        B.u8(0);
    // Read as a little-endian value this is 0x80332211. The masks put red in the lowest byte, so
    // red is 0x11, green 0x22, blue 0x33 and alpha 0x80.
    B.raw({0x11, 0x22, 0x33, 0x80});
    TDibImage Image = ReadBmp(B.V.data(), B.V.size());
    EXPECT_TRUE(Image.TopDown);
    EXPECT_EQ(Image.AlphaMask, 0xFF000000u);
    EXPECT_EQ(DibPixelArgb(Image, 0, 0, true), 0x80112233u);
}

// RLE fixtures: 6x3 at 8 bits and 5x2 at 4 bits, bottom row first.
TEST(BmpFormat, DecodesRle8RunsAbsoluteRunsDeltasAndEndMarkers) {
    Bytes B = InfoFile(6, 3, 8, BmpCompressionRLE8, 14 + 40 + 16, 4);
    B.u32(0).u32(0x0000FF).u32(0x00FF00).u32(0xFF0000);
    B.raw({3, 1, 0, 3, 2, 3, 1, 0});      // row 0: 1 1 1 2 3 1 (absolute run of 3, padded)
    B.raw({0, 0});                        // end of line
    // After two pixels x is 2; the delta adds 2 to x and 1 to the row, so the final pixel lands at
    // x 4. Pixels that are skipped stay 0.
    B.raw({2, 3, 0, 2, 2, 1, 1, 2});      // row 1: 3 3, then delta (2,1) -> row 2 x 4: 2
    B.raw({0, 1});                        // end of bitmap
    TDibImage Image = ReadBmp(B.V.data(), B.V.size());
    // Listed top row first, the reverse of the order in the file.
    const uint8_t Expected[3][6] = {{0, 0, 0, 0, 2, 0}, {3, 3, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 1}};
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 6; ++X)
            EXPECT_EQ(Image.ScanLine(Y)[X], Expected[Y][X]) << X << "," << Y;
    EXPECT_EQ(Image.Compression, BmpCompressionRLE8);
    // Written back uncompressed.
    std::vector<uint8_t> File = WriteBmp(Image);
    EXPECT_EQ(At32(File, 30), BmpCompressionRGB);
    EXPECT_EQ(ReadBmp(File.data(), File.size()).Bits, Image.Bits);
}

TEST(BmpFormat, DecodesRle4NibblePairs) {
    Bytes B = InfoFile(5, 2, 4, BmpCompressionRLE4, 14 + 40 + 64);
    // The 4-bit header declares no colour count, so all 16 entries must be present.
    for (int I = 0; I < 16; ++I)
        B.u32(static_cast<uint32_t>(I));
    B.raw({5, 0x12});                     // row 0: 1 2 1 2 1
    B.raw({0, 0});
    B.raw({0, 3, 0xAB, 0xC0});            // row 1: absolute A B C (2 bytes, already even)
    B.raw({2, 0xDE});                     // D E
    B.raw({0, 1});
    TDibImage Image = ReadBmp(B.V.data(), B.V.size());
    // Top row is file row 1.
    EXPECT_EQ(Image.ScanLine(0)[0], 0xAB);
    // The absolute run ends in the middle of a byte, so D from the next run has to fill the low
    // half next to C.
    EXPECT_EQ(Image.ScanLine(0)[1], 0xCD);
    EXPECT_EQ(Image.ScanLine(0)[2], 0xE0);
    EXPECT_EQ(Image.ScanLine(1)[0], 0x12);
    EXPECT_EQ(Image.ScanLine(1)[1], 0x12);
    // The fifth pixel takes the high half of the byte and the unused low half stays 0.
    EXPECT_EQ(Image.ScanLine(1)[2], 0x10);
}

TEST(BmpFormat, EveryTruncationOfAValidFileIsAnError) {
    for (uint16_t Bpp : {1, 4, 8, 16, 24, 32}) {
        std::vector<uint8_t> File = WriteBmp(Pattern(3, 2, Bpp));
        // Cuts at every length from 0 up to one byte short, so an end inside the headers, the
        // palette or the pixels is tried for each depth.
        for (size_t Len = 0; Len < File.size(); ++Len) {
            std::vector<uint8_t> Cut(File.begin(), File.begin() + static_cast<ptrdiff_t>(Len));
            EXPECT_THROW(ReadBmp(Cut.data(), Cut.size()), EReadError) << Bpp << " bpp, " << Len << " bytes";
        }
    }
    Bytes Rle = InfoFile(4, 2, 8, BmpCompressionRLE8, 14 + 40 + 8, 2);
    // The last run announces 6 pixels but only 3 bytes follow.
    Rle.u32(0).u32(0xFFFFFF).raw({4, 1, 0, 0, 0, 6, 1, 0, 0});   // absolute run cut short
    EXPECT_THROW(ReadBmp(Rle.V.data(), Rle.V.size()), EReadError);
    TMemoryStream Empty;
    EXPECT_THROW(ReadBmp(Empty), EReadError);
}

TEST(BmpFormat, CorruptHeadersAreErrors) {
    struct Case {
        const char* Name;
        Bytes File;
    };
    std::vector<Case> Cases;
    Cases.push_back({"signature", InfoFile(1, 1, 24, 0, 54)});
    Cases.back().File.V[0] = 'X';
    Cases.push_back({"header size", InfoFile(1, 1, 24, 0, 54)});
    Cases.back().File.V[14] = 41 + 200;
    Cases.push_back({"bit depth", InfoFile(1, 1, 7, 0, 54)});
    Cases.push_back({"compression", InfoFile(1, 1, 24, 9, 54)});
    Cases.push_back({"rle8 at 4 bits", InfoFile(1, 1, 4, BmpCompressionRLE8, 54)});
    Cases.push_back({"zero width", InfoFile(0, 1, 24, 0, 54)});
    Cases.push_back({"zero height", InfoFile(1, 0, 24, 0, 54)});
    // 60000 * 60000 * 4 is 14,400,000,000 bytes, more than 32-bit size arithmetic can hold.
    Cases.push_back({"huge", InfoFile(60000, 60000, 32, 0, 54)});
    // One bit per pixel allows two colours, and the header claims three.
    Cases.push_back({"colour count", InfoFile(1, 1, 1, 0, 62, 3)});
    Cases.push_back({"offset past end", InfoFile(1, 1, 24, 0, 5000)});
    Cases.push_back({"offset inside file header", InfoFile(1, 1, 24, 0, 3)});
    for (Case& C : Cases) {
        // The 12 extra bytes are enough for the row of a 1x1 image, so those cases fail for the
        // damaged field and not for missing pixels.
        C.File.u32(0).u32(0).u32(0);
        EXPECT_THROW(ReadBmp(C.File.V.data(), C.File.V.size()), EReadError) << C.Name;
    }
}

// A run-length file long enough for its declared size but with more pixels than a page holds:
// the header reader reports the size, the decoder refuses it before allocating the raster.
TEST(BmpFormat, RunLengthFilesBeyondThePixelLimitAreRefusedBeforeDecoding) {
    // 46 * 16777472 is 771,763,712 pixels, about 400 MB as a 4-bit raster, while the file itself
    // stays below 400 KB.
    const int32_t W = 46, H = 16777472;
    Bytes B = InfoFile(W, H, 4, BmpCompressionRLE4, 14 + 40 + 64);
    for (int I = 0; I < 16; ++I) B.u32(I * 0x111111u);
    // Each row takes 4 bytes: a run of 46 pixels of colour 7 and an end-of-line mark.
    for (int Row = 0; Row < 94300; ++Row) B.raw({46, 0x77, 0, 0});
    B.raw({0, 1});
    const TDibImage Header = ReadBmpHeader(B.V.data(), B.V.size());
    EXPECT_EQ(Header.Width, W);
    EXPECT_EQ(Header.Height, H);
    EXPECT_TRUE(Header.Bits.empty());
    EXPECT_THROW(ReadBmp(B.V.data(), B.V.size()), EReadError);
    TMemoryStream Stream;
    Stream.WriteBuffer(B.V.data(), static_cast<int64_t>(B.V.size()));
    // Writing left the position at the end, and the reader starts from the current position.
    Stream.SetPosition(0);
    EXPECT_THROW(ReadBmp(Stream), EReadError);
}

TEST(BmpFormat, WriterRejectsInconsistentImages) {
    TDibImage Image = Pattern(2, 2, 8);
    // One byte less than the size calls for; writing it unchecked would read past the buffer.
    Image.Bits.pop_back();
    EXPECT_THROW(WriteBmp(Image), EWriteError);
    Image = Pattern(2, 2, 4);
    // Four bits can address 16 colours, so a 17th entry has no place in the file.
    Image.Palette.resize(17);
    EXPECT_THROW(WriteBmp(Image), EWriteError);
    Image = Pattern(2, 2, 24);
    Image.BitCount = 12;
    EXPECT_THROW(WriteBmp(Image), EWriteError);
}

}  // namespace BmpFormatTest
