// TPixImage: file information, loading (whole files and fed pieces) and the per-format settings
// that the control swaps into the engine around its file calls.
#include "imaging/PixMain.h"
#include "imaging/PixMainRects.h"

#include "platform/pix/PixPaint.h"
#include "platform/pix/PixPlayback.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Math.h"

#include <cstring>

// Reads picture files into a page list or an animation playback, either whole through Load or in
// pieces through StartFeedLoad, FeedLoad and StopFeedLoad, which must be called in that order. The
// engine's format settings are swapped for the control's own around its calls and put back
// afterwards. The engine delivers rows to a callback, which hands each new page to the list or
// playback, counts pages against a limit, reports progress and may paint the rows.
// FLoadCallbackData carries the control and the page count between those calls. At the end FBitmap
// is fetched from the list again as a working handle for the first page.
struct TPixImage::TSavedFormatSettings {
    PDFOPTIONS PDF;
    int32_t ViewMode = 0, ViewportWidth = 0, ViewportHeight = 0;
    int32_t WMFX = 0, WMFY = 0;
    RTFOPTIONS RTF;
    PLTOPTIONS PLT;
    PTKOPTIONS PTK;
    JBIG2OPTIONS JBIG2;
    uint32_t AutoCAD = 0;
    DJVOPTIONS DJV;
};

// A GIF counts as animated unless it has exactly one page; the other formats listed count whatever
// their page number.
bool TPixImage::IsAnimatedFormat(int32_t Format, int32_t TotalPages) {
    return (Format == FILE_GIF && TotalPages != 1) || Format == 59 || Format == FILE_FLI || Format == FILE_ANI ||
           Format == FILE_FLC;
}

// These engine settings belong to no bitmap or file handle, so other users of the engine see them
// too. Each is read into Saved before it is overwritten, and every call needs a matching
// SwapFormatSettingsOut with the same Saved. FLoadOptions is the control's own and is rebuilt from
// the defaults each time.
void TPixImage::SwapFormatSettingsIn(int32_t Page, TSavedFormatSettings& Saved) {
    Pix_GetDefaultLoadFileOption(&FLoadOptions, sizeof(FLoadOptions));
    FLoadOptions.PageNumber = Page;
    if (FPaintWhileLoad) FLoadOptions.Passes = 0;
    FLoadOptions.Flags &= ~(0x10u | 0x80u | 0x800000u);
    Pix_GetPDFOptions(&Saved.PDF, sizeof(Saved.PDF));
    Pix_SetPDFOptions(&FPDFOptions);
    Pix_2DGetViewMode(&Saved.ViewMode);
    Pix_2DSetViewMode(FRasterizeViewMode);
    Pix_2DGetViewport(&Saved.ViewportWidth, &Saved.ViewportHeight);
    Pix_2DSetViewport(FRasterizeViewportWidth, FRasterizeViewportHeight);
    Pix_GetWMFResolution(&Saved.WMFX, &Saved.WMFY);
    Pix_SetWMFResolution(0, 0);
    Pix_GetRTFOptions(&Saved.RTF, sizeof(Saved.RTF));
    Pix_SetRTFOptions(&FRTFOptions);
    Pix_GetPLTOptions(&Saved.PLT, sizeof(Saved.PLT));
    Pix_SetPLTOptions(&FPLTOptions);
    Pix_GetPTKOptions(&Saved.PTK, sizeof(Saved.PTK));
    Pix_SetPTKOptions(&FPTKOptions);
    Pix_GetJBIG2Options(&Saved.JBIG2, sizeof(Saved.JBIG2));
    Pix_SetJBIG2Options(&FJBIG2Options);
    Pix_GetAutoCADFilesColorScheme(&Saved.AutoCAD);
    Pix_SetAutoCADFilesColorScheme(FAutoCADScheme);
    Pix_GetDJVOptions(&Saved.DJV, sizeof(Saved.DJV));
    Pix_SetDJVOptions(&FDJVOptions);
}

