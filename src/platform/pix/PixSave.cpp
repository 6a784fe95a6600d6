#include "platform/pix/PixFile.h"

#include "platform/pix/PixCancel.h"
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixStorage.h"
#include "platform/pix/PixView.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PixSaveImpl {

// Formats that hold a clear pixel only as alpha: a page with a transparent colour goes to them
// in 32 bits when the engine chooses the depth.
bool KeepsClearAsAlpha(int32_t Format) {
    const TPixFormat* F = PixFormatOf(Format);
    return F && F->ClearAsAlpha;
}

// True when some pixel of a 32-bit page is more clear than not.
bool HasClearPixel(const TBitmapHandleRecord& Page) {
    for (int32_t Y = 0; Y < Page.Height; ++Y)
        for (int32_t X = 0; X < Page.Width; ++X)
            if (PixBitmapReadRow(Page, Y)[X * 4 + 3] < 128) return true;
    return false;
}

// XPM holds a clear pixel as its "None" colour: the clear pixels of a 32-bit Source take the last
// entry of Copy, its 8-bit copy made with one entry fewer, as its transparent colour.
void MarkClearPixels(const TBitmapHandleRecord& Source, TBitmapHandleRecord& Copy) {
    for (int32_t Y = 0; Y < Source.Height; ++Y)
        for (int32_t X = 0; X < Source.Width; ++X)
            if (PixBitmapReadRow(Source, Y)[X * 4 + 3] < 128) PixSetPixelIndex(PixBitmapRow(Copy, Y), 8, X, 255);
    PixBitmapPalette(Copy)[255] = {0, 0, 0, 0};
    Copy.Flags |= PIX_BITMAP_TRANSPARENCY;
    Copy.Transparent = 0x01000000u | 255;
}

// Pixels of Source that show its transparent colour (a palette entry, or a colour) become clear
// in Copy, a 32-bit copy of it.
void ClearTransparent(const TBitmapHandleRecord& Source, TBitmapHandleRecord& Copy) {
    const uint32_t T = Source.Transparent;
    const bool ByIndex = (T >> 24) == 1 && Source.BitsPerPixel <= 8;
    const TRGBQuad* Pal = PixBitmapPalette(Source);
    for (int32_t Y = 0; Y < Source.Height; ++Y) {
        const uint8_t* Row = PixBitmapReadRow(Source, Y);
        uint8_t* Out = PixBitmapRow(Copy, Y);
        for (int32_t X = 0; X < Source.Width; ++X) {
            const bool Clear = ByIndex ? PixPixelIndex(Row, Source.BitsPerPixel, X) == (T & 0xFF)
                                       : (PixPixelColor(Source, Row, Pal, X) & 0xFFFFFF) == (T & 0xFFFFFF);
            if (Clear) Out[X * 4 + 3] = 0;
        }
    }
}

