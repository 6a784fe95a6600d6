// TPixImage: reading and assigning the current page, the page list and the page's attributes.
#include "imaging/PixMain.h"


#include "platform/pix/PixColor.h"
#include "platform/pix/PixGlobalMemory.h"
#include "platform/pix/PixLoadBehind.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixPixDC.h"
#include "platform/pix/PixRegion.h"
#include "platform/win/Gdi.h"

#include <cstring>

namespace PixMainBitmapImpl {

// A bitmap record read out of an exchange block (copied, so the block's alignment is no concern).
bool ReadRecord(uint32_t Block, TBitmapHandleRecord& Record) {
    // A failed lock or a block smaller than a record leaves Record untouched, so callers test the
    // result before they use it.
    const uint8_t* P = Pix_GlobalLock(Block);
    if (!P) return false;
    const bool Ok = Pix_GlobalSize(Block) >= sizeof(TBitmapHandleRecord);
    if (Ok) std::memcpy(&Record, P, sizeof(Record));
    Pix_GlobalUnlock(Block);
    return Ok;
}

}  // namespace PixMainBitmapImpl

// Hands out the control's own record, not a copy, so changes made through the pointer reach the
// current page. Null means that there is no page, or that an operation with active progress is
// processing it; FLastError is PIX_SUCCESS even then.
TBitmapHandleRecord* TPixImage::Bitmap() {
    FLastError = PIX_SUCCESS;
    if (!FImageAllocated || (FProgressActive && FProcessing)) return nullptr;
    return &FBitmap;
}

int32_t TPixImage::SetBitmap(TBitmapHandleRecord* Source) {
    ProcessingGuard();
    const int32_t Code = AssignPage(Source, FRefBitmap);
    // With FRefBitmap set, AssignPage took the handle over instead of copying the pixels. The
    // caller's record is blanked so that it no longer refers to pixels the control now holds;
    // after a failure it is left alone, and the caller still has to free it.
    if (Code == PIX_SUCCESS && FRefBitmap && Source && FImageAllocated) *Source = TBitmapHandleRecord{};
    if (PixBitmapAllocated(FBitmap)) NotifyChange(pcLoaded);
    RunPendingWork();
    return ReportError("Bitmap", Code, true);
}

