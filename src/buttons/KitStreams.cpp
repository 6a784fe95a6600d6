/*
 * Turns bitmaps and string lists into bytes and back through a temporary memory stream. Writers
 * fill that stream, then WriteSizedOrCompressed emits it with a size in front or as compressed
 * blocks; readers undo this and load from the rewound copy. Bitmaps with a chosen colour count are
 * first converted to a BMP image assembled from header, colour table and pixels. The sized form
 * carries no mark of its own, so reader and writer must agree on Compressed.
 */
#include "buttons/KitStreams.h"

#include "buttons/KitCompress.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "ui/GraphicsBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t FileHeaderSize = 14;
constexpr uint16_t BmpSignature = 0x4D42;

// Maps a colour count to bits per pixel. Any other count, including 0, takes the bitmap's own
// depth, for example 1 plane of 32 bits gives 32.
int32_t ColorBits(int32_t Colors, HBITMAP Bitmap) {
    switch (Colors) {
    case 2: return 1;
    case 16: return 4;
    case 256: return 8;
    case 65536: return 16;
    default: break;
    }
    BITMAP Info{};
    GetObject(Bitmap, sizeof Info, &Info);
    return Info.bmPlanes * Info.bmBitsPixel;
}

// Stores the low byte first whatever the machine's byte order: 0x4D42 in two bytes becomes 0x42,
// 0x4D. The caller must have sized Out to hold At + Bytes.
void PutLE(std::vector<uint8_t>& Out, size_t At, uint32_t Value, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Out[At + I] = static_cast<uint8_t>(Value >> (8 * I));
}

} // namespace

void WriteByte(TStream& Stream, uint8_t Value) { Stream.WriteBuffer(&Value, 1); }

uint8_t ReadByte(TStream& Stream) { return ReadUInt8(Stream); }

void WriteInt32(TStream& Stream, int32_t Value) { WriteInt32LE(Stream, Value); }

int32_t ReadInt32(TStream& Stream) { return ReadInt32LE(Stream); }

void WriteShortString(TStream& Stream, const std::string& Text) {
    // The length has to fit in one byte, so a text of 300 characters is stored as its first 255.
    const auto Length = static_cast<uint8_t>(std::min<size_t>(Text.size(), 255));
    WriteByte(Stream, Length);
    Stream.WriteBuffer(Text.data(), Length);
}

std::string ReadShortString(TStream& Stream) {
    std::string Text(ReadByte(Stream), '\0');
    Stream.ReadBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    return Text;
}

void FillDIBHeader(HBITMAP Bitmap, BITMAPINFOHEADER& Header, int32_t Colors) {
    BITMAP Info{};
    GetObject(Bitmap, sizeof Info, &Info);
    Header = {};
    Header.biSize = 40;
    Header.biWidth = Info.bmWidth;
    Header.biHeight = Info.bmHeight;
    int32_t Bits = ColorBits(Colors, Bitmap);
    // DIBSizes treats 24 bits as the depth without a colour table, so the other direct-colour
    // depths are widened to it here.
    if (Bits == 16 || Bits == 32) Bits = 24;
    Header.biBitCount = static_cast<WORD>(Bits);
    Header.biPlanes = 1;
    Header.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit units. A width of 10 at 24 bits is 240 bits, and (240 + 31)
    // / 32 * 4 gives 32 bytes a row; 5 rows take 160.
    Header.biSizeImage = static_cast<DWORD>((Header.biWidth * Bits + 31) / 32 * 4 * Header.biHeight);
}

void DIBSizes(const BITMAPINFOHEADER& Header, int32_t& InfoSize, int32_t& ImageSize) {
    // Four bytes per table entry follow the 40-byte header: 8 bits give 40 + 4 * 256 = 1064, 1 bit
    // gives 48.
    InfoSize = Header.biBitCount == 24 ? 40 : 40 + 4 * (1 << Header.biBitCount);
    ImageSize = static_cast<int32_t>(Header.biSizeImage);
}

bool GetDIBData(HBITMAP Bitmap, HPALETTE Palette, BITMAPINFO& Info, int32_t Colors, std::vector<uint8_t>& Pixels) {
    FillDIBHeader(Bitmap, Info.bmiHeader, Colors);
    // The buffer is sized from the header just filled, so GetDIBits has room for all the rows
    // requested.
    Pixels.assign(Info.bmiHeader.biSizeImage, 0);
    const TWindowDCOwner DC(0, GetDC(0));
    HPALETTE Old = 0;
    if (Palette) {
        Old = SelectPalette(DC, Palette, 0);
        RealizePalette(DC);
    }
    const int32_t Lines = GetDIBits(DC, Bitmap, 0, static_cast<UINT>(Info.bmiHeader.biHeight), Pixels.data(), &Info,
                                    DIB_RGB_COLORS);
    // The previous palette goes back before the DC owner is destroyed at the end of the function,
    // so Palette is no longer selected when the DC is given up.
    if (Palette) SelectPalette(DC, Old, 0);
    return Lines != 0;
}

