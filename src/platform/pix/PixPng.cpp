// PNG over libpng: every bit depth and colour type, palettes with a transparent entry, alpha,
// Adam7 interlacing; written as 1-, 4-, 8-bit palette, 24-bit RGB or 32-bit RGBA. The image data
// of 24- and 32-bit pages is filtered and deflated here, in bands on several threads, which end
// as cancelled once the writing thread's stop flag is set (PixCancel.h).
#include "platform/pix/PixBands.h"
#include "platform/pix/PixCancel.h"
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <png.h>
#include <zlib.h>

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
        L.XResolution = PixCodec::DotsPerInch(X, 0.0254);
        L.YResolution = PixCodec::DotsPerInch(Y, 0.0254);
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

// The magnitude of a filtered byte taken as signed, by whose sum over a row libpng compares
// filters.
inline uint32_t Magnitude(uint8_t T) { return static_cast<uint32_t>(std::abs(static_cast<int>(static_cast<int8_t>(T)))); }

// The PNG Paeth predictor of a byte: a is the byte to the left, b above, c above left.
inline int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters the raw row Row (Bytes long, Bpp bytes a pixel) against the row above, Prior, into Out
// (its filter type byte first): the type whose output has the smallest sum of magnitudes, as
// libpng chooses it. Try holds the four predicting filters' outputs.
void FilterRow(const uint8_t* Row, const uint8_t* Prior, size_t Bytes, size_t Bpp, uint8_t* Out,
               std::vector<uint8_t> (&Try)[4]) {
    // One pass per filter, each summing as it goes; the left neighbours of the first pixel are 0.
    const auto Pass = [&](uint8_t* T, auto Predict) {
        uint32_t Sum = 0;
        for (size_t I = 0; I < Bytes; ++I) {
            const int a = I >= Bpp ? Row[I - Bpp] : 0, c = I >= Bpp ? Prior[I - Bpp] : 0;
            T[I] = static_cast<uint8_t>(Row[I] - Predict(a, Prior[I], c));
            Sum += Magnitude(T[I]);
        }
        return Sum;
    };
    uint32_t Sums[5] = {0, 0, 0, 0, 0};
    for (size_t I = 0; I < Bytes; ++I) Sums[0] += Magnitude(Row[I]);
    Sums[1] = Pass(Try[0].data(), [](int a, int, int) { return a; });
    Sums[2] = Pass(Try[1].data(), [](int, int b, int) { return b; });
    Sums[3] = Pass(Try[2].data(), [](int a, int b, int) { return (a + b) >> 1; });
    Sums[4] = Pass(Try[3].data(), Paeth);
    int Chosen = 0;
    for (int Type = 1; Type <= 4; ++Type)
        if (Sums[Type] < Sums[Chosen]) Chosen = Type;
    Out[0] = static_cast<uint8_t>(Chosen);
    std::memcpy(Out + 1, Chosen == 0 ? Row : Try[Chosen - 1].data(), Bytes);
}

// Filters Row (Bytes long, Bpp bytes a pixel) into Out with the Sub filter alone (its type byte
// first): the cheapest that still predicts a photo's pixels from their left neighbours.
void SubFilterRow(const uint8_t* Row, size_t Bytes, size_t Bpp, uint8_t* Out) {
    Out[0] = 1;
    for (size_t I = 0; I < Bytes; ++I) Out[I + 1] = static_cast<uint8_t>(Row[I] - (I >= Bpp ? Row[I - Bpp] : 0));
}

// How a page's image data is compressed: as libpng does by default (each row's filter chosen,
// deflate's default level), or as fast as PNG allows (ESO_FASTEST).
struct TPngPacking {
    bool Fastest = false;
    int Level() const { return Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION; }
    // The zlib stream's header, whose level field tells the level used.
    std::string Header() const { return Fastest ? std::string("\x78\x01", 2) : std::string("\x78\x9c", 2); }
};