// Puts back what SwapFormatSettingsIn saved; FLoadOptions needs no restoring, as it is passed to
// the engine with each call.
void TPixImage::SwapFormatSettingsOut(const TSavedFormatSettings& Saved) {
    Pix_SetPDFOptions(&Saved.PDF);
    Pix_2DSetViewMode(Saved.ViewMode);
    Pix_2DSetViewport(Saved.ViewportWidth, Saved.ViewportHeight);
    Pix_SetWMFResolution(Saved.WMFX, Saved.WMFY);
    Pix_SetRTFOptions(&Saved.RTF);
    Pix_SetPLTOptions(&Saved.PLT);
    Pix_SetPTKOptions(&Saved.PTK);
    Pix_SetJBIG2Options(&Saved.JBIG2);
    Pix_SetAutoCADFilesColorScheme(Saved.AutoCAD);
    Pix_SetDJVOptions(&Saved.DJV);
}

// Reads the header only. The stored information changes on success alone, so after a failure
// FFileInfo still describes the earlier file although FFileInfoPage has the new page number.
int32_t TPixImage::GetFileInfo(const std::string& FileName, int32_t Page) {
    TSavedFormatSettings Saved;
    SwapFormatSettingsIn(Page, Saved);
    FFileInfoPage = Page;
    FILEINFO Info;
    Info.uStructSize = sizeof(FILEINFO);
    int32_t Code;
    try {
        Code = Pix_FileInfo(FileName, &Info, sizeof(FILEINFO), 1, &FLoadOptions);
        if (Code == PIX_SUCCESS) {
            FFileInfo = Info;
            FIsAnimatedFile = IsAnimatedFormat(Info.Format, Info.TotalPages);
            int32_t Resolutions[6] = {};
            Pix_GetPCDResolution(FileName, Resolutions);
            // Only an answer of exactly 1 marks a resolution as present; entries the engine leaves
            // alone stay 0 and so count as absent.
            for (int I = 0; I < 6; ++I) FPCDResolutions[I] = Resolutions[I] == 1;
        }
    } catch (...) {
        SwapFormatSettingsOut(Saved);
        throw;
    }
    // Done before the error is raised below, so that exception leaves the engine's settings as
    // they were.
    SwapFormatSettingsOut(Saved);
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "GetFileInfo"));
    return Code;
}

// A static function, since the engine takes a plain function pointer; the control comes back
// through UserData. The handler runs inside the load and may act on SCurrentImageControl.
int32_t TPixImage::LoadInfoCallback(int32_t /*FileHandle*/, FILEINFO* /*Info*/, void* UserData) {
    auto* Control = static_cast<TPixImage*>(UserData);
    SCurrentImageControl = Control;
    if (Control && !Control->Designing() && Control->OnLoadInfo) Control->OnLoadInfo(Control);
    return 0;
}

// Remembers both the engine's previous callback and the previous current control, so a load
// started from within another one can hand back to it.
TPixImage::TLoadInfoScope::TLoadInfoScope(TPixImage* Control) : FPrevious(SCurrentImageControl) {
    SCurrentImageControl = Control;
    Pix_SetLoadInfoCallback(&TPixImage::LoadInfoCallback, Control, &FOldCallback, &FOldData);
}

// Works once; later calls find FActive false and leave a callback set since then alone.
void TPixImage::TLoadInfoScope::Restore() {
    if (!FActive) return;
    FActive = false;
    SCurrentImageControl = FPrevious;
    Pix_SetLoadInfoCallback(FOldCallback, FOldData, nullptr, nullptr);
}