// Replaces the current page in place: its list item is deleted and the new page is inserted at the
// same position. A null or zero-sized Source just deletes the page. TakeHandle decides whether the
// pixels are taken over or copied, and so who frees them on failure.
int32_t TPixImage::AssignPage(const TBitmapHandleRecord* Source, bool TakeHandle) {
    ClosePanWindow();
    if (FImageAllocated && Pix_BitmapHasRgn(&FBitmap) && FEnableFloater) FreeFloaterBitmaps();
    // The new page is made first, so that a failed copy leaves the current picture as it was.
    const bool HasSource = Source && Source->Width != 0 && Source->Height != 0;
    TBitmapHandleRecord NewPage;
    ResetRecord(NewPage);
    int32_t Code = PIX_SUCCESS;
    if (HasSource) {
        Code = TakeHandle ? Pix_CopyBitmapHandle(&NewPage, Source, PIX_BITMAP_RECORD_SIZE)
                          : Pix_CopyBitmap(&NewPage, Source, PIX_BITMAP_RECORD_SIZE);
        if (Code != PIX_SUCCESS) return Code;
    }
    bool NewList = false, Append = false;
    uint32_t Count = 0;
    if (!FPageList) {
        Code = Pix_CreateBitmapList(&FPageList);
        if (Code != PIX_SUCCESS) FPageList = 0;
        FPageIndex = 0;
        NewList = true;
    } else if (Pix_GetBitmapListCount(FPageList, &Count) == PIX_SUCCESS && Count > 0) {
        Code = Pix_DeleteBitmapListItems(FPageList, FPageIndex, 1);
        if (Code == PIX_SUCCESS) {
            // The record is cleared, not freed, because the page went with its list item.
            ResetRecord(FBitmap);
            --Count;
            // When the last page was deleted, the index no longer names an item. With three pages
            // and index 2, two remain, the index drops to 1 and Append is set; the insert at -1
            // then puts the new page at the end and the recount brings the index back to 2.
            // Without a new page, index 1 becomes the current page.
            if (Count > 0 && static_cast<uint32_t>(FPageIndex) >= Count) {
                FPageIndex = static_cast<int32_t>(Count) - 1;
                Append = true;
            } else if (Count == 0) {
                FPageIndex = 0;
                NewList = true;
            }
        }
    }
    if (!FTransparent && FBackErase) EraseClientArea();
    if (Code == PIX_SUCCESS) {
        if (HasSource) {
            FBitmap = NewPage;
            Code = Pix_InsertBitmapListItem(FPageList, Append ? -1 : FPageIndex, &FBitmap);
            if (Code == PIX_SUCCESS) {
                FImageAllocated = true;
                if (Append && Pix_GetBitmapListCount(FPageList, &Count) == PIX_SUCCESS)
                    FPageIndex = static_cast<int32_t>(Count) - 1;
            } else {
                // A copy made here has no other owner and is freed. A handle that was to be taken
                // over stays with the caller, as Paste and Capture expect when they free their own
                // record after a failure.
                if (!TakeHandle) Pix_FreeBitmap(&FBitmap);
                ResetRecord(FBitmap);
                FImageAllocated = false;
            }
        } else if (Pix_GetBitmapListCount(FPageList, &Count) == PIX_SUCCESS && Count > 0) {
            // Nothing replaces the deleted page, so the page that now stands at FPageIndex becomes
            // the current one.
            Code = Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap, PIX_BITMAP_RECORD_SIZE);
            FImageAllocated = Code == PIX_SUCCESS;
            if (!FImageAllocated) ResetRecord(FBitmap);
        } else {
            // An empty list is not kept; the next assignment creates a new one.
            DestroyPageList();
        }
    } else if (HasSource && !TakeHandle) {
        // The list could not be created or the old page not deleted, so the copy made above was
        // not inserted and must be freed here.
        Pix_FreeBitmap(&NewPage);
    }
    BitmapChanged();
    MarkFieldModified();
    if (NewList) ReadAnimationFrameInfo();
    return Code;
}

// Drops the list, the load behind it and the current record together. FBitmap is reset without
// being freed, since its page belonged to the list. FPageIndex keeps its value; AssignPage and
// SetBitmapList set it to 0 when they make a new list.
void TPixImage::DestroyPageList() {
    if (FPageList && Pix_DestroyBitmapList(FPageList) == PIX_SUCCESS) FPageList = 0;
    FPageList = 0;
    ++FBehindLoads;  // the worker's end, which may arrive while it is waited for, is no news
    FBehind.reset();
    ResetRecord(FBitmap);
    FImageAllocated = false;
}

// Reads the current page from the list again. This discards changes made to FBitmap that were not
// written back with Pix_SetBitmapListItem. If the read fails, the control has no current page, but
// the list itself stays.
void TPixImage::ReloadCurrentPage() {
    ResetRecord(FBitmap);
    if (FPageList && Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap, PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS) {
        FImageAllocated = true;
        BitmapChanged();
        MarkFieldModified();
    } else {
        FImageAllocated = false;
        ResetRecord(FBitmap);
    }
}

// Returns a global memory block holding a record with its own copy of the page. The first call
// fills the block; later calls find an allocated record in it and return the same handle until
// FreeOCXBitmap releases both. The control keeps ownership of the block. Without a page the result
// is 0.
uint32_t TPixImage::OCXBitmap() {
    if (!FImageAllocated || !PixBitmapAllocated(FBitmap)) return 0;
    if (!FOCXBitmapHandle) FOCXBitmapHandle = Pix_GlobalAlloc(PIX_BITMAP_RECORD_SIZE);
    uint8_t* Block = Pix_GlobalLock(FOCXBitmapHandle);
    if (!Block) RaiseError("OCXBitmap", PIX_ERROR_NO_MEMORY);
    TBitmapHandleRecord Copy;
    std::memcpy(&Copy, Block, sizeof(Copy));
    if (PixBitmapAllocated(Copy)) {
        Pix_GlobalUnlock(FOCXBitmapHandle);
        return FOCXBitmapHandle;
    }
    const int32_t Code = Pix_CopyBitmap(&Copy, &FBitmap, PIX_BITMAP_RECORD_SIZE);
    // The block is written just after a successful copy. After a failure it still holds no
    // allocated record, so the next call tries the copy again.
    if (Code == PIX_SUCCESS) std::memcpy(Block, &Copy, sizeof(Copy));
    Pix_GlobalUnlock(FOCXBitmapHandle);
    if (Code != PIX_SUCCESS) RaiseError("OCXBitmap", Code);
    return FOCXBitmapHandle;
}

