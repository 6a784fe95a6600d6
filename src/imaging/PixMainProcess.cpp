// TPixImage: the processing protocol (guard, back-up, progress and abort), the change
// notifications and the commands of the protocol's core (Size, ColorRes).
#include "imaging/PixMain.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixResize.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Math.h"

#include <new>

// Raises an error while an animation plays, a command runs or a status callback is installed.
// Commands call it first, so an event handler fired in the middle of one cannot start another on
// the same control.
void TPixImage::ProcessingGuard() {
    if (FAnimationPlaying) RaiseError("Animation", PIX_ERROR_FEATURE_NOT_SUPPORTED);
    if (FProcessing || FProgressActive) RaiseError("Processing Not allowed", PIX_FAILURE);
}

// Makes this control the receiver of the engine's progress calls and saves the previous receiver
// and callback. There is one set of saved values per control, so each install needs its
// RemoveStatusCallback before the next install on the same control.
void TPixImage::InstallStatusCallback() {
    FProgressActive = true;
    FPreviousCurrentControl = SCurrentImageControl;
    SCurrentImageControl = this;
    Pix_SetStatusCallBack(&TPixImage::StatusCallback, nullptr, &FPreviousStatusCallback, &FPreviousStatusUserData);
}

void TPixImage::RemoveStatusCallback() {
    SCurrentImageControl = FPreviousCurrentControl;
    Pix_SetStatusCallBack(FPreviousStatusCallback, FPreviousStatusUserData, nullptr, nullptr);
    FPreviousStatusCallback = nullptr;
    FPreviousStatusUserData = nullptr;
    FProgressActive = false;
}

// Consumes the request: the flag is cleared so that it stops one operation only, and
// SOperationAborted keeps the outcome for the code that cleans up afterwards.
bool TPixImage::TakeAbortRequest() {
    if (!SAbortRequested) return false;
    SAbortRequested = false;
    SOperationAborted = true;
    return true;
}

void TPixImage::FireStatus(int Percent) {
    if (!Designing() && OnStatus && FEnableProgressEvent) OnStatus(this, Percent);
}

int32_t TPixImage::StatusCallback(int32_t Percent, void* /*UserData*/) {
    TPixImage* Control = SCurrentImageControl;
    if (!Control) {
        SAbortRequested = false;
        SOperationAborted = true;
        return PIX_SUCCESS;
    }
    if (Control->FEnableProgressEvent) {
        if (!Control->Designing() && Control->OnStatus) Control->OnStatus(Control, Percent);
        return PIX_SUCCESS;
    }
    return TakeAbortRequest() ? PIX_FAILURE : PIX_SUCCESS;
}

// Starts a command on Target: guard, back-up copy, then status callback. The copy is taken before
// the callback goes in, so making it reports no progress to this control. Must be paired with
// EndProcessing.
void TPixImage::BeginProcessing(TBitmapHandleRecord* Target) {
    ProcessingGuard();
    FProcessing = true;
    // Failure until the command reports its own code, so a command that throws does not mark the
    // field modified in EndProcessing.
    FCommandCode = PIX_FAILURE;
    SOperationAborted = false;
    ResetRecord(FBackupBitmap);
    if (Target && PixBitmapAllocated(*Target)) Pix_CopyBitmap(&FBackupBitmap, Target, PIX_BITMAP_RECORD_SIZE);
    InstallStatusCallback();
}

