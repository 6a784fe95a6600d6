/*
 * Turns icon and cursor files into entries and back, and converts DIB entries to and from 32-bit
 * pixels. Reading checks the directory as a whole, then hands each 16-byte record to ReadEntry,
 * which keeps a PNG image as its bytes and splits a DIB image into colour rows and a mask. Mask
 * rows are bottom-up in a file but top row first in memory, so reader and writer both flip them
 * and the pixel routines need not. The stream overloads wrap the memory ones. A failed check
 * throws, so a caller gets a whole icon or none.
 */
#include "platform/win/IcoFormat.h"

#include "rtl/ByteOrder.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace IcoFormatImpl {

[[noreturn]] void Fail(const std::string& Why) { throw EReadError("Invalid icon: " + Why); }
[[noreturn]] void FailWrite(const std::string& Why) { throw EWriteError("Cannot write icon: " + Why); }

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t DirHeaderSize = 6;
constexpr size_t DirEntrySize = 16;

// The mask has one bit per pixel in rows of the DIB stride. Height must not be negative, or the
// cast would make it huge.
size_t MaskBytes(int32_t Width, int32_t Height) {
    return static_cast<size_t>(TDibImage::DibRowBytes(Width, 1)) * static_cast<size_t>(Height);
}

// Dir points at this entry's own 16 bytes, which ReadIcon has already found to lie inside Data.
// End is only raised, so images may be stored in any order and it still finishes past the farthest
// one.
TIconEntry ReadEntry(const uint8_t* Dir, const uint8_t* Data, size_t Size, uint16_t Type, size_t DirEnd, size_t& End) {
    TIconEntry Entry;
    Entry.ColorCount = Dir[2];
    if (Type == IcoTypeCursor) {
        Entry.HotSpotX = GetLE16(Dir + 4);
        Entry.HotSpotY = GetLE16(Dir + 6);
    } else {
        Entry.Planes = GetLE16(Dir + 4);
        Entry.BitCount = GetLE16(Dir + 6);
    }
    const uint32_t Bytes = GetLE32(Dir + 8);
    const uint32_t Offset = GetLE32(Dir + 12);
    // Once Offset is known not to exceed Size, the subtraction cannot wrap, as Offset + Bytes
    // could in 32 bits. With Size 100 and Offset 90, Bytes may be at most 10.
    if (Offset > Size || Bytes > Size - Offset)
        Fail("an image lies outside the file");
    if (Offset < DirEnd)
        Fail("an image overlaps the directory");
    End = std::max<size_t>(End, size_t(Offset) + Bytes);
    const uint8_t* P = Data + Offset;
    if (Bytes >= sizeof PngSignature && std::memcmp(P, PngSignature, sizeof PngSignature) == 0) {
        Entry.IsPng = true;
        Entry.Png.assign(P, P + Bytes);
        // The IHDR chunk follows the signature: length, "IHDR", width, height (big-endian).
        if (Bytes >= 24 && std::memcmp(P + 12, "IHDR", 4) == 0) {
            // Capped before the cast, so that a side of 0x80000000 or more does not turn negative.
            Entry.Width = static_cast<int32_t>(std::min<uint32_t>(GetBE32(P + 16), 0x7FFFFFFF));
            Entry.Height = static_cast<int32_t>(std::min<uint32_t>(GetBE32(P + 20), 0x7FFFFFFF));
        } else {
            // Without an IHDR in its place the entry is still kept, with the size the directory
            // gives.
            Entry.Width = Dir[0] == 0 ? 256 : Dir[0];
            Entry.Height = Dir[1] == 0 ? 256 : Dir[1];
        }
        return Entry;
    }
    // Used becomes the offset of the mask, which follows the colour rows directly.
    size_t Used = 0;
    Entry.Image = ReadDib(P, Bytes, true, &Used);
    Entry.Width = Entry.Image.Width;
    Entry.Height = Entry.Image.Height;
    const size_t Stride = static_cast<size_t>(TDibImage::DibRowBytes(Entry.Width, 1));
    const size_t Need = MaskBytes(Entry.Width, Entry.Height);
    if (Bytes - Used < Need) {
        // 32-bit images carry their own alpha; some writers leave the mask out for them.
        if (Entry.Image.BitCount != 32 || Bytes != Used)
            Fail("the mask is truncated");
        // A clear mask marks every pixel opaque, so an image whose alpha bytes are all zero as
        // well comes out solid in IconEntryToArgb32.
        Entry.Mask.assign(Need, 0);
        return Entry;
    }
    Entry.Mask.resize(Need);
    // Flips the rows: with a height of 32, the first row in the file lands in mask row 31.
    for (int32_t Y = 0; Y < Entry.Height; ++Y)
        std::memcpy(Entry.Mask.data() + static_cast<size_t>(Entry.Height - 1 - Y) * Stride, P + Used + Y * Stride,
                    Stride);
    return Entry;
}

}  // namespace IcoFormatImpl

