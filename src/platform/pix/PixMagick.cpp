// Other picture formats over ImageMagick's MagickCore. MagickCore only ever sees files whose
// signature matches one of the formats on the allow-list below, and it is told that format
// explicitly, so its own format detection (and any outside delegate program) never comes in.
// Its limits are the engine's pixel budget; a read ends as cancelled or too slow when the
// engine's stop asks (PixCancel.h), through MagickCore's progress monitor. MagickCore's own time limit is not
// used: it counts from the first picture the process ever read and ends the process when passed.
#include "platform/pix/PixCancel.h"
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <magick/MagickCore.h>

namespace PixMagickImpl {

bool Is(const uint8_t* D, size_t Size, size_t At, const char* Text) {
    size_t N = std::strlen(Text);
    return Size >= At + N && std::memcmp(D + At, Text, N) == 0;
}
uint32_t Be32(const uint8_t* D) { return (uint32_t(D[0]) << 24) | (uint32_t(D[1]) << 16) | (uint32_t(D[2]) << 8) | D[3]; }

bool PcxSig(const uint8_t* D, size_t S) {
    return S >= 128 && D[0] == 0x0A && (D[1] <= 5 && D[1] != 1) && D[2] == 1 &&
           (D[3] == 1 || D[3] == 2 || D[3] == 4 || D[3] == 8);
}
bool DcxSig(const uint8_t* D, size_t S) { return S >= 8 && D[0] == 0xB1 && D[1] == 0x68 && D[2] == 0xDE && D[3] == 0x3A; }
bool PsdSig(const uint8_t* D, size_t S) { return Is(D, S, 0, "8BPS") && S >= 26 && D[4] == 0 && D[5] == 1; }
uint32_t Be16(const uint8_t* D) { return (uint32_t(D[0]) << 8) | D[1]; }

// Checks that a file holds all the data its header promises (the readers of these formats pad a
// cut file silently).
bool PsdComplete(const uint8_t* D, size_t S) {
    const uint64_t Channels = Be16(D + 12), Height = Be32(D + 14), Width = Be32(D + 18), Depth = Be16(D + 22);
    uint64_t Pos = 26;
    for (int Section = 0; Section < 3; ++Section) {
        if (Pos + 4 > S) return false;
        Pos += 4 + Be32(D + Pos);
    }
    if (Pos + 2 > S) return false;
    const uint32_t Compression = Be16(D + Pos);
    Pos += 2;
    const uint64_t RowBytes = (Width * Depth + 7) / 8;
    if (Compression == 0) return Pos + Channels * Height * RowBytes <= S;
    if (Compression != 1) return true;
    const uint64_t Rows = Channels * Height;
    if (Pos + Rows * 2 > S) return false;
    uint64_t Total = 0;
    for (uint64_t I = 0; I < Rows; ++I) Total += Be16(D + Pos + I * 2);
    return Pos + Rows * 2 + Total <= S;
}
bool XwdComplete(const uint8_t* D, size_t S) {
    const uint64_t Header = Be32(D), Width = Be32(D + 16), Height = Be32(D + 20), Bits = Be32(D + 44),
                   RowBytes = Be32(D + 48), Entries = Be32(D + 72), Colors = Be32(D + 76);
    if (Width == 0 || Height == 0 || Width > PIX_MAX_DIMENSION || Height > PIX_MAX_DIMENSION) return false;
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32) return false;
    if (Entries > 65536 || Colors > 65536 || RowBytes < (Width * Bits + 7) / 8) return false;
    return Header + Colors * 12 + RowBytes * Height <= S;
}
bool SgiComplete(const uint8_t* D, size_t S) {
    const uint64_t Bpc = D[3], X = Be16(D + 6), Y = Be16(D + 8), Z = D[5] >= 3 ? Be16(D + 10) : 1;
    if (D[2] == 0) return 512 + X * Y * Z * Bpc <= S;
    const uint64_t Rows = Y * Z;
    if (512 + Rows * 8 > S) return false;
    for (uint64_t I = 0; I < Rows; ++I)
        if (uint64_t(Be32(D + 512 + I * 4)) + Be32(D + 512 + Rows * 4 + I * 4) > S) return false;
    return true;
}
// FITS: 80-byte cards up to END, then the data, never coded. Its reader reads every row the
// header declares however short the file (16 million pixels' worth from 500 bytes took 0.3 s).
bool FitsComplete(const uint8_t* D, size_t S) {
    int64_t Bytes = 1, Data = 1;  // a sample's and the data's
    for (size_t At = 0; At + 80 <= S; At += 80) {
        const std::string Card(reinterpret_cast<const char*>(D + At), 80);
        if (Card.find_first_not_of(' ', 3) == std::string::npos && Card.rfind("END", 0) == 0)
            return Bytes * Data <= static_cast<int64_t>(S - At - 80);
        if (Card[8] != '=') continue;
        const int64_t Value = std::atoll(Card.c_str() + 10);
        if (Card.rfind("BITPIX ", 0) == 0) Bytes = std::max<int64_t>(1, std::llabs(Value) / 8);
        if (Card.rfind("NAXIS", 0) != 0 || Card[5] < '1' || Card[5] > '9') continue;
        // Each side fits the file, so the product cannot overflow before it outgrows it.
        if (Value < 0 || Value > static_cast<int64_t>(S) || (Data *= Value) > static_cast<int64_t>(S)) return false;
    }
    return false;
}
// DICOM: the data set after the 128-byte preamble and "DICM", walked up to the pixel data, whose
// rows must all be there when they are not coded. Its reader reads every row the header declares
// however short the file (16 million pixels' worth from 300 bytes took 0.4 s). What the walk does
// not follow (big-endian sets, items of undefined length, coded pixels) is left to the reader.
bool DcmComplete(const uint8_t* D, size_t S) {
    const auto U16 = [D](size_t At) { return uint32_t(D[At]) | (uint32_t(D[At + 1]) << 8); };
    const auto Text = [D](size_t At, uint64_t Length) {
        std::string T(reinterpret_cast<const char*>(D + At), Length);
        return T.substr(0, T.find_last_not_of(std::string(" \0", 2)) + 1);
    };
    static const char* const LongForms[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    bool Implicit = false;
    uint64_t Rows = 0, Columns = 0, Bits = 8, Samples = 1, Frames = 1;
    for (size_t At = 132; At + 8 <= S;) {
        const uint32_t Tag = (U16(At) << 16) | U16(At + 2);
        uint64_t Length = 0;
        size_t Value = At + 8;
        if (Tag >> 16 == 2 || !Implicit) {
            const bool Long = std::any_of(std::begin(LongForms), std::end(LongForms),
                                          [&](const char* VR) { return std::memcmp(D + At + 4, VR, 2) == 0; });
            if (Long && At + 12 > S) return true;
            Length = Long ? U16(At + 8) | (uint64_t(U16(At + 10)) << 16) : U16(At + 6);
            Value = Long ? At + 12 : At + 8;
        } else {
            Length = U16(At + 4) | (uint64_t(U16(At + 6)) << 16);
        }
        if (Tag == 0x7FE00010) {  // the pixel data, of a length that may lie as the sizes do
            const unsigned __int128 Need = (static_cast<unsigned __int128>(Rows * Columns) * Samples * Frames * Bits + 7) / 8;
            return Length == 0xFFFFFFFFu || Need <= S - Value;
        }
        if (Length == 0xFFFFFFFFu || Value + Length > S) return true;
        const bool Short = Length >= 2;
        switch (Tag) {
            case 0x00020010:  // the transfer syntax
                if (Text(Value, Length) == "1.2.840.10008.1.2.2") return true;
                Implicit = Text(Value, Length) == "1.2.840.10008.1.2";
                break;
            case 0x00280002: Samples = Short ? U16(Value) : 1; break;
            case 0x00280008: Frames = std::min<uint64_t>(std::strtoull(Text(Value, Length).c_str(), nullptr, 10), S); break;
            case 0x00280010: Rows = Short ? U16(Value) : 0; break;
            case 0x00280011: Columns = Short ? U16(Value) : 0; break;
            case 0x00280100: Bits = Short ? U16(Value) : 8; break;
            default: break;
        }
        At = Value + Length;
    }
    return true;
}
bool XpmSig(const uint8_t* D, size_t S) { return Is(D, S, 0, "/* XPM */"); }
bool PnmSig(const uint8_t* D, size_t S) {
    return S >= 3 && D[0] == 'P' && D[1] >= '1' && D[1] <= '6' && (D[2] == ' ' || D[2] == '\n' || D[2] == '\r' || D[2] == '\t');
}
bool SunSig(const uint8_t* D, size_t S) { return S >= 32 && Be32(D) == 0x59A66A95u; }
bool SgiSig(const uint8_t* D, size_t S) { return S >= 512 && D[0] == 0x01 && D[1] == 0xDA && D[2] <= 1 && (D[3] == 1 || D[3] == 2); }
bool XwdSig(const uint8_t* D, size_t S) { return S >= 100 && Be32(D) >= 100 && Be32(D) < 4096 && Be32(D + 4) == 7; }
bool PcdSig(const uint8_t* D, size_t S) { return Is(D, S, 2048, "PCD_IPI"); }
bool PictSig(const uint8_t* D, size_t S) {
    // A 512-byte header, the picture size and frame, then the version opcode of PICT 1 or 2.
    return S >= 528 && ((D[522] == 0x11 && D[523] == 0x01) || (D[522] == 0x00 && D[523] == 0x11 && D[524] == 0x02 && D[525] == 0xFF));
}
bool XbmSig(const uint8_t* D, size_t S) {
    if (!Is(D, S, 0, "#define ")) return false;
    size_t N = std::min<size_t>(S, 256);
    for (size_t I = 8; I + 6 <= N; ++I)
        if (std::memcmp(D + I, "_width", 6) == 0) return true;
    return false;
}
bool CalsSig(const uint8_t* D, size_t S) { return Is(D, S, 0, "srcdocid:") || Is(D, S, 0, "rtype: 1"); }
bool TgaSig(const uint8_t* D, size_t S) {
    if (S < 18) return false;
    const uint8_t MapType = D[1], Type = D[2], Depth = D[16];
    const uint16_t W = static_cast<uint16_t>(D[12] | (D[13] << 8)), H = static_cast<uint16_t>(D[14] | (D[15] << 8));
    const bool Footer = S >= 44 && std::memcmp(D + S - 18, "TRUEVISION-XFILE", 16) == 0;
    const bool Mapped = Type == 1 || Type == 9;
    const bool TypeOk = Type == 1 || Type == 2 || Type == 3 || Type == 9 || Type == 10 || Type == 11;
    const bool DepthOk = Depth == 8 || Depth == 15 || Depth == 16 || Depth == 24 || Depth == 32;
    return TypeOk && DepthOk && W > 0 && H > 0 && MapType <= 1 && (MapType == 1) == Mapped && (Footer || (D[17] & 0xC0) == 0);
}

bool DicomSig(const uint8_t* D, size_t S) { return Is(D, S, 128, "DICM"); }
bool FitsSig(const uint8_t* D, size_t S) { return Is(D, S, 0, "SIMPLE  ="); }
bool WpgSig(const uint8_t* D, size_t S) { return Is(D, S, 0, "\xFFWPC"); }
bool WmfSig(const uint8_t* D, size_t S) {
    return Is(D, S, 0, "\xD7\xCD\xC6\x9A") ||
           (S >= 18 && (D[0] == 1 || D[0] == 2) && D[1] == 0 && D[2] == 9 && D[3] == 0 && D[4] == 0 && (D[5] == 1 || D[5] == 3));
}
bool SctSig(const uint8_t* D, size_t S) { return S >= 1024 && Is(D, S, 80, "CT"); }
// The weak signatures below come last in the list.
bool MacSig(const uint8_t* D, size_t S) {
    if (S < 640 || Be32(D) > 3) return false;
    for (size_t I = 308; I < 512; ++I)
        if (D[I]) return false;
    return true;
}
bool CutSig(const uint8_t* D, size_t S) {
    // Width, height, a zero word, then lines: a byte count and run-length packets ending in 0.
    if (S < 9 || (D[0] | D[1]) == 0 || (D[2] | D[3]) == 0 || D[4] || D[5]) return false;
    const size_t Count = D[6] | (D[7] << 8);
    return Count >= 1 && 8 + Count <= S && D[8 + Count - 1] == 0;
}

// A format's coder and code are its row's in PixFormatTable.h (DCX: another coder of PCX).
struct TAllowed {
    const char* Magick;
    int32_t Format;
    bool (*Sig)(const uint8_t*, size_t);
    // The most pixels one byte of the file can give: its coding's largest run at its fewest bits
    // a pixel. A coding without such a bound (fax, drawings, DICOM's compressed ones) takes
    // MostPixelsAByte, so its most packed files are refused as cut.
    uint32_t Expansion;
    bool OnePage = false;  // the file's first image is the picture (PSD: the rest are its layers)
    bool (*Complete)(const uint8_t*, size_t) = nullptr;
    bool Wide = false;     // the format can hold 16-bit samples
};
// MagickCore holds a pixel in up to 10 bytes (four 16-bit samples and a colour index) and the
// engine's page takes 4 more: at 2 048 pixels a byte a file under 1 KB stays under 32 MB.
constexpr uint32_t MostPixelsAByte = 2048;
constexpr TAllowed Allowed[] = {
    {"PCX", FILE_PCX, PcxSig, 252},  // runs of 63 bytes from two, one bit a pixel
    {"DCX", FILE_PCX, DcxSig, 252},
    {"PSD", FILE_PSD, PsdSig, 512, true, PsdComplete, true},  // runs of 128 bytes from two, one bit a pixel
    {"XPM", FILE_XPM, XpmSig, 1},                             // a character a pixel at least
    {"PNM", FILE_PNM, PnmSig, 8, false, nullptr, true},       // eight pixels a byte (P4)
    {"SUN", FILE_RAS, SunSig, 683},                           // runs of 256 bytes from three, one bit a pixel
    {"SGI", FILE_SGI, SgiSig, 64, false, SgiComplete, true},  // runs of 127 samples from two bytes
    {"XWD", FILE_XWD, XwdSig, 8, false, XwdComplete},         // uncoded, one bit a pixel
    {"PCD", FILE_PCD, PcdSig, MostPixelsAByte},
    {"PICT", FILE_PCT, PictSig, MostPixelsAByte},
    {"XBM", FILE_XBM, XbmSig, 4},                              // eight pixels in "0xFF," at least
    {"CALS", FILE_CALS, CalsSig, MostPixelsAByte},
    {"DCM", FILE_DICOM, DicomSig, MostPixelsAByte, false, DcmComplete, true},
    {"FITS", FILE_FIT, FitsSig, 1, false, FitsComplete},      // uncoded, 8 bits a pixel at least
    {"WPG", FILE_WPG, WpgSig, MostPixelsAByte},
    {"WMF", FILE_WMF, WmfSig, MostPixelsAByte},
    {"SCT", FILE_SCT, SctSig, 1},                              // uncoded, a byte a sample
    {"TGA", FILE_TGA, TgaSig, 64},                             // runs of 128 pixels from two bytes
    {"MAC", FILE_MAC, MacSig, 648},                            // always 576 x 720, from 640 bytes at least
    {"CUT", FILE_CUT, CutSig, 64},                             // runs of 127 pixels from two bytes
};
static_assert(std::all_of(std::begin(Allowed), std::end(Allowed), [](const TAllowed& A) {
                  return A.Expansion >= 1 && A.Expansion <= MostPixelsAByte;
              }), "every format's pixels a byte lie between 1 and MostPixelsAByte");

// The allow-list and the format table name the same formats as read by MagickCore.
constexpr bool AllowedMatchesTable() {
    for (const TAllowed& A : Allowed) {
        const TPixFormat* F = PixFormatOf(A.Format);
        if (!F || F->Reader != TPixReader::Magick) return false;
    }
    for (const TPixFormat& F : PixFormats) {
        bool Listed = false;
        for (const TAllowed& A : Allowed) Listed = Listed || (A.Format == F.Code && A.Magick == F.Magick);
        if ((F.Reader == TPixReader::Magick) != Listed) return false;
    }
    return true;
}
static_assert(AllowedMatchesTable(), "a format MagickCore reads needs its row in PixFormatTable.h (Reader Magick, "
                                     "its coder name) and its signature in Allowed, both");

// The row of a format MagickCore writes, or null.
const TPixFormat* Writer(int32_t Format) {
    const TPixFormat* F = PixFormatOf(Format);
    return F && F->Saves && !F->Magick.empty() ? F : nullptr;
}

const TAllowed* Match(const uint8_t* D, size_t S) {
    for (const auto& A : Allowed)
        if (A.Sig(D, S)) return &A;
    return nullptr;
}

void Start() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        SetMagickResourceLimit(WidthResource, PIX_MAX_DIMENSION);
        SetMagickResourceLimit(HeightResource, PIX_MAX_DIMENSION);
        SetMagickResourceLimit(AreaResource, PIX_MAX_PAGE_PIXELS);
        SetMagickResourceLimit(MemoryResource, PIX_MAX_BITMAP_BYTES);
        SetMagickResourceLimit(MapResource, PIX_MAX_BITMAP_BYTES);
        SetMagickResourceLimit(DiskResource, 0);
        SetMagickResourceLimit(ThreadResource, 1);
        SetMagickResourceLimit(ListLengthResource, 4096);
    });
}

