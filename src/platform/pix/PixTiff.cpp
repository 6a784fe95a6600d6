// TIFF over libtiff: every page of a file, the orientation tag as the view perspective, whatever
// compression libtiff reads; written uncompressed (format 3) or LZW (format 17), all pages in one
// file.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace PixTiffImpl {

// Memory streams for libtiff: reading from a fixed buffer, writing into a growing string.
// Failed records that libtiff reported an error on this file (it may carry on after one with
// garbage rows).
struct TStream {
    // A reading stream sets Data and Size; a writing one sets Out, and Size then follows the
    // string's length.
    const uint8_t* Data = nullptr;
    std::string* Out = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    bool Failed = false;
};

// Hands out at most what is left, so a read across the end comes back short and one past it gives
// 0. Written files are read back too: libtiff revisits an earlier directory to link the next page
// to it. The source pointer is taken afresh on each call because growing the string can move its
// buffer.
tsize_t ReadProc(thandle_t H, tdata_t Buf, tsize_t Len) {
    auto* S = static_cast<TStream*>(H);
    size_t Avail = S->Pos < S->Size ? S->Size - S->Pos : 0;
    size_t N = std::min<size_t>(Avail, static_cast<size_t>(Len));
    const uint8_t* Src = S->Out ? reinterpret_cast<const uint8_t*>(S->Out->data()) : S->Data;
    std::memcpy(Buf, Src + S->Pos, N);
    S->Pos += N;
    return static_cast<tsize_t>(N);
}
// Overwrites in place and grows the string just for the part past its end: with 100 bytes held, 20
// bytes written at 90 make it 110. libtiff goes back to patch offsets, so writing is not plain
// appending.
tsize_t WriteProc(thandle_t H, tdata_t Buf, tsize_t Len) {
    auto* S = static_cast<TStream*>(H);
    if (!S->Out) return 0;
    size_t End = S->Pos + static_cast<size_t>(Len);
    if (End > S->Out->size()) S->Out->resize(End);
    std::memcpy(S->Out->data() + S->Pos, Buf, static_cast<size_t>(Len));
    S->Pos = End;
    S->Size = S->Out->size();
    return Len;
}
// toff_t is unsigned, so the offset goes through int64_t to let a backward seek come out negative.
// A writing stream is padded with zeros up to the new position; a reading one may stand past its
// end, where ReadProc returns 0.
toff_t SeekProc(thandle_t H, toff_t Off, int Whence) {
    auto* S = static_cast<TStream*>(H);
    int64_t Base = Whence == SEEK_CUR ? static_cast<int64_t>(S->Pos) : Whence == SEEK_END ? static_cast<int64_t>(S->Size) : 0;
    int64_t P = Base + static_cast<int64_t>(Off);
    if (P < 0) return static_cast<toff_t>(-1);
    if (S->Out && static_cast<size_t>(P) > S->Out->size()) {
        S->Out->resize(static_cast<size_t>(P));
        S->Size = S->Out->size();
    }
    S->Pos = static_cast<size_t>(P);
    return static_cast<toff_t>(P);
}
// Nothing to release: the stream belongs to the function that opened it and the bytes to that
// function's caller.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t H) { return static_cast<toff_t>(static_cast<TStream*>(H)->Size); }
// 0 tells libtiff that the file cannot be mapped, so it fetches its data through ReadProc.
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

