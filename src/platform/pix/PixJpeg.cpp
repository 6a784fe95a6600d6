// JPEG over libjpeg-turbo: decoding straight into the page's rows (optionally scaled by 1/2, 1/4
// or 1/8), encoding 8-bit grey and 24-bit colour pages.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace PixJpegImpl {

struct TError {
    jpeg_error_mgr Mgr;
    jmp_buf Jump;
    bool Truncated = false;
};

void OnError(j_common_ptr Info) { longjmp(reinterpret_cast<TError*>(Info->err)->Jump, 1); }
// The entropy decoder hitting a marker before its data ends means the file was cut there (libjpeg
// would go on with grey rows).
void OnMessage(j_common_ptr Info, int Level) {
    auto* Err = reinterpret_cast<TError*>(Info->err);
    if (Level < 0 && (Err->Mgr.msg_code == JWRN_HIT_MARKER || Err->Mgr.msg_code == JWRN_JPEG_EOF)) Err->Truncated = true;
}
void OnOutput(j_common_ptr) {}

// Memory source that records running out of data (libjpeg then pads with an end marker). A
// band's source has two parts: its own headers, then the file's data (Next).
struct TSource {
    jpeg_source_mgr Mgr;
    TError* Err;
    const uint8_t* Next = nullptr;
    size_t NextSize = 0;
    int RestartBase = 0;  // how far the data's restart numbers run ahead of the decoder's count
};
const JOCTET EndMarker[2] = {0xFF, JPEG_EOI};
void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr Info) {
    auto* S = reinterpret_cast<TSource*>(Info->src);
    if (S->NextSize) {
        S->Mgr.next_input_byte = S->Next;
        S->Mgr.bytes_in_buffer = S->NextSize;
        S->NextSize = 0;
        return TRUE;
    }
    S->Err->Truncated = true;
    S->Mgr.next_input_byte = EndMarker;
    S->Mgr.bytes_in_buffer = 2;
    return TRUE;
}
void SkipInput(j_decompress_ptr Info, long Count) {
    auto* S = reinterpret_cast<TSource*>(Info->src);
    if (Count <= 0) return;
    size_t Left = static_cast<size_t>(Count);
    while (Left > S->Mgr.bytes_in_buffer) {
        const bool More = S->NextSize > 0;
        Left -= S->Mgr.bytes_in_buffer;
        FillInput(Info);
        if (!More) return;
    }
    S->Mgr.next_input_byte += Left;
    S->Mgr.bytes_in_buffer -= Left;
}
// A band's restart markers carry the file's numbers. The one the decoder expects, counted from
// the file's, is taken as libjpeg takes a marker it expects; any other makes the band fail.
boolean ResyncBand(j_decompress_ptr Info, int Desired) {
    auto* S = reinterpret_cast<TSource*>(Info->src);
    if (Info->unread_marker == JPEG_RST0 + ((Desired + S->RestartBase) & 7)) {
        Info->unread_marker = 0;
        return TRUE;
    }
    S->Err->Truncated = true;
    return jpeg_resync_to_restart(Info, Desired);
}
void TermSource(j_decompress_ptr) {}

void SetSource(jpeg_decompress_struct& Info, TSource& Src, TError& Err, const uint8_t* Data, size_t Size) {
    Src.Err = &Err;
    Src.Mgr.init_source = InitSource;
    Src.Mgr.fill_input_buffer = FillInput;
    Src.Mgr.skip_input_data = SkipInput;
    Src.Mgr.resync_to_restart = jpeg_resync_to_restart;
    Src.Mgr.term_source = TermSource;
    Src.Mgr.next_input_byte = Data;
    Src.Mgr.bytes_in_buffer = Size;
    Info.src = &Src.Mgr;
}

// Makes the decompressor and reads the headers of the JPEG in Data; errors jump to the caller's
// setjmp.
void ReadHeader(jpeg_decompress_struct& Info, TSource& Src, TError& Err, const uint8_t* Data, size_t Size) {
    jpeg_create_decompress(&Info);
    SetSource(Info, Src, Err, Data, Size);
    jpeg_read_header(&Info, TRUE);
}

