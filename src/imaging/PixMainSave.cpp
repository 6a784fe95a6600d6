// TPixImage: saving the current page (or, for GIF, all pages) with a page mode. The engine
// writes a temporary file beside the target and renames it over the target only when the whole
// file was written, so a failed or aborted save leaves an existing file as it was.
#include "imaging/PixMain.h"

#include "platform/pix/PixResize.h"
#include "platform/pix/PixView.h"
#include "rtl/Math.h"

#include <algorithm>

// Starts from the engine's defaults and lays the page mode, fixed flags and page defaults over
// them. PageMode -1 counts as 1, so it yields PageNumber 2. ListMode is on for GIF saves coming
// through PageSave; the progress path in Save passes false.
void TPixImage::BuildSaveOptions(SAVEFILEOPTION& Options, int32_t PageMode, int32_t BitsPerPixel, bool ListMode) {
    if (PageMode == -1) PageMode = 1;
    // The defaults have to be loaded first, because the steps below set and clear single bits in
    // Options.Flags and would be lost if the record were filled later.
    Pix_GetDefaultSaveFileOption(&Options, sizeof(Options));
    Pix_SetJ2KOptions(&FJ2KOptions);
    Pix_SetPDFSaveOptions(&FPDFSaveOptions);
    // Modes 2 and 3 pair their flag with PageNumber 0; a mode outside 0 to 3 keeps the page number
    // of the engine's defaults.
    switch (PageMode) {
        case 0: Options.PageNumber = 1; break;
        case 1: Options.PageNumber = 2; break;
        case 2:
            Options.Flags |= ESO_INSERTPAGE;
            Options.PageNumber = 0;
            break;
        case 3:
            Options.Flags |= ESO_REPLACEPAGE;
            Options.PageNumber = 0;
            break;
        default: break;
    }
    Options.Passes = 0;
    Options.Flags |= 0x10;
    Options.Flags &= ~(0x1u | 0x8000u | 0x40u | 0x400000u);
    NotifyChange(pcSaveOptions);
    const TPageDefaults& PD = FPageDefaults;
    if (ListMode) {
        // The palette is handed over only when the file keeps the depth of the page defaults,
        // since its entries belong to that depth.
        if (BitsPerPixel == PD.BitsPerPixel) {
            if (PD.BitsPerPixel <= 8) {
                std::copy(PD.Palette.begin(), PD.Palette.end(), Options.GlobalPalette);
                Options.Flags |= ESO_GLOBALPALETTE;
            }
            Options.GlobalBackground = ColorToRGB(static_cast<TColor>(PD.Background));
            Options.Flags |= ESO_GLOBALBACKGROUND;
        } else if (PD.BitsPerPixel <= 8 && (PD.Background >> 24) == 1) {
            // A top byte of 1 marks the background as a palette index rather than a colour. At 4
            // bits the mask is 15, so 0x01000013 gives index 3, and that entry's colour is used.
            // The max keeps the mask at one bit or more when the depth is 0.
            const uint32_t Index = PD.Background & ((1u << std::max(1, PD.BitsPerPixel)) - 1);
            const TRGBQuad& Q = PD.Palette[Index & 0xFF];
            Options.GlobalBackground = RGB(Q.rgbRed, Q.rgbGreen, Q.rgbBlue);
        }
        Options.GlobalWidth = PD.Width;
        Options.GlobalHeight = PD.Height;
        if (FAnimationLoop) {
            Options.LoopCount = 0;
            Options.Flags |= ESO_GLOBALLOOP;
        }
    } else {
        Options.GlobalWidth = PD.Width;
        Options.GlobalHeight = PD.Height;
        // Clears the list-wide flags in case the defaults carry them; a save outside list mode
        // passes only the width and height.
        Options.Flags &= ~(ESO_GLOBALLOOP | ESO_GLOBALPALETTE | ESO_GLOBALBACKGROUND);
    }
    Options.Flags &= ~0x1000000u;
}