// MagickCore's readers report their rows here; false makes them stop.
MagickBooleanType GoOn(const char*, const MagickOffsetType, const MagickSizeType, void* Session);

// The most bytes MagickCore may hold for Pixels pixels (a small picture's worth at least, for
// the readers' own tables), within the engine's budget.
uint64_t MemoryFor(uint64_t Pixels) {
    constexpr uint64_t SmallPicture = 256 * 256;
    return std::min<uint64_t>(PIX_MAX_BITMAP_BYTES, std::max(Pixels, SmallPicture) * (sizeof(PixelPacket) + sizeof(IndexPacket)));
}

// MagickCore's memory limits hold for the whole process, and one session at a time sets them
// (a page handed out during a read may start another read on the same thread).
std::recursive_mutex SessionLock;

// Owns what one MagickCore read or write allocates, and MagickCore while it lasts.
struct TSession {
    std::lock_guard<std::recursive_mutex> Lock{SessionLock};
    ExceptionInfo* Ex = nullptr;
    ImageInfo* Info = nullptr;
    Image* Images = nullptr;
    PixCancel::TDecode Decode;
    bool Stopped = false;
    // MagickCore's memory and its mapped memory (a picture beyond the one takes the other) as the
    // session found them: the engine's budget, or less where the system's policy says so.
    const MagickSizeType Memory = (Start(), GetMagickResourceLimit(MemoryResource));
    const MagickSizeType Map = GetMagickResourceLimit(MapResource);
    TSession() {
        Ex = AcquireExceptionInfo();
        Info = AcquireImageInfo();
    }
    // Holds MagickCore to Bytes of either while the session lasts.
    void LimitMemory(MagickSizeType Bytes) const {
        SetMagickResourceLimit(MemoryResource, std::min(Bytes, Memory));
        SetMagickResourceLimit(MapResource, std::min(Bytes, Map));
    }
    ~TSession() {
        if (Images) DestroyImageList(Images);
        if (Info) DestroyImageInfo(Info);
        if (Ex) DestroyExceptionInfo(Ex);
        LimitMemory(std::max(Memory, Map));  // the limits the session found
    }
    // PIX_SUCCESS, the stop's code when stopped (PixCancel.h), PIX_ERROR_FILE_READ for a picture
    // beyond the memory the pixels the file's bytes can give take (some readers make the whole
    // picture before they find the data short, some even when only asked its size),
    // PIX_ERROR_NO_MEMORY for one beyond the memory MagickCore may use, else PIX_ERROR_FILE_FORMAT.
    int32_t Read(const TAllowed& A, const uint8_t* Data, size_t Size, bool Ping) {
        if (A.Complete && !A.Complete(Data, Size)) return PIX_ERROR_FILE_FORMAT;
        if (!Info || !Ex) return PIX_ERROR_FILE_FORMAT;  // MagickCore could not be opened
        const uint64_t FileBound = MemoryFor(uint64_t(Size) * A.Expansion);
        LimitMemory(FileBound);
        // Reads only: a writer told to stop would leave a cut file behind.
        SetImageInfoProgressMonitor(Info, GoOn, this);
        CopyMagickString(Info->magick, A.Magick, MaxTextExtent);
        std::string Name = std::string(A.Magick) + ":";
        CopyMagickString(Info->filename, Name.c_str(), MaxTextExtent);
        Info->affirm = MagickTrue;
        // Asked for the sizes by the ping flag of a plain read: PingBlob streams every row a
        // file declares through its reader, which took twice as long on a cut DICOM file.
        Info->ping = Ping ? MagickTrue : MagickFalse;
        Images = BlobToImage(Info, Data, Size, Ex);
        // A stopped reader may hand back the rows it has; a damaged or cut file shows at least as
        // a corrupt-image warning.
        if (Stopped) return Decode.StopCode();
        if (Images != nullptr && Ex->severity < CorruptImageWarning) return PIX_SUCCESS;
        // The system's policy may hold MagickCore's memory far below the engine's budget (Debian's:
        // 256 MiB, and 512 MiB mapped, some 64 million pixels): a picture whose pixels find no
        // room is too large, not damaged.
        const bool NoRoom = Ex->severity == ResourceLimitError || Ex->severity == CacheError;
        if (!NoRoom) return PIX_ERROR_FILE_FORMAT;
        return FileBound < Memory ? PIX_ERROR_FILE_READ : PIX_ERROR_NO_MEMORY;
    }
};