// Empties the control, reads the file's information, prepares a playback or a page list, lets the
// engine deliver the rows and then takes the first page. A failure is returned as a code through
// EndLoad, while an exception is passed on after the same cleaning up.
int32_t TPixImage::Load(const std::string& FileName, int32_t BitsPerPixel, int32_t Page, int32_t PageCount) {
    ResetToEmpty();
    FLoading = true;
    // Asking for no pages just leaves the control empty and counts as a successful load; the file
    // is not opened.
    if (PageCount == 0) {
        BitmapChanged();
        MarkFieldModified();
        FLoading = false;
        FLastError = PIX_SUCCESS;
        NotifyChange(pcLoaded);
        return PIX_SUCCESS;
    }
    TSavedFormatSettings Saved;
    SwapFormatSettingsIn(Page, Saved);
    TLoadInfoScope InfoScope(this);
    // Each way out after this point has to call this once, or the engine would keep this control's
    // settings and callback.
    auto PutBack = [&] {
        FLoadActive = FProgressActive = false;
        FLoading = false;
        InfoScope.Restore();
        SwapFormatSettingsOut(Saved);
    };
    int32_t Code;
    try {
        FILEINFO Info;
        Info.uStructSize = sizeof(FILEINFO);
        Code = Pix_FileInfo(FileName, &Info, sizeof(FILEINFO), 1, &FLoadOptions);
        if (Code == PIX_SUCCESS) {
            FFileInfo = Info;
            FFileInfoPage = Page;
            if (IsAnimatedFormat(Info.Format, Info.TotalPages)) {
                // Looping is either asked for by the control, which needs both automatic settings,
                // or by a GIF with the loop flag and a count of 0, which in GIF means without end.
                FAnimationLoop = (FAutoAnimationLoop == 1 && FAutoAnimate) ||
                                 (Info.Format == FILE_GIF && (Info.Flags & FILEINFO_GLOBALLOOP) && Info.LoopCount == 0);
                FIsAnimatedFile = true;
                // These values describe the shared canvas, which may be larger than a single
                // frame.
                FPageDefaults.Width = Info.GlobalWidth;
                FPageDefaults.Height = Info.GlobalHeight;
                FPageDefaults.BitsPerPixel = Info.BitsPerPixel;
                FPageDefaults.HasPalette = (Info.Flags & FILEINFO_GLOBALPALETTE) != 0;
                if (FPageDefaults.HasPalette) std::copy(Info.GlobalPalette, Info.GlobalPalette + 256, FPageDefaults.Palette.begin());
                FPageDefaults.Background = (Info.Flags & FILEINFO_GLOBALBACKGROUND) ? Info.GlobalBackground : 0;
            } else {
                FIsAnimatedFile = false;
            }
            if (FAutoAnimate && FIsAnimatedFile) {
                // The frames go to a playback on an empty canvas; the list comes after the load.
                FAnimationPlaying = true;
                Code = CreateAnimationCanvas();
                // The playback draws its frames onto FBitmap, so the canvas has to exist first.
                if (Code == PIX_SUCCESS) Code = Pix_CreatePlayback(&FPlayback, &FBitmap, 0);
                if (Code == PIX_SUCCESS) ResetView();
                else StopAnimation();
            } else {
                Code = Pix_CreateBitmapList(&FPageList);
                if (Code != PIX_SUCCESS) FPageList = 0;
                // Gives the record the page's size and depth before any pixels arrive, so that
                // ResetView can already lay out the picture.
                Pix_InitBitmap(&FBitmap, PIX_BITMAP_RECORD_SIZE, Info.Width, Info.Height, Info.BitsPerPixel);
                ResetView();
            }
        }
        // A playback takes its frames from the normal load below, so it stays at scale 1 and
        // LoadBehind is not tried.
        const int32_t Scale =
            Code == PIX_SUCCESS && !FPlayback ? BehindScale(Info, BitsPerPixel, Page, PageCount) : 1;
        // When LoadBehind returns false the normal load below runs instead.
        if (Scale > 1 && LoadBehind(FileName, Scale)) {
            SOperationAborted = false;
        } else if (Code == PIX_SUCCESS) {
            SOperationAborted = false;
            FRowCounter = 0;
            FLoadActive = FProgressActive = true;
            FLoadCallbackData = TLoadCallbackData{};
            FLoadCallbackData.Control = this;
            // A count of -1 becomes the number of pages in the file, so the callback has just one
            // kind of limit to compare with.
            FLoadCallbackData.PageLimit = static_cast<uint32_t>(PageCount == -1 ? Info.TotalPages : PageCount);
            const uint32_t Flags = FLoadCallbackData.PageLimit == 1 ? 3u : 19u;
            FILEINFO LoadInfo;
            LoadInfo.uStructSize = sizeof(FILEINFO);
            TBitmapHandleRecord Last;
            Code = Pix_LoadFile(FileName, &Last, PIX_BITMAP_RECORD_SIZE, BitsPerPixel, ORDER_BGRORGRAY, Flags,
                                &TPixImage::LoadCallback, &FLoadCallbackData, &FLoadOptions, &LoadInfo);
            // Only the stop this control made itself after the last page it wanted is a success;
            // a user abort stays a failure.
            if (Code == PIX_ERROR_LOAD_ABORT && FLoadCallbackData.PageLimitStop && !SOperationAborted)
                Code = PIX_SUCCESS;
            FLoadActive = FProgressActive = false;
        }
        // An abort discards everything, including pages already complete, and turns a success
        // reported by the engine into a user abort.
        if (SOperationAborted) {
            StopAnimation();
            DestroyPageList();
            if (Code == PIX_SUCCESS) Code = PIX_ERROR_USER_ABORT;
        }
        if (Code == PIX_SUCCESS && FPlayback) {
            FFileName = FileName;
            Code = StartLoadedPlayback();
            // A running animation returns here without EndLoad. If it is no longer playing, the
            // load finishes in the common way below.
            if (Code == PIX_SUCCESS && FAnimationPlaying) {
                FLastError = PIX_SUCCESS;
                PutBack();
                return PIX_SUCCESS;
            }
        } else if (Code == PIX_SUCCESS) {
            FFileName = FileName;
            FPageIndex = 0;
            // During the load FBitmap was the handle of the page that arrived last. The pixels
            // belong to the list, so the record is cleared without freeing them and then filled
            // with page 0.
            ResetRecord(FBitmap);
            Code = Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap, PIX_BITMAP_RECORD_SIZE);
            FImageAllocated = Code == PIX_SUCCESS;
            if (FImageAllocated) ReadAnimationFrameInfo();
        }
    } catch (...) {
        PutBack();
        StopAnimation();
        DestroyPageList();
        throw;
    }
    // Comes before EndLoad, whose notification can run handlers that start another load; by then
    // the flags and engine settings must be back.
    PutBack();
    if (Code != PIX_SUCCESS) StopAnimation();
    return EndLoad(Code);
}