// Pages prepared for one encoder: the caller's records or converted copies that this owns.
class TPrepared {
public:
    TPrepared() = default;
    TPrepared(const TPrepared&) = delete;
    TPrepared& operator=(const TPrepared&) = delete;
    ~TPrepared() {
        for (auto& C : FCopies) Pix_FreeBitmap(&C);
        for (auto& T : FTurned) Pix_FreeBitmap(T.get());
    }
    // Adds Page in a depth the codec writes. BitsPerPixel 0 keeps the page's depth when possible.
    int32_t Add(const TBitmapHandleRecord* Page, const PixCodec::TCodec& Codec, int32_t Format, int32_t BitsPerPixel,
                const SAVEFILEOPTION* Options) {
        if (!Page || !PixBitmapAllocated(*Page)) return PIX_ERROR_INV_BITMAP;
        if (Page->ViewPerspective != TOP_LEFT && !Codec.StoresViewPerspective) {
            // Written as it is seen.
            TBitmapHandleRecord Turned;
            int32_t Code = Pix_ChangeBitmapViewPerspective(&Turned, const_cast<TBitmapHandleRecord*>(Page),
                                                           PIX_BITMAP_RECORD_SIZE, TOP_LEFT);
            if (Code != PIX_SUCCESS) return Code;
            FTurned.push_back(std::make_unique<TBitmapHandleRecord>(Turned));
            Page = FTurned.back().get();
        }
        const uint32_t Depths = PixCodec::DepthsFor(Codec, Format);
        int32_t Depth = BitsPerPixel ? BitsPerPixel : Page->BitsPerPixel;
        const bool Clear = !BitsPerPixel && (Page->Flags & PIX_BITMAP_TRANSPARENCY) && Page->BitsPerPixel != 32 &&
                           KeepsClearAsAlpha(Format) && (Depths & PixCodec::DEPTH_32);
        if (Clear) Depth = 32;
        const bool ClearEntry = !BitsPerPixel && Format == FILE_XPM && Page->BitsPerPixel == 32 && HasClearPixel(*Page);
        if (!(Depths & PixCodec::DepthBit(Depth))) {
            if (BitsPerPixel) return PIX_ERROR_BITPERPIXEL;
            const int32_t Fallback[] = {24, 32, 8};
            Depth = 0;
            for (int32_t F : Fallback)
                if (Depths & PixCodec::DepthBit(F)) {
                    Depth = F;
                    break;
                }
            if (!Depth) return PIX_ERROR_BITPERPIXEL;
        }
        // An 8-bit JPEG is grey-scale: a coloured palette picture goes as 24 bits.
        if (&Codec == &PixCodec::JpegCodec && Depth == 8 &&
            !(Page->BitsPerPixel == 8 && PixCodec::IsGrayPalette(PixBitmapPalette(*Page), 256))) {
            if (BitsPerPixel == 8 && Page->BitsPerPixel != 8) Depth = 8;
            else Depth = 24;
        }
        const bool GrayJpeg = &Codec == &PixCodec::JpegCodec && Depth == 8 && Page->BitsPerPixel != 8;
        if (Depth == Page->BitsPerPixel && !GrayJpeg) {
            FPages.push_back(Page);
            return PIX_SUCCESS;
        }
        TBitmapHandleRecord Copy;
        uint32_t Flags = CRF_OPTIMIZEDPALETTE | CRF_FLOYDSTEINDITHERING;
        const TRGBQuad* Palette = nullptr;
        TRGBQuad Gray[256];
        if (GrayJpeg) {
            PixFillGrayPalette(Gray, 256);
            Palette = Gray;
            Flags = CRF_USERPALETTE | CRF_NODITHERING;
        } else if (Options && (Options->Flags & ESO_GLOBALPALETTE) && Depth <= 8) {
            Palette = Options->GlobalPalette;
            Flags = CRF_USERPALETTE | CRF_FLOYDSTEINDITHERING;
        }
        int32_t Code = Pix_ColorResBitmap(const_cast<TBitmapHandleRecord*>(Page), &Copy, PIX_BITMAP_RECORD_SIZE, Depth,
                                          Flags, Palette, nullptr, ClearEntry ? 255 : Depth <= 8 ? 1 << Depth : 0,
                                          nullptr, nullptr);
        if (Code != PIX_SUCCESS) return Code;
        if (Clear) ClearTransparent(*Page, Copy);
        if (ClearEntry) MarkClearPixels(*Page, Copy);
        FCopies.push_back(Copy);
        FPages.push_back(nullptr);  // filled in Pages(), the copies' addresses settle once all are added
        FCopyIndex.push_back(FPages.size() - 1);
        return PIX_SUCCESS;
    }
    std::vector<const TBitmapHandleRecord*> Pages() {
        for (size_t I = 0; I < FCopyIndex.size(); ++I) FPages[FCopyIndex[I]] = &FCopies[I];
        return FPages;
    }

private:
    std::vector<const TBitmapHandleRecord*> FPages;
    std::vector<TBitmapHandleRecord> FCopies;
    std::vector<size_t> FCopyIndex;
    std::vector<std::unique_ptr<TBitmapHandleRecord>> FTurned;  // top-left copies, at fixed addresses
};