MagickBooleanType GoOn(const char*, const MagickOffsetType, const MagickSizeType, void* Session) {
    auto* S = static_cast<TSession*>(Session);
    S->Stopped = S->Stopped || S->Decode.Stop();
    return S->Stopped ? MagickFalse : MagickTrue;
}

bool Probe(const uint8_t* Data, size_t Size) { return Match(Data, Size) != nullptr; }

// The pictures of the file need no more data than the file holds.
bool Holds(const TAllowed& A, const Image* Images, size_t Size) {
    uint64_t Pixels = 0;
    for (const Image* Img = Images; Img; Img = GetNextImageInList(Img)) Pixels += uint64_t(Img->columns) * Img->rows;
    return PixCodec::CheckExpansion(Pixels, Size, A.Expansion) == PIX_SUCCESS;
}

// The depth the file stores: 1 for bilevel, 8 for palette pictures, one channel for grey, and
// 16 bits a sample only where the format holds them.
int32_t FileDepth(const TAllowed& A, const Image* Img) {
    if (Img->depth == 1 || Img->type == BilevelType || (Img->storage_class == PseudoClass && Img->colors <= 2)) return 1;
    const int32_t Sample = A.Wide && Img->depth > 8 ? 16 : 8;
    if (Img->colorspace == GRAYColorspace || Img->type == GrayscaleType) return Sample * (Img->matte ? 2 : 1);
    if (Img->storage_class == PseudoClass && !Img->matte) return 8;
    return Sample * (Img->matte ? 4 : 3);
}