void InstallErrors(j_common_ptr Info, TError& Err) {
    Info->err = jpeg_std_error(&Err.Mgr);
    Err.Mgr.error_exit = OnError;
    Err.Mgr.emit_message = OnMessage;
    Err.Mgr.output_message = OnOutput;
}

bool Probe(const uint8_t* Data, size_t Size) { return Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF; }

void Resolution(const jpeg_decompress_struct& Info, PixCodec::TPageLayout& L) {
    if (Info.density_unit == 1) {
        L.XResolution = Info.X_density;
        L.YResolution = Info.Y_density;
    } else if (Info.density_unit == 2) {
        L.XResolution = PixCodec::DotsPerInch(Info.X_density, 2.54);
        L.YResolution = PixCodec::DotsPerInch(Info.Y_density, 2.54);
    }
}

// Reads the header into Info and fills the layout; the codec writes 8-bit grey or 24/32-bit colour.
void Describe(jpeg_decompress_struct& Info, int32_t Wanted, PixCodec::TPageLayout& L) {
    const bool Gray = Info.jpeg_color_space == JCS_GRAYSCALE;
    const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    L.FileBitsPerPixel = Gray ? 8 : Cmyk ? 32 : 24;
    if (Cmyk) {
        Info.out_color_space = JCS_CMYK;
        L.BitsPerPixel = Wanted == 32 ? 32 : 24;
    } else if (Wanted == 32) {
        Info.out_color_space = JCS_EXT_BGRA;
        L.BitsPerPixel = 32;
    } else if (Gray && Wanted != 24) {
        Info.out_color_space = JCS_GRAYSCALE;
        L.BitsPerPixel = 8;
        L.nColors = 256;
        PixFillGrayPalette(L.Palette, 256);
    } else {
        Info.out_color_space = JCS_EXT_BGR;
        L.BitsPerPixel = 24;
    }
    Resolution(Info, L);
    L.Compression = Info.progressive_mode ? "JPEG Progressive" : "JPEG";
}

// Huffman coding spends at least one bit on each 8 x 8 block, so a file holds at most 512 samples
// of a channel per byte; one declaring more ends before its data.
bool Holds(const jpeg_decompress_struct& Info, size_t Size) {
    return Info.arith_code ||
           PixCodec::CheckExpansion(uint64_t(Info.image_width) * Info.image_height, Size, 512) == PIX_SUCCESS;
}

int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    jpeg_decompress_struct Info;
    TError Err;
    TSource Src;
    InstallErrors(reinterpret_cast<j_common_ptr>(&Info), Err);
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return PIX_ERROR_FILE_FORMAT;
    }
    ReadHeader(Info, Src, Err, Data, Size);
    Facts.Format = FILE_JPEG;
    Facts.TotalPages = 1;
    L.Width = static_cast<int32_t>(Info.image_width);
    L.Height = static_cast<int32_t>(Info.image_height);
    Describe(Info, 0, L);
    const bool Whole = Holds(Info, Size);
    jpeg_destroy_decompress(&Info);
    if (Err.Truncated || !Whole) return PIX_ERROR_FILE_READ;
    (void)PageIndex;
    return PIX_SUCCESS;
}

