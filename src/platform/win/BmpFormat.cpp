/*
 * Converts between BMP data and an in-memory image whose rows are kept top row first, whatever
 * order the file used. Reading passes from the file header to the DIB header, masks and palette,
 * and checks sizes before pixels are allocated; rows are then copied or run-length decoded.
 * Writing builds the DIB first and puts the file header in front of it; output is never run-length
 * compressed. The pixel functions at the end translate to and from 32-bit ARGB and rely on the
 * masks and palette set up by the earlier steps.
 */
#include "platform/win/BmpFormat.h"

#include "rtl/ByteOrder.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace BmpFormatImpl {

// Bad input ends in EReadError and an image that cannot be written in EWriteError. Neither
// function returns, so the code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const std::string& Why) { throw EReadError("Invalid bitmap: " + Why); }
[[noreturn]] void FailWrite(const std::string& Why) { throw EWriteError("Cannot write bitmap: " + Why); }

bool ValidDepth(uint32_t BitCount) {
    return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 || BitCount == 32;
}

// The 16-bit default is five bits per channel with the top bit unused. Other depths than 16 and 32
// keep the masks they have.
void DefaultMasks(TDibImage& Image) {
    if (Image.BitCount == 16) {
        Image.RedMask = 0x7C00;
        Image.GreenMask = 0x03E0;
        Image.BlueMask = 0x001F;
    } else if (Image.BitCount == 32) {
        Image.RedMask = 0x00FF0000;
        Image.GreenMask = 0x0000FF00;
        Image.BlueMask = 0x000000FF;
    }
}

// All-zero masks count as default, since they mean that none were given. AlphaMask is not
// compared. WriteDib uses the answer to decide whether the masks must be stored.
bool HasDefaultMasks(const TDibImage& Image) {
    TDibImage D;
    D.BitCount = Image.BitCount;
    DefaultMasks(D);
    bool None = Image.RedMask == 0 && Image.GreenMask == 0 && Image.BlueMask == 0;
    return None || (Image.RedMask == D.RedMask && Image.GreenMask == D.GreenMask && Image.BlueMask == D.BlueMask);
}

// Size of the pixel rows; fails for dimensions the reader does not accept.
uint64_t CheckedImageBytes(int64_t Width, int64_t Height, uint32_t BitCount) {
    if (Width <= 0 || Height <= 0)
        Fail("the image has no pixels");
    // The width limit is 67108863, so that even at 32 bits per pixel the bits of a row
    // (2147483616) fit a signed 32-bit number. This must come before DibRowBytes is called.
    if (Width > 0x7FFFFFFF / 32 || Height > 0x7FFFFFFF)
        Fail("the image is too large");
    // Rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes and are stored as 32. The
    // product is formed in 64 bits, so it cannot wrap before the limit is tested.
    uint64_t Bytes = static_cast<uint64_t>(TDibImage::DibRowBytes(static_cast<int32_t>(Width), BitCount)) *
                     static_cast<uint64_t>(Height);
    if (Bytes > BmpMaxImageBytes)
        Fail("the image is too large");
    return Bytes;
}