// Fills the engine's buffer with rows Row to Row + Rows - 1 of the page, one after another. It is
// static, so the control arrives through UserData, which ProgressSave sets to this. A short row
// read or an abort request returns PIX_FAILURE.
int32_t TPixImage::SaveRowCallback(TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, int32_t Rows,
                                   void* UserData) {
    auto* C = static_cast<TPixImage*>(UserData);
    for (int32_t I = 0; I < Rows; ++I) {
        const uint32_t Bytes = static_cast<uint32_t>(Bitmap->BytesPerLine);
        if (Pix_GetBitmapRow(Bitmap, Buffer, Row + I, Bytes) != static_cast<int32_t>(Bytes)) return PIX_FAILURE;
        ++C->FRowCounter;
        // FRowCounter runs on across calls and is zeroed by Save, so the percentage covers the
        // whole page: row 50 of 200 gives 25. The height test keeps the division from hitting
        // zero.
        if (Bitmap->Height > 0) C->FireStatus(static_cast<int>(Round(C->FRowCounter * 100.0 / Bitmap->Height)));
        // Asked after every row, so a request made while FireStatus runs is seen before the next
        // row is copied.
        if (TakeAbortRequest()) return PIX_FAILURE;
        Buffer += Bytes;
    }
    return PIX_SUCCESS;
}

// Writes FBitmap, or a resized copy for FILE_MAC, with SaveRowCallback supplying the rows. A
// BitsPerPixel of 0 means the page's own depth. Errors come back as codes; Save records and raises
// them.
int32_t TPixImage::ProgressSave(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                                const SAVEFILEOPTION& Options) {
    static constexpr int32_t KeepsViewPerspective[] = {3, 17, 25, 27, 28, 29, 85, 86, 87, 88, 93, 94, 95};
    const int32_t Depth = BitsPerPixel == 0 ? FBitmap.BitsPerPixel : BitsPerPixel;
    if (PixViewPerspectiveRotated(FBitmap.ViewPerspective) &&
        std::find(std::begin(KeepsViewPerspective), std::end(KeepsViewPerspective), Format) ==
            std::end(KeepsViewPerspective)) {
        // Formats outside the list above get the page in TOP_LEFT order. The change is made to the
        // control's own page, not to a copy, so it is not undone after the save.
        const int32_t Code = Pix_ChangeBitmapViewPerspective(nullptr, &FBitmap, PIX_BITMAP_RECORD_SIZE, TOP_LEFT);
        if (Code != PIX_SUCCESS) return Code;
    }
    TBitmapHandleRecord Sized;
    // The record must be reset even when no copy is made, because the clean-up below asks
    // PixBitmapAllocated about it on every path.
    ResetRecord(Sized);
    TBitmapHandleRecord* Page = &FBitmap;
    // This format takes a page of exactly 576 by 720. The sizing works on a copy so the page on
    // show keeps its dimensions.
    if (Format == FILE_MAC && (FBitmap.Width != 576 || FBitmap.Height != 720)) {
        int32_t Code = Pix_CopyBitmap(&Sized, &FBitmap, PIX_BITMAP_RECORD_SIZE);
        if (Code == PIX_SUCCESS) Code = Pix_SizeBitmap(&Sized, 576, 720, SIZE_FAVORBLACK);
        if (Code != PIX_SUCCESS) {
            // The copy may have succeeded before the sizing failed, so it is freed only if it
            // holds pixels.
            if (PixBitmapAllocated(Sized)) Pix_FreeBitmap(&Sized);
            return Code;
        }
        Page = &Sized;
    }
    Pix_AccessBitmap(Page);
    // Flag 1 is used only when the depth changes to 4 bits or fewer: a 24-bit page gets 1 when
    // saved at 1 bit, but 2 when saved at 8 or 24.
    const uint32_t Flags = (Depth == Page->BitsPerPixel || Depth > 4) ? 2 : 1;
    int32_t Code;
    try {
        Code = Pix_SaveFile(FileName, Page, Format, Depth, Quality, Flags, &TPixImage::SaveRowCallback, this, &Options);
    } catch (...) {
        Pix_ReleaseBitmap(Page);
        if (PixBitmapAllocated(Sized)) Pix_FreeBitmap(&Sized);
        throw;
    }
    Pix_ReleaseBitmap(Page);
    if (PixBitmapAllocated(Sized)) Pix_FreeBitmap(&Sized);
    return Code;
}

// The object owns its page copy and its list. Either may be unset, as when PageSave gives up
// half-way, so each is tested first.
TPixPageSave::~TPixPageSave() {
    if (PixBitmapAllocated(FPage)) Pix_FreeBitmap(&FPage);
    if (FPages) Pix_DestroyBitmapList(FPages);
}

// PageSave fills FPages only for GIF, so a list here means all its pages are written and FPage is
// not used. The code is returned without touching the control's FLastError.
int32_t TPixPageSave::Write(const std::string& FileName) {
    if (FPages) return Pix_SaveBitmapList(FileName, FPages, FILE_GIF, FBitsPerPixel, FQuality, &FOptions);
    return Pix_SaveBitmap(FileName, &FPage, FFormat, FBitsPerPixel, FQuality, &FOptions);
}