// Takes over a page decoded elsewhere as the only page of a new list. Page is cleared in every
// case, so the caller must not use or free its pixels afterwards.
int32_t TPixImage::TakeLoadedPage(const std::string& FileName, int32_t Code, const FILEINFO& Info,
                                  TBitmapHandleRecord& Page) {
    ResetToEmpty();
    if (Code == PIX_SUCCESS && (Code = Pix_CreateBitmapList(&FPageList)) != PIX_SUCCESS) FPageList = 0;
    if (Code == PIX_SUCCESS) Code = Pix_InsertBitmapListItem(FPageList, -1, &Page);
    if (Code == PIX_SUCCESS) {
        FFileName = FileName;
        FFileInfo = Info;
        FFileInfoPage = 1;
        FIsAnimatedFile = false;
        Code = Pix_GetBitmapListItem(FPageList, FPageIndex, &FBitmap, PIX_BITMAP_RECORD_SIZE);
        FImageAllocated = Code == PIX_SUCCESS;
    } else if (PixBitmapAllocated(Page)) {
        // The list did not take the page, so its pixels are still held by this record alone and
        // are freed here.
        Pix_FreeBitmap(&Page);
    }
    ResetRecord(Page);
    return EndLoad(Code);
}

// The common end of a load, for success and failure alike: pcLoaded is sent either way, and
// handlers tell the two apart by FLastError, which is set before it. A failed load also drops the
// pages that had arrived.
int32_t TPixImage::EndLoad(int32_t Code) {
    if (Code != PIX_SUCCESS) {
        DestroyPageList();
        if (!FTransparent && FBackErase) EraseClientArea();
    }
    BitmapChanged();
    MarkFieldModified();
    FLastError = Code;
    NotifyChange(pcLoaded);
    return Code;
}