// Accepts a block that holds either a bare bitmap record or an exchange header naming the record's
// block. The page is copied, so the caller's block and pixels stay the caller's. A zero handle
// leaves the picture alone and frees the control's own exchange block.
int32_t TPixImage::SetOCXBitmap(uint32_t Handle) {
    ProcessingGuard();
    int32_t Code = PIX_SUCCESS;
    if (Handle) {
        TBitmapHandleRecord Record;
        bool Found = false;
        if (const uint8_t* Block = Pix_GlobalLock(Handle)) {
            TPixExchangeHeader Header;
            // The order of the tests matters: the size is checked before the comma expression
            // copies the header, and the tag is compared after that. A block that fails one of
            // them is treated as a bare record.
            const bool HasHeader = Pix_GlobalSize(Handle) >= sizeof(Header) &&
                                   (std::memcpy(&Header, Block, sizeof(Header)), std::memcmp(Header.Tag, "pixl", 4) == 0) &&
                                   Header.HeaderSize == sizeof(Header);
            Pix_GlobalUnlock(Handle);
            // Behind the header: the record lives in another block of this process, named by its id.
            Found = PixMainBitmapImpl::ReadRecord(HasHeader ? Header.RecordBlock : Handle, Record);
        }
        Code = Found ? AssignPage(&Record, false) : PIX_ERROR_INV_BITMAP;
        if (PixBitmapAllocated(FBitmap)) NotifyChange(pcLoaded);
    } else {
        FreeOCXBitmap();
    }
    return ReportError("OCXBitmap", Code, true);
}

void TPixImage::FreeOCXBitmap() {
    if (!FOCXBitmapHandle) return;
    TBitmapHandleRecord Record;
    // The pixels are freed before the block, because the record inside the block is what refers to
    // them.
    if (PixMainBitmapImpl::ReadRecord(FOCXBitmapHandle, Record) && PixBitmapAllocated(Record)) Pix_FreeBitmap(&Record);
    Pix_GlobalFree(FOCXBitmapHandle);
    FOCXBitmapHandle = 0;
}

// Replaces the whole list with a copy of Source's pages, so the caller keeps its own list. The old
// list is gone before the copy starts, so a failure leaves the control empty. A null Source
// empties it and counts as success.
int32_t TPixImage::SetBitmapList(HBITMAPLIST Source) {
    ProcessingGuard();
    FreeFloaterBitmaps();
    DestroyPageList();
    int32_t Code = PIX_SUCCESS;
    if (Source) {
        HBITMAPLIST NewList = 0;
        Code = Pix_CreateBitmapList(&NewList);
        if (Code == PIX_SUCCESS) {
            Code = Pix_CopyBitmapListItems(NewList, Source, 0, -1);
            if (Code == PIX_SUCCESS) {
                FPageList = NewList;
                FPageIndex = 0;
                Code = Pix_GetBitmapListItem(FPageList, 0, &FBitmap, PIX_BITMAP_RECORD_SIZE);
                FImageAllocated = Code == PIX_SUCCESS;
                if (!FImageAllocated) ResetRecord(FBitmap);
            } else {
                // The new list has not reached FPageList yet, so nothing else would destroy it.
                Pix_DestroyBitmapList(NewList);
            }
        }
    }
    BitmapChanged();
    MarkFieldModified();
    ReadAnimationFrameInfo();
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "BitmapList"));
    return Code;
}

// A missing list throws whatever FEnableMethodErrors says. Other failures throw only when it is
// set and otherwise give 0, so 0 can mean an error; FLastError tells the difference.
int32_t TPixImage::BitmapListCount() {
    if (!FPageList) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nBitmapListCount: No bitmap list.", {Name()}));
    }
    FLastError = Pix_GetBitmapListCount(FPageList, &FPageCount);
    if (FLastError != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), FLastError, "BitmapListCount"));
    return FLastError == PIX_SUCCESS ? static_cast<int32_t>(FPageCount) : 0;
}

