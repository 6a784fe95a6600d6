// Internal interface between the load/save dispatch and the codecs (one file per codec).
#pragma once

#include "platform/pix/PixFile.h"
#include "platform/pix/PixFormatTable.h"

#include <cstddef>
#include <string>
#include <vector>

class TStream;

namespace PixCodec {

// What a codec tells about one page before decoding it.
struct TPageLayout {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;       // the depth the codec writes: 1, 4, 8, 16, 24 or 32
    int32_t FileBitsPerPixel = 0;   // the depth the file stores (reported in the file information)
    int32_t nColors = 0;
    TRGBQuad Palette[256];
    int32_t XResolution = 0;
    int32_t YResolution = 0;
    int32_t ViewPerspective = TOP_LEFT;
    int32_t Left = 0, Top = 0, Delay = 0, Disposal = 0;
    bool HasTransparent = false;
    uint32_t Transparent = 0;
    const char* Compression = "";
};

// A resolution a file gives, PerUnit dots per its unit, as whole dots per inch (InchesPerUnit is
// the unit's size); a value no int32_t holds (a damaged file) or not a number is 0, unknown.
inline int32_t DotsPerInch(double PerUnit, double InchesPerUnit) {
    const double Dpi = PerUnit * InchesPerUnit + 0.5;
    return Dpi > -2147483648.0 && Dpi < 2147483647.0 ? static_cast<int32_t>(Dpi) : 0;
}

// Whole-file facts.
struct TFileFacts {
    int32_t Format = 0;
    int32_t TotalPages = 1;
    int32_t GlobalWidth = 0, GlobalHeight = 0;
    bool HasLoop = false;
    int32_t LoopCount = 0;
    bool HasBackground = false;
    uint32_t Background = 0;
    bool HasGlobalPalette = false;
    TRGBQuad GlobalPalette[256];
};

// Receives pages from a decoder.
class TPageSink {
public:
    virtual ~TPageSink() = default;
    // Depth the caller wants (0: as the file has it); a codec may decode straight to it.
    virtual int32_t WantedBitsPerPixel() const = 0;
    // Scale denominator for codecs that can decode reduced (JPEG): 1, 2, 4 or 8.
    virtual int32_t ScaleDenom() const { return 1; }
    // Whether the codec may decode a page on several threads at once; its rows then reach Band
    // together, once the page is whole.
    virtual bool InBands() const { return false; }
    // Page Index (0-based) is next. Returns 1 and a target to decode into, 2 to skip the page
    // (the codec moves on without decoding it when it can), or a code that ends decoding.
    virtual int32_t BeginPage(int32_t Index, const TFileFacts& Facts, const TPageLayout& Layout,
                              TBitmapHandleRecord*& Target) = 0;
    // Rows [Row, Row + Rows) of the target hold their final pixels. Flags: FILEREAD_* bits of
    // this band. Returns 1 to go on, or a code that ends decoding.
    virtual int32_t Band(int32_t Row, int32_t Rows, uint32_t Flags) = 0;
    // The page is complete; returns 1 to go on to the next page, 2 to stop, or a code.
    virtual int32_t EndPage() = 0;
};

// A codec: Probe looks at the first bytes; Decode reads pages; Encode writes pages.
struct TCodec {
    const char* Name;
    int32_t Format;
    bool (*Probe)(const uint8_t* Data, size_t Size);
    // Facts, page count and the layout of page PageIndex (0-based), without decoding pixels
    // where the format allows.
    int32_t (*Info)(const uint8_t* Data, size_t Size, int32_t PageIndex, TFileFacts& Facts, TPageLayout& Page);
    int32_t (*Decode)(const uint8_t* Data, size_t Size, TPageSink& Sink);
    // Writes Pages (all of one depth chosen by the caller) into Out. Null when the codec only reads.
    int32_t (*Encode)(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format,
                      int32_t QFactor, const SAVEFILEOPTION& Options);
    // True when the codec keeps several pages in one file.
    bool MultiPage;
    // Depths the encoder writes: DEPTH_* bits.
    uint32_t Depths;
    // True when the format records the view perspective; other encoders get top-left pages.
    bool StoresViewPerspective = false;
    // Writes one page into Out as it goes, so that a large file is never held in memory whole;
    // null when the codec writes only through Encode.
    int32_t (*EncodeTo)(TStream& Out, const TBitmapHandleRecord& Page) = nullptr;
};

// The DEPTH_* bits an encoder writes are in PixFormatTable.h.
uint32_t DepthBit(int32_t BitsPerPixel);

// Depths the codec writes for Format (MagickCore's differ by format).
uint32_t DepthsFor(const TCodec& Codec, int32_t Format);

// The codecs in probing order.
const std::vector<const TCodec*>& Codecs();
const TCodec* FindByData(const uint8_t* Data, size_t Size);
const TCodec* FindByFormat(int32_t Format);

extern const TCodec JpegCodec;
extern const TCodec PngCodec;
extern const TCodec GifCodec;
extern const TCodec TiffCodec;
extern const TCodec BmpCodec;
extern const TCodec IcoCodec;
extern const TCodec RawCodec;
extern const TCodec MagickCodec;

// Helpers shared by codecs.
// PIX_SUCCESS when a page of this size is within the pixel budget (PixBitmap.h), else
// PIX_ERROR_INV_RANGE.
int32_t CheckDimensions(int64_t Width, int64_t Height, int32_t BitsPerPixel);
// PIX_SUCCESS when Decoded bytes can come from a file of FileSize bytes whose coding expands each
// byte at most Ratio times, else PIX_ERROR_FILE_READ: the file ends before the data it declares.
int32_t CheckExpansion(uint64_t Decoded, uint64_t FileSize, uint64_t Ratio);
// A 16-bit sample as 8 bits, rounded (V * 255 / 65535): the same in every codec.
inline uint8_t Round16To8(uint32_t V) { return static_cast<uint8_t>((V * 255 + 32767) / 65535); }
// True when the palette's first Colors entries are an even grey ramp.
bool IsGrayPalette(const TRGBQuad* Palette, int32_t Colors);

}  // namespace PixCodec

// Formats the MagickCore codec writes, and the depths it writes each in.
bool PixMagickWrites(int32_t Format);
uint32_t PixMagickDepths(int32_t Format);