// Decodes BI_RLE8 / BI_RLE4 data into Image.Bits (already sized and zeroed). Rows come in file
// order (bottom row first unless TopDown). Returns the bytes used.
size_t DecodeRle(TDibImage& Image, const uint8_t* Data, size_t Size, bool Four) {
    const int64_t W = Image.Width;
    const int64_t H = Image.Height;
    const int32_t Stride = Image.RowBytes();
    auto Put = [&](int64_t X, int64_t Y, uint8_t Index) {
        // Pixels outside the image are dropped without an error. Runs and deltas can carry X and Y
        // past the edges, and this test is what keeps their writes inside Bits.
        if (X < 0 || X >= W || Y < 0 || Y >= H)
            return;
        int64_t Row = Image.TopDown ? Y : H - 1 - Y;
        uint8_t* Line = Image.Bits.data() + Row * Stride;
        if (Four) {
            // Two pixels share a byte, the even X in the high half. Each write keeps the other
            // half: index 5 at X = 3 turns byte 1 from 0xA0 into 0xA5.
            uint8_t& B = Line[X >> 1];
            if (X & 1)
                B = static_cast<uint8_t>((B & 0xF0) | (Index & 0x0F));
            else
                B = static_cast<uint8_t>((B & 0x0F) | (Index << 4));
        } else {
            Line[X] = Index;
        }
    };
    int64_t X = 0;
    int64_t Y = 0;
    size_t I = 0;
    while (Y < H) {
        if (Size - I < 2) {
            // A missing end-of-bitmap marker after the last row is tolerated; anything shorter is not.
            if (Y == H - 1 && X >= W)
                break;
            Fail("the compressed pixel data is truncated");
        }
        uint8_t Count = Data[I];
        uint8_t Code = Data[I + 1];
        I += 2;
        if (Count > 0) {
            for (int K = 0; K < Count; ++K) {
                // A 4-bit run alternates the two halves of Code: Count 5 with Code 0x3A gives 3,
                // A, 3, A, 3. A run does not wrap to the next row; only an end-of-line marker or a
                // delta changes Y.
                uint8_t Index = Four ? ((K & 1) ? (Code & 0x0F) : (Code >> 4)) : Code;
                Put(X + K, Y, Index);
            }
            X += Count;
            continue;
        }
        if (Code == 0) {          // end of line
            X = 0;
            ++Y;
        } else if (Code == 1) {   // end of bitmap
            // Rows not reached by then keep the zeros they were allocated with, which is palette
            // index 0.
            break;
        } else if (Code == 2) {   // delta
            if (Size - I < 2)
                Fail("the compressed pixel data is truncated");
            // The two bytes move the position right and forward in file rows. The pixels skipped
            // stay at index 0.
            X += Data[I];
            Y += Data[I + 1];
            I += 2;
        } else {                  // absolute run of Code pixels, padded to a word
            // For example, 5 pixels of 4 bits take 3 bytes and occupy 4 in the stream, while 5
            // pixels of 8 bits take 5 and occupy 6. The padding must be skipped too, or the next
            // code pair would be read one byte early.
            size_t Bytes = Four ? (Code + 1u) / 2 : Code;
            size_t Padded = (Bytes + 1) & ~size_t(1);
            if (Size - I < Padded)
                Fail("the compressed pixel data is truncated");
            for (int K = 0; K < Code; ++K) {
                uint8_t B = Data[I + (Four ? K / 2 : K)];
                uint8_t Index = Four ? ((K & 1) ? (B & 0x0F) : (B >> 4)) : B;
                Put(X + K, Y, Index);
            }
            X += Code;
            I += Padded;
        }
    }
    return I;
}