void Layout(const TAllowed& A, const Image* Img, PixCodec::TPageLayout& L) {
    L.Width = static_cast<int32_t>(std::min<size_t>(Img->columns, INT32_MAX));
    L.Height = static_cast<int32_t>(std::min<size_t>(Img->rows, INT32_MAX));
    L.BitsPerPixel = Img->matte ? 32 : 24;
    L.FileBitsPerPixel = FileDepth(A, Img);
    if (Img->units == PixelsPerInchResolution) {
        L.XResolution = PixCodec::DotsPerInch(Img->x_resolution, 1.0);
        L.YResolution = PixCodec::DotsPerInch(Img->y_resolution, 1.0);
    } else if (Img->units == PixelsPerCentimeterResolution) {
        L.XResolution = PixCodec::DotsPerInch(Img->x_resolution, 2.54);
        L.YResolution = PixCodec::DotsPerInch(Img->y_resolution, 2.54);
    }
    L.Compression = "";
}

int32_t InfoFn(const uint8_t* Data, size_t Size, int32_t PageIndex, PixCodec::TFileFacts& Facts, PixCodec::TPageLayout& L) {
    const TAllowed* A = Match(Data, Size);
    if (!A) return PIX_ERROR_FILE_FORMAT;
    TSession S;
    if (const int32_t Code = S.Read(*A, Data, Size, true); Code != PIX_SUCCESS) return Code;
    if (!Holds(*A, S.Images, Size)) return PIX_ERROR_FILE_READ;
    Facts.Format = A->Format;
    Facts.TotalPages = A->OnePage ? 1 : static_cast<int32_t>(GetImageListLength(S.Images));
    if (PageIndex >= Facts.TotalPages) return PIX_ERROR_PAGE_NOT_FOUND;
    const Image* Page = GetImageFromList(S.Images, PageIndex);
    if (!Page) return PIX_ERROR_PAGE_NOT_FOUND;
    Layout(*A, Page, L);
    return PIX_SUCCESS;
}