enum class TPageMode { Overwrite, Append, Insert, Replace };

TPageMode ModeOf(const SAVEFILEOPTION* O, int32_t& Page) {
    Page = 1;
    if (!O) return TPageMode::Overwrite;
    Page = std::max(O->PageNumber, 1);
    if (O->Flags & ESO_REPLACEPAGE) return TPageMode::Replace;
    if (O->Flags & ESO_INSERTPAGE) return TPageMode::Insert;
    return O->PageNumber >= 2 ? TPageMode::Append : TPageMode::Overwrite;
}

// Writes Data over the hard-linked file Target in place, so that its other names show the new
// picture too. Room for it is claimed first: a full disk leaves the old picture as it was. Only
// where no other user can write the file's folder: elsewhere another user may have put there a
// hard link of one of the user's files (~/.bashrc), which a save in place would write over.
// Anything else that took the name since it was looked at (a link, a pipe, another file, nothing)
// is refused as the shared write refuses it (TWriteTarget::RaiseChanged), and stays as it is.
int32_t WriteInPlace(const TWriteTarget& Target, const std::string& Data) {
    if (ReplaceSeam) ReplaceSeam(Target.Named());
    // Without waiting: a named pipe put in the file's place meanwhile is refused, not held open.
    const int Fd = ::openat(Target.Folder(), Target.Name().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) {
        if (errno == ELOOP || errno == ENOENT || errno == ENXIO) Target.RaiseChanged();
        return PIX_ERROR_FILE_OPEN;
    }
    const struct stat& Old = Target.End().Stat();
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || St.st_ino != Old.st_ino || St.st_dev != Old.st_dev) {
        ::close(Fd);
        Target.RaiseChanged();
    }
    const off_t Size = static_cast<off_t>(Data.size());
    int Error = 0;
    if (Size > 0) {
        Error = ::posix_fallocate(Fd, 0, Size);
        if (Error == EOPNOTSUPP || Error == EINVAL) Error = 0;
    }
    for (size_t Done = 0; !Error && Done < Data.size();) {
        const ssize_t N = ::pwrite(Fd, Data.data() + Done, Data.size() - Done, static_cast<off_t>(Done));
        if (N > 0) Done += static_cast<size_t>(N);
        else if (N < 0 && errno != EINTR) Error = errno;
    }
    if (!Error && (::ftruncate(Fd, Size) != 0 || ::fsync(Fd) != 0)) Error = errno;
    if (::close(Fd) != 0 && !Error) Error = errno;
    return Error ? PIX_ERROR_FILE_WRITE : PIX_SUCCESS;
}

// Pages fitted to the codec of a format, ready to be encoded with the save's options.
class TEncoding {
public:
    // Fits each of Pages to a depth the codec for Format writes.
    int32_t Prepare(const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format, int32_t BitsPerPixel,
                    int32_t QFactor, const SAVEFILEOPTION* Options) {
        FCodec = PixCodec::FindByFormat(Format);
        if (!FCodec) return PIX_ERROR_FILE_FORMAT;
        if (Pages.empty()) return PIX_ERROR_INV_BITMAP;
        if (Pages.size() > 1 && !FCodec->MultiPage) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
        for (const auto* P : Pages) {
            int32_t Code = FPrepared.Add(P, *FCodec, Format, BitsPerPixel, Options);
            if (Code != PIX_SUCCESS) return Code;
        }
        if (Options) FOptions = *Options;
        else Pix_GetDefaultSaveFileOption(&FOptions, sizeof(FOptions));
        FFormat = Format;
        FQFactor = QFactor;
        return PIX_SUCCESS;
    }
    // The whole file in memory.
    int32_t Encode(std::string& Out) { return FCodec->Encode(Out, FPrepared.Pages(), FFormat, FQFactor, FOptions); }
    // One page whose codec writes it into a stream as it goes.
    bool Streams() { return FCodec->EncodeTo && FPrepared.Pages().size() == 1; }
    // Written as fast as the format allows (ESO_FASTEST).
    bool Fastest() const { return (FOptions.Flags & ESO_FASTEST) != 0; }
    int32_t EncodeTo(TStream& Out) { return FCodec->EncodeTo(Out, *FPrepared.Pages()[0]); }

private:
    const PixCodec::TCodec* FCodec = nullptr;
    TPrepared FPrepared;
    SAVEFILEOPTION FOptions;
    int32_t FFormat = 0;
    int32_t FQFactor = 0;
};