// Parses a DIB at Data. BitsOffset is where the pixels start (relative to Data), or 0 for
// "right after the palette". With HeaderOnly the headers and the pixel data's length are checked
// as for decoding, but the pixels are neither counted against BmpMaxImagePixels, allocated nor
// decoded (Bits stays empty, Consumed is not set).
TDibImage ParseDib(const uint8_t* Data, size_t Size, bool IconImage, size_t BitsOffset, size_t* Consumed,
                   bool HeaderOnly = false) {
    if (Size < 4)
        Fail("the header is truncated");
    const uint32_t HeaderSize = GetLE32(Data);
    // The header size selects the layout. Once it is known to lie within Size, the fixed reads of
    // the short header and the copy of the longer ones stay inside Data.
    if (HeaderSize != BmpCoreHeaderSize && (HeaderSize < 16 || HeaderSize > 1024))
        Fail("unknown header size " + std::to_string(HeaderSize));
    if (Size < HeaderSize)
        Fail("the header is truncated");

    TDibImage Image;
    int64_t Width;
    int64_t Height;
    uint32_t Compression = BmpCompressionRGB;
    uint32_t PaletteEntrySize = 4;
    uint32_t ClrUsed = 0;
    bool Os2 = false;
    if (HeaderSize == BmpCoreHeaderSize) {
        // The short header has unsigned 16-bit dimensions, so it cannot describe a top-down image,
        // and its palette entries have three bytes instead of four.
        Width = GetLE16(Data + 4);
        Height = GetLE16(Data + 6);
        Image.BitCount = GetLE16(Data + 10);
        PaletteEntrySize = 3;
    } else {
        // Fields beyond the header's size read as zero.
        uint8_t H[BmpV5HeaderSize] = {};
        // Headers longer than the buffer are cut to the fields known here. A 16-byte header ends
        // before the compression field, which then reads as 0, uncompressed.
        std::memcpy(H, Data, std::min<size_t>(HeaderSize, sizeof H));
        // OS/2 headers give compression numbers 3 and 4 another meaning than Windows headers do,
        // so the kind of header is remembered for the check below.
        Os2 = HeaderSize == 64 || (HeaderSize > 12 && HeaderSize < BmpInfoHeaderSize);
        Width = static_cast<int32_t>(GetLE32(H + 4));
        Height = static_cast<int32_t>(GetLE32(H + 8));
        Image.BitCount = GetLE16(H + 14);
        Compression = GetLE32(H + 16);
        Image.XPelsPerMeter = static_cast<int32_t>(GetLE32(H + 24));
        Image.YPelsPerMeter = static_cast<int32_t>(GetLE32(H + 28));
        ClrUsed = GetLE32(H + 32);
        Image.ClrImportant = GetLE32(H + 36);
        if (HeaderSize >= 52) {
            Image.RedMask = GetLE32(H + 40);
            Image.GreenMask = GetLE32(H + 44);
            Image.BlueMask = GetLE32(H + 48);
        }
        if (HeaderSize >= 56)
            Image.AlphaMask = GetLE32(H + 52);
    }
    if (!ValidDepth(Image.BitCount))
        Fail("unsupported bit depth " + std::to_string(Image.BitCount));
    if (Height < 0) {
        Image.TopDown = true;
        // Height is 64 bits wide, so negating the lowest 32-bit value gives 2147483648 without
        // overflow, and CheckedImageBytes then refuses it.
        Height = -Height;
    }
    if (IconImage) {
        if (Image.TopDown)
            Fail("an icon image cannot be top-down");
        // An icon's header counts the colour rows and the mask rows together: 64 means an image 32
        // rows high. A height of 1 becomes 0 and is refused as having no pixels.
        Height /= 2;
    }
    // The checks run on the 64-bit values, before these are narrowed to the 32-bit fields.
    const uint64_t ImageBytes = CheckedImageBytes(Width, Height, Image.BitCount);
    Image.Width = static_cast<int32_t>(Width);
    Image.Height = static_cast<int32_t>(Height);

    const bool Bitfields = Compression == BmpCompressionBitfields || Compression == 6;
    if (Os2 && (Compression == 3 || Compression == 4))
        Fail("OS/2 Huffman and RLE24 compression are not supported");
    if (Compression == BmpCompressionRLE8 && Image.BitCount != 8)
        Fail("RLE8 compression needs 8 bits per pixel");
    if (Compression == BmpCompressionRLE4 && Image.BitCount != 4)
        Fail("RLE4 compression needs 4 bits per pixel");
    if (Bitfields && Image.BitCount != 16 && Image.BitCount != 32)
        Fail("bit-field masks need 16 or 32 bits per pixel");
    if (Compression > BmpCompressionBitfields && Compression != 6)
        Fail("unsupported compression " + std::to_string(Compression));
    // Number 6, bit fields with a fourth mask, is recorded as ordinary bit fields. A run-length
    // value stays recorded although Bits will hold decoded rows; WriteDib looks only for bit
    // fields here.
    Image.Compression = Compression == 6 ? BmpCompressionBitfields : Compression;

    size_t Pos = HeaderSize;
    if (Bitfields) {
        // A 40-byte header is followed by the masks (three, or four with the alpha mask).
        if (HeaderSize == BmpInfoHeaderSize) {
            // Longer headers already contain the masks, so only the 40-byte form has them in front
            // of the palette. Pos must pass them, or they would be read as colours.
            size_t MaskBytes = Compression == 6 ? 16 : 12;
            if (Size - Pos < MaskBytes)
                Fail("the colour masks are truncated");
            Image.RedMask = GetLE32(Data + Pos);
            Image.GreenMask = GetLE32(Data + Pos + 4);
            Image.BlueMask = GetLE32(Data + Pos + 8);
            Image.AlphaMask = Compression == 6 ? GetLE32(Data + Pos + 12) : 0;
            Pos += MaskBytes;
        }
    } else {
        // Without bit fields, masks found in a longer header do not apply: 16- and 32-bit images
        // get the defaults, and alpha is switched off.
        DefaultMasks(Image);
        Image.AlphaMask = 0;
    }

    // Images deeper than 8 bits may carry a palette of up to 256 colours, though their pixels do
    // not index it. A count of 0 means the full palette up to 8 bits, and no palette above that.
    const uint32_t MaxColours = Image.BitCount <= 8 ? (1u << Image.BitCount) : 256;
    if (ClrUsed > MaxColours)
        Fail("the colour count " + std::to_string(ClrUsed) + " exceeds the bit depth");
    Image.ClrUsed = ClrUsed;
    uint32_t Colours = ClrUsed != 0 ? ClrUsed : (Image.BitCount <= 8 ? MaxColours : 0);
    // This bounds the loop below: with 100 bytes left and 4-byte entries there is room for 25
    // colours, so a declared 256 fails before anything is read.
    if ((Size - Pos) / PaletteEntrySize < Colours)
        Fail("the palette is truncated");
    Image.Palette.resize(Colours);
    for (uint32_t I = 0; I < Colours; ++I, Pos += PaletteEntrySize) {
        const uint8_t* E = Data + Pos;
        // Blue is the lowest byte in both forms: the bytes 0x10, 0x20, 0x30 become 0x302010.
        Image.Palette[I] = PaletteEntrySize == 3 ? (E[0] | (E[1] << 8) | (uint32_t(E[2]) << 16)) : GetLE32(E);
    }

    if (BitsOffset != 0) {
        // An explicit offset replaces the position after the palette, so gaps are allowed. Keeping
        // it at or below Size also keeps the later Size - Pos from wrapping.
        if (BitsOffset < HeaderSize || BitsOffset > Size)
            Fail("the pixel data offset is out of range");
        Pos = BitsOffset;
    }
    const bool Rle = Compression == BmpCompressionRLE8 || Compression == BmpCompressionRLE4;
    // Uncompressed rows must all be present before anything is allocated for them.
    if (!Rle && Size - Pos < ImageBytes)
        Fail("the pixel data is truncated");
    // Two bytes of a run-length stream give at most 255 pixels; ends of lines and deltas skip
    // more, but a stream describing over 2048 pixels a byte is a bomb, not a picture, and is
    // refused before its pixels are allocated.
    if (Rle && static_cast<uint64_t>(Image.Width) * static_cast<uint64_t>(Image.Height) / 2048 > Size - Pos)
        Fail("the compressed pixel data is too short for the image size");
    // Dimensions, masks and palette are complete at this point.
    if (HeaderOnly)
        return Image;
    // Depths of few bits hold many pixels within the byte limit, and a run-length stream
    // declares them in few bytes: the count is held to the page budget before allocating.
    if (static_cast<uint64_t>(Image.Width) * static_cast<uint64_t>(Image.Height) > BmpMaxImagePixels)
        Fail("the image has too many pixels");
    // The zero fill matters for run-length data, which need not set every pixel.
    Image.Bits.assign(ImageBytes, 0);
    if (Rle) {
        Pos += DecodeRle(Image, Data + Pos, Size - Pos, Compression == BmpCompressionRLE4);
    } else {
        const int32_t Stride = Image.RowBytes();
        for (int32_t Y = 0; Y < Image.Height; ++Y) {
            int32_t Row = Image.TopDown ? Y : Image.Height - 1 - Y;
            std::memcpy(Image.ScanLine(Row), Data + Pos + static_cast<size_t>(Y) * Stride, Stride);
        }
        Pos += ImageBytes;
    }
    if (Consumed)
        *Consumed = Pos;
    return Image;
}

