/*
 * Receives pages from a codec and passes them on. For each page the codec calls BeginPage, then
 * Band as rows are ready, then EndPage; Finish closes the load. Without conversion each band goes
 * straight to the callback; with it, bands are held back and EndPage converts and delivers the
 * whole page at once. FPageOpen and FPageOwnedByCaller together decide who frees the page when a
 * load breaks off.
 */
#include "platform/pix/PixLoadSink.h"

#include "platform/pix/PixColor.h"

#include <algorithm>
#include <cstring>

void PixFillFileInfo(FILEINFO& Info, const PixCodec::TFileFacts& Facts, const PixCodec::TPageLayout& Layout,
                     int32_t PageIndex, int32_t SizeDisk) {
    // Saved because the reset below wipes it; a caller's 0 is replaced by the full record size.
    uint32_t Size = Info.uStructSize;
    Info = FILEINFO{};
    Info.uStructSize = Size ? Size : sizeof(FILEINFO);
    Info.Format = Facts.Format;
    Info.Width = Layout.Width;
    Info.Height = Layout.Height;
    Info.BitsPerPixel = Layout.FileBitsPerPixel ? Layout.FileBitsPerPixel : Layout.BitsPerPixel;
    Info.SizeDisk = SizeDisk;
    int32_t MemBits = Layout.BitsPerPixel;
    // Multiplied in 64 bits and then clamped, since a large page would overflow the 32-bit
    // SizeMem.
    uint64_t Mem = static_cast<uint64_t>(PixBytesPerLine(Layout.Width, MemBits)) * static_cast<uint64_t>(Layout.Height);
    Info.SizeMem = static_cast<int32_t>(std::min<uint64_t>(Mem, INT32_MAX));
    // The reset left the array zeroed, so copying one byte less than its size keeps the text
    // terminated.
    std::strncpy(Info.Compression, Layout.Compression, sizeof(Info.Compression) - 1);
    Info.PageNumber = PageIndex + 1;
    Info.TotalPages = Facts.TotalPages;
    Info.XResolution = Layout.XResolution;
    Info.YResolution = Layout.YResolution;
    if (Facts.HasBackground) {
        Info.Flags |= FILEINFO_GLOBALBACKGROUND;
        Info.GlobalBackground = Facts.Background;
    }
    if (Facts.HasGlobalPalette) {
        Info.Flags |= FILEINFO_GLOBALPALETTE;
        std::copy(Facts.GlobalPalette, Facts.GlobalPalette + 256, Info.GlobalPalette);
    }
    if (Facts.HasLoop) {
        Info.Flags |= FILEINFO_GLOBALLOOP;
        Info.LoopCount = Facts.LoopCount;
    }
    Info.GlobalWidth = Facts.GlobalWidth ? Facts.GlobalWidth : Layout.Width;
    Info.GlobalHeight = Facts.GlobalHeight ? Facts.GlobalHeight : Layout.Height;
}

TPixLoadSink::~TPixLoadSink() {
    if (FPageOpen && !FPageOwnedByCaller) Pix_FreeBitmap(&FPage);
    if (FHaveKept) Pix_FreeBitmap(&FKept);
}

bool TPixLoadSink::Converting() const { return P.BitsPerPixel != 0 && P.BitsPerPixel != FPage.BitsPerPixel; }

// Translates a callback's answer for the decoder: 0 means the user gave up, values above 1 end the
// load without an error, and negative codes pass through unchanged.
int32_t TPixLoadSink::StopCode(int32_t CallbackResult) {
    if (CallbackResult == 0) return PIX_ERROR_USER_ABORT;
    if (CallbackResult > 1) return PIX_SUCCESS_ABORT;
    return CallbackResult;
}

int32_t TPixLoadSink::BeginPage(int32_t Index, const PixCodec::TFileFacts& Facts, const PixCodec::TPageLayout& Layout,
                                TBitmapHandleRecord*& Target) {
    if (Index < P.FirstPage) return PIX_SUCCESS_ABORT;
    // Checked before any memory is asked for, because the sizes come from the file.
    int32_t Code = PixCodec::CheckDimensions(Layout.Width, Layout.Height, Layout.BitsPerPixel);
    if (Code != PIX_SUCCESS) return Code;
    Code = Pix_InitBitmap(&FPage, PIX_BITMAP_RECORD_SIZE, Layout.Width, Layout.Height, Layout.BitsPerPixel);
    if (Code == PIX_SUCCESS)
        Code = Pix_AllocateBitmap(&FPage, (P.Flags & LOADFILE_MEMORY_ON_USE) ? PIX_MEMORY_ON_USE : 1);
    if (Code != PIX_SUCCESS) return Code;
    FPage.ViewPerspective = Layout.ViewPerspective;
    // Only positive resolutions replace what Pix_InitBitmap set.
    if (Layout.XResolution > 0) FPage.XResolution = Layout.XResolution;
    if (Layout.YResolution > 0) FPage.YResolution = Layout.YResolution;
    FPage.Left = Layout.Left;
    FPage.Top = Layout.Top;
    FPage.Delay = Layout.Delay;
    FPage.Disposal = Layout.Disposal;
    FPage.Background = Facts.HasBackground ? Facts.Background : 0;
    if (Layout.HasTransparent) {
        FPage.Flags |= PIX_BITMAP_TRANSPARENCY;
        FPage.Transparent = Layout.Transparent;
    }
    // The smaller of the two counts is copied, so neither palette is overrun.
    if (FPage.nColors > 0 && Layout.nColors > 0)
        Pix_PutBitmapColors(&FPage, 0, std::min(Layout.nColors, FPage.nColors), Layout.Palette);
    FPageOpen = true;
    FPageOwnedByCaller = false;
    FFirstBand = true;
    // Filled for the first page only, so callbacks for later pages still see the first page's
    // information. A page count found beforehand beats the codec's, and SizeMem follows the depth
    // asked for.
    if (FPagesDone == 0) {
        FInfoStore.uStructSize = sizeof(FILEINFO);
        PixFillFileInfo(FInfoStore, Facts, Layout, Index, P.SizeDisk);
        if (P.TotalPages > 0) FInfoStore.TotalPages = P.TotalPages;
        if (P.BitsPerPixel) FInfoStore.SizeMem = static_cast<int32_t>(std::min<uint64_t>(
            static_cast<uint64_t>(PixBytesPerLine(Layout.Width, P.BitsPerPixel)) * Layout.Height, INT32_MAX));
    }
    Target = &FPage;
    return PIX_SUCCESS;
}