// Writes the encoded pages as the file FileName: through a private temporary file renamed over it
// (see AtomicWriteFile: links followed, owner and mode kept), or in place for a hard-linked file in
// a folder no other user can write (WriteInPlace); elsewhere a hard-linked file's name is replaced
// like any other, and its other names keep the old picture.
// A codec that streams writes straight into the temporary file; otherwise, and for a file written
// in place, the whole file is encoded in memory first. A save whose thread's stop flag is set by
// the end of the encoding writes nothing (PixCancel.h). What the rule for writing refuses, and
// what the system refuses on the way, is raised as the rule raises it (EInOutError, in its words);
// a read-only file (PIX_ERROR_FILE_READONLY) and a failed write of the content keep their codes.
int32_t WriteFileData(const std::string& FileName, TEncoding& Encoding) {
    if (ExtractFileName(FileName).empty()) return PIX_ERROR_INV_FILENAME;
    std::string Data;
    int32_t Code = Encoding.Streams() ? PIX_SUCCESS : Encoding.Encode(Data);
    if (Code != PIX_SUCCESS) return Code;
    if (const std::atomic<bool>* Stop = PixCancel::ThreadFlag(); Stop && *Stop) return PIX_ERROR_USER_ABORT;
    try {
        const TWriteTarget Target(FileName);
        if (Target.Exists()) {
            if (Target.End().WriteAccess() != 0) return PIX_ERROR_FILE_READONLY;
            if (Target.End().Stat().st_nlink > 1 && Target.End().FolderPrivate()) {
                if (Encoding.Streams() && (Code = Encoding.Encode(Data)) != PIX_SUCCESS) return Code;
                return WriteInPlace(Target, Data);
            }
        }
        // Written where the look above led, not looked up anew; a file written fastest is read
        // back soon, and is not flushed to the disk.
        AtomicWriteFile(
            Target,
            [&](TStream& Out) {
                if (!Encoding.Streams())
                    Out.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
                else if ((Code = Encoding.EncodeTo(Out)) != PIX_SUCCESS)
                    throw Exception("the picture was not encoded");
            },
            !Encoding.Fastest());
    } catch (const EInOutError&) {
        // The rule for writing refuses a name in its own words ("<name> is a named pipe, not a
        // file", "<link> is a link of another user's, not followed", "<name> changed after you
        // were asked. Nothing was written there.", the system's reason by the name), which no
        // code carries: the refusal goes to the caller as it was raised.
        throw;
    } catch (const Exception&) {
        return Code != PIX_SUCCESS ? Code : PIX_ERROR_FILE_WRITE;
    }
    return PIX_SUCCESS;
}

// Encodes Pages with the codec for Format (into Out), after fitting each to a depth it writes.
int32_t EncodePages(std::string& Out, const std::vector<const TBitmapHandleRecord*>& Pages, int32_t Format,
                    int32_t BitsPerPixel, int32_t QFactor, const SAVEFILEOPTION* Options) {
    TEncoding Encoding;
    const int32_t Code = Encoding.Prepare(Pages, Format, BitsPerPixel, QFactor, Options);
    return Code == PIX_SUCCESS ? Encoding.Encode(Out) : Code;
}