// Moves the masked bits down and scales them to 0..255, rounding to nearest. With mask 0x03E0 a
// channel value of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255. A zero mask returns
// early, which also avoids dividing by zero; 64-bit arithmetic leaves room for masks up to 32 bits
// wide.
uint32_t ScaleChannel(uint32_t Value, uint32_t Mask) {
    if (Mask == 0)
        return 0;
    int Shift = std::countr_zero(Mask);
    uint64_t Max = Mask >> Shift;
    uint64_t V = (Value & Mask) >> Shift;
    return static_cast<uint32_t>((V * 255 + Max / 2) / Max);
}

}  // namespace BmpFormatImpl

// All pixels start as zero, which DibFromArgb32 relies on when it ORs indexes into shared bytes.
// Images of up to 8 bits get a full palette of black entries.
TDibImage NewDibImage(int32_t Width, int32_t Height, uint16_t BitCount) {
    using namespace BmpFormatImpl;
    if (!ValidDepth(BitCount))
        Fail("unsupported bit depth " + std::to_string(BitCount));
    TDibImage Image;
    Image.Bits.assign(CheckedImageBytes(Width, Height, BitCount), 0);
    Image.Width = Width;
    Image.Height = Height;
    Image.BitCount = BitCount;
    DefaultMasks(Image);
    if (BitCount <= 8)
        Image.Palette.assign(size_t(1) << BitCount, 0);
    return Image;
}