// Every file gets its own handlers, which end libtiff's reporting there: the process-wide
// handlers belong to whoever set them last (MagickCore's TIFF reader installs its own).
int OnError(TIFF*, void* User, const char*, const char*, va_list) {
    static_cast<TStream*>(User)->Failed = true;
    return 1;
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The TIFF keeps the address of S as its handle and for its error handler, so S must outlive it.
// Null when libtiff does not accept the file.
TIFF* Open(TStream& S, const char* Mode) {
    TIFFOpenOptions* Options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(Options, OnError, &S);
    TIFFOpenOptionsSetWarningHandlerExtR(Options, OnWarning, &S);
    // Caps each single allocation, so a wild count in a damaged file ends in an error and not in a
    // huge request for memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options, static_cast<tmsize_t>(PIX_MAX_BITMAP_BYTES));
    TIFF* T = TIFFClientOpenExt("memory", Mode, &S, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                UnmapProc, Options);
    // libtiff has copied the options by now, so they can go whether or not the open succeeded.
    TIFFOpenOptionsFree(Options);
    return T;
}

// Closes the file on each early return. Declare it after its TStream: it is then destroyed first,
// while the stream that TIFFClose may still write to is alive.
struct TTiff {
    TIFF* T = nullptr;
    ~TTiff() {
        if (T) TIFFClose(T);
    }
};

// The byte order mark, then the version in that order: 42 for classic TIFF, 43 for BigTIFF. "II"
// is followed by 42, 0 and "MM" by 0, 42.
bool Probe(const uint8_t* Data, size_t Size) {
    return Size >= 4 && ((Data[0] == 'I' && Data[1] == 'I' && (Data[2] == 42 || Data[2] == 43) && Data[3] == 0) ||
                         (Data[0] == 'M' && Data[1] == 'M' && Data[2] == 0 && (Data[3] == 42 || Data[3] == 43)));
}

// How a page is read: by scanlines into its own layout, or as RGBA through libtiff's converter.
struct TPlan {
    bool Rgba = false;
    // libtiff delivers R, G, B while the stored rows are B, G, R.
    bool SwapRB = false;
    bool Invalid = false;  // a palette picture without its colour map
    bool Wide = false;     // 16-bit grey samples, rounded to 8 bits
};

// Fills L from the current directory and picks the way to read it, from the layouts that can be
// kept as they are down to libtiff's RGBA converter. InfoFn and Decode both go through here, so
// what is reported for a page matches what is decoded.
TPlan Describe(TIFF* T, PixCodec::TPageLayout& L) {
    uint32_t W = 0, H = 0;
    // These values stand where a plain TIFFGetField finds no tag, since it then leaves its
    // argument alone.
    uint16_t Bps = 1, Spp = 1, Photo = PHOTOMETRIC_MINISWHITE, Planar = PLANARCONFIG_CONTIG, Orient = ORIENTATION_TOPLEFT;
    uint16_t Comp = COMPRESSION_NONE, ResUnit = RESUNIT_INCH;
    float XRes = 0, YRes = 0;
    TIFFGetField(T, TIFFTAG_IMAGEWIDTH, &W);
    TIFFGetField(T, TIFFTAG_IMAGELENGTH, &H);
    TIFFGetFieldDefaulted(T, TIFFTAG_BITSPERSAMPLE, &Bps);
    TIFFGetFieldDefaulted(T, TIFFTAG_SAMPLESPERPIXEL, &Spp);
    TIFFGetField(T, TIFFTAG_PHOTOMETRIC, &Photo);
    TIFFGetFieldDefaulted(T, TIFFTAG_PLANARCONFIG, &Planar);
    TIFFGetFieldDefaulted(T, TIFFTAG_ORIENTATION, &Orient);
    TIFFGetFieldDefaulted(T, TIFFTAG_COMPRESSION, &Comp);
    TIFFGetFieldDefaulted(T, TIFFTAG_RESOLUTIONUNIT, &ResUnit);
    if (TIFFGetField(T, TIFFTAG_XRESOLUTION, &XRes) && TIFFGetField(T, TIFFTAG_YRESOLUTION, &YRes)) {
        // Dots per centimetre times 2.54 are dots per inch: 100 become 254.
        const double K = ResUnit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        L.XResolution = PixCodec::DotsPerInch(XRes, K);
        L.YResolution = PixCodec::DotsPerInch(YRes, K);
    }
    // Clamped before the cast, or a width above INT32_MAX would turn negative.
    L.Width = static_cast<int32_t>(std::min<uint32_t>(W, INT32_MAX));
    L.Height = static_cast<int32_t>(std::min<uint32_t>(H, INT32_MAX));
    L.FileBitsPerPixel = Bps * Spp;
    switch (Comp) {
        case COMPRESSION_NONE: L.Compression = "Uncompressed"; break;
        case COMPRESSION_LZW: L.Compression = "LZW"; break;
        case COMPRESSION_PACKBITS: L.Compression = "PackBits"; break;
        case COMPRESSION_CCITTFAX3: L.Compression = "CCITT G3"; break;
        case COMPRESSION_CCITTFAX4: L.Compression = "CCITT G4"; break;
        case COMPRESSION_CCITTRLE: L.Compression = "CCITT RLE"; break;
        case COMPRESSION_JPEG: case COMPRESSION_OJPEG: L.Compression = "JPEG"; break;
        case COMPRESSION_ADOBE_DEFLATE: case COMPRESSION_DEFLATE: L.Compression = "Deflate"; break;
        default: L.Compression = "TIFF"; break;
    }
    TPlan Plan;
    // Scanline reading does not work on tiles, and separate planes would arrive one colour at a
    // time; such pages go to the RGBA converter.
    const bool Simple = !TIFFIsTiled(T) && Planar == PLANARCONFIG_CONTIG && Orient >= 1 && Orient <= 8;
    if (Simple && Spp == 1 && (Bps == 1 || Bps == 4 || Bps == 8) &&
        (Photo == PHOTOMETRIC_MINISBLACK || Photo == PHOTOMETRIC_MINISWHITE || Photo == PHOTOMETRIC_PALETTE)) {
        L.BitsPerPixel = Bps;
        L.nColors = 1 << Bps;
        L.ViewPerspective = Orient;
        uint16_t *R = nullptr, *G = nullptr, *B = nullptr;
        if (Photo == PHOTOMETRIC_PALETTE) {
            if (!TIFFGetField(T, TIFFTAG_COLORMAP, &R, &G, &B)) {
                Plan.Invalid = true;
                return Plan;
            }
            // A colour map should hold 16-bit values, but some files carry 8-bit ones. The whole
            // map is checked before any entry is converted: if nothing exceeds 255 the values are
            // taken as they are, otherwise the high byte is used, so 65280 gives 255.
            bool Wide = false;
            for (int I = 0; I < L.nColors; ++I) Wide = Wide || R[I] > 255 || G[I] > 255 || B[I] > 255;
            const int Shift = Wide ? 8 : 0;
            for (int I = 0; I < L.nColors; ++I)
                L.Palette[I] = {static_cast<uint8_t>(B[I] >> Shift), static_cast<uint8_t>(G[I] >> Shift),
                                static_cast<uint8_t>(R[I] >> Shift), 0};
        } else {
            for (int I = 0; I < L.nColors; ++I) {
                // An even ramp from 0 to 255: with 16 colours the step is 17, so index 5 becomes
                // 85. For MINISWHITE the palette is reversed (5 gives 170) and the pixel indices
                // stay untouched.
                uint8_t V = static_cast<uint8_t>(I * 255 / (L.nColors - 1));
                if (Photo == PHOTOMETRIC_MINISWHITE) V = static_cast<uint8_t>(255 - V);
                L.Palette[I] = {V, V, V, 0};
            }
        }
        return Plan;
    }
    // The samples are reduced to 8 bits in Decode and serve as indices into this ramp; a
    // MINISWHITE page is again reversed through the palette.
    if (Simple && Spp == 1 && Bps == 16 && (Photo == PHOTOMETRIC_MINISBLACK || Photo == PHOTOMETRIC_MINISWHITE)) {
        L.BitsPerPixel = 8;
        L.nColors = 256;
        L.ViewPerspective = Orient;
        for (int I = 0; I < 256; ++I) {
            const uint8_t V = static_cast<uint8_t>(Photo == PHOTOMETRIC_MINISWHITE ? 255 - I : I);
            L.Palette[I] = {V, V, V, 0};
        }
        Plan.Wide = true;
        return Plan;
    }
    if (Simple && Bps == 8 && Photo == PHOTOMETRIC_RGB && (Spp == 3 || Spp == 4)) {
        L.BitsPerPixel = Spp * 8;
        L.ViewPerspective = Orient;
        Plan.SwapRB = true;
        return Plan;
    }
    // Everything else, such as tiles, separate planes or other colour models, becomes 32-bit
    // pixels. ViewPerspective is not set from the tag here, as Decode asks the converter for
    // top-left order.
    Plan.Rgba = true;
    L.BitsPerPixel = 32;
    return Plan;
}

// Checks of a classic TIFF's directories against the file size: libtiff quietly drops an entry
// whose data is cut off (a palette picture then reads as grey) and stops at a cut directory (the
// pages after it vanish), so a cut file would otherwise read as a smaller good one.
struct TRawTiff {
    // U16 and U32 do no range checks; the caller must know that the bytes lie inside the file.
    // Swap is set for "MM" files, where the bytes 0, 42 read as 42.
    const uint8_t* Data;
    size_t Size;
    bool Swap;
    uint32_t U16(size_t At) const { return Swap ? (Data[At] << 8) | Data[At + 1] : Data[At] | (Data[At + 1] << 8); }
    uint32_t U32(size_t At) const {
        return Swap ? (uint32_t(Data[At]) << 24) | (uint32_t(Data[At + 1]) << 16) | (uint32_t(Data[At + 2]) << 8) | Data[At + 3]
                    : Data[At] | (uint32_t(Data[At + 1]) << 8) | (uint32_t(Data[At + 2]) << 16) | (uint32_t(Data[At + 3]) << 24);
    }
    // The directory at Dir and the data of its entries lie inside the file.
    bool DirectoryWhole(uint64_t Dir) const {
        // Offsets are summed in 64 bits, so one close to 4 GB cannot wrap round and pass. The
        // count must be inside the file before it is read.
        if (Dir + 2 > Size) return false;
        const uint32_t Count = U16(static_cast<size_t>(Dir));
        // 2 bytes of count, 12 per entry and 4 for the next directory's offset: 10 entries take
        // 126 bytes.
        if (Dir + 2 + uint64_t(Count) * 12 + 4 > Size) return false;
        // Bytes per value, indexed by the entry's type code: type 3 (SHORT) takes 2, type 5
        // (RATIONAL) takes 8. Unknown types count as 1 byte per value.
        static const uint32_t TypeSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        for (uint32_t I = 0; I < Count; ++I) {
            const size_t E = static_cast<size_t>(Dir) + 2 + I * 12;
            const uint32_t Type = U16(E + 2), N = U32(E + 4);
            const uint64_t Bytes = uint64_t(N) * (Type < 14 ? TypeSize[Type] : 1);
            // Up to 4 bytes sit in the entry itself; for more, the field holds an offset. Two
            // SHORTs are stored in place, three (6 bytes) elsewhere and must end within the file.
            if (Bytes > 4 && uint64_t(U32(E + 8)) + Bytes > Size) return false;
        }
        return true;
    }
    // Every directory of the chain is whole (BigTIFF files are left to libtiff).
    bool ChainWhole() const {
        if (Size < 8 || Data[2] == 43 || Data[3] == 43) return true;
        uint64_t Dir = U32(4);
        // The counter ends a chain that loops back on itself.
        for (int Guard = 0; Dir != 0 && Guard < 65536; ++Guard) {
            if (!DirectoryWhole(Dir)) return false;
            // The link follows the last entry; DirectoryWhole has just shown that it is inside the
            // file.
            Dir = U32(static_cast<size_t>(Dir) + 2 + U16(static_cast<size_t>(Dir)) * 12);
        }
        return true;
    }
};

// The most decoded bytes one byte of a page's compressed data can give; a page that declares more
// than its file can hold is a cut file.
uint64_t Expansion(TIFF* T) {
    uint16_t Comp = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(T, TIFFTAG_COMPRESSION, &Comp);
    switch (Comp) {
        case COMPRESSION_NONE: return 1;
        // A two-byte run gives at most 128 bytes.
        case COMPRESSION_PACKBITS: return 64;
        case COMPRESSION_LZW: return 4096;
        // Deflate's limit: a match of 258 bytes coded in 2 bits.
        case COMPRESSION_ADOBE_DEFLATE: case COMPRESSION_DEFLATE: return 1032;
        case COMPRESSION_JPEG: case COMPRESSION_OJPEG: return 512;
        // Fax codes need at least one bit per row.
        case COMPRESSION_CCITTRLE: case COMPRESSION_CCITTRLEW: case COMPRESSION_CCITTFAX3: case COMPRESSION_CCITTFAX4:
            // One byte holds at most 8 such rows: at 1728 pixels of 1 bit a row is 216 bytes, so
            // the factor is 1728. The lower bound of 1 keeps it from being zero.
            return 8 * std::max<uint64_t>(1, static_cast<uint64_t>(TIFFScanlineSize64(T)));
        default: return uint64_t(1) << 16;
    }
}

// Compares the page's decoded size with the size of the whole file, not of its own strips. An
// uncompressed 1000 x 1000 page of 24 bits needs 3,000,000 bytes.
bool Holds(TIFF* T, size_t FileSize) {
    uint32_t H = 0;
    TIFFGetField(T, TIFFTAG_IMAGELENGTH, &H);
    const uint64_t Decoded = static_cast<uint64_t>(std::max<int64_t>(0, TIFFScanlineSize64(T))) * H;
    return PixCodec::CheckExpansion(Decoded, FileSize, Expansion(T)) == PIX_SUCCESS;
}

// Describes one page without decoding its pixels. Open comes first, so empty input is turned away
// before Data[0] is looked at.
int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    TStream S{Data, nullptr, Size};
    TTiff F;
    F.T = Open(S, "rm");
    if (!F.T) return PIX_ERROR_FILE_FORMAT;
    if (!TRawTiff{Data, Size, Data[0] == 'M'}.ChainWhole()) return PIX_ERROR_FILE_READ;
    Facts.Format = FILE_TIF;
    Facts.TotalPages = TIFFNumberOfDirectories(F.T);
    // Pages count from 0, so index 3 of a 3-page file is not found; Facts is already filled in by
    // then.
    if (PageIndex >= Facts.TotalPages) return PIX_ERROR_PAGE_NOT_FOUND;
    if (!TIFFSetDirectory(F.T, static_cast<tdir_t>(PageIndex))) return PIX_ERROR_FILE_FORMAT;
    return Describe(F.T, L).Invalid ? PIX_ERROR_FILE_FORMAT : PIX_SUCCESS;
}

