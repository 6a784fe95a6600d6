/*
 * Builds icons and cursors in memory, writes them to bytes and reads them back, checking both the
 * exact file layout and the decoded pixels. One two-entry icon serves as the basis for the round
 * trip, for the damaged files and for the entries that the writer must refuse. Offsets are worked
 * out by hand from a 6-byte header and 16 bytes per directory entry, so a change to that icon
 * shifts the positions used in several tests. Bad input is expected to raise EReadError when
 * reading and EWriteError when writing.
 */
#include "platform/win/IcoFormat.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace IcoFormatTest {

// Reads a little-endian value; Pos + 3 must lie inside B. The top byte is made unsigned before the
// shift, since a value of 0x80 or more would not fit a signed int.
uint32_t At32(const std::vector<uint8_t>& B, size_t Pos) {
    return B[Pos] | (B[Pos + 1] << 8) | (B[Pos + 2] << 16) | (uint32_t(B[Pos + 3]) << 24);
}

// A 16x16 4-bit entry with a checkerboard mask and a 32x32 32-bit entry with alpha.
TIconFile TwoSizes() {
    TIconFile Icon;
    TIconEntry Small;
    Small.Width = Small.Height = 16;
    Small.ColorCount = 16;
    Small.Planes = 1;
    Small.BitCount = 4;
    Small.Image = NewDibImage(16, 16, 4);
    Small.Image.Palette[5] = 0x00FF8000;
    for (int32_t Y = 0; Y < 16; ++Y)
        for (int32_t X = 0; X < 8; ++X)
            Small.Image.ScanLine(Y)[X] = 0x50;   // even pixels colour 5, odd pixels colour 0
    // A mask row holds one bit per pixel, 2 bytes for 16 pixels, padded to 4.
    Small.Mask.assign(16 * 4, 0);
    for (int32_t Y = 0; Y < 16; ++Y)
        Small.Mask[Y * 4] = (Y & 1) ? 0xFF : 0x00;   // odd rows: first 8 pixels transparent
    Icon.Entries.push_back(Small);

    std::vector<uint32_t> Argb(32 * 32);
    // Every third pixel is fully transparent and the others are opaque with slightly varying blue:
    // pixel 1 becomes 0xFF102031.
    for (size_t I = 0; I < Argb.size(); ++I)
        Argb[I] = (I % 3 == 0) ? 0x00000000u : 0xFF102030u + static_cast<uint32_t>(I % 7);
    Icon.Entries.push_back(IconEntryFromArgb32(Argb.data(), 32, 32, 32));
    return Icon;
}

TEST(IcoFormat, TwoSizesWithMasksRoundTrip) {
    const TIconFile Icon = TwoSizes();
    const std::vector<uint8_t> File = WriteIcon(Icon);
    // Directory: reserved, type 1, two entries; then 16 bytes per entry.
    EXPECT_EQ(File[2], 1);
    EXPECT_EQ(File[4], 2);
    EXPECT_EQ(File[6], 16);
    EXPECT_EQ(File[8], 16);                 // colour count
    EXPECT_EQ(File[12], 4);                 // bit count
    // Header, 16 palette entries, 16 colour rows of 8 bytes and 16 mask rows of 4: 40 + 64 + 128 +
    // 64 = 296.
    const uint32_t SmallBytes = 40 + 16 * 4 + 16 * 8 + 16 * 4;
    EXPECT_EQ(At32(File, 14), SmallBytes);
    EXPECT_EQ(At32(File, 18), 6u + 32);
    EXPECT_EQ(File[22], 32);
    // The second image follows the first directly, at 38 + 296 = 334.
    EXPECT_EQ(At32(File, 34), 6u + 32 + SmallBytes);
    // The entry's header carries the doubled height.
    EXPECT_EQ(At32(File, 38 + 8), 32u);

    size_t Consumed = 0;
    const TIconFile Back = ReadIcon(File.data(), File.size(), &Consumed);
    EXPECT_EQ(Consumed, File.size());
    ASSERT_EQ(Back.Entries.size(), 2u);
    EXPECT_EQ(Back.Type, IcoTypeIcon);
    const TIconEntry& S = Back.Entries[0];
    EXPECT_EQ(S.Width, 16);
    EXPECT_EQ(S.Height, 16);
    EXPECT_EQ(S.BitCount, 4);
    EXPECT_EQ(S.Mask, Icon.Entries[0].Mask);
    EXPECT_EQ(S.Image.Bits, Icon.Entries[0].Image.Bits);
    // Pixels 7 and 8 of an odd row lie on either side of the mask's edge.
    EXPECT_TRUE(S.MaskBit(7, 1));
    EXPECT_FALSE(S.MaskBit(8, 1));
    EXPECT_FALSE(S.MaskBit(0, 0));
    std::vector<uint32_t> Argb = IconEntryToArgb32(S);
    EXPECT_EQ(Argb[0], 0xFFFF8000u);          // (0,0): colour 5, opaque
    EXPECT_EQ(Argb[1], 0xFF000000u);          // (1,0): colour 0, opaque
    EXPECT_EQ(Argb[16], 0u);                  // (0,1): under the mask
    EXPECT_EQ(Argb[16 + 8], 0xFFFF8000u);     // (8,1): outside the mask

    const TIconEntry& L = Back.Entries[1];
    EXPECT_EQ(L.Width, 32);
    EXPECT_EQ(L.Image.BitCount, 32);
    EXPECT_TRUE(L.MaskBit(0, 0));             // alpha 0 -> mask set
    EXPECT_FALSE(L.MaskBit(1, 0));
    Argb = IconEntryToArgb32(L);
    EXPECT_EQ(Argb[0], 0u);
    EXPECT_EQ(Argb[1], 0xFF102031u);
    // Writing the icon just read must give identical bytes, so reading loses nothing that the file
    // stores.
    EXPECT_EQ(WriteIcon(Back), File);
}