bool TIconEntry::MaskBit(int32_t X, int32_t Y) const {
    const size_t Stride = static_cast<size_t>(TDibImage::DibRowBytes(Width, 1));
    // The leftmost pixel is the high bit of its byte: X = 10 gives byte 1 and a shift of 7 - 2 =
    // 5. Nothing is checked here, so X and Y must lie inside the image.
    return (Mask[static_cast<size_t>(Y) * Stride + (X >> 3)] >> (7 - (X & 7))) & 1;
}

TIconFile ReadIcon(const uint8_t* Data, size_t Size, size_t* Consumed) {
    using namespace IcoFormatImpl;
    if (Size < DirHeaderSize)
        Fail("the header is truncated");
    const uint16_t Type = GetLE16(Data + 2);
    if (GetLE16(Data) != 0 || (Type != IcoTypeIcon && Type != IcoTypeCursor))
        Fail("not an icon or cursor file");
    const uint16_t Count = GetLE16(Data + 4);
    if (Count == 0)
        Fail("the file holds no images");
    // Must pass before any entry is read. Two entries need 6 + 32 = 38 bytes; with 37, 31 / 16
    // gives 1 and the file is refused.
    if ((Size - DirHeaderSize) / DirEntrySize < Count)
        Fail("the directory is truncated");
    TIconFile Icon;
    Icon.Type = Type;
    Icon.Entries.reserve(Count);
    const size_t DirEnd = DirHeaderSize + DirEntrySize * Count;
    size_t End = DirEnd;
    for (uint16_t I = 0; I < Count; ++I)
        Icon.Entries.push_back(ReadEntry(Data + DirHeaderSize + DirEntrySize * I, Data, Size, Type, DirEnd, End));
    if (Consumed)
        *Consumed = End;
    return Icon;
}

TIconFile ReadIcon(TStream& Stream) {
    int64_t Start = Stream.Position();
    int64_t Available = Stream.Size() - Start;
    // Icons are small; reading stops at twice the bitmap reader's pixel limit.
    const int64_t Limit = static_cast<int64_t>(BmpMaxImageBytes) * 2;
    // A position past the stream's end makes Available negative; the clamp turns that into an
    // empty buffer, refused later as a truncated header. An image beyond the limit counts as
    // outside the file.
    std::vector<uint8_t> Data(static_cast<size_t>(std::clamp<int64_t>(Available, 0, Limit)));
    Stream.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    size_t Used = 0;
    TIconFile Icon = ReadIcon(Data.data(), Data.size(), &Used);
    // The read may have gone far past the icon, so the position is moved back to where its last
    // image ends.
    Stream.SetPosition(Start + static_cast<int64_t>(Used));
    return Icon;
}

// Encodes all images first, because the directory stands before them and needs their sizes.
std::vector<uint8_t> WriteIcon(const TIconFile& Icon) {
    using namespace IcoFormatImpl;
    if (Icon.Type != IcoTypeIcon && Icon.Type != IcoTypeCursor)
        FailWrite("unknown type " + std::to_string(Icon.Type));
    if (Icon.Entries.empty() || Icon.Entries.size() > 0xFFFF)
        FailWrite("an icon needs 1 to 65535 images");
    std::vector<std::vector<uint8_t>> Images;
    Images.reserve(Icon.Entries.size());
    for (const TIconEntry& Entry : Icon.Entries) {
        if (Entry.Width <= 0 || Entry.Height <= 0 || Entry.Width > 256 || Entry.Height > 256)
            FailWrite("image sizes must be 1 to 256 pixels");
        if (Entry.IsPng) {
            Images.push_back(Entry.Png);
            continue;
        }
        if (Entry.Image.Width != Entry.Width || Entry.Image.Height != Entry.Height)
            FailWrite("an entry's size does not match its image");
        const size_t Stride = static_cast<size_t>(TDibImage::DibRowBytes(Entry.Width, 1));
        if (Entry.Mask.size() != MaskBytes(Entry.Width, Entry.Height))
            FailWrite("an entry's mask does not match its size");
        std::vector<uint8_t> Bytes = WriteDib(Entry.Image, true);
        for (int32_t Y = Entry.Height - 1; Y >= 0; --Y) {
            const uint8_t* Row = Entry.Mask.data() + static_cast<size_t>(Y) * Stride;
            Bytes.insert(Bytes.end(), Row, Row + Stride);
        }
        Images.push_back(std::move(Bytes));
    }
    std::vector<uint8_t> Out;
    PutLE16(Out, 0);
    PutLE16(Out, Icon.Type);
    PutLE16(Out, static_cast<uint32_t>(Icon.Entries.size()));
    // Kept in 64 bits so that it can pass 4 GB and be caught below. With two images, the first
    // starts at 38 and the second at 38 plus the first one's size.
    uint64_t Offset = DirHeaderSize + DirEntrySize * Icon.Entries.size();
    for (size_t I = 0; I < Icon.Entries.size(); ++I) {
        const TIconEntry& Entry = Icon.Entries[I];
        // 256 & 0xFF gives 0, which is how the directory writes 256; the range check above keeps
        // other sizes from losing bits.
        Out.push_back(static_cast<uint8_t>(Entry.Width & 0xFF));
        Out.push_back(static_cast<uint8_t>(Entry.Height & 0xFF));
        Out.push_back(Entry.ColorCount);
        Out.push_back(0);
        PutLE16(Out, Icon.Type == IcoTypeCursor ? Entry.HotSpotX : Entry.Planes);
        PutLE16(Out, Icon.Type == IcoTypeCursor ? Entry.HotSpotY : Entry.BitCount);
        PutLE32(Out, static_cast<uint32_t>(Images[I].size()));
        if (Offset > 0xFFFFFFFFu)
            FailWrite("the file would be larger than 4 GB");
        PutLE32(Out, static_cast<uint32_t>(Offset));
        Offset += Images[I].size();
    }
    for (const std::vector<uint8_t>& Bytes : Images)
        Out.insert(Out.end(), Bytes.begin(), Bytes.end());
    return Out;
}