// Repaints only the part of the window that the new rows cover, by clipping the painting of the
// whole picture to that band.
void TPixImage::PaintLoadedRows(TBitmapHandleRecord* Bitmap, uint8_t* /*Buffer*/, int32_t Row, int32_t Rows) {
    if (!HandleAllocated() || Bitmap->Height <= 0 || FDst.Width == 0 || FDst.Height == 0) return;
    const TRect Image = DisplayClientRect();
    const TRect D = PixOffsetRect(FDst.ToRect(), FFrameWidth, FFrameWidth);
    // The rows that arrived, as a band of the destination.
    TRect Band(0, Row, Bitmap->Width, Row + Rows);
    // Turns stored rows into the picture as viewed; for a page stored bottom up, the first rows
    // land at the lower edge.
    Pix_RectFromBitmap(Bitmap, TOP_LEFT, &Band);
    const int32_t VW = std::max(1, PixBitmapViewWidth(*Bitmap)), VH = std::max(1, PixBitmapViewHeight(*Bitmap));
    // The band is widened by one pixel on each side to cover rounding. Rows 10 to 20 of 1000,
    // shown 333 high, scale to 3 and 7 and give a band from 2 to 8.
    const TRect BandDst(D.Left + MulDiv(Band.Left, D.Width(), VW) - 1, D.Top + MulDiv(Band.Top, D.Height(), VH) - 1,
                        D.Left + MulDiv(Band.Right, D.Width(), VW) + 1, D.Top + MulDiv(Band.Bottom, D.Height(), VH) + 1);
    const TRect Clip = PixIntersectRect(PixIntersectRect(PixOffsetRect(FDstClip.ToRect(), FFrameWidth, FFrameWidth), Image), BandDst);
    if (Clip.IsEmpty()) return;
    const TWindowDCOwner DC(Handle(), GetDC(Handle()));
    // The display mode is shared by the whole engine, so it is saved here and put back after
    // painting.
    const uint32_t SavedMode = Pix_GetDisplayMode();
    ApplyDisplayMode();
    Pix_SetPaintContrast(Bitmap, FPaintContrast);
    Pix_SetPaintIntensity(Bitmap, FPaintIntensity);
    Pix_SetPaintGamma(Bitmap, FPaintGamma);
    TRect SrcR = FSrc.ToRect(), SrcClipR = FSrcClip.ToRect();
    // The source rectangles are kept in view coordinates, while the engine wants them in those of
    // the bitmap.
    RectToBitmap(SrcR);
    RectToBitmap(SrcClipR);
    Pix_PaintDC(DC, Bitmap, &SrcR, &SrcClipR, &D, &Clip, PIX_SRCCOPY);
    Pix_SetDisplayMode(0xFFFFFFFF, SavedMode);
}