TEST(IcoFormat, CursorHotSpotAndPngEntriesAreKept) {
    TIconFile Cursor;
    Cursor.Type = IcoTypeCursor;
    const uint32_t White = 0xFFFFFFFF;
    TIconEntry Dib = IconEntryFromArgb32(&White, 1, 1, 24);
    Dib.HotSpotX = 7;
    Dib.HotSpotY = 9;
    Cursor.Entries.push_back(Dib);
    TIconEntry Png;
    Png.IsPng = true;
    Png.Width = Png.Height = 256;
    Png.Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
               0, 0, 1, 0, 0, 0, 1, 0, 8, 6, 0, 0, 0};
    Cursor.Entries.push_back(Png);
    const std::vector<uint8_t> File = WriteIcon(Cursor);
    EXPECT_EQ(File[2], 2);
    EXPECT_EQ(File[10], 7);     // hot spot in place of the planes
    EXPECT_EQ(File[12], 9);
    EXPECT_EQ(File[6 + 16], 0); // 256 is stored as 0
    TIconFile Back = ReadIcon(File.data(), File.size());
    EXPECT_EQ(Back.Type, IcoTypeCursor);
    EXPECT_EQ(Back.Entries[0].HotSpotX, 7);
    EXPECT_EQ(Back.Entries[0].HotSpotY, 9);
    // In a cursor these directory bytes hold the hot spot, so the reader must not take 7 for a
    // plane count.
    EXPECT_EQ(Back.Entries[0].Planes, 0);
    EXPECT_TRUE(Back.Entries[1].IsPng);
    EXPECT_EQ(Back.Entries[1].Width, 256);
    EXPECT_EQ(Back.Entries[1].Png, Png.Png);
    // A PNG entry is carried as raw bytes, and converting it to pixels is refused.
    EXPECT_THROW(IconEntryToArgb32(Back.Entries[1]), EReadError);

    TMemoryStream S;
    WriteIcon(Cursor, S);
    // The extra byte shows that the stream reader stops right after the icon and leaves what
    // follows for the next read.
    WriteUInt8(S, 0x5A);
    S.SetPosition(0);
    EXPECT_EQ(ReadIcon(S).Entries.size(), 2u);
    EXPECT_EQ(ReadUInt8(S), 0x5A);
}

TEST(IcoFormat, TruncatedAndCorruptFilesAreErrors) {
    const std::vector<uint8_t> File = WriteIcon(TwoSizes());
    // The last image ends where the file ends, so every shorter prefix, the empty one included,
    // lacks something needed.
    for (size_t Len = 0; Len < File.size(); ++Len) {
        std::vector<uint8_t> Cut(File.begin(), File.begin() + static_cast<ptrdiff_t>(Len));
        EXPECT_THROW(ReadIcon(Cut.data(), Cut.size()), EReadError) << Len;
    }
    struct Case {
        const char* Name;
        size_t Pos;
        uint8_t Value;
    };
    // Each case changes one byte. The first entry has its size at 14 and its offset at 18, low
    // byte first, so 0x40 at 17 or 21 makes the value huge, while 10 at 18 points back into the
    // directory.
    const Case Cases[] = {
        {"reserved", 0, 1},
        {"type", 2, 3},
        {"no entries", 4, 0},
        {"offset into the directory", 18, 10},
        {"offset beyond the end", 21, 0x40},
        {"size beyond the end", 17, 0x40},
        {"image header size", 38, 7},
        {"image depth", 38 + 14, 3},
    };
    for (const Case& C : Cases) {
        // A new copy each time, so that only one fault is present.
        std::vector<uint8_t> Bad = File;
        Bad[C.Pos] = C.Value;
        EXPECT_THROW(ReadIcon(Bad.data(), Bad.size()), EReadError) << C.Name;
    }
}

TEST(IcoFormat, WriterRejectsMismatchedEntries) {
    TIconFile Icon = TwoSizes();
    // Leaves 63 mask bytes where 16 rows of 4 are needed.
    Icon.Entries[0].Mask.pop_back();
    EXPECT_THROW(WriteIcon(Icon), EWriteError);
    Icon = TwoSizes();
    // 300 does not match the 16-pixel image and exceeds 256, the largest width that the directory
    // byte can express.
    Icon.Entries[0].Width = 300;
    EXPECT_THROW(WriteIcon(Icon), EWriteError);
    EXPECT_THROW(WriteIcon(TIconFile{}), EWriteError);
}

}  // namespace IcoFormatTest
