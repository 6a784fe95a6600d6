// The list items' stream primitives and bitmap images in a chosen colour format.
#include "buttons/KitStreams.h"

#include "buttons/KitDraw.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Writes strings, bitmaps and string lists to memory streams, then checks the exact sizes or bytes
// and reads the data back. The bitmap image test picks header fields out of the raw file bytes
// with this little-endian reader and compares them with sizes worked out by hand. Data that ends
// too early must raise a read error.
uint32_t Le32(const std::vector<uint8_t>& Bytes, size_t At) {
    uint32_t Value;
    std::memcpy(&Value, &Bytes[At], 4);
    return Value;
}

TEST(KitStreams, ShortStringsAreCutAt255) {
    TStringStream Stream;
    WriteShortString(Stream, std::string(300, 'x'));
    // One length byte and the 255 characters it can count at most.
    EXPECT_EQ(Stream.Size(), 256);
    EXPECT_EQ(static_cast<uint8_t>(Stream.DataString()[0]), 255);
    Stream.SetPosition(0);
    EXPECT_EQ(ReadShortString(Stream), std::string(255, 'x'));
    // The first read used up the stream, so not even a length byte is left.
    EXPECT_THROW(ReadShortString(Stream), EReadError);
}

TEST(KitStreams, BmpImageOfEachColourFormat) {
    TBitmap Bitmap;
    KitFillBitmap(&Bitmap, {0, 0, 5, 3}, clRed);
    Bitmap.SetPixelFormat(pf24bit);
    struct TCase {
        int32_t Colors;
        uint16_t Bits;
        uint32_t PaletteBytes;
    };
    // The palette takes 4 bytes per colour: 256 * 4 = 1024, 16 * 4 = 64, 2 * 4 = 8. The 24-bit
    // images have none.
    const TCase Cases[] = {{256, 8, 1024}, {65536, 24, 0}, {16, 4, 64}, {2, 1, 8}, {0, 24, 0}};
    for (const auto& Case : Cases) {
        const std::vector<uint8_t> Image = BuildBMPImage(Bitmap.Handle(), 0, Case.Colors);
        // BMP rows are padded to whole 4-byte units. Five pixels at 24 bits are 120 bits: (120 +
        // 31) / 32 = 4 units, or 16 bytes.
        const uint32_t RowBytes = (5 * Case.Bits + 31) / 32 * 4;
        EXPECT_EQ(Image[0], 'B');
        EXPECT_EQ(Image[1], 'M');
        EXPECT_EQ(Le32(Image, 2), Image.size()) << Case.Colors;
        EXPECT_EQ(Le32(Image, 10), 14 + 40 + Case.PaletteBytes) << Case.Colors;
        // Only the low byte of the 16-bit field is read, enough for values up to 24.
        EXPECT_EQ(Image[28], Case.Bits) << Case.Colors;
        EXPECT_EQ(Image.size(), 14 + 40 + Case.PaletteBytes + RowBytes * 3) << Case.Colors;
    }
    EXPECT_THROW(BuildBMPImage(0, 0, 0), Exception);
}

TEST(KitStreams, BitmapsAndStringListsRoundTrip) {
    TBitmap Bitmap;
    KitFillBitmap(&Bitmap, {0, 0, 6, 4}, clBlue);
    TStringList Lines;
    Lines.Add("one");
    Lines.Add("two");
    for (bool Compressed : {false, true}) {
        for (int32_t Colors : {-1, 256, 65536}) {
            TStringStream Stream;
            WriteBitmap(Stream, &Bitmap, Compressed, Colors);
            Stream.SetPosition(0);
            TBitmap Back;
            ReadBitmap(Stream, &Back, Compressed);
            EXPECT_EQ(Back.Width(), 6);
            EXPECT_EQ(Back.Canvas()->Pixels(5, 3), clBlue) << Colors;
        }
        TStringStream Stream;
        WriteStringList(Stream, &Lines, Compressed);
        if (!Compressed) {
            // The prefix is the text length, 0x0a = 10, for two lines of 3 characters plus CR LF.
            // The explicit 14 is needed because the zero bytes would otherwise end the literal.
            EXPECT_EQ(Stream.DataString(), std::string("\x0a\0\0\0one\r\ntwo\r\n", 14));
        }
        Stream.SetPosition(0);
        TStringList Back;
        ReadStringList(Stream, &Back, Compressed);
        EXPECT_EQ(Back.Text(), Lines.Text());
    }
}

TEST(KitStreams, SizedDataLongerThanTheStreamIsRefused) {
    // The prefix claims 65535 bytes, but only three follow.
    TStringStream Stream(std::string("\xff\xff\0\0abc", 7));
    TMemoryStream Data;
    EXPECT_THROW(ReadSizedOrCompressed(Stream, Data, false), EReadError);
}

} // namespace