int32_t Decode(const uint8_t* Data, size_t Size, PixCodec::TPageSink& Sink) {
    const TAllowed* A = Match(Data, Size);
    if (!A) return PIX_ERROR_FILE_FORMAT;
    {
        // The sizes first: MagickCore makes the whole picture before it finds the file cut.
        TSession Sizes;
        if (const int32_t Code = Sizes.Read(*A, Data, Size, true); Code != PIX_SUCCESS) return Code;
        if (!Holds(*A, Sizes.Images, Size)) return PIX_ERROR_FILE_READ;
    }
    TSession S;
    if (const int32_t Code = S.Read(*A, Data, Size, false); Code != PIX_SUCCESS) return Code;
    PixCodec::TFileFacts Facts;
    Facts.Format = A->Format;
    Facts.TotalPages = A->OnePage ? 1 : static_cast<int32_t>(GetImageListLength(S.Images));
    int32_t Index = 0;
    for (Image* Img = S.Images; Img && Index < Facts.TotalPages; Img = GetNextImageInList(Img), ++Index) {
        PixCodec::TPageLayout L;
        Layout(*A, Img, L);
        if (PixCodec::CheckDimensions(L.Width, L.Height, L.BitsPerPixel) != PIX_SUCCESS) return PIX_ERROR_FILE_FORMAT;
        TBitmapHandleRecord* Page = nullptr;
        int32_t Code = Sink.BeginPage(Index, Facts, L, Page);
        if (Code == PIX_SUCCESS_ABORT) continue;
        if (Code != PIX_SUCCESS) return Code;
        const char* Map = L.BitsPerPixel == 32 ? "BGRA" : "BGR";
        for (int32_t Y = 0; Y < L.Height; ++Y)
            if (!ExportImagePixels(Img, 0, Y, Img->columns, 1, Map, CharPixel, PixBitmapRow(*Page, Y), S.Ex))
                return PIX_ERROR_FILE_READ;
        if ((Code = Sink.Band(0, L.Height, 0)) != PIX_SUCCESS) return Code;
        if ((Code = Sink.EndPage()) != PIX_SUCCESS) return Code;
    }
    return PIX_SUCCESS_ABORT;
}