// The first rows of a page: the page's pixels belong to the list from here on (taken at once, so
// that a page cut short by the end of the data is kept by the list rather than lost), and the
// record is its working handle.
int32_t TPixImage::TakeFirstRows(TBitmapHandleRecord* Bitmap) {
    Pix_CopyBitmapHandle(&FBitmap, Bitmap, PIX_BITMAP_RECORD_SIZE);
    // Index -1 appends, so pages stand in the list in the order in which they arrive.
    const int32_t Code = Pix_InsertBitmapListItem(FPageList, -1, &FBitmap);
    if (Code != PIX_SUCCESS) return Code;
    FImageAllocated = true;
    if (FPaintWhileLoad) {
        // With painting during the load the layout must fit this page before its first rows are
        // drawn; otherwise the palette is only marked for later.
        ResetView();
        Perform(WM_QUERYNEWPALETTE);
    } else {
        FPaletteDirty = true;
    }
    return PIX_SUCCESS;
}

// Called by the engine for each group of rows; any result other than success ends the load.
int32_t TPixImage::LoadCallback(FILEINFO* /*Info*/, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                                int32_t Row, int32_t Rows, void* UserData) {
    auto* D = static_cast<TLoadCallbackData*>(UserData);
    TPixImage* C = D->Control;
    if (C->FDestroying) return PIX_FAILURE;
    // The limit is noticed when the engine comes with rows beyond it. With a limit of 2, the first
    // rows of page 3 set PageLimitStop, by which Load knows this abort from a real one.
    if (D->PagesDone >= D->PageLimit) {
        D->PageLimitStop = true;
        return PIX_ERROR_LOAD_ABORT;
    }
    C->FRowCounter += Rows;
    // A page may come in several passes, each with its own first and last row, so only the pass
    // and row flags together mark where a page begins or ends.
    const bool FirstOfPage = (Flags & (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW)) == (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW);
    const bool LastOfPage = (Flags & (FILEREAD_LASTPASS | FILEREAD_LASTROW)) == (FILEREAD_LASTPASS | FILEREAD_LASTROW);
    if (C->FPlayback) return C->PlaybackLoadRows(Bitmap, FirstOfPage, LastOfPage, Row, Rows, *D);
    if (Flags & FILEREAD_FIRSTROW) {
        C->FireStatus(0);
        // Each pass counts anew, and the rows of this call are already its first ones.
        C->FRowCounter = Rows;
    }
    if (FirstOfPage) {
        if (const int32_t Code = C->TakeFirstRows(Bitmap); Code != PIX_SUCCESS) return Code;
    }
    if (LastOfPage) {
        ++D->PagesDone;
        if (D->PagesDone >= D->PageLimit) {
            C->FPaletteDirty = true;
            if (!C->Designing() && C->OnFilePage) C->OnFilePage(C);
        }
    }
    // After 50 of 200 rows this reports 25. The height is tested because it is the divisor.
    if (Bitmap->Height > 0) C->FireStatus(static_cast<int>(Round(C->FRowCounter * 100.0 / Bitmap->Height)));
    if (C->FPaintWhileLoad) C->PaintLoadedRows(Bitmap, Buffer, Row, Rows);
    C->FLastError = PIX_SUCCESS;
    return TakeAbortRequest() ? PIX_FAILURE : PIX_SUCCESS;
}

int32_t TPixImage::PlaybackLoadRows(TBitmapHandleRecord* Bitmap, bool FirstOfPage, bool LastOfPage, int32_t Row, int32_t Rows,
                                    TLoadCallbackData& D) {
    // The frames go to the playback, which plays as they arrive (unless progress is reported).
    const bool Progress = !Designing() && OnStatus && FEnableProgressEvent;
    if (FirstOfPage) {
        if (Progress) {
            OnStatus(this, 0);
            FRowCounter = Rows;
        }
        Perform(WM_QUERYNEWPALETTE);
        // The frame must be in the playback before its lines can be declared valid below.
        const int32_t Code = Pix_AppendPlayback(FPlayback, Bitmap);
        if (Code != PIX_SUCCESS) return Code;
    }
    if (LastOfPage) {
        ++D.PagesDone;
        if (!Designing() && OnFilePage) OnFilePage(this);
    }
    // Tells the playback which lines of the frame now hold pixels, so that frames can be shown
    // before they are complete.
    const int32_t Code = Pix_ValidatePlaybackLines(FPlayback, Row, Rows);
    if (Code != PIX_SUCCESS) return Code;
    if (Progress) {
        if (Bitmap->Height > 0) OnStatus(this, static_cast<int>(Round(FRowCounter / static_cast<double>(Bitmap->Height) * 100)));
    } else {
        // Drives the animation from inside the load, as the load keeps the thread busy.
        AnimationStep();
    }
    FLastError = PIX_SUCCESS;
    return TakeAbortRequest() ? PIX_FAILURE : PIX_SUCCESS;
}