// Decodes Band of the JPEG in Data, in Space at 1/Scale, and writes the page's rows From … To − 1
// from it (the rows above From are decoded only to reach them); false when the band does not
// decode whole or to the page's size.
bool DecodeBand(const uint8_t* Data, size_t Size, const TPixJpegBand& Band, J_COLOR_SPACE Space, unsigned Scale,
                int32_t From, int32_t To, TBitmapHandleRecord& Page) {
    jpeg_decompress_struct Info;
    TError Err;
    TSource Src;
    Src.Next = Data + Band.DataAt;
    Src.NextSize = Size - Band.DataAt;
    Src.RestartBase = Band.RestartBase;
    InstallErrors(reinterpret_cast<j_common_ptr>(&Info), Err);
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    ReadHeader(Info, Src, Err, Band.Header.data(), Band.Header.size());
    Src.Mgr.resync_to_restart = ResyncBand;
    Info.out_color_space = Space;
    Info.scale_num = 1;
    Info.scale_denom = Scale;
    Info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&Info);
    const int32_t Top = Band.FirstRow / static_cast<int32_t>(Scale);
    bool Whole = static_cast<int32_t>(Info.output_width) == Page.Width &&
                 Top + static_cast<int32_t>(Info.output_height) == Page.Height;
    const size_t Stride = static_cast<size_t>(Page.BytesPerLine);
    uint8_t* Base = PixBitmapRow(Page, 0);
    std::vector<uint8_t> Above(Stride);
    constexpr int32_t Batch = 16;
    while (Whole && Top + static_cast<int32_t>(Info.output_scanline) < To) {
        const int32_t Y = Top + static_cast<int32_t>(Info.output_scanline);
        const int32_t Count = std::min(Batch, To - Y);
        JSAMPROW Rows[Batch];
        for (int32_t I = 0; I < Count; ++I)
            Rows[I] = Y + I >= From ? Base + static_cast<size_t>(Y + I) * Stride : Above.data();
        jpeg_read_scanlines(&Info, Rows, static_cast<JDIMENSION>(Count));
        Whole = !Err.Truncated;
    }
    // The last band reads the file to its end; the others stop inside the band below.
    if (Whole && Info.output_scanline == Info.output_height)
        jpeg_finish_decompress(&Info);
    else
        jpeg_abort_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return Whole && !Err.Truncated;
}

// True when no component's rows are interpolated from the next ones at the decoded scale (the
// decoder scales such colour up in its transform, or it is sampled on every row): a band of rows
// then decodes exactly without the rows beside it.
bool RowsStandAlone(const jpeg_decompress_struct& Info) {
    for (int C = 0; C < Info.num_components; ++C) {
        const jpeg_component_info& Component = Info.comp_info[C];
#if JPEG_LIB_VERSION >= 70
        if (Info.max_v_samp_factor * Info.min_DCT_v_scaled_size != Component.v_samp_factor * Component.DCT_v_scaled_size)
#else
        if (Info.max_v_samp_factor * Info.min_DCT_scaled_size != Component.v_samp_factor * Component.DCT_scaled_size)
#endif
            return false;
    }
    return true;
}

// A restart interval decoded as a picture of its own costs a decoder's set-up; below this many
// MCUs that outweighs what the decoder's faster path saves.
constexpr int64_t MinIntervalMcus = 2048;

// Decodes the page in bands cut at the file's restart markers, exactly as one pass would: where
// rows stand alone, each restart interval on its own on libjpeg's faster path; else one band per
// processor, each writing its own rows but the first few, which the band above writes exactly.
// On several threads when Threads is set. False when the file cannot be cut or a band fails (the
// page is then decoded in one pass).
bool DecodeInBands(const uint8_t* Data, size_t Size, const jpeg_decompress_struct& Info, bool Threads,
                   TBitmapHandleRecord& Page) {
    const bool Alone = RowsStandAlone(Info);
    std::vector<TPixJpegBand> Bands;
    if (Alone) Bands = PixJpegIntervals(Data, Size, MinIntervalMcus);
    if (Bands.empty() && Threads) Bands = PixJpegBands(Data, Size, PixBandThreads());
    if (Bands.empty()) return false;
    const int32_t Count = static_cast<int32_t>(Bands.size());
    const int32_t Scale = static_cast<int32_t>(Info.scale_denom);
    const auto Seam = [&](int32_t B) {  // the first page row band B writes
        if (B == 0) return 0;
        if (B == Count) return Page.Height;
        const int32_t Overlap = Bands[B].Overlap ? std::max<int32_t>(1, Bands[B].Overlap / Scale) : 0;
        return std::min(Page.Height, Bands[B].FirstRow / Scale + Overlap);
    };
    std::atomic<bool> Whole{true};
    const auto Run = [&](int32_t First, int32_t End) {
        for (int32_t B = First; B < End && Whole; ++B)
            if (!DecodeBand(Data, Size, Bands[B], Info.out_color_space, Info.scale_denom, Seam(B), Seam(B + 1), Page))
                Whole = false;
    };
    if (Threads)
        PixRunBands(Count, 1, Run);
    else
        Run(0, Count);
    return Whole;
}

