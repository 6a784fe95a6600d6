// PNG over libpng: every bit depth and colour type, palettes with a transparent entry, alpha,
// Adam7 interlacing; written as 1-, 4-, 8-bit palette, 24-bit RGB or 32-bit RGBA.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace PixPngImpl {

struct TReader {
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
    bool Truncated = false;
};

void ReadFn(png_structp Png, png_bytep Out, png_size_t Length) {
    auto* R = static_cast<TReader*>(png_get_io_ptr(Png));
    if (Length > R->Size - R->Pos) {
        R->Truncated = true;
        png_error(Png, "truncated");
    }
    std::memcpy(Out, R->Data + R->Pos, Length);
    R->Pos += Length;
}

void ErrorFn(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void WarningFn(png_structp, png_const_charp) {}

bool Probe(const uint8_t* Data, size_t Size) { return Size >= 8 && png_sig_cmp(Data, 0, 8) == 0; }

// Sets up the transformations and fills the layout from the header that png_read_info read.
void Describe(png_structp Png, png_infop Info, int32_t Wanted, PixCodec::TPageLayout& L) {
    png_uint_32 W, H;
    int Depth, Color, Interlace;
    png_get_IHDR(Png, Info, &W, &H, &Depth, &Color, &Interlace, nullptr, nullptr);
    L.Width = static_cast<int32_t>(W);
    L.Height = static_cast<int32_t>(H);
    L.Compression = Interlace == PNG_INTERLACE_ADAM7 ? "PNG Interlaced" : "PNG";
    const int Channels = png_get_channels(Png, Info);
    L.FileBitsPerPixel = Depth * Channels;
    if (Depth == 16) png_set_scale_16(Png);  // rounded, as every codec rounds 16-bit samples
    bool HasTrns = png_get_valid(Png, Info, PNG_INFO_tRNS) != 0;

    if (Color == PNG_COLOR_TYPE_PALETTE) {
        png_colorp Pal = nullptr;
        int N = 0;
        png_get_PLTE(Png, Info, &Pal, &N);
        png_bytep Alpha = nullptr;
        int NAlpha = 0;
        png_color_16p TrnsColor = nullptr;
        if (HasTrns) png_get_tRNS(Png, Info, &Alpha, &NAlpha, &TrnsColor);
        // One fully transparent entry and the rest opaque stays a palette picture.
        int Clear = -1;
        bool Partial = false;
        for (int I = 0; I < NAlpha; ++I) {
            if (Alpha[I] == 0 && Clear < 0) Clear = I;
            else if (Alpha[I] != 255) Partial = true;
        }
        if (Partial || Wanted == 32) {
            png_set_palette_to_rgb(Png);
            if (HasTrns) png_set_tRNS_to_alpha(Png);
            png_set_bgr(Png);
            if (HasTrns) L.BitsPerPixel = 32;
            else { png_set_filler(Png, 0xFF, PNG_FILLER_AFTER); L.BitsPerPixel = 32; }
            return;
        }
        L.BitsPerPixel = Depth == 2 ? 8 : Depth;
        if (Depth == 2) png_set_packing(Png);
        L.nColors = 1 << L.BitsPerPixel;
        for (int I = 0; I < N && I < 256; ++I) L.Palette[I] = {Pal[I].blue, Pal[I].green, Pal[I].red, 0};
        if (Clear >= 0) {
            L.HasTransparent = true;
            L.Transparent = 0x01000000u | static_cast<uint32_t>(Clear);
        }
        return;
    }
    if (Color == PNG_COLOR_TYPE_GRAY && !HasTrns && Wanted != 24 && Wanted != 32) {
        L.BitsPerPixel = Depth == 2 ? 8 : Depth > 8 ? 8 : Depth;
        if (Depth == 2) png_set_packing(Png);
        const int Levels = 1 << std::min(Depth, 8);
        L.nColors = 1 << L.BitsPerPixel;
        for (int I = 0; I < Levels; ++I) {
            uint8_t V = static_cast<uint8_t>(I * 255 / (Levels - 1));
            L.Palette[I] = {V, V, V, 0};
        }
        return;
    }
    if (Color == PNG_COLOR_TYPE_GRAY || Color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(Png);
    if (Depth < 8) png_set_expand_gray_1_2_4_to_8(Png);
    png_set_bgr(Png);
    const bool Alpha = (Color & PNG_COLOR_MASK_ALPHA) || HasTrns;
    if (HasTrns) png_set_tRNS_to_alpha(Png);
    if (Alpha) {
        L.BitsPerPixel = 32;
    } else if (Wanted == 32) {
        png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
        L.BitsPerPixel = 32;
    } else {
        L.BitsPerPixel = 24;
    }
}

void ReadResolution(png_structp Png, png_infop Info, PixCodec::TPageLayout& L) {
    png_uint_32 X, Y;
    int Unit;
    if (png_get_pHYs(Png, Info, &X, &Y, &Unit) && Unit == PNG_RESOLUTION_METER) {
        L.XResolution = static_cast<int32_t>(X * 0.0254 + 0.5);
        L.YResolution = static_cast<int32_t>(Y * 0.0254 + 0.5);
    }
}

struct TReadState {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TReadState() { png_destroy_read_struct(&Png, &Info, nullptr); }
};

// Deflate expands a byte at most 1032 times: a page that needs more than the file holds is cut.
bool Holds(const PixCodec::TPageLayout& L, size_t Size) {
    const uint64_t RowBytes = (static_cast<uint64_t>(L.Width) * static_cast<uint64_t>(L.FileBitsPerPixel) + 7) / 8 + 1;
    return PixCodec::CheckExpansion(RowBytes * static_cast<uint64_t>(L.Height), Size, 1032) == PIX_SUCCESS;
}

int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    TReader R{Data, Size, 0};
    TReadState S;
    S.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
    if (!S.Png) return PIX_ERROR_NO_MEMORY;
    S.Info = png_create_info_struct(S.Png);
    if (!S.Info) return PIX_ERROR_NO_MEMORY;
    if (setjmp(png_jmpbuf(S.Png))) return R.Truncated ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT;
    png_set_read_fn(S.Png, &R, ReadFn);
    png_read_info(S.Png, S.Info);
    Facts.Format = FILE_PNG;
    Facts.TotalPages = 1;
    Describe(S.Png, S.Info, 0, L);
    ReadResolution(S.Png, S.Info, L);
    return Holds(L, Size) ? PIX_SUCCESS : PIX_ERROR_FILE_READ;
}

int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    TReader R{Data, Size, 0};
    TReadState S;
    S.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
    if (!S.Png) return PIX_ERROR_NO_MEMORY;
    S.Info = png_create_info_struct(S.Png);
    if (!S.Info) return PIX_ERROR_NO_MEMORY;
    std::vector<png_bytep> Rows;
    volatile int32_t SinkCode = PIX_SUCCESS;
    if (setjmp(png_jmpbuf(S.Png))) {
        if (SinkCode != PIX_SUCCESS) return SinkCode;
        return R.Truncated ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT;
    }
    png_set_read_fn(S.Png, &R, ReadFn);
    png_set_user_limits(S.Png, PIX_MAX_DIMENSION, PIX_MAX_DIMENSION);
    png_read_info(S.Png, S.Info);
    PixCodec::TFileFacts Facts;
    Facts.Format = FILE_PNG;
    PixCodec::TPageLayout L;
    Describe(S.Png, S.Info, Sink.WantedBitsPerPixel(), L);
    ReadResolution(S.Png, S.Info, L);
    if (!Holds(L, Size)) return PIX_ERROR_FILE_READ;
    const int Passes = png_set_interlace_handling(S.Png);
    png_read_update_info(S.Png, S.Info);
    TBitmapHandleRecord* Page = nullptr;
    int32_t Code = Sink.BeginPage(0, Facts, L, Page);
    if (Code != PIX_SUCCESS) return Code == PIX_SUCCESS_ABORT ? PIX_ERROR_PAGE_NOT_FOUND : Code;
    Rows.resize(static_cast<size_t>(L.Height));
    for (int32_t Y = 0; Y < L.Height; ++Y) Rows[static_cast<size_t>(Y)] = PixBitmapRow(*Page, Y);
    if (Passes > 1) {
        // Interlaced rows arrive in seven passes over the whole page: read them all in place.
        png_read_image(S.Png, Rows.data());
        Code = Sink.Band(0, L.Height, 0);
        if (Code != PIX_SUCCESS) return Code;
    } else {
        const int32_t BandRows = 16;
        for (int32_t Y = 0; Y < L.Height; Y += BandRows) {
            const int32_t N = std::min(BandRows, L.Height - Y);
            png_read_rows(S.Png, &Rows[static_cast<size_t>(Y)], nullptr, static_cast<png_uint_32>(N));
            Code = Sink.Band(Y, N, 0);
            if (Code != PIX_SUCCESS) return Code;
        }
    }
    png_read_end(S.Png, nullptr);
    return Sink.EndPage();
}