// Offset 0 makes the pixels follow the palette directly. For an icon, Consumed ends after the
// colour rows, where the mask begins.
TDibImage ReadDib(const uint8_t* Data, size_t Size, bool IconImage, size_t* Consumed) {
    return BmpFormatImpl::ParseDib(Data, Size, IconImage, 0, Consumed);
}

namespace BmpFormatImpl {

TDibImage ParseBmp(const uint8_t* Data, size_t Size, size_t* Consumed, bool HeaderOnly) {
    if (Size < BmpFileHeaderSize)
        Fail("the file header is truncated");
    if (Data[0] != 'B' || Data[1] != 'M')
        Fail("not a bitmap file");
    uint32_t OffBits = GetLE32(Data + 10);
    size_t BitsOffset = 0;
    if (OffBits != 0) {
        // The smallest offset accepted is one past the file header, because a BitsOffset of 0
        // would tell ParseDib that none was given. An offset of 54 becomes 40, directly after a
        // 40-byte DIB header.
        if (OffBits < BmpFileHeaderSize + 1 || OffBits > Size)
            Fail("the pixel data offset is out of range");
        BitsOffset = OffBits - BmpFileHeaderSize;
    }
    size_t Used = 0;
    TDibImage Image =
        ParseDib(Data + BmpFileHeaderSize, Size - BmpFileHeaderSize, false, BitsOffset, &Used, HeaderOnly);
    if (Consumed)
        *Consumed = BmpFileHeaderSize + Used;
    return Image;
}

}  // namespace BmpFormatImpl

TDibImage ReadBmp(const uint8_t* Data, size_t Size, size_t* Consumed) {
    return BmpFormatImpl::ParseBmp(Data, Size, Consumed, false);
}

// Data must still reach to the end of the pixels: the first bytes of an uncompressed file alone
// fail as truncated.
TDibImage ReadBmpHeader(const uint8_t* Data, size_t Size) {
    return BmpFormatImpl::ParseBmp(Data, Size, nullptr, true);
}

TDibImage ReadBmp(TStream& Stream) {
    int64_t Start = Stream.Position();
    int64_t Available = Stream.Size() - Start;
    // The largest file worth reading: the pixel limit plus room for the headers and a palette.
    const int64_t Limit = static_cast<int64_t>(BmpMaxImageBytes) + (1 << 20);
    // A stream with nothing left gives an empty buffer, which ParseBmp refuses as a truncated file
    // header.
    std::vector<uint8_t> Data(static_cast<size_t>(std::clamp<int64_t>(Available, 0, Limit)));
    Stream.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
    size_t Used = 0;
    TDibImage Image = ReadBmp(Data.data(), Data.size(), &Used);
    // The read may have taken in data that follows the bitmap, so the position is set back to the
    // bitmap's end. If parsing throws, this step is not reached.
    Stream.SetPosition(Start + static_cast<int64_t>(Used));
    return Image;
}