// Walks the pages in file order, and for each one describes it, checks it, gets a bitmap from
// Sink.BeginPage, fills it while announcing finished rows through Band, and closes it with
// EndPage. Any other result than success from Band or EndPage ends the walk and is passed up;
// running out of pages gives PIX_SUCCESS_ABORT.
int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    TStream S{Data, nullptr, Size};
    TTiff F;
    F.T = Open(S, "rm");
    if (!F.T) return PIX_ERROR_FILE_FORMAT;
    if (!TRawTiff{Data, Size, Data[0] == 'M'}.ChainWhole()) return PIX_ERROR_FILE_READ;
    PixCodec::TFileFacts Facts;
    Facts.Format = FILE_TIF;
    Facts.TotalPages = TIFFNumberOfDirectories(F.T);
    for (int32_t Index = 0; Index < Facts.TotalPages; ++Index) {
        if (!TIFFSetDirectory(F.T, static_cast<tdir_t>(Index))) return PIX_ERROR_FILE_READ;
        PixCodec::TPageLayout L;
        TPlan Plan = Describe(F.T, L);
        if (Plan.Invalid) return PIX_ERROR_FILE_FORMAT;
        // Size checks come before BeginPage, so the sink is not asked for a page whose dimensions
        // or data cannot be right.
        if (PixCodec::CheckDimensions(L.Width, L.Height, L.BitsPerPixel) != PIX_SUCCESS) return PIX_ERROR_FILE_FORMAT;
        if (!Holds(F.T, Size)) return PIX_ERROR_FILE_READ;
        // Forgets errors raised while directories were read; from here on the flag speaks for this
        // page's pixels.
        S.Failed = false;
        TBitmapHandleRecord* Page = nullptr;
        int32_t Code = Sink.BeginPage(Index, Facts, L, Page);
        // The sink passes over this page: no rows are decoded and EndPage is not called.
        if (Code == PIX_SUCCESS_ABORT) continue;
        if (Code != PIX_SUCCESS) return Code;
        if (Plan.Rgba) {
            // 32-bit rows of Width pixels are exactly Width * 4 bytes, so the page is one raster.
            auto* Raster = reinterpret_cast<uint32_t*>(PixBitmapRow(*Page, 0));
            if (!TIFFReadRGBAImageOriented(F.T, static_cast<uint32_t>(L.Width), static_cast<uint32_t>(L.Height), Raster,
                                           ORIENTATION_TOPLEFT, 1) || S.Failed)
                return PIX_ERROR_FILE_READ;
            uint8_t* P = reinterpret_cast<uint8_t*>(Raster);
            // libtiff packs red into the lowest byte, which in memory gives R, G, B, A; swapping
            // bytes 0 and 2 makes it B, G, R, A.
            for (size_t I = 0, N = static_cast<size_t>(L.Width) * static_cast<size_t>(L.Height); I < N; ++I, P += 4)
                std::swap(P[0], P[2]);
            if ((Code = Sink.Band(0, L.Height, 0)) != PIX_SUCCESS) return Code;
        } else {
            // Stays empty unless the samples are 16-bit, which also makes the rounding loop below
            // do nothing for other pages.
            std::vector<uint16_t> Wide(Plan.Wide ? static_cast<size_t>(L.Width) : 0);
            const tmsize_t Room = Plan.Wide ? static_cast<tmsize_t>(Wide.size() * 2) : Page->BytesPerLine;
            // TIFFReadScanline writes a full scanline whatever the target's size, so the row must
            // be known to fit first.
            if (TIFFScanlineSize(F.T) > Room) return PIX_ERROR_FILE_FORMAT;
            for (int32_t Y = 0; Y < L.Height; ++Y) {
                uint8_t* Row = PixBitmapRow(*Page, Y);
                void* Target = Plan.Wide ? static_cast<void*>(Wide.data()) : Row;
                if (TIFFReadScanline(F.T, Target, static_cast<uint32_t>(Y), 0) < 0 || S.Failed) return PIX_ERROR_FILE_READ;
                for (size_t X = 0; X < Wide.size(); ++X) Row[X] = PixCodec::Round16To8(Wide[X]);
                if (Plan.SwapRB) {
                    const int32_t Step = L.BitsPerPixel / 8;
                    for (int32_t X = 0; X < L.Width; ++X) std::swap(Row[X * Step], Row[X * Step + 2]);
                }
                // Reports rows in bands of 16 and the rest at the end: for 20 rows, Y = 15 gives
                // Band(0, 16) and Y = 19 gives Band(16, 4).
                if (((Y + 1) % 16 == 0 || Y + 1 == L.Height) && (Code = Sink.Band(Y / 16 * 16, Y % 16 + 1, 0)) != PIX_SUCCESS)
                    return Code;
            }
        }
        Code = Sink.EndPage();
        if (Code != PIX_SUCCESS) return Code;
    }
    return PIX_SUCCESS_ABORT;
}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format, int32_t,
               const SAVEFILEOPTION&) {
    TStream S;
    S.Out = &Out;
    TTiff F;
    F.T = Open(S, "w");
    if (!F.T) return PIX_ERROR_FILE_WRITE;
    std::vector<uint8_t> Row;
    for (size_t I = 0; I < Pages.size(); ++I) {
        const TBitmapHandleRecord& B = *Pages[I];
        const int Bits = B.BitsPerPixel;
        const TRGBQuad* Pal = PixBitmapPalette(B);
        // A grey picture is written as MINISBLACK without a colour map; Describe rebuilds the ramp
        // on reading.
        const bool Gray = Bits <= 8 && PixCodec::IsGrayPalette(Pal, 1 << Bits);
        TIFFSetField(F.T, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(B.Width));
        TIFFSetField(F.T, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(B.Height));
        // Up to 8 bits a pixel is one sample of that depth; above that it is split into 8-bit
        // samples, three for 24 bits and four for 32.
        TIFFSetField(F.T, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(Bits <= 8 ? Bits : 8));
        TIFFSetField(F.T, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(Bits <= 8 ? 1 : Bits / 8));
        TIFFSetField(F.T, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(F.T, TIFFTAG_PHOTOMETRIC, Bits > 8 ? PHOTOMETRIC_RGB : Gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE);
        if (Bits == 32) {
            // Declares the fourth sample as alpha that the colours are not multiplied by.
            uint16_t Extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(F.T, TIFFTAG_EXTRASAMPLES, 1, &Extra);
        }
        TIFFSetField(F.T, TIFFTAG_COMPRESSION, Format == FILE_TIFLZW ? COMPRESSION_LZW : COMPRESSION_NONE);
        // Rows are written as stored and the tag carries the view; a value outside 1 to 8 becomes
        // 1, top-left.
        TIFFSetField(F.T, TIFFTAG_ORIENTATION, static_cast<uint16_t>(B.ViewPerspective >= 1 && B.ViewPerspective <= 8 ? B.ViewPerspective : 1));
        // Has to follow the size, sample and compression tags, because libtiff works out the
        // default strip from them.
        TIFFSetField(F.T, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(F.T, 0));
        TIFFSetField(F.T, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(F.T, TIFFTAG_XRESOLUTION, static_cast<float>(B.XResolution));
        TIFFSetField(F.T, TIFFTAG_YRESOLUTION, static_cast<float>(B.YResolution));
        if (Pages.size() > 1) {
            TIFFSetField(F.T, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(F.T, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(I), static_cast<uint16_t>(Pages.size()));
        }
        std::vector<uint16_t> Map[3];
        if (Bits <= 8 && !Gray) {
            const int N = 1 << Bits;
            for (auto& M : Map) M.resize(static_cast<size_t>(N));
            for (int K = 0; K < N; ++K) {
                // 257 spreads 0..255 over 0..65535 exactly: 255 gives 65535, and 128 gives 32896,
                // whose high byte is 128 again when Describe reads it.
                Map[0][K] = static_cast<uint16_t>(Pal[K].rgbRed * 257);
                Map[1][K] = static_cast<uint16_t>(Pal[K].rgbGreen * 257);
                Map[2][K] = static_cast<uint16_t>(Pal[K].rgbBlue * 257);
            }
            TIFFSetField(F.T, TIFFTAG_COLORMAP, Map[0].data(), Map[1].data(), Map[2].data());
        }
        Row.resize(static_cast<size_t>(B.BytesPerLine));
        for (int32_t Y = 0; Y < B.Height; ++Y) {
            // Works on a copy: the bitmap is const, and both the swap below and libtiff may change
            // the buffer.
            std::memcpy(Row.data(), PixBitmapReadRow(B, Y), Row.size());
            if (Bits >= 24 && B.Order != ORDER_RGB)
                for (int32_t X = 0; X < B.Width; ++X) std::swap(Row[X * (Bits / 8)], Row[X * (Bits / 8) + 2]);
            if (TIFFWriteScanline(F.T, Row.data(), static_cast<uint32_t>(Y), 0) < 0) return PIX_ERROR_FILE_WRITE;
        }
        // Finishes this page and starts an empty directory, which is why the tags are set anew for
        // each page.
        if (!TIFFWriteDirectory(F.T)) return PIX_ERROR_FILE_WRITE;
        // Progress after each page, with three pages 33, 66 and 100. On an abort Out may already
        // hold the pages written so far.
        if (PixReportStatus(static_cast<int32_t>((I + 1) * 100 / Pages.size())) != PIX_SUCCESS) return PIX_ERROR_USER_ABORT;
    }
    // Closing writes out what libtiff still holds, so it must happen before Out is used. Clearing
    // T keeps the destructor from closing the file twice.
    TIFFClose(F.T);
    F.T = nullptr;
    return PIX_SUCCESS;
}

}  // namespace PixTiffImpl

namespace PixCodec {
// 16 bits is not among the depths: Encode splits deeper pixels into 8-bit samples, and 16 / 8
// would leave two for an RGB page.
const TCodec TiffCodec = {"TIFF", FILE_TIF, PixTiffImpl::Probe, PixTiffImpl::InfoFn, PixTiffImpl::Decode,
                          PixTiffImpl::Encode, true, DEPTH_1 | DEPTH_4 | DEPTH_8 | DEPTH_24 | DEPTH_32, true};
}