void TPixImage::DeletePage() {
    int32_t Code = PIX_SUCCESS;
    if (FImageAllocated && !PixBitmapAllocated(FBitmap) && !FLoadActive) {
        ProcessingGuard();
        Code = Pix_RemoveBitmapListItem(FPageList, FPageIndex, &FBitmap);
        if (Code == PIX_SUCCESS) {
            uint32_t Count = 0;
            Pix_GetBitmapListCount(FPageList, &Count);
            // The index stays where it is, now naming the page that moved up, unless it would pass
            // the end: index 2 with two pages left becomes 1. An empty list gives 0.
            FPageIndex = Count == 0 ? 0 : std::min<int32_t>(FPageIndex, static_cast<int32_t>(Count) - 1);
            ResetRecord(FBitmap);
            FImageAllocated = Count > 0 && Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap,
                                                                 PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS;
            if (!FImageAllocated) ResetRecord(FBitmap);
            BitmapChanged();
            MarkFieldModified();
        }
    }
    FLastError = Code;
    Refresh();
}

void TPixImage::SetBitmapEnableTransparency(bool Value) {
    FInfo.Transparency = Value;
    if (FPageList && FImageAllocated && !FAnimationPlaying) {
        if (Value) FBitmap.Flags |= PIX_BITMAP_TRANSPARENCY;
        else FBitmap.Flags &= ~PIX_BITMAP_TRANSPARENCY;
        // The changed record is written back to the list, because ReloadCurrentPage reads the page
        // from there and would otherwise bring the old flag back.
        FLastError = Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    } else {
        ReportError("BitmapEnableTransparency", PIX_ERROR_INV_BITMAP, true);
    }
}

void TPixImage::SetBitmapTransparentColor(TColor Value) {
    FLastError = PIX_SUCCESS;
    ProcessingGuard();
    int32_t Code = PIX_ERROR_INV_BITMAP;
    if (FPageList && FImageAllocated) {
        // ColorToRGB resolves system colour constants such as clBtnFace, so the record holds a
        // plain RGB value.
        FBitmap.Transparent = ColorToRGB(Value);
        Code = Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    }
    ReportError("BitmapTransparentColor", Code, true);
}

void TPixImage::SetUseLUT(bool Value) {
    FUseLUT = Value;
    // PIX_FAILURE is passed to make CheckImage look for a page, not to report a failure; without a
    // page it throws and the flag below is not touched.
    CheckImage("UseLUT", PIX_FAILURE);
    if (Value) FBitmap.Flags |= PIX_BITMAP_USE_LUT;
    else FBitmap.Flags &= ~PIX_BITMAP_USE_LUT;
}

int32_t TPixImage::ColorCount() {
    uint32_t Count = 0;
    const int32_t Code = FImageAllocated ? Pix_GetBitmapColorCount(&FBitmap, &Count) : PIX_ERROR_INV_BITMAP;
    ReportError("ColorCount", Code, true);
    return Code == PIX_SUCCESS ? static_cast<int32_t>(Count) : 0;
}

HDC TPixImage::GetBitmapDC() {
    ProcessingGuard();
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nGetBitmapDC: Image Not allocated.", {Name()}));
    }
    FBitmapDC = Pix_CreatePixDC(&FBitmap);
    int32_t Code = PIX_FAILURE;
    if (FBitmapDC) {
        // The control counts as processing until ReleaseBitmapDC clears this, so a successful call
        // must be paired with that one.
        FProcessing = true;
        Code = PIX_SUCCESS;
    }
    ReportError("GetBitmapDC", Code, true);
    return FBitmapDC;
}

void TPixImage::ReleaseBitmapDC() {
    int32_t Code = PIX_FAILURE;
    if (FBitmapDC) {
        Code = Pix_DeletePixDC(FBitmapDC);
        FBitmapDC = 0;
        FImageAllocated = true;
    }
    // Cleared before ReportError, which may throw; otherwise the control would stay marked as
    // processing.
    FProcessing = false;
    ReportError("ReleaseBitmapDC", Code, true);
}