// Saves New into FileName with the page mode of Options: the other pages of an existing file are
// read and written back around it.
int32_t SavePages(const std::string& FileName, const std::vector<const TBitmapHandleRecord*>& New, int32_t Format,
                  int32_t BitsPerPixel, int32_t QFactor, const SAVEFILEOPTION* Options) {
    if (FileName.empty()) return PIX_ERROR_INV_FILENAME;
    const PixCodec::TCodec* Codec = PixCodec::FindByFormat(Format);
    if (!Codec) return PIX_ERROR_FILE_FORMAT;
    int32_t Page;
    TPageMode Mode = ModeOf(Options, Page);
    std::vector<const TBitmapHandleRecord*> All = New;
    HBITMAPLIST Existing = 0;
    struct TListGuard {
        HBITMAPLIST& L;
        ~TListGuard() {
            if (L) Pix_DestroyBitmapList(L);
        }
    } Guard{Existing};
    std::vector<TBitmapHandleRecord> Old;
    struct stat St {};
    if (Mode != TPageMode::Overwrite && stat(FileName.c_str(), &St) == 0) {
        if (!Codec->MultiPage) return PIX_ERROR_FEATURE_NOT_SUPPORTED;
        int32_t Code = Pix_LoadBitmapList(FileName, &Existing, 0, ORDER_BGR, -1, nullptr);
        if (Code != PIX_SUCCESS) return Code;
        uint32_t Count = 0;
        Pix_GetBitmapListCount(Existing, &Count);
        Old.resize(Count);
        for (uint32_t I = 0; I < Count; ++I) Pix_GetBitmapListItem(Existing, static_cast<int32_t>(I), &Old[I], PIX_BITMAP_RECORD_SIZE);
        All.clear();
        for (auto& O : Old) All.push_back(&O);
        const size_t At = static_cast<size_t>(Page - 1);
        switch (Mode) {
            case TPageMode::Append: All.insert(All.end(), New.begin(), New.end()); break;
            case TPageMode::Insert: All.insert(All.begin() + static_cast<std::ptrdiff_t>(std::min(At, All.size())), New.begin(), New.end()); break;
            case TPageMode::Replace:
                if (At >= All.size()) return PIX_ERROR_PAGE_NOT_FOUND;
                All.erase(All.begin() + static_cast<std::ptrdiff_t>(At));
                All.insert(All.begin() + static_cast<std::ptrdiff_t>(At), New.begin(), New.end());
                break;
            default: break;
        }
    } else if (Mode != TPageMode::Overwrite && !Codec->MultiPage) {
        return PIX_ERROR_FEATURE_NOT_SUPPORTED;
    }
    TEncoding Encoding;
    const int32_t Code = Encoding.Prepare(All, Format, BitsPerPixel, QFactor, Options);
    return Code == PIX_SUCCESS ? WriteFileData(FileName, Encoding) : Code;
}

// Saves Pages followed by the first Count items of List.
int32_t SaveWithListItems(const std::string& FileName, std::vector<const TBitmapHandleRecord*> Pages,
                          HBITMAPLIST List, uint32_t Count, int32_t Format, int32_t BitsPerPixel, int32_t QFactor,
                          const SAVEFILEOPTION* Options) {
    std::vector<TBitmapHandleRecord> Items(Count);
    for (uint32_t I = 0; I < Count; ++I) {
        const int32_t Code = Pix_GetBitmapListItem(List, static_cast<int32_t>(I), &Items[I], PIX_BITMAP_RECORD_SIZE);
        if (Code != PIX_SUCCESS) return Code;
        Pages.push_back(&Items[I]);
    }
    return SavePages(FileName, Pages, Format, BitsPerPixel, QFactor, Options);
}

}  // namespace PixSaveImpl

int32_t Pix_GetDefaultSaveFileOption(SAVEFILEOPTION* Options, uint32_t StructSize) {
    if (!Options || StructSize != sizeof(SAVEFILEOPTION)) return PIX_ERROR_INV_PARAMETER;
    *Options = SAVEFILEOPTION{};
    Options->uStructSize = StructSize;
    Options->PageNumber = 1;
    return PIX_SUCCESS;
}