// Ends what BeginProcessing started, on success, failure and exception alike. An aborted command
// gets its old pixels back; otherwise the back-up is freed. Then the page list, pan window and
// magnifier are brought in line with the page.
void TPixImage::EndProcessing(TBitmapHandleRecord* Target) {
    if (SOperationAborted && Target && PixBitmapAllocated(FBackupBitmap)) {
        // The command's result goes; the back-up's pixels become the target's.
        if (PixBitmapAllocated(*Target) && Target->Data != FBackupBitmap.Data) Pix_FreeBitmap(Target);
        *Target = FBackupBitmap;
        // The target owns these pixels now; without the reset, the clean-up below would free them
        // under it.
        ResetRecord(FBackupBitmap);
    }
    RemoveStatusCallback();
    StopEffect();
    if (PixBitmapAllocated(FBackupBitmap)) Pix_FreeBitmap(&FBackupBitmap);
    ResetRecord(FBackupBitmap);
    if (FCommandCode == PIX_SUCCESS) MarkFieldModified();
    if (!FAutoFloater) BuildFloaterObjects();
    // The list holds an item for the current page, which has to follow FBitmap after the command
    // or the restore may have changed its record.
    if (FPageList && FImageAllocated) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    FPaletteDirty = true;
    // Cleared before the refreshes and OnChange, so that a handler may start a new command.
    FProcessing = false;
    UpdatePanWindow();
    UpdateMagGlass();
    if (FConstructing) return;
    if (FAutoRepaint) Invalidate();
    if (!SOperationAborted && !Designing() && OnChange) OnChange(this);
}

// Runs Call on the current page. A missing page is returned as a code, not thrown, and leaves the
// protocol untouched.
int32_t TPixImage::RunOnPage(const std::function<int32_t(TBitmapHandleRecord* Target)>& Call) {
    ProcessingGuard();
    if (!FImageAllocated) return PIX_ERROR_INV_BITMAP;
    return RunOnTarget(&FBitmap, Call);
}

int32_t TPixImage::RunOnTarget(TBitmapHandleRecord* Target,
                               const std::function<int32_t(TBitmapHandleRecord* Target)>& Call) {
    FOperationTarget = Target;
    BeginProcessing(Target);
    int32_t Code;
    try {
        Code = FCommandCode = Call(Target);
    } catch (const std::bad_alloc&) {
        // Memory the engine could not have (a row band's buffer among it) is its memory error.
        Code = FCommandCode = PIX_ERROR_NO_MEMORY;
    } catch (...) {
        // Clean-up still runs before the exception goes on; otherwise FProcessing and the
        // installed callback would block later commands through ProcessingGuard.
        EndProcessing(Target);
        FOperationTarget = nullptr;
        throw;
    }
    EndProcessing(Target);
    FOperationTarget = nullptr;
    return Code;
}

// Runs a page command and reports its code under the name Operation. After success the region
// bounds are read again, with false so that an empty region is not freed, and a nonzero Kind is
// announced through NotifyChange.
int32_t TPixImage::ProcessCommand(const std::string& Operation, int Kind,
                                  const std::function<int32_t(TBitmapHandleRecord* Target)>& Call) {
    const int32_t Code = RunOnPage(Call);
    if (Code == PIX_SUCCESS) {
        UpdateRgnBounds(false);
        if (Kind != 0) NotifyChange(Kind);
    }
    return ReportError(Operation, Code, true);
}

// Hands the page work to PageWorkRunner when one is set, else calls it directly. ProcessFilter
// goes through here inside the protocol, so back-up and abort handling apply either way.
int32_t TPixImage::RunPageWork(TBitmapHandleRecord* Page, const TPageCall& Call) {
    return PageWorkRunner ? PageWorkRunner(Page, Call) : Call(Page);
}

int32_t TPixImage::ProcessFilter(const std::string& Operation, const TPageCall& Call) {
    return ProcessCommand(Operation, 0, [&](TBitmapHandleRecord* Page) { return RunPageWork(Page, Call); });
}