void WriteFn(png_structp Png, png_bytep Data, png_size_t Length) {
    static_cast<std::string*>(png_get_io_ptr(Png))->append(reinterpret_cast<const char*>(Data), Length);
}
void FlushFn(png_structp) {}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t, int32_t,
               const SAVEFILEOPTION&) {
    if (Pages.size() != 1) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
    const TBitmapHandleRecord& B = *Pages[0];
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
    if (!Png) return PIX_ERROR_NO_MEMORY;
    png_infop Info = png_create_info_struct(Png);
    if (!Info) {
        png_destroy_write_struct(&Png, nullptr);
        return PIX_ERROR_NO_MEMORY;
    }
    std::vector<uint8_t> Row;
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return PIX_ERROR_FILE_WRITE;
    }
    png_set_write_fn(Png, &Out, WriteFn, FlushFn);
    const int32_t VW = B.Width, VH = B.Height;
    const int Bits = B.BitsPerPixel;
    const int ColorType = Bits <= 8 ? PNG_COLOR_TYPE_PALETTE : Bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(VW), static_cast<png_uint_32>(VH), Bits <= 8 ? Bits : 8,
                 ColorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const TRGBQuad* Pal = PixBitmapPalette(B);
    if (Bits <= 8) {
        png_color P[256];
        const int N = 1 << Bits;
        for (int I = 0; I < N; ++I) P[I] = {Pal[I].rgbRed, Pal[I].rgbGreen, Pal[I].rgbBlue};
        png_set_PLTE(Png, Info, P, N);
        if ((B.Flags & PIX_BITMAP_TRANSPARENCY) && (B.Transparent >> 24) == 1) {
            const int Index = static_cast<int>(B.Transparent & 0xFF);
            if (Index < N) {
                png_byte Alpha[256];
                std::memset(Alpha, 255, sizeof(Alpha));
                Alpha[Index] = 0;
                png_set_tRNS(Png, Info, Alpha, Index + 1, nullptr);
            }
        }
    }
    png_set_pHYs(Png, Info, static_cast<png_uint_32>(B.XResolution / 0.0254 + 0.5),
                 static_cast<png_uint_32>(B.YResolution / 0.0254 + 0.5), PNG_RESOLUTION_METER);
    png_write_info(Png, Info);
    if (Bits > 8 && B.Order != ORDER_RGB) png_set_bgr(Png);
    Row.resize(static_cast<size_t>(PixBytesPerLine(VW, Bits)) + 4);
    for (int32_t VY = 0; VY < VH; ++VY) {
        std::memcpy(Row.data(), PixBitmapReadRow(B, VY), static_cast<size_t>(B.BytesPerLine));
        png_write_row(Png, Row.data());
        if (PixReportStatus(static_cast<int32_t>((static_cast<int64_t>(VY) + 1) * 100 / VH)) != PIX_SUCCESS) {
            png_destroy_write_struct(&Png, &Info);
            return PIX_ERROR_USER_ABORT;
        }
    }
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    return PIX_SUCCESS;
}

}  // namespace PixPngImpl

namespace PixCodec {
const TCodec PngCodec = {"PNG", FILE_PNG, PixPngImpl::Probe, PixPngImpl::InfoFn, PixPngImpl::Decode,
                         PixPngImpl::Encode, false, DEPTH_1 | DEPTH_4 | DEPTH_8 | DEPTH_24 | DEPTH_32};
}