int32_t Pix_SaveBitmap(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format, int32_t BitsPerPixel,
                       int32_t QFactor, const SAVEFILEOPTION* SaveOptions) {
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    return PixSaveImpl::SavePages(FileName, {Bitmap}, Format, BitsPerPixel, QFactor, SaveOptions);
}

int32_t Pix_SaveBitmapList(const std::string& FileName, HBITMAPLIST List, int32_t Format, int32_t BitsPerPixel,
                           int32_t QFactor, const SAVEFILEOPTION* SaveOptions) {
    uint32_t Count = 0;
    const int32_t Code = Pix_GetBitmapListCount(List, &Count);
    if (Code != PIX_SUCCESS) return Code;
    if (Count == 0) return PIX_ERROR_INV_BITMAP;
    return PixSaveImpl::SaveWithListItems(FileName, {}, List, Count, Format, BitsPerPixel, QFactor, SaveOptions);
}

int32_t Pix_SaveBitmapWithLayers(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format,
                                 int32_t BitsPerPixel, int32_t QFactor, HBITMAPLIST Layers, uint32_t LayerCount,
                                 const SAVEFILEOPTION* SaveOptions) {
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    if (LayerCount > 0) {
        uint32_t Count = 0;
        const int32_t Code = Pix_GetBitmapListCount(Layers, &Count);
        if (Code != PIX_SUCCESS) return Code;
        if (LayerCount > Count) return PIX_ERROR_INV_PARAMETER;
    }
    return PixSaveImpl::SaveWithListItems(FileName, {Bitmap}, Layers, LayerCount, Format, BitsPerPixel, QFactor,
                                          SaveOptions);
}

int32_t Pix_SaveFile(const std::string& FileName, TBitmapHandleRecord* Bitmap, int32_t Format, int32_t BitsPerPixel,
                     int32_t QFactor, uint32_t /*Flags*/, FILESAVECALLBACK Callback, void* UserData,
                     const SAVEFILEOPTION* SaveOptions) {
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    if (!Callback) return PIX_ERROR_INV_PARAMETER;
    // The rows come from the callback into a page of the bitmap's layout.
    TBitmapHandleRecord Page = PixUnallocatedLike(*Bitmap, Bitmap->Width, Bitmap->Height, Bitmap->BitsPerPixel);
    int32_t Code = Pix_AllocateBitmap(&Page, 1);
    if (Code != PIX_SUCCESS) return Code;
    if (Page.nColors > 0) std::memcpy(PixBitmapPalette(Page), PixBitmapPalette(*Bitmap), sizeof(TRGBQuad) * 256);
    for (int32_t Y = 0; Y < Page.Height && Code == PIX_SUCCESS; ++Y)
        if (Callback(Bitmap, PixBitmapRow(Page, Y), Y, 1, UserData) != PIX_SUCCESS) Code = PIX_ERROR_USER_ABORT;
    if (Code == PIX_SUCCESS) Code = PixSaveImpl::SavePages(FileName, {&Page}, Format, BitsPerPixel, QFactor, SaveOptions);
    Pix_FreeBitmap(&Page);
    return Code;
}

int32_t Pix_SaveBitmapMemory(std::string& Buffer, TBitmapHandleRecord* Bitmap, int32_t Format, int32_t BitsPerPixel,
                             int32_t QFactor, const SAVEFILEOPTION* SaveOptions) {
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    std::string Out;
    int32_t Code = PixSaveImpl::EncodePages(Out, {Bitmap}, Format, BitsPerPixel, QFactor, SaveOptions);
    if (Code == PIX_SUCCESS) Buffer = std::move(Out);
    return Code;
}

std::vector<int32_t> Pix_SaveBitsPerPixelList(int32_t Format) {
    std::vector<int32_t> List;
    const PixCodec::TCodec* Codec = PixCodec::FindByFormat(Format);
    if (!Codec) return List;
    const uint32_t Depths = PixCodec::DepthsFor(*Codec, Format);
    for (int32_t Bits : {1, 4, 8, 16, 24, 32})
        if (Depths & PixCodec::DepthBit(Bits)) List.push_back(Bits);
    return List;
}