std::vector<uint8_t> BuildBMPImage(HBITMAP Bitmap, HPALETTE Palette, int32_t Colors) {
    if (!Bitmap) throw Exception("Bitmap image is not valid");
    BITMAPINFO Info;
    std::vector<uint8_t> Pixels;
    FillDIBHeader(Bitmap, Info.bmiHeader, Colors);
    int32_t InfoSize = 0, ImageSize = 0;
    DIBSizes(Info.bmiHeader, InfoSize, ImageSize);
    if (!GetDIBData(Bitmap, Palette, Info, Colors, Pixels)) throw Exception("Bitmap image is not valid");
    std::vector<uint8_t> Image(static_cast<size_t>(FileHeaderSize + InfoSize + ImageSize), 0);
    PutLE(Image, 0, BmpSignature, 2);
    PutLE(Image, 2, static_cast<uint32_t>(Image.size()), 4);
    // Offset 10 holds where the pixels start: 14 + 40 = 54 at 24 bits, 14 + 1064 = 1078 at 8 bits.
    // Bytes 6 to 9 keep the zeros the vector was filled with.
    PutLE(Image, 10, static_cast<uint32_t>(FileHeaderSize + InfoSize), 4);
    std::memcpy(&Image[FileHeaderSize], &Info.bmiHeader, 40);
    std::memcpy(&Image[FileHeaderSize + 40], Info.bmiColors, static_cast<size_t>(InfoSize - 40));
    std::memcpy(&Image[static_cast<size_t>(FileHeaderSize + InfoSize)], Pixels.data(), Pixels.size());
    return Image;
}

void WriteBMPImage(TStream& Stream, HBITMAP Bitmap, HPALETTE Palette, int32_t Colors, bool WithSize) {
    const std::vector<uint8_t> Image = BuildBMPImage(Bitmap, Palette, Colors);
    if (WithSize) WriteInt32(Stream, static_cast<int32_t>(Image.size()));
    Stream.WriteBuffer(Image.data(), static_cast<int64_t>(Image.size()));
}

void BitmapToDIBStream(TMemoryStream& Stream, TBitmap* Bitmap, int32_t Colors) {
    if (Bitmap->Monochrome()) Colors = 2;
    // Colour tables come from the bitmap: a copy at the target depth maps each colour to the
    // nearest entry of the standard palette of that depth.
    TBitmap Copy;
    // Working on a copy leaves the caller's bitmap in its own pixel format.
    Copy.Assign(Bitmap);
    if (Colors == 2) Copy.SetPixelFormat(pf1bit);
    if (Colors == 16) Copy.SetPixelFormat(pf4bit);
    if (Colors == 256) Copy.SetPixelFormat(pf8bit);
    WriteBMPImage(Stream, Copy.Handle(), Copy.Palette(), Colors, false);
    Stream.SetPosition(0);
}

void WriteSizedOrCompressed(TStream& Stream, TMemoryStream& Data, bool Compressed) {
    Data.SetPosition(0);
    if (Compressed) {
        CompressBlocks(Data, Stream, Data.Size());
        return;
    }
    WriteInt32(Stream, static_cast<int32_t>(Data.Size()));
    Stream.CopyFrom(Data, 0);
}

void ReadSizedOrCompressed(TStream& Stream, TMemoryStream& Data, bool Compressed) {
    if (Compressed) {
        DecompressBlocks(Stream, Data);
    } else {
        const int32_t Size = ReadInt32(Stream);
        // A negative size, or one larger than what is left in the stream, is refused before
        // anything is copied.
        if (Size < 0 || Size > Stream.Size() - Stream.Position()) throw EReadError(SReadError);
        // Zero must not reach CopyFrom as a count: WriteSizedOrCompressed passes 0 there to copy a
        // whole stream. Data then simply stays as it was.
        if (Size > 0) Data.CopyFrom(Stream, Size);
    }
    // Copying leaves the position at the end, and callers load from the current position.
    Data.SetPosition(0);
}

void WriteBitmap(TStream& Stream, TBitmap* Bitmap, bool Compressed, int32_t Colors) {
    TMemoryStream Data;
    // With -1 the bitmap chooses its own format; other values go through the BMP builder. The
    // choice is not stored, as ReadBitmap hands either form to LoadFromStream.
    if (Colors == -1)
        Bitmap->SaveToStream(Data);
    else
        BitmapToDIBStream(Data, Bitmap, Colors);
    WriteSizedOrCompressed(Stream, Data, Compressed);
}

void ReadBitmap(TStream& Stream, TBitmap* Bitmap, bool Compressed) {
    TMemoryStream Data;
    ReadSizedOrCompressed(Stream, Data, Compressed);
    Bitmap->LoadFromStream(Data);
}

void WriteStringList(TStream& Stream, TStrings* List, bool Compressed) {
    TMemoryStream Data;
    List->SaveToStream(Data);
    WriteSizedOrCompressed(Stream, Data, Compressed);
}

void ReadStringList(TStream& Stream, TStrings* List, bool Compressed) {
    TMemoryStream Data;
    ReadSizedOrCompressed(Stream, Data, Compressed);
    List->LoadFromStream(Data);
}