// Follows the same steps as RunOnTarget, written out because the view must be reset between the
// engine call and EndProcessing, which refreshes the pan window from that view. A missing page
// always throws; an engine error throws only with FEnableMethodErrors.
int32_t TPixImage::Size(int32_t Width, int32_t Height, uint32_t Flags) {
    ProcessingGuard();
    FLastError = PIX_SUCCESS;
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nSize: Image Not allocated.", {Name()}));
    }
    TBitmapHandleRecord* Target = &FBitmap;
    FOperationTarget = Target;
    BeginProcessing(Target);
    int32_t Code;
    try {
        Code = FCommandCode = Pix_SizeBitmap(Target, Width, Height, Flags);
        if (Code == PIX_SUCCESS) {
            // Needs the old scroll positions, so it comes before they are zeroed.
            ScrollChildren(-FHScrollPos, -FVScrollPos);
            FHScrollPos = FVScrollPos = 0;
            NotifyChange(pcResized);
            ResetView();
            SetPaintSizeMode(FPaintSizeMode);
        }
    } catch (...) {
        EndProcessing(Target);
        FOperationTarget = nullptr;
        throw;
    }
    EndProcessing(Target);
    FOperationTarget = nullptr;
    if (Code == PIX_SUCCESS) UpdateRgnBounds(true);
    // Set after UpdateRgnBounds, which writes FLastError with its own code.
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "Size"));
    return Code;
}

// Called by the engine per band of rows; Rows are added up to give the percentage. With a height
// of 400 and bands of 100, the events report 25, 50, 75 and 100. The counter starts from zero in
// ColorRes.
int32_t TPixImage::ColorResRowCallback(const TBitmapHandleRecord* Bitmap, uint8_t* /*Buffer*/, int32_t Rows,
                                       void* UserData) {
    auto* Control = static_cast<TPixImage*>(UserData);
    Control->FRowCounter += Rows;
    if (Bitmap && Bitmap->Height > 0)
        Control->FireStatus(static_cast<int>(Round(Control->FRowCounter * 100.0 / Bitmap->Height)));
    return TakeAbortRequest() ? PIX_FAILURE : PIX_SUCCESS;
}

// Converts the page into FBackupBitmap instead of in place, so a failed or aborted run leaves the
// page as it was and needs no copy beforehand. FProcessing is not set; the installed callback's
// FProgressActive is what makes ProcessingGuard refuse other commands meanwhile.
int32_t TPixImage::ColorRes(int32_t BitsPerPixel, int32_t PaletteFlags, int32_t DitherFlags, int32_t Colors) {
    ProcessingGuard();
    int32_t Code = PIX_ERROR_INV_BITMAP;
    const TRGBQuad* Palette = (PaletteFlags & CRF_USERPALETTE) ? FUserPalette.data() : nullptr;
    if (FImageAllocated) {
        SOperationAborted = false;
        ResetRecord(FBackupBitmap);
        FRowCounter = 0;
        InstallStatusCallback();
        try {
            // The two flag sets are added, which equals combining them only while they share no
            // bit.
            Code = Pix_ColorResBitmap(&FBitmap, &FBackupBitmap, PIX_BITMAP_RECORD_SIZE, BitsPerPixel,
                                      static_cast<uint32_t>(PaletteFlags + DitherFlags), Palette, nullptr, Colors,
                                      &TPixImage::ColorResRowCallback, this);
        } catch (...) {
            RemoveStatusCallback();
            throw;
        }
        RemoveStatusCallback();
        if (SOperationAborted) {
            // A successful conversion can still have been aborted; its finished bitmap is then
            // released, since nothing else will own it.
            if (Code == PIX_SUCCESS) Pix_FreeBitmap(&FBackupBitmap);
            ResetRecord(FBackupBitmap);
            return PIX_FAILURE;
        }
        if (Code == PIX_SUCCESS) {
            // The page's list item is replaced: the old one is removed, FBitmap takes over the
            // converted record, and that goes in at the same index. If the insertion fails the
            // page is freed and the control has no image.
            Pix_DeleteBitmapListItems(FPageList, FPageIndex, 1);
            Pix_CopyBitmapHandle(&FBitmap, &FBackupBitmap, PIX_BITMAP_RECORD_SIZE);
            Code = Pix_InsertBitmapListItem(FPageList, FPageIndex, &FBitmap);
            if (Code != PIX_SUCCESS) {
                Pix_FreeBitmap(&FBitmap);
                ResetRecord(FBitmap);
                FImageAllocated = false;
            }
            ResetView();
            FFileInfo.BitsPerPixel = BitsPerPixel;
            if (FHasFloaterBackground) {
                const bool Progress = FEnableProgressEvent;
                // The floater's background is converted in place with the same settings. Progress
                // events are off for it, so the user does not see a second run from zero; the old
                // setting returns afterwards.
                FEnableProgressEvent = false;
                InstallStatusCallback();
                const int32_t FloaterCode =
                    Pix_ColorResBitmap(&FFloaterBackground, &FFloaterBackground, PIX_BITMAP_RECORD_SIZE, BitsPerPixel,
                                       static_cast<uint32_t>(PaletteFlags + DitherFlags), Palette, nullptr, Colors,
                                       nullptr, nullptr);
                RemoveStatusCallback();
                FEnableProgressEvent = Progress;
                // A background left in another colour format would not match the page, so the
                // floater is dropped and the page's conversion still stands.
                if (FloaterCode != PIX_SUCCESS) FreeFloaterBitmaps();
            }
            BitmapChanged();
            MarkFieldModified();
        }
        // Only the record is cleared, not the pixels, which belong to FBitmap after a successful
        // conversion.
        ResetRecord(FBackupBitmap);
    }
    return ReportError("ColorRes", Code, true);
}