int32_t Encode(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format, int32_t,
               const SAVEFILEOPTION&) {
    const TPixFormat* Row = Writer(Format);
    if (!Row || Pages.size() != 1) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
    const std::string Magick(Row->Magick);
    const TBitmapHandleRecord& B = *Pages[0];
    const int32_t VW = PixBitmapViewWidth(B), VH = PixBitmapViewHeight(B);
    std::vector<uint8_t> Pixels(static_cast<size_t>(VW) * static_cast<size_t>(VH) * 4);
    const TRGBQuad* Pal = PixBitmapPalette(B);
    // A palette page's transparent entry is written as clear pixels.
    const int32_t ClearIndex = B.BitsPerPixel <= 8 && (B.Flags & PIX_BITMAP_TRANSPARENCY) && (B.Transparent >> 24) == 1
                                   ? static_cast<int32_t>(B.Transparent & 0xFF) : -1;
    const bool Alpha = B.BitsPerPixel == 32 || ClearIndex >= 0;
    for (int32_t VY = 0; VY < VH; ++VY)
        for (int32_t VX = 0; VX < VW; ++VX) {
            int32_t X, Y;
            PixViewToStored(B, VX, VY, X, Y);
            const uint8_t* Row = PixBitmapReadRow(B, Y);
            uint32_t C = PixPixelColor(B, Row, Pal, X);
            uint8_t* P = &Pixels[(static_cast<size_t>(VY) * VW + VX) * 4];
            P[0] = static_cast<uint8_t>(C >> 16);
            P[1] = static_cast<uint8_t>(C >> 8);
            P[2] = static_cast<uint8_t>(C);
            P[3] = B.BitsPerPixel == 32 ? Row[X * 4 + 3] : ClearIndex >= 0 && PixPixelIndex(Row, B.BitsPerPixel, X) == static_cast<uint32_t>(ClearIndex) ? 0 : 255;
        }
    TSession S;
    const char* Map = Alpha ? "BGRA" : "BGRP";
    if (Format == FILE_PSD && Alpha) {
        // A PSD's merged image is matted against white (readers take the colours back out of the
        // white); the picture itself goes in as its one layer. Rounded up, so taking the white
        // out never goes below zero.
        std::vector<uint8_t> Merged(Pixels);
        for (size_t I = 0; I < Merged.size(); I += 4)
            for (size_t C = 0; C < 3; ++C)
                Merged[I + C] = static_cast<uint8_t>((Merged[I + C] * Merged[I + 3] + 255 * (255 - Merged[I + 3]) + 254) / 255);
        S.Images = ConstituteImage(static_cast<size_t>(VW), static_cast<size_t>(VH), Map, CharPixel, Merged.data(), S.Ex);
        if (!S.Images) return PIX_ERROR_NO_MEMORY;
        Image* Layer = ConstituteImage(static_cast<size_t>(VW), static_cast<size_t>(VH), Map, CharPixel, Pixels.data(), S.Ex);
        if (!Layer) return PIX_ERROR_NO_MEMORY;
        AppendImageToList(&S.Images, Layer);
    } else {
        S.Images = ConstituteImage(static_cast<size_t>(VW), static_cast<size_t>(VH), Map, CharPixel, Pixels.data(), S.Ex);
        if (!S.Images) return PIX_ERROR_NO_MEMORY;
    }
    S.Images->x_resolution = B.XResolution;
    S.Images->y_resolution = B.YResolution;
    S.Images->units = PixelsPerInchResolution;
    CopyMagickString(S.Info->magick, Magick.c_str(), MaxTextExtent);
    CopyMagickString(S.Images->magick, Magick.c_str(), MaxTextExtent);
    std::string Name = Magick + ":";
    CopyMagickString(S.Info->filename, Name.c_str(), MaxTextExtent);
    CopyMagickString(S.Images->filename, Name.c_str(), MaxTextExtent);
    size_t Length = 0;
    void* Blob = ImageToBlob(S.Info, S.Images, &Length, S.Ex);
    if (!Blob) return PIX_ERROR_FILE_WRITE;
    Out.assign(static_cast<const char*>(Blob), Length);
    RelinquishMagickMemory(Blob);
    return PixReportStatus(100) == PIX_SUCCESS ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
}

}  // namespace PixMagickImpl

bool PixMagickWrites(int32_t Format) { return PixMagickImpl::Writer(Format) != nullptr; }

uint32_t PixMagickDepths(int32_t Format) {
    const TPixFormat* F = PixMagickImpl::Writer(Format);
    return F ? F->Saves : 0;
}

namespace PixCodec {
const TCodec MagickCodec = {"MagickCore", 0, PixMagickImpl::Probe, PixMagickImpl::InfoFn, PixMagickImpl::Decode,
                            PixMagickImpl::Encode, false, DEPTH_1 | DEPTH_4 | DEPTH_8 | DEPTH_24 | DEPTH_32};
}