int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    jpeg_decompress_struct Info;
    TError Err;
    TSource Src;
    std::vector<uint8_t> Cmyk;
    InstallErrors(reinterpret_cast<j_common_ptr>(&Info), Err);
    volatile int32_t Result = PIX_ERROR_FILE_FORMAT;
    volatile bool Started = false;
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return Started ? (Err.Truncated ? PIX_ERROR_FILE_READ : PIX_ERROR_FILE_FORMAT) : Result;
    }
    ReadHeader(Info, Src, Err, Data, Size);
    if (!Holds(Info, Size)) {
        jpeg_destroy_decompress(&Info);
        return PIX_ERROR_FILE_READ;
    }
    Info.mem->max_memory_to_use = static_cast<long>(PIX_MAX_BITMAP_BYTES);
    PixCodec::TFileFacts Facts;
    Facts.Format = FILE_JPEG;
    PixCodec::TPageLayout L;
    Describe(Info, Sink.WantedBitsPerPixel(), L);
    Info.scale_num = 1;
    Info.scale_denom = static_cast<unsigned>(Sink.ScaleDenom());
    Info.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&Info);
    L.Width = static_cast<int32_t>(Info.output_width);
    L.Height = static_cast<int32_t>(Info.output_height);
    TBitmapHandleRecord* Page = nullptr;
    int32_t Code = Sink.BeginPage(0, Facts, L, Page);
    if (Code != PIX_SUCCESS) {
        jpeg_destroy_decompress(&Info);
        return Code == PIX_SUCCESS_ABORT ? PIX_ERROR_PAGE_NOT_FOUND : Code;
    }
    Started = true;
    // A reduced page (a thumbnail, a stand-in) is wanted whole; a whole page's rows may be wanted
    // as they come, unless the reader asks for bands.
    if (Info.out_color_space != JCS_CMYK && (Sink.InBands() || Info.scale_denom > 1) &&
        DecodeInBands(Data, Size, Info, Sink.InBands(), *Page)) {
        jpeg_destroy_decompress(&Info);
        Code = Sink.Band(0, L.Height, 0);
        return Code == PIX_SUCCESS ? Sink.EndPage() : Code;
    }
    jpeg_start_decompress(&Info);
    const bool FromCmyk = Info.out_color_space == JCS_CMYK;
    if (FromCmyk) Cmyk.resize(static_cast<size_t>(Info.output_width) * 4);
    uint8_t* Base = PixBitmapRow(*Page, 0);
    const size_t Stride = static_cast<size_t>(Page->BytesPerLine);
    const int32_t BandRows = 16;
    while (Info.output_scanline < Info.output_height) {
        const int32_t First = static_cast<int32_t>(Info.output_scanline);
        const int32_t Want = std::min<int32_t>(BandRows, L.Height - First);
        int32_t Got = 0;
        while (Got < Want) {
            JSAMPROW Rows[BandRows];
            if (FromCmyk) {
                Rows[0] = Cmyk.data();
                jpeg_read_scanlines(&Info, Rows, 1);
                // Adobe writes inverted CMYK; colour = (inverted ink) * (inverted black) / 255.
                uint8_t* Out = Base + static_cast<size_t>(First + Got) * Stride;
                const int32_t Step = Page->BitsPerPixel / 8;
                for (uint32_t X = 0; X < Info.output_width; ++X, Out += Step) {
                    const uint8_t* C = &Cmyk[X * 4];
                    Out[0] = static_cast<uint8_t>(C[2] * C[3] / 255);
                    Out[1] = static_cast<uint8_t>(C[1] * C[3] / 255);
                    Out[2] = static_cast<uint8_t>(C[0] * C[3] / 255);
                    if (Step == 4) Out[3] = 255;
                }
                ++Got;
            } else {
                for (int32_t I = Got; I < Want; ++I) Rows[I - Got] = Base + static_cast<size_t>(First + I) * Stride;
                Got += static_cast<int32_t>(jpeg_read_scanlines(&Info, Rows, static_cast<JDIMENSION>(Want - Got)));
            }
        }
        if (Err.Truncated) {
            jpeg_abort_decompress(&Info);
            jpeg_destroy_decompress(&Info);
            return PIX_ERROR_FILE_READ;
        }
        Code = Sink.Band(First, Want, 0);
        if (Code != PIX_SUCCESS) {
            jpeg_abort_decompress(&Info);
            jpeg_destroy_decompress(&Info);
            return Code;
        }
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    if (Err.Truncated) return PIX_ERROR_FILE_READ;
    return Sink.EndPage();
}