// Takes a copy of the page and options that can be written later without the control's own bitmap.
// A null result means failure, with the reason left in FLastError, where Save picks it up.
std::unique_ptr<TPixPageSave> TPixImage::PageSave(int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                                                  int32_t PageMode) {
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        return nullptr;
    }
    auto Save = std::make_unique<TPixPageSave>();
    Save->FFormat = Format;
    Save->FBitsPerPixel = BitsPerPixel;
    Save->FQuality = Quality;
    BuildSaveOptions(Save->FOptions, PageMode, BitsPerPixel, Format == FILE_GIF);
    // The copy carries the control's choice of its colour table; the page keeps its own flag.
    const uint32_t HadLUT = FBitmap.Flags & PIX_BITMAP_USE_LUT;
    SetUseLUT(FUseLUT);
    int32_t Code = Pix_CopyBitmap(&Save->FPage, &FBitmap, PIX_BITMAP_RECORD_SIZE);
    // Restored before Code is looked at, so a failed copy also leaves the page's flag as it was.
    FBitmap.Flags = (FBitmap.Flags & ~PIX_BITMAP_USE_LUT) | HadLUT;
    // A GIF is written with all its pages.
    if (Code == PIX_SUCCESS && Format == FILE_GIF) {
        Code = Pix_CreateBitmapList(&Save->FPages);
        if (Code == PIX_SUCCESS) Code = Pix_CopyBitmapListItems(Save->FPages, FPageList, 0, -1);
    }
    if (Code != PIX_SUCCESS) {
        FLastError = Code;
        return nullptr;
    }
    return Save;
}

// Saves along one of two paths: straight from the page with row progress, or through the copy made
// by PageSave when progress is off or the format is GIF. A missing image raises even when
// FEnableMethodErrors is off; other failures raise only when it is on.
int32_t TPixImage::Save(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                        int32_t PageMode) {
    ProcessingGuard();
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(::Format("%s \nSave: Image not allocated.", {Name()}));
    }
    int32_t Code;
    if (FEnableProgressEvent && Format != FILE_GIF) {
        FRowCounter = 0;
        const uint32_t HadLUT = FBitmap.Flags & PIX_BITMAP_USE_LUT;
        SetUseLUT(FUseLUT);
        // Cleared before the callback goes in, so an abort left from an earlier operation cannot
        // fail this save.
        SOperationAborted = false;
        InstallStatusCallback();
        auto PutBack = [&] {
            RemoveStatusCallback();
            FBitmap.Flags = (FBitmap.Flags & ~PIX_BITMAP_USE_LUT) | HadLUT;
        };
        try {
            SAVEFILEOPTION Options;
            BuildSaveOptions(Options, PageMode, BitsPerPixel, false);
            Code = ProgressSave(FileName, Format, BitsPerPixel, Quality, Options);
        } catch (...) {
            PutBack();
            throw;
        }
        PutBack();
        // An aborted save wrote nothing over the target (the engine's write is atomic); it is
        // never reported as a success.
        if (SOperationAborted && Code == PIX_SUCCESS) Code = PIX_ERROR_USER_ABORT;
    } else {
        const std::unique_ptr<TPixPageSave> Page = PageSave(Format, BitsPerPixel, Quality, PageMode);
        Code = Page ? Page->Write(FileName) : FLastError;
    }
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "Save"));
    return Code;
}

// The first page is taken out of the list so that what remains can serve as its layers: with three
// pages, page one is saved with two layers. The code is returned as it is, without setting
// FLastError or raising.
int32_t TPixImage::SaveWithLayers(const std::string& FileName, int32_t Format, int32_t BitsPerPixel, int32_t Quality,
                                  const SAVEFILEOPTION* SaveOptions) {
    TBitmapHandleRecord First;
    int32_t Code = Pix_RemoveBitmapListItem(FPageList, 0, &First);
    if (Code != PIX_SUCCESS) return Code;
    uint32_t Layers = 0;
    Code = Pix_GetBitmapListCount(FPageList, &Layers);
    if (Code == PIX_SUCCESS)
        Code = Pix_SaveBitmapWithLayers(FileName, &First, Format, BitsPerPixel, Quality, FPageList, Layers,
                                        SaveOptions);
    // The page goes back to the front to restore the list's order. If the list refuses it, nothing
    // else owns the record, so it is freed here.
    if (Pix_InsertBitmapListItem(FPageList, 0, &First) != PIX_SUCCESS) Pix_FreeBitmap(&First);
    return Code;
}