std::vector<uint8_t> WriteDib(const TDibImage& Image, bool IconImage) {
    using namespace BmpFormatImpl;
    if (!ValidDepth(Image.BitCount))
        FailWrite("unsupported bit depth " + std::to_string(Image.BitCount));
    // An icon's header stores twice the height, hence the lower limit: 0x3FFFFFFF doubled is
    // 0x7FFFFFFE and still fits a signed 32-bit field.
    if (Image.Width <= 0 || Image.Height <= 0 || Image.Width > 0x7FFFFFFF / 32 ||
        (IconImage && Image.Height > 0x3FFFFFFF))
        FailWrite("the image has no pixels or is too large");
    const int32_t Stride = Image.RowBytes();
    // The row loop copies Stride bytes for each row and depends on this exact size.
    if (Image.Bits.size() != static_cast<uint64_t>(Stride) * static_cast<uint64_t>(Image.Height))
        FailWrite("the pixel buffer does not match the image size");
    const size_t MaxColours = Image.BitCount <= 8 ? (size_t(1) << Image.BitCount) : 256;
    if (Image.Palette.size() > MaxColours)
        FailWrite("the palette is larger than the bit depth allows");
    // Masks are stored when the image came with bit fields or when its masks differ from what a
    // reader would assume. This header form carries three masks, so AlphaMask is not written.
    const bool Bitfields = (Image.BitCount == 16 || Image.BitCount == 32) &&
                           (Image.Compression == BmpCompressionBitfields || !HasDefaultMasks(Image));
    uint32_t ClrUsed = static_cast<uint32_t>(Image.Palette.size());
    // A full palette may be given as 0: 256 entries at 8 bits are written as 0 if the image had 0,
    // while 255 entries are written as 255.
    if (ClrUsed == MaxColours && Image.BitCount <= 8 && Image.ClrUsed == 0)
        ClrUsed = 0;
    const uint64_t ImageBytes = Image.Bits.size();
    // Size of the icon's 1-bit mask, whose rows are padded too: 32 by 32 pixels need 4 * 32 = 128
    // bytes. It is counted in the header's size field, but the mask itself is not part of the
    // result.
    const uint64_t MaskBytes =
        IconImage ? static_cast<uint64_t>(TDibImage::DibRowBytes(Image.Width, 1)) * Image.Height : 0;
    const bool TopDown = Image.TopDown && !IconImage;

    std::vector<uint8_t> Out;
    Out.reserve(BmpInfoHeaderSize + 12 + Image.Palette.size() * 4 + ImageBytes);
    PutLE32(Out, BmpInfoHeaderSize);
    PutLE32(Out, static_cast<uint32_t>(Image.Width));
    int32_t HeaderHeight = IconImage ? Image.Height * 2 : (TopDown ? -Image.Height : Image.Height);
    PutLE32(Out, static_cast<uint32_t>(HeaderHeight));
    PutLE16(Out, 1);
    PutLE16(Out, Image.BitCount);
    PutLE32(Out, Bitfields ? BmpCompressionBitfields : BmpCompressionRGB);
    PutLE32(Out, static_cast<uint32_t>(ImageBytes + MaskBytes));
    PutLE32(Out, static_cast<uint32_t>(Image.XPelsPerMeter));
    PutLE32(Out, static_cast<uint32_t>(Image.YPelsPerMeter));
    PutLE32(Out, ClrUsed);
    PutLE32(Out, Image.ClrImportant);
    if (Bitfields) {
        PutLE32(Out, Image.RedMask);
        PutLE32(Out, Image.GreenMask);
        PutLE32(Out, Image.BlueMask);
    }
    for (uint32_t Entry : Image.Palette)
        PutLE32(Out, Entry);
    for (int32_t Y = 0; Y < Image.Height; ++Y) {
        // An icon is written bottom-up even if the image is marked TopDown, to match the positive
        // height in its header.
        const uint8_t* Row = Image.ScanLine(TopDown ? Y : Image.Height - 1 - Y);
        Out.insert(Out.end(), Row, Row + Stride);
    }
    return Out;
}