// Opens a feed that stays open between calls. FFeedLoadHandle, the callback data and FFeedInfo are
// therefore fields and not locals: the engine is given their addresses here and works with them
// later.
int32_t TPixImage::StartFeedLoad(int32_t BitsPerPixel, int32_t Page, int32_t PageCount) {
    ResetToEmpty();
    TSavedFormatSettings Saved;
    SwapFormatSettingsIn(Page, Saved);
    FLoadActive = FProgressActive = true;
    SOperationAborted = false;  // an abort of an earlier operation says nothing about this load
    FLoadCallbackData = TLoadCallbackData{};
    FLoadCallbackData.Control = this;
    // A count of -1 becomes the largest unsigned value, which in effect means no limit.
    FLoadCallbackData.PageLimit = static_cast<uint32_t>(PageCount);
    FRowCounter = 0;
    FFeedInfo = FILEINFO{};
    FFeedInfo.uStructSize = sizeof(FILEINFO);
    // The data is all there when it is decoded, so a JPEG may be decoded on several threads.
    int32_t Code = Pix_StartFeedLoad(&FBitmap, PIX_BITMAP_RECORD_SIZE, BitsPerPixel, ORDER_BGR, 19 | LOADFILE_IN_BANDS,
                                     &TPixImage::FeedCallback, &FLoadCallbackData, &FFeedLoadHandle, &FLoadOptions,
                                     &FFeedInfo);
    SwapFormatSettingsOut(Saved);
    if (Code == PIX_SUCCESS) {
        // FeedCallback puts pages into this list, so it has to exist before the first piece is
        // fed. Without it the feed just opened is closed again.
        Code = Pix_CreateBitmapList(&FPageList);
        if (Code != PIX_SUCCESS) {
            FPageList = 0;
            Pix_StopFeedLoad(FFeedLoadHandle);
            FLoadActive = FProgressActive = false;
            FFeedLoadHandle = 0;
            ResetRecord(FBitmap);
        }
    } else {
        FLoadActive = FProgressActive = false;
        // A handle of 0 means that no feed is open; FeedLoad and StopFeedLoad test for it.
        FFeedLoadHandle = 0;
    }
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "StartFeedLoad"));
    return Code;
}

int32_t TPixImage::FeedLoad(const void* Buffer, int32_t Size) {
    if (!FFeedLoadHandle) {
        FLastError = PIX_FAILURE;
        throw EInvalidOperation(Format("%s \nFeedLoad: Feed Load not Started.", {Name()}));
    }
    // A negative size is not passed on, since it would turn into a huge unsigned one. It ends the
    // feed like any other error.
    int32_t Code = Size < 0 ? PIX_ERROR_INV_PARAMETER
                            : Pix_FeedLoad(FFeedLoadHandle, static_cast<const uint8_t*>(Buffer), static_cast<uint32_t>(Size));
    // Only a positive result keeps the feed open. Anything else closes it and drops the pages
    // received so far, so the caller has to begin again with StartFeedLoad.
    if (Code > 0) {
        Code = PIX_SUCCESS;
    } else {
        Pix_StopFeedLoad(FFeedLoadHandle);
        FFeedLoadHandle = 0;
        FLoadActive = FProgressActive = false;
        DestroyPageList();
    }
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "FeedLoad"));
    return Code;
}