// Destination that appends to a string.
struct TDest {
    jpeg_destination_mgr Mgr;
    std::string* Out;
    std::vector<JOCTET> Buffer;
};
void InitDest(j_compress_ptr Info) {
    auto* D = reinterpret_cast<TDest*>(Info->dest);
    D->Mgr.next_output_byte = D->Buffer.data();
    D->Mgr.free_in_buffer = D->Buffer.size();
}
boolean EmptyDest(j_compress_ptr Info) {
    auto* D = reinterpret_cast<TDest*>(Info->dest);
    D->Out->append(reinterpret_cast<const char*>(D->Buffer.data()), D->Buffer.size());
    D->Mgr.next_output_byte = D->Buffer.data();
    D->Mgr.free_in_buffer = D->Buffer.size();
    return TRUE;
}
void TermDest(j_compress_ptr Info) {
    auto* D = reinterpret_cast<TDest*>(Info->dest);
    D->Out->append(reinterpret_cast<const char*>(D->Buffer.data()), D->Buffer.size() - D->Mgr.free_in_buffer);
}

// Encodes the page's rows First … First + Count − 1 (row 0 at Pixels) as a picture of their own,
// restarting the entropy coder every RestartMcus MCUs (0: never). Progress goes to Report (null:
// none), which stops the encoding by returning false; Stop, when set by another thread, stops it too.
int32_t EncodeRows(std::string& Out, const TBitmapHandleRecord& B, const uint8_t* Pixels, int32_t QFactor,
                   int32_t First, int32_t Count, unsigned RestartMcus,
                   const std::function<bool(int32_t Percent)>& Report, const std::atomic<bool>* Stop) {
    jpeg_compress_struct Info;
    TError Err;
    TDest Dest;
    Dest.Out = &Out;
    Dest.Buffer.resize(1 << 16);
    InstallErrors(reinterpret_cast<j_common_ptr>(&Info), Err);
    if (setjmp(Err.Jump)) {
        jpeg_destroy_compress(&Info);
        return PIX_ERROR_FILE_WRITE;
    }
    jpeg_create_compress(&Info);
    Dest.Mgr.init_destination = InitDest;
    Dest.Mgr.empty_output_buffer = EmptyDest;
    Dest.Mgr.term_destination = TermDest;
    Info.dest = &Dest.Mgr;
    Info.image_width = static_cast<JDIMENSION>(B.Width);
    Info.image_height = static_cast<JDIMENSION>(Count);
    const bool Gray = B.BitsPerPixel == 8;
    Info.input_components = Gray ? 1 : 3;
    Info.in_color_space = Gray ? JCS_GRAYSCALE : B.Order == ORDER_RGB ? JCS_RGB : JCS_EXT_BGR;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, PixJpegQuality(QFactor), TRUE);
    Info.restart_interval = RestartMcus;
    Info.density_unit = 1;
    Info.X_density = static_cast<UINT16>(std::clamp(B.XResolution, 1, 65535));
    Info.Y_density = static_cast<UINT16>(std::clamp(B.YResolution, 1, 65535));
    jpeg_start_compress(&Info, TRUE);
    const size_t Stride = static_cast<size_t>(B.BytesPerLine);
    // The compressor only reads the rows it is given.
    uint8_t* Base = const_cast<uint8_t*>(Pixels) + static_cast<size_t>(First) * Stride;
    int32_t LastPercent = -1;
    while (Info.next_scanline < Info.image_height) {
        if (Stop && Stop->load(std::memory_order_relaxed)) {
            jpeg_destroy_compress(&Info);
            return PIX_ERROR_USER_ABORT;
        }
        JSAMPROW Rows[16];
        JDIMENSION N = std::min<JDIMENSION>(16, Info.image_height - Info.next_scanline);
        for (JDIMENSION I = 0; I < N; ++I) Rows[I] = Base + (Info.next_scanline + I) * Stride;
        jpeg_write_scanlines(&Info, Rows, N);
        int32_t Percent = static_cast<int32_t>(static_cast<int64_t>(Info.next_scanline) * 100 / Count);
        if (Report && Percent != LastPercent) {
            LastPercent = Percent;
            if (!Report(Percent)) {
                jpeg_destroy_compress(&Info);
                return PIX_ERROR_USER_ABORT;
            }
        }
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    return PIX_SUCCESS;
}