std::vector<uint8_t> WriteBmp(const TDibImage& Image) {
    using namespace BmpFormatImpl;
    std::vector<uint8_t> Dib = WriteDib(Image, false);
    const uint64_t Total = BmpFileHeaderSize + Dib.size();
    if (Total > 0xFFFFFFFFu)
        FailWrite("the file would be larger than 4 GB");
    // The compression field is read back from the finished DIB, so the pixel offset agrees with
    // WriteDib's own choice about the masks.
    const size_t Masks = GetLE32(Dib.data() + 16) == BmpCompressionBitfields ? 12 : 0;
    std::vector<uint8_t> Out;
    Out.reserve(Total);
    Out.push_back('B');
    Out.push_back('M');
    PutLE32(Out, static_cast<uint32_t>(Total));
    PutLE32(Out, 0);
    // For an 8-bit image with 256 colours this is 14 + 40 + 0 + 1024 = 1078.
    PutLE32(Out, static_cast<uint32_t>(BmpFileHeaderSize + BmpInfoHeaderSize + Masks + Image.Palette.size() * 4));
    Out.insert(Out.end(), Dib.begin(), Dib.end());
    return Out;
}

void WriteBmp(const TDibImage& Image, TStream& Stream) {
    // The whole file is built before the stream is touched, so an image that cannot be encoded
    // writes nothing.
    std::vector<uint8_t> Bytes = WriteBmp(Image);
    Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

// X is not checked against the width, so the caller must stay inside the image. Palette and 24-bit
// pixels come back opaque.
uint32_t DibPixelArgb(const TDibImage& Image, int32_t X, int32_t Y, bool UseAlpha) {
    using namespace BmpFormatImpl;
    const uint8_t* Row = Image.ScanLine(Y);
    uint32_t Index;
    switch (Image.BitCount) {
    // The leftmost pixel is the highest bit: X = 10 reads bit 5 of byte 1.
    case 1: Index = (Row[X >> 3] >> (7 - (X & 7))) & 1; break;
    case 4: Index = (Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 0x0F; break;
    case 8: Index = Row[X]; break;
    case 24: {
        const uint8_t* P = Row + static_cast<size_t>(X) * 3;
        return 0xFF000000u | (uint32_t(P[2]) << 16) | (uint32_t(P[1]) << 8) | P[0];
    }
    default: {
        uint32_t V = Image.BitCount == 16 ? GetLE16(Row + static_cast<size_t>(X) * 2)
                                          : GetLE32(Row + static_cast<size_t>(X) * 4);
        // Alpha counts only if the caller asks for it and the image has a mask for it; otherwise
        // the pixel is opaque.
        uint32_t A = (UseAlpha && Image.AlphaMask != 0) ? ScaleChannel(V, Image.AlphaMask) : 255;
        return (A << 24) | (ScaleChannel(V, Image.RedMask) << 16) | (ScaleChannel(V, Image.GreenMask) << 8) |
               ScaleChannel(V, Image.BlueMask);
    }
    }
    // A palette may be shorter than the depth allows, so an index can lie beyond it; such a pixel
    // is opaque black.
    if (Index >= Image.Palette.size())
        return 0xFF000000u;
    return 0xFF000000u | (Image.Palette[Index] & 0x00FFFFFFu);
}

std::vector<uint32_t> DibToArgb32(const TDibImage& Image, bool UseAlpha) {
    std::vector<uint32_t> Out(static_cast<size_t>(Image.Width) * Image.Height);
    size_t I = 0;
    for (int32_t Y = 0; Y < Image.Height; ++Y)
        for (int32_t X = 0; X < Image.Width; ++X)
            Out[I++] = DibPixelArgb(Image, X, Y, UseAlpha);
    return Out;
}

// Pixels holds Width * Height values, top row first, without padding. Up to 8 bits each pixel
// takes the nearest palette colour; deeper images ignore Palette.
TDibImage DibFromArgb32(const uint32_t* Pixels, int32_t Width, int32_t Height, uint16_t BitCount,
                        const std::vector<uint32_t>& Palette) {
    using namespace BmpFormatImpl;
    if (!ValidDepth(BitCount))
        FailWrite("unsupported bit depth " + std::to_string(BitCount));
    if (BitCount <= 8 && (Palette.empty() || Palette.size() > (size_t(1) << BitCount)))
        FailWrite("a palette image needs 1 to 2^BitCount colours");
    TDibImage Image = NewDibImage(Width, Height, BitCount);
    if (BitCount <= 8)
        Image.Palette = Palette;
    // Palette images: the last pixel's index is reused while the colour repeats.
    uint32_t LastColour = 0;
    uint32_t LastIndex = 0;
    bool HaveLast = false;
    auto Nearest = [&](uint32_t C) -> uint32_t {
        // Alpha takes no part in the match or in the comparison with the last colour.
        C &= 0x00FFFFFF;
        if (HaveLast && C == LastColour)
            return LastIndex;
        uint32_t Best = 0;
        int64_t BestDistance = -1;
        for (size_t I = 0; I < Palette.size(); ++I) {
            int64_t DR = int64_t((C >> 16) & 0xFF) - ((Palette[I] >> 16) & 0xFF);
            int64_t DG = int64_t((C >> 8) & 0xFF) - ((Palette[I] >> 8) & 0xFF);
            int64_t DB = int64_t(C & 0xFF) - (Palette[I] & 0xFF);
            int64_t D = DR * DR + DG * DG + DB * DB;
            // A negative distance marks that no entry has been tried yet. With equal distances the
            // lower index stays.
            if (BestDistance < 0 || D < BestDistance) {
                BestDistance = D;
                Best = static_cast<uint32_t>(I);
            }
        }
        HaveLast = true;
        LastColour = C;
        LastIndex = Best;
        return Best;
    };
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = Image.ScanLine(Y);
        const uint32_t* Src = Pixels + static_cast<size_t>(Y) * Width;
        for (int32_t X = 0; X < Width; ++X) {
            const uint32_t C = Src[X];
            switch (BitCount) {
            case 1:
                if (Nearest(C))
                    Row[X >> 3] |= static_cast<uint8_t>(0x80 >> (X & 7));
                break;
            case 4: Row[X >> 1] |= static_cast<uint8_t>(Nearest(C) << ((X & 1) ? 0 : 4)); break;
            case 8: Row[X] = static_cast<uint8_t>(Nearest(C)); break;
            case 16: {
                // Keeps the top five bits of each channel, in the layout of the default masks:
                // 0xFF8040 gives 31, 16 and 8, thus 0x7E08, stored as 0x08, 0x7E.
                uint32_t V = (((C >> 19) & 0x1F) << 10) | (((C >> 11) & 0x1F) << 5) | ((C >> 3) & 0x1F);
                Row[X * 2] = static_cast<uint8_t>(V);
                Row[X * 2 + 1] = static_cast<uint8_t>(V >> 8);
                break;
            }
            case 24:
                Row[X * 3] = static_cast<uint8_t>(C);
                Row[X * 3 + 1] = static_cast<uint8_t>(C >> 8);
                Row[X * 3 + 2] = static_cast<uint8_t>(C >> 16);
                break;
            default:
                Row[X * 4] = static_cast<uint8_t>(C);
                Row[X * 4 + 1] = static_cast<uint8_t>(C >> 8);
                Row[X * 4 + 2] = static_cast<uint8_t>(C >> 16);
                // The source alpha is kept in the fourth byte, but AlphaMask is not set here, and
                // DibPixelArgb needs it to read that byte as alpha.
                Row[X * 4 + 3] = static_cast<uint8_t>(C >> 24);
                break;
            }
        }
    }
    return Image;
}