// Ends the feed and decides what becomes of its pages. It throws when no feed is open, which
// includes a feed that FeedLoad has already closed after an error.
int32_t TPixImage::StopFeedLoad() {
    if (!FFeedLoadHandle) throw EInvalidOperation(Format("%s \nFeedLoad: Feed Load not Started.", {Name()}));
    int32_t Code = Pix_StopFeedLoad(FFeedLoadHandle);
    FFeedLoadHandle = 0;
    FProgressActive = FLoadActive = false;
    uint32_t Count = 0;
    // Asked after the engine has stopped, because stopping can still deliver the last rows and
    // pages.
    const bool HasPages = FPageList && Pix_GetBitmapListCount(FPageList, &Count) == PIX_SUCCESS && Count > 0;
    if (SOperationAborted && Code != PIX_SUCCESS) {
        DestroyPageList();
    } else if ((Code == PIX_SUCCESS || Code == PIX_ERROR_FILE_READ) && HasPages) {
        FPageIndex = 0;
        ResetRecord(FBitmap);
        FImageAllocated = Pix_GetBitmapListItem(FPageList, 0, &FBitmap, PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS;
        // The data fed is the picture's file, as a file read by Load is: its size and format.
        if (FImageAllocated) {
            FFileInfo = FFeedInfo;
            FFileInfoPage = 1;
        } else {
            DestroyPageList();
        }
    } else {
        DestroyPageList();
    }
    ReadAnimationFrameInfo();
    BitmapChanged();
    MarkFieldModified();
    FLastError = Code;
    // The error is still raised when pages were kept, so a caller that catches it can find a
    // picture in the control.
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "StopFeedLoad"));
    return Code;
}

// Does for fed data what LoadCallback does for files, but without a playback: the frames of an
// animation become ordinary pages of the list.
int32_t TPixImage::FeedCallback(FILEINFO* /*Info*/, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                                int32_t Row, int32_t Rows, void* UserData) {
    auto* D = static_cast<TLoadCallbackData*>(UserData);
    TPixImage* C = D->Control;
    if (C->FDestroying) return PIX_SUCCESS_ABORT;
    const bool FirstOfPage = (Flags & (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW)) == (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW);
    const bool LastOfPage = (Flags & (FILEREAD_LASTPASS | FILEREAD_LASTROW)) == (FILEREAD_LASTPASS | FILEREAD_LASTROW);
    if (D->PagesDone >= D->PageLimit) return PIX_SUCCESS_ABORT;  // the engine frees the page it offered
    if (LastOfPage && !C->Designing() && C->OnFilePage) C->OnFilePage(C);
    if (Flags & FILEREAD_FIRSTROW) {
        C->FireStatus(0);
        // Starts at 0 because the rows of this call are added just below; LoadCallback adds first
        // and so restarts at Rows.
        C->FRowCounter = 0;
    }
    C->FRowCounter += Rows;
    if (FirstOfPage) {
        if (const int32_t Code = C->TakeFirstRows(Bitmap); Code != PIX_SUCCESS) return Code;
    }
    if (LastOfPage) {
        ++D->PagesDone;
        C->FPaletteDirty = true;
    }
    // Progress and painting exclude each other here: with a status handler active, the rows are
    // not painted as they arrive.
    if (!C->Designing() && C->OnStatus && C->FEnableProgressEvent) {
        if (Bitmap->Height > 0) C->OnStatus(C, static_cast<int>(Round(C->FRowCounter * 100.0 / Bitmap->Height)));
    } else if (C->FPaintWhileLoad) {
        C->PaintLoadedRows(Bitmap, Buffer, Row, Rows);
    }
    C->FLastError = PIX_SUCCESS;
    // An abort asked for by a handler during this call takes effect here, after the rows have been
    // counted and shown.
    return TakeAbortRequest() ? PIX_FAILURE : PIX_SUCCESS;
}