int32_t TPixLoadSink::Deliver(int32_t Row, int32_t Rows, uint32_t Flags) {
    // Red and blue are swapped in place, also when there is no callback. A row must pass here only
    // once, as a second pass would swap it back.
    if (P.Order == ORDER_RGB && FPage.BitsPerPixel >= 24) {
        const int32_t Step = FPage.BitsPerPixel / 8;
        for (int32_t Y = Row; Y < Row + Rows; ++Y) {
            uint8_t* R = PixBitmapRow(FPage, Y);
            for (int32_t X = 0; X < FPage.Width; ++X, R += Step) std::swap(R[0], R[2]);
        }
        FPage.Order = ORDER_RGB;
    }
    if (!P.Callback) return PIX_SUCCESS;
    uint32_t BandFlags = Flags & FILEREAD_COMPRESSED;
    if (FFirstBand) BandFlags |= FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW;
    // On a page 100 rows high, a band of 4 rows from row 96 reaches 100 and is marked as the last.
    if (Row + Rows >= FPage.Height) BandFlags |= FILEREAD_LASTPASS | FILEREAD_LASTROW;
    const bool First = FFirstBand;
    FFirstBand = false;
    int32_t Result = P.Callback(&FInfoStore, &FPage, PixBitmapRow(FPage, Row), BandFlags, Row, Rows, P.UserData);
    // The caller owns the page once it has gone on from the page's first band.
    if (First && Result == PIX_SUCCESS) FPageOwnedByCaller = true;
    if (Result == PIX_SUCCESS) return PIX_SUCCESS;
    FStop = StopCode(Result);
    return FStop;
}

int32_t TPixLoadSink::Band(int32_t Row, int32_t Rows, uint32_t Flags) {
    // Rows still in the file's depth are not shown to the callback when a conversion is due;
    // EndPage delivers them converted.
    if (!FPageOpen || Rows <= 0 || Converting()) return PIX_SUCCESS;
    return Deliver(Row, Rows, Flags);
}

int32_t TPixLoadSink::EndPage() {
    if (!FPageOpen) return PIX_SUCCESS_ABORT;
    int32_t Code = PIX_SUCCESS;
    if (Converting()) {
        uint32_t Flags = CRF_OPTIMIZEDPALETTE | CRF_FLOYDSTEINDITHERING;
        Code = Pix_ColorResBitmap(&FPage, &FPage, PIX_BITMAP_RECORD_SIZE, P.BitsPerPixel, Flags, nullptr, nullptr, 0,
                                  nullptr, nullptr);
        // The page is still open here, so Finish or the destructor frees it.
        if (Code != PIX_SUCCESS) return Code;
        Code = Deliver(0, FPage.Height, 0);
    }
    ++FPagesDone;
    FPageOpen = false;
    // With no callback to take pages over, the first one is kept for Finish and the decoder is
    // told to stop.
    if (!P.Callback) {
        FKept = FPage;
        FHaveKept = true;
        return PIX_SUCCESS_ABORT;
    }
    FLast = FPage;
    if (Code != PIX_SUCCESS) return Code;
    return (P.Flags & LOADFILE_MULTIPAGE) ? PIX_SUCCESS : PIX_SUCCESS_ABORT;
}

int32_t TPixLoadSink::Finish(int32_t DecodeCode, TBitmapHandleRecord* Out) {
    if (FPageOpen) {
        if (!FPageOwnedByCaller) Pix_FreeBitmap(&FPage);
        FPageOpen = false;
    }
    // A deliberate stop counts as success, but only if at least one page was completed.
    int32_t Code = DecodeCode == PIX_SUCCESS_ABORT ? PIX_SUCCESS : DecodeCode;
    if (Code == PIX_SUCCESS && FPagesDone == 0) Code = PIX_ERROR_PAGE_NOT_FOUND;
    if (P.FileInfo && FPagesDone > 0) {
        // The caller's own structure size survives the copy unless it was 0.
        uint32_t Size = P.FileInfo->uStructSize;
        *P.FileInfo = FInfoStore;
        if (Size) P.FileInfo->uStructSize = Size;
    }
    if (FHaveKept) {
        if (Code == PIX_SUCCESS && Out)
            *Out = FKept;
        else
            Pix_FreeBitmap(&FKept);
        // Cleared whether the page went to Out or was freed, so the destructor does not free it
        // again.
        FHaveKept = false;
    } else if (P.Callback && FPagesDone > 0 && Out) {
        *Out = FLast;
    }
    return Code;
}