// Filters the rows of a 24- or 32-bit page one after another, from row First on, as PNG stores
// them (RGB order, the filter type byte first). Rows holds the page's rows, found on the calling
// thread: a page still being decoded lets only that thread at its rows.
class TRowFilter {
public:
    TRowFilter(const TBitmapHandleRecord& B, const std::vector<const uint8_t*>& Rows, int32_t First, bool Fastest)
        : FRows(Rows), FY(First), FBpp(static_cast<size_t>(B.BitsPerPixel / 8)),
          FBytes(FBpp * static_cast<size_t>(B.Width)), FSwap(B.Order != ORDER_RGB), FFastest(Fastest), FRaw(FBytes),
          FPrior(FBytes, 0) {
        for (auto& T : FTry) T.resize(Fastest ? 0 : FBytes);
        if (First > 0 && !Fastest) Read(First - 1, FPrior);
    }
    // Filters the next row into Out (Bytes + 1 long).
    void Next(uint8_t* Out) {
        Read(FY++, FRaw);
        if (FFastest) {
            SubFilterRow(FRaw.data(), FBytes, FBpp, Out);
            return;
        }
        FilterRow(FRaw.data(), FPrior.data(), FBytes, FBpp, Out, FTry);
        std::swap(FRaw, FPrior);
    }

private:
    void Read(int32_t Y, std::vector<uint8_t>& To) const {
        std::memcpy(To.data(), FRows[static_cast<size_t>(Y)], FBytes);
        if (FSwap)
            for (size_t I = 0; I + 2 < FBytes; I += FBpp) std::swap(To[I], To[I + 2]);
    }

    const std::vector<const uint8_t*>& FRows;
    int32_t FY;
    size_t FBpp, FBytes;
    bool FSwap, FFastest;
    std::vector<uint8_t> FRaw, FPrior;
    std::vector<uint8_t> FTry[4];
};

// Deflates Size bytes at In into Out with Flush. False when zlib failed.
bool DeflateInto(z_stream& Z, const uint8_t* In, size_t Size, int Flush, std::string& Out) {
    Z.next_in = const_cast<Bytef*>(In);
    Z.avail_in = static_cast<uInt>(Size);
    Bytef Chunk[1 << 15];
    int Code;
    do {
        Z.next_out = Chunk;
        Z.avail_out = sizeof Chunk;
        Code = deflate(&Z, Flush);
        if (Code == Z_STREAM_ERROR) return false;
        Out.append(reinterpret_cast<const char*>(Chunk), sizeof Chunk - Z.avail_out);
    } while (Code != Z_STREAM_END && Z.avail_out == 0);
    return Flush == Z_FINISH ? Code == Z_STREAM_END : Z.avail_in == 0;
}

// One band of a page's zlib stream: the rows First to Last - 1, filtered a run at a time into a
// small buffer and deflated from it, as a raw deflate stream primed with the 32 KiB of filtered
// data before the band (so the whole compresses as one stream would) and ended on a byte
// boundary, or finished when it is the last band. A band ends early, not Ok, once Stop is set.
struct TDeflatedBand {
    int32_t First = 0, Last = 0;
    std::string Out;
    uLong Adler = 0;
    bool Ok = false;
};

bool Stopped(const std::atomic<bool>* Stop) { return Stop && Stop->load(std::memory_order_relaxed); }

