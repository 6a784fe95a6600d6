// The Windows bitmap file format (.bmp) and device-independent bitmaps (DIBs), as plain data:
// reading every header kind (the 12-byte OS/2 core header, the 40-byte info header, the OS/2 2.x
// header and the V4/V5 headers), 1/4/8/16/24/32 bits per pixel, palettes, BI_RGB, BI_RLE4,
// BI_RLE8 and BI_BITFIELDS, top-down and bottom-up rows; writing uncompressed files in the
// Windows layout. Every size and offset is checked before it is used: a truncated or corrupt
// file raises EReadError with a clear message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TStream;

// Compression codes of the bitmap headers.
inline constexpr uint32_t BmpCompressionRGB = 0;
inline constexpr uint32_t BmpCompressionRLE8 = 1;
inline constexpr uint32_t BmpCompressionRLE4 = 2;
inline constexpr uint32_t BmpCompressionBitfields = 3;

// Sizes of the headers in bytes.
inline constexpr uint32_t BmpFileHeaderSize = 14;
inline constexpr uint32_t BmpCoreHeaderSize = 12;
inline constexpr uint32_t BmpInfoHeaderSize = 40;
inline constexpr uint32_t BmpV4HeaderSize = 108;
inline constexpr uint32_t BmpV5HeaderSize = 124;

// The largest decoded pixel buffer the reader accepts (bytes) and the most pixels (the imaging
// engine's page budget, 16384 x 16384); larger images raise EReadError before anything is
// allocated for them.
inline constexpr uint64_t BmpMaxImageBytes = uint64_t(1) << 29;
inline constexpr uint64_t BmpMaxImagePixels = uint64_t(1) << 28;

// A decoded device-independent bitmap. Pixels are kept in the DIB's own layout: rows of
// RowBytes() bytes (a multiple of 4), pixels packed most significant bit first for 1 and 4 bits,
// palette indices for 1/4/8 bits, little-endian words for 16 bits, B,G,R for 24 bits and
// B,G,R,X for 32 bits (with Masks saying where the channels are for 16 and 32 bits).
// Bits holds the rows top row first, whatever the file's row order was.
struct TDibImage {
    int32_t Width = 0;
    int32_t Height = 0;            // always positive
    uint16_t BitCount = 0;         // 1, 4, 8, 16, 24 or 32
    bool TopDown = false;          // the file stored its rows top-down (negative height)
    uint32_t Compression = BmpCompressionRGB;   // as read; the writer writes uncompressed rows
    // Channel masks for 16 and 32 bits (the BI_RGB defaults when the file gave none:
    // 5-5-5 for 16 bits, 8-8-8 for 32 bits). AlphaMask is 0 unless the header named one.
    uint32_t RedMask = 0;
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
    uint32_t AlphaMask = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ClrUsed = 0;          // as in the header; 0 means a full palette of 2^BitCount
    uint32_t ClrImportant = 0;
    // Palette entries as RGBQUAD read little-endian: 0xXXRRGGBB (XX is the reserved byte).
    std::vector<uint32_t> Palette;
    std::vector<uint8_t> Bits;

    int32_t RowBytes() const { return DibRowBytes(Width, BitCount); }
    uint8_t* ScanLine(int32_t Y) { return Bits.data() + static_cast<size_t>(Y) * RowBytes(); }
    const uint8_t* ScanLine(int32_t Y) const { return Bits.data() + static_cast<size_t>(Y) * RowBytes(); }

    // Bytes of one DWORD-aligned row of Width pixels at BitCount bits.
    static int32_t DibRowBytes(int32_t Width, int32_t BitCount) {
        return static_cast<int32_t>(((static_cast<int64_t>(Width) * BitCount + 31) / 32) * 4);
    }
};

// Makes an empty image of the size and depth with zeroed pixels, the default masks for 16 and
// 32 bits and, for 1/4/8 bits, a palette of 2^BitCount black entries. Raises EReadError for an
// unsupported depth or a size beyond BmpMaxImageBytes.
TDibImage NewDibImage(int32_t Width, int32_t Height, uint16_t BitCount);

// Reads a .bmp file (file header, then a DIB) from Data. Returns the image; Consumed (when not
// null) receives the number of bytes the file occupies up to the end of its pixel data.
TDibImage ReadBmp(const uint8_t* Data, size_t Size, size_t* Consumed = nullptr);
// Reads and checks a .bmp file's headers and the length of its pixel data as ReadBmp does,
// without decoding: the image has its declared size (the caller holds it to its own budget),
// depth, masks and palette, and no Bits.
TDibImage ReadBmpHeader(const uint8_t* Data, size_t Size);
// Reads a .bmp file from Stream's current position and leaves the position after the file's
// pixel data.
TDibImage ReadBmp(TStream& Stream);

// Reads a DIB without a file header (an info header, the palette, then the pixels), as stored
// in icons and on the clipboard. With IconImage the header's height counts the colour rows
// and the mask rows together: the image gets half of it, and Consumed ends after the colour
// rows (the 1-bit mask follows there).
TDibImage ReadDib(const uint8_t* Data, size_t Size, bool IconImage = false, size_t* Consumed = nullptr);

// Writes Image as a .bmp file in the Windows layout: the 14-byte file header, the 40-byte info
// header (biSizeImage = RowBytes * Height), the BI_BITFIELDS masks for 16 and 32 bits when they
// are not the BI_RGB defaults, the palette (Palette.size() entries), then the rows bottom-up
// (top-down with a negative height when Image.TopDown). Raises EWriteError for an image whose
// fields do not agree (depth, sizes, palette beyond 2^BitCount).
std::vector<uint8_t> WriteBmp(const TDibImage& Image);
void WriteBmp(const TDibImage& Image, TStream& Stream);

// Writes the info header, masks, palette and rows of Image without a file header, as WriteBmp
// lays them out. With IconImage the header's height is doubled and biSizeImage counts the
// mask rows too (the caller appends the mask).
std::vector<uint8_t> WriteDib(const TDibImage& Image, bool IconImage = false);

// The colour of pixel (X, Y) (Y counted from the top) as 0xAARRGGBB. Palette images give
// opaque palette colours; 16 and 32 bits use the masks, with alpha 255 when AlphaMask is 0
// or UseAlpha is false. Coordinates must be inside the image.
uint32_t DibPixelArgb(const TDibImage& Image, int32_t X, int32_t Y, bool UseAlpha);

// The whole image as 0xAARRGGBB values, top row first, Width values per row.
std::vector<uint32_t> DibToArgb32(const TDibImage& Image, bool UseAlpha);

// Makes an image of the depth from 0xAARRGGBB pixels (top row first, Width values per row):
// 1/4/8 bits take the nearest entry of Palette (which becomes the image's palette; at most
// 2^BitCount entries, at least one), 16 bits the 5-5-5 layout, 24 bits B,G,R and 32 bits
// B,G,R,A. Raises EWriteError for an unsupported depth or palette.
TDibImage DibFromArgb32(const uint32_t* Pixels, int32_t Width, int32_t Height, uint16_t BitCount,
                        const std::vector<uint32_t>& Palette = {});