// Index must be 0 to 255; outside that it throws and changes nothing. ColorRes uses the table only
// with CRF_USERPALETTE.
void TPixImage::SetUserPalette(int32_t Index, TColor Color) {
    if (Index < 0 || Index > 255) {
        FLastError = PIX_FAILURE;
        throw ERangeError(Format("%s \nUserPalette[]: Index out of range.", {Name()}));
    }
    const COLORREF C = ColorToRGB(Color);
    // A COLORREF keeps red in its low byte, while the quad starts with blue: 0x00102030 is stored
    // as 0x10, 0x20, 0x30, 0.
    FUserPalette[static_cast<size_t>(Index)] = {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8),
                                                static_cast<uint8_t>(C), 0};
    FLastError = PIX_SUCCESS;
}

// Brings the things derived from the page up to date after its bitmap was replaced. During
// destruction it does nothing; during construction it resets the view and marks the palette, but
// stops before repainting and events.
void TPixImage::BitmapChanged() {
    if (FDestroying) return;
    StopEffect();
    ResetView();
    FPaletteDirty = true;
    if (FConstructing) return;
    if (FAutoRepaint) Invalidate();
    UpdatePanWindow();
    FreeOCXBitmap();  // it no longer matches the page
    UpdateRgnBounds(true);
    RestartMagGlass();
    if (!Designing() && OnChange) OnChange(this);
}

// Does the work that changes only marked as due, so several changes in a row cost one palette
// query and one layout.
void TPixImage::RunPendingWork() {
    if (FPaletteDirty) {
        Perform(WM_QUERYNEWPALETTE);
        FPaletteDirty = false;
    }
    if (FLayoutDirty) {
        RecalcLayout();
        FLayoutDirty = false;
    }
}

void TPixImage::EraseClientArea() {
    if (!HandleAllocated()) return;
    const TWindowDCOwner DC(Handle(), GetDC(Handle()));
    if (!DC) return;
    // The temporary brush lives until the end of this statement, so it is valid during FillRect
    // and deleted right after.
    FillRect(DC, ClientRect(), TGdiObjectOwner(CreateSolidBrush(ColorToRGB(FBackColor))));
}

// The guard comes first, so nothing is torn down while a command runs. The pan window and the
// floater go before the page list they depend on, and pcCleared is announced last, once the
// control is empty.
void TPixImage::ResetToEmpty() {
    ProcessingGuard();
    StopEffect();
    ClosePanWindow();
    FreeFloaterBitmaps();
    if (FFeedLoadHandle) {
        Pix_StopFeedLoad(FFeedLoadHandle);
        FFeedLoadHandle = 0;
        FLoadActive = FProgressActive = false;
    }
    FPageIndex = 0;
    DestroyPageList();
    if (!FTransparent) EraseClientArea();
    NotifyChange(pcCleared);
}