void WriteIcon(const TIconFile& Icon, TStream& Stream) {
    std::vector<uint8_t> Bytes = WriteIcon(Icon);
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

std::vector<uint32_t> IconEntryToArgb32(const TIconEntry& Entry) {
    if (Entry.IsPng)
        throw EReadError("Invalid icon: a PNG image needs a PNG decoder");
    const TDibImage& Image = Entry.Image;
    std::vector<uint32_t> Out = DibToArgb32(Image, true);
    bool OwnAlpha = false;
    // One non-zero alpha byte is enough to make the whole image use its own alpha, so the scan
    // stops there.
    if (Image.BitCount == 32) {
        // Icon images keep their alpha in the fourth byte, whatever the header's masks say.
        for (int32_t Y = 0; Y < Image.Height && !OwnAlpha; ++Y)
            for (int32_t X = 0; X < Image.Width && !OwnAlpha; ++X)
                OwnAlpha = Image.ScanLine(Y)[X * 4 + 3] != 0;
    }
    size_t I = 0;
    for (int32_t Y = 0; Y < Image.Height; ++Y)
        for (int32_t X = 0; X < Image.Width; ++X, ++I) {
            // Own alpha overrides the mask, and a pixel of alpha 0 then keeps its colour, while a
            // masked pixel becomes 0 altogether. MaskBit finds its row from Entry.Width, which
            // must therefore equal Image.Width.
            if (OwnAlpha)
                Out[I] = (Out[I] & 0x00FFFFFFu) | (uint32_t(Image.ScanLine(Y)[X * 4 + 3]) << 24);
            else if (Entry.MaskBit(X, Y))
                Out[I] = 0;
            else
                Out[I] |= 0xFF000000u;
        }
    return Out;
}

TIconEntry IconEntryFromArgb32(const uint32_t* Pixels, int32_t Width, int32_t Height, uint16_t BitCount) {
    using namespace IcoFormatImpl;
    if (BitCount != 24 && BitCount != 32)
        FailWrite("icon images are made at 24 or 32 bits per pixel");
    if (Width <= 0 || Height <= 0 || Width > 256 || Height > 256)
        FailWrite("image sizes must be 1 to 256 pixels");
    TIconEntry Entry;
    Entry.Width = Width;
    Entry.Height = Height;
    Entry.Planes = 1;
    Entry.BitCount = BitCount;
    Entry.Image = NewDibImage(Width, Height, BitCount);
    Entry.Mask.assign(MaskBytes(Width, Height), 0);
    const size_t MaskStride = static_cast<size_t>(TDibImage::DibRowBytes(Width, 1));
    const size_t Bpp = BitCount / 8;
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = Entry.Image.ScanLine(Y);
        for (int32_t X = 0; X < Width; ++X) {
            uint32_t C = Pixels[static_cast<size_t>(Y) * Width + X];
            uint8_t* P = Row + X * Bpp;
            // DIB pixels run blue, green, red: 0xC0FF4020 is stored as 20 40 FF, followed by C0 at
            // 32 bits.
            P[0] = static_cast<uint8_t>(C);
            P[1] = static_cast<uint8_t>(C >> 8);
            P[2] = static_cast<uint8_t>(C >> 16);
            if (BitCount == 32)
                P[3] = static_cast<uint8_t>(C >> 24);
            // Alpha 127 sets the bit, 128 leaves it clear. The bit order matches MaskBit: X = 10
            // sets 0x20 in byte 1. In a 24-bit entry this bit is all that remains of the alpha.
            if ((C >> 24) < 128)
                Entry.Mask[Y * MaskStride + (X >> 3)] |= static_cast<uint8_t>(0x80 >> (X & 7));
        }
    }
    return Entry;
}