TDeflatedBand DeflateBand(const TBitmapHandleRecord& B, const std::vector<const uint8_t*>& Rows, int32_t First,
                          int32_t Last, const TPngPacking& Packing, const std::atomic<bool>* Stop) {
    const size_t Line = static_cast<size_t>(B.BitsPerPixel / 8) * static_cast<size_t>(B.Width) + 1;
    const size_t Window = 32768;
    const int32_t Primer = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(First), (Window + Line - 1) / Line));
    const int32_t RunRows = static_cast<int32_t>(std::max<size_t>(1, (size_t(1) << 18) / Line));
    std::vector<uint8_t> Run(Line * static_cast<size_t>(std::max(RunRows, Primer)));
    TDeflatedBand Band;
    Band.First = First;
    Band.Last = Last;
    Band.Adler = adler32_z(0, nullptr, 0);
    z_stream Z{};
    if (deflateInit2(&Z, Packing.Level(), Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return Band;
    TRowFilter Filter(B, Rows, First - Primer, Packing.Fastest);
    if (Primer > 0) {
        for (int32_t R = 0; R < Primer; ++R) Filter.Next(&Run[Line * static_cast<size_t>(R)]);
        const size_t Primed = std::min(Window, Line * static_cast<size_t>(Primer));
        deflateSetDictionary(&Z, &Run[Line * static_cast<size_t>(Primer) - Primed], static_cast<uInt>(Primed));
    }
    Band.Out.reserve(Line * static_cast<size_t>(Last - First) / 2);
    Band.Ok = true;
    for (int32_t Y = First; Y < Last && Band.Ok;) {
        if (Stopped(Stop)) {
            Band.Ok = false;
            break;
        }
        const int32_t N = std::min(RunRows, Last - Y);
        for (int32_t R = 0; R < N; ++R) Filter.Next(&Run[Line * static_cast<size_t>(R)]);
        Y += N;
        const size_t Size = Line * static_cast<size_t>(N);
        Band.Adler = adler32_z(Band.Adler, Run.data(), Size);
        const int Flush = Y < Last ? Z_NO_FLUSH : Last == B.Height ? Z_FINISH : Z_SYNC_FLUSH;
        Band.Ok = DeflateInto(Z, Run.data(), Size, Flush, Band.Out);
    }
    deflateEnd(&Z);
    return Band;
}

// The image data of a 24- or 32-bit page as IDAT chunks of at most 1 MiB: a zlib stream made of
// bands deflated on several threads (DeflateBand) after a zlib header, ended by the Adler-32 of
// the whole, combined from the bands'. The engine's code: PIX_ERROR_USER_ABORT once the calling
// thread's stop flag was set, PIX_ERROR_NO_MEMORY when zlib failed.
int32_t WriteImageData(png_structp Png, const TBitmapHandleRecord& B, const TPngPacking& Packing, std::string& Out) {
    const size_t Line = static_cast<size_t>(B.BitsPerPixel / 8) * static_cast<size_t>(B.Width) + 1;
    std::vector<const uint8_t*> Rows(static_cast<size_t>(B.Height));
    for (int32_t Y = 0; Y < B.Height; ++Y) Rows[static_cast<size_t>(Y)] = PixBitmapReadRow(B, Y);
    std::vector<TDeflatedBand> Bands;
    std::mutex BandsLock;
    // The calling thread's stop flag, which every band watches.
    const std::atomic<bool>* Stop = PixCancel::ThreadFlag();
    PixRunBands(B.Height, 64, [&](int32_t First, int32_t Last) {
        TDeflatedBand Band = DeflateBand(B, Rows, First, Last, Packing, Stop);
        const std::lock_guard<std::mutex> Guard(BandsLock);
        Bands.push_back(std::move(Band));
    });
    std::sort(Bands.begin(), Bands.end(), [](const TDeflatedBand& A, const TDeflatedBand& C) { return A.First < C.First; });
    uLong Adler = adler32_z(0, nullptr, 0);
    if (Stopped(Stop)) return PIX_ERROR_USER_ABORT;
    std::string Header = Packing.Header(), Trailer;
    std::vector<std::string_view> Pieces{Header};
    size_t Total = Header.size() + 4;
    for (const TDeflatedBand& Band : Bands) {
        if (!Band.Ok) return PIX_ERROR_NO_MEMORY;
        Pieces.push_back(Band.Out);
        Total += Band.Out.size();
        Adler = adler32_combine(Adler, Band.Adler, static_cast<z_off_t>(Line * static_cast<size_t>(Band.Last - Band.First)));
    }
    for (int Shift = 24; Shift >= 0; Shift -= 8) Trailer.push_back(static_cast<char>((Adler >> Shift) & 0xFF));
    Pieces.push_back(Trailer);
    // The chunks cut the stream anywhere: a chunk is written from the pieces it spans.
    const size_t Chunk = size_t(1) << 20;
    Out.reserve(Out.size() + Total + 12 * (Total / Chunk + 2));
    size_t Piece = 0, At = 0;
    for (size_t Left = Total; Left > 0;) {
        size_t Size = std::min(Chunk, Left);
        Left -= Size;
        png_write_chunk_start(Png, reinterpret_cast<png_const_bytep>("IDAT"), static_cast<png_uint_32>(Size));
        while (Size > 0) {
            const size_t N = std::min(Size, Pieces[Piece].size() - At);
            png_write_chunk_data(Png, reinterpret_cast<png_const_bytep>(Pieces[Piece].data() + At), N);
            Size -= N;
            At += N;
            if (At == Pieces[Piece].size()) ++Piece, At = 0;
        }
        png_write_chunk_end(Png);
    }
    return PIX_SUCCESS;
}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t, int32_t,
               const SAVEFILEOPTION& Options) {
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
    const TPngPacking Packing{(Options.Flags & ESO_FASTEST) != 0};
    png_set_compression_level(Png, Packing.Level());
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
    if (Bits > 8 && VH > 0) {
        const int32_t Code = WriteImageData(Png, B, Packing, Out);
        if (Code != PIX_SUCCESS) {
            png_destroy_write_struct(&Png, &Info);
            return Code;
        }
        png_write_chunk(Png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        png_destroy_write_struct(&Png, &Info);
        return PixReportStatus(100) == PIX_SUCCESS ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
    }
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