// Where the entropy-coded data of a JPEG written by EncodeRows begins (after its scan header), and
// where its frame header keeps the picture's height; 0 for either when not found.
struct TLayout {
    size_t Data = 0;
    size_t Height = 0;
};
TLayout FindLayout(const std::string& Jpeg) {
    TLayout L;
    const auto Byte = [&Jpeg](size_t At) { return static_cast<uint8_t>(Jpeg[At]); };
    for (size_t At = 2; At + 4 <= Jpeg.size() && Byte(At) == 0xFF;) {
        const uint8_t Marker = Byte(At + 1);
        const size_t Length = (size_t(Byte(At + 2)) << 8) | Byte(At + 3);
        const bool Frame = Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
        if (Frame) L.Height = At + 5;
        At += 2 + Length;
        if (Marker == 0xDA) {  // start of scan
            if (At <= Jpeg.size()) L.Data = At;
            break;
        }
    }
    if (!L.Data || !L.Height) return {};
    return L;
}

// Each strip is a whole number of MCU rows and restarts the entropy coder, so the strips' data
// joined with restart markers between them is the page's scan, and it decodes to the same pixels
// as one pass over the page would give.
int32_t EncodeInStrips(std::string& Out, const TBitmapHandleRecord& B, int32_t QFactor, int32_t MaxStrips) {
    const uint8_t* Pixels = PixBitmapReadRow(B, 0);
    if (!Pixels) return PIX_ERROR_INV_BITMAP;
    // libjpeg refuses a page taller than a JPEG holds; its strips alone would pass.
    if (B.Height > JPEG_MAX_DIMENSION) return PIX_ERROR_FILE_WRITE;
    // jpeg_set_defaults samples grey 1 × 1 and colour as Y 2 × 2 with Cb and Cr 1 × 1.
    const int32_t McuSize = B.BitsPerPixel == 8 ? 8 : 16;
    const int32_t McuRows = (B.Height + McuSize - 1) / McuSize;
    const int32_t McusPerRow = (B.Width + McuSize - 1) / McuSize;
    const int32_t StripMcuRows = std::min((McuRows + MaxStrips - 1) / MaxStrips, 65535 / McusPerRow);
    const int32_t StripRows = StripMcuRows * McuSize;
    const int32_t Strips = (B.Height + StripRows - 1) / StripRows;
    const unsigned RestartMcus = static_cast<unsigned>(StripMcuRows * McusPerRow);
    std::vector<std::string> Parts(Strips);
    std::vector<int32_t> Results(Strips, PIX_ERROR_USER_ABORT);
    std::atomic<bool> Stop{false};
    PixRunBands(Strips, 1, [&](int32_t FirstStrip, int32_t EndStrip) {
        for (int32_t S = FirstStrip; S < EndStrip && !Stop.load(); ++S) {
            const int32_t First = S * StripRows;
            // The calling thread runs the first strips and reports as it goes.
            std::function<bool(int32_t)> Report;
            if (FirstStrip == 0)
                Report = [&, S](int32_t Percent) {
                    const int32_t Done = ((S - FirstStrip) * 100 + Percent) / (EndStrip - FirstStrip);
                    return PixReportStatus(Done) == PIX_SUCCESS;
                };
            const int32_t Count = std::min(StripRows, B.Height - First);
            Results[S] = EncodeRows(Parts[S], B, Pixels, QFactor, First, Count, RestartMcus, Report, &Stop);
            if (Results[S] != PIX_SUCCESS) Stop = true;
        }
    });
    // A strip's error is told before a stop (the others stop when one fails).
    const auto Failed = std::find_if(Results.begin(), Results.end(),
                                     [](int32_t R) { return R != PIX_SUCCESS && R != PIX_ERROR_USER_ABORT; });
    if (Failed != Results.end()) return *Failed;
    if (Stop) return PIX_ERROR_USER_ABORT;
    // The first strip's headers carry the restart interval; its frame header gets the page's height.
    const TLayout Head = FindLayout(Parts[0]);
    if (!Head.Data) return PIX_ERROR_FILE_WRITE;
    Parts[0][Head.Height] = static_cast<char>(B.Height >> 8);
    Parts[0][Head.Height + 1] = static_cast<char>(B.Height & 0xFF);
    for (int32_t S = 0; S < Strips; ++S) {
        const TLayout L = S == 0 ? Head : FindLayout(Parts[S]);
        if (!L.Data || Parts[S].size() < L.Data + 2) return PIX_ERROR_FILE_WRITE;
        if (S > 0) {
            Out += static_cast<char>(0xFF);
            Out += static_cast<char>(JPEG_RST0 + (S - 1) % 8);
        }
        // The first strip is taken with its headers. Every strip ends with the end-of-image
        // marker; the last one ends the page.
        const size_t Begin = S == 0 ? 0 : L.Data;
        Out.append(Parts[S], Begin, Parts[S].size() - 2 - Begin);
        std::string().swap(Parts[S]);
    }
    Out += static_cast<char>(0xFF);
    Out += static_cast<char>(JPEG_EOI);
    return PIX_SUCCESS;
}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t /*Format*/,
               int32_t QFactor, const SAVEFILEOPTION& /*Options*/) {
    if (Pages.size() != 1) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
    const TBitmapHandleRecord& B = *Pages[0];
    // A page of a megapixel or more is encoded in strips, one per processor (at most 8).
    const int32_t Threads = PixBandThreads();
    if (Threads > 1 && int64_t(B.Width) * B.Height >= 1 << 20) return EncodeInStrips(Out, B, QFactor, Threads);
    const uint8_t* Pixels = PixBitmapReadRow(B, 0);
    if (!Pixels) return PIX_ERROR_INV_BITMAP;
    return EncodeRows(Out, B, Pixels, QFactor, 0, B.Height, 0,
                      [](int32_t Percent) { return PixReportStatus(Percent) == PIX_SUCCESS; }, nullptr);
}

}  // namespace PixJpegImpl

int32_t PixJpegEncodeInStrips(std::string& Out, const TBitmapHandleRecord& Page, int32_t QFactor, int32_t MaxStrips) {
    return PixJpegImpl::EncodeInStrips(Out, Page, QFactor, std::max(MaxStrips, 1));
}

int32_t PixJpegQuality(int32_t QFactor) { return QFactor >= 0 && QFactor <= 99 ? 100 - QFactor : 75; }

namespace PixCodec {
const TCodec JpegCodec = {"JPEG", FILE_JPEG, PixJpegImpl::Probe, PixJpegImpl::InfoFn, PixJpegImpl::Decode,
                          PixJpegImpl::Encode, false, DEPTH_8 | DEPTH_24};
}
