/*
 * Holds the ordered list of codecs and picks one from it, by a file's first bytes or by the format
 * to write. Both searches take the first match, so the list's order decides between codecs that
 * would accept the same input. The checks below them give the codecs one common set of limits on
 * page size, expansion and grey palettes.
 */
#include "platform/pix/PixCodec.h"

#include <algorithm>

namespace PixCodec {

const std::vector<const TCodec*>& Codecs() {
    static const std::vector<const TCodec*> List = {&JpegCodec, &PngCodec, &GifCodec, &TiffCodec,
                                                        &BmpCodec,  &IcoCodec, &RawCodec, &MagickCodec};
    return List;
}

const TCodec* FindByData(const uint8_t* Data, size_t Size) {
    for (const TCodec* C : Codecs())
        if (C->Probe(Data, Size)) return C;
    return nullptr;
}

const TCodec* FindByFormat(int32_t Format) {
    // A codec without an encoder is passed over, since the result is meant for writing; the rules
    // after the loop add formats that no codec lists as its own.
    for (const TCodec* C : Codecs())
        if (C->Format == Format && C->Encode) return C;
    if (Format == FILE_TIFLZW) return &TiffCodec;
    if (Format == FILE_CUR) return &IcoCodec;
    return MagickCodec.Encode && PixMagickWrites(Format) ? &MagickCodec : nullptr;
}

uint32_t DepthsFor(const TCodec& Codec, int32_t Format) {
    return &Codec == &MagickCodec ? PixMagickDepths(Format) : Codec.Depths;
}

uint32_t DepthBit(int32_t BitsPerPixel) {
    switch (BitsPerPixel) {
        case 1: return DEPTH_1;
        case 4: return DEPTH_4;
        case 8: return DEPTH_8;
        case 16: return DEPTH_16;
        case 24: return DEPTH_24;
        case 32: return DEPTH_32;
        default: return 0;
    }
}

int32_t CheckDimensions(int64_t Width, int64_t Height, int32_t BitsPerPixel) {
    // The sides are bounded before they are multiplied or Width is narrowed to int32_t.
    if (Width <= 0 || Height <= 0 || Width > PIX_MAX_DIMENSION || Height > PIX_MAX_DIMENSION)
        return PIX_ERROR_INV_RANGE;
    if (static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) > PIX_MAX_PAGE_PIXELS)
        return PIX_ERROR_INV_RANGE;
    uint64_t Bytes = static_cast<uint64_t>(PixBytesPerLine(static_cast<int32_t>(Width), BitsPerPixel)) *
                     static_cast<uint64_t>(Height);
    return Bytes > PIX_MAX_BITMAP_BYTES ? PIX_ERROR_INV_RANGE : PIX_SUCCESS;
}

// Dividing avoids an overflow of FileSize * Ratio. The quotient rounds down: 1003 bytes at ratio 4
// still pass for a 250-byte file. Ratio 0 counts as 1.
int32_t CheckExpansion(uint64_t Decoded, uint64_t FileSize, uint64_t Ratio) {
    // The whole file counts as data (its headers only lower what it can give). No slack beyond
    // it: 4 KiB more at 4 096 pixels a byte let a 20-byte file declare 16 million pixels.
    return Decoded / std::max<uint64_t>(Ratio, 1) <= FileSize ? PIX_SUCCESS : PIX_ERROR_FILE_READ;
}

bool IsGrayPalette(const TRGBQuad* Palette, int32_t Colors) {
    // A single colour would divide by zero below. Levels round down, so four colours must be 0,
    // 85, 170 and 255.
    if (!Palette || Colors < 2) return false;
    for (int32_t I = 0; I < Colors; ++I) {
        uint8_t V = static_cast<uint8_t>(I * 255 / (Colors - 1));
        if (Palette[I].rgbRed != V || Palette[I].rgbGreen != V || Palette[I].rgbBlue != V) return false;
    }
    return true;
}

}  // namespace PixCodec
