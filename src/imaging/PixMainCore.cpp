// TPixImage: construction, destruction, error reporting and the property writers.
#include "imaging/PixDropSite.h"
#include "imaging/PixMain.h"
#include "imaging/PixMainEffects.h"

#include "platform/pix/PixGlobalMemory.h"
#include "platform/pix/PixEffectShape.h"
#include "platform/pix/PixLoadBehind.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixTransitionFill.h"
#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "ui/Clipbrd.h"
#include "ui/DragDrop.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsIcon.h"
#include "ui/Timer.h"

// These statics are shared by all TPixImage controls. The destructor clears this pointer if it
// names the dying control, so it does not dangle.
TPixImage* TPixImage::SCurrentImageControl = nullptr;
bool TPixImage::SAbortRequested = false;
bool TPixImage::SOperationAborted = false;

TPixImage::TPixImage(TComponent* AOwner) : TCustomControl(AOwner) {
    // While this is set, RepaintIfAuto and RelayoutIfAuto do nothing, so setters that use them can
    // run before the control is complete.
    FConstructing = true;
    FDropSite = std::make_unique<TPixDropSite>(*this);
    FFileNameClipboardFormat = RegisterClipboardFormat("FileName");
    FControlStyle |= csAcceptsControls | csReplicatable | csOpaque;
    FReadyState = rsComplete;
    FColor = clBtnFace;
    FParentColor = false;
    FTextFont = new TFont();
    FPanWinIcon = new TIcon();
    FSecondCanvas = new TCanvas();
    // Created without an owner, so the destructor has to delete it. That also ends the use of the
    // captured this in the handler below.
    FAnimationTimer = new TTimer(nullptr);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(0);
    FAnimationTimer->OnTimer = [this](TObject*) { AnimationStep(); };
    FHScrollInfo = new TPixScrollInfo(this, 0);
    FVScrollInfo = new TPixScrollInfo(this, 1);
    FTabStop = false;

    FLastError = PIX_SUCCESS;
    FPDFOptions = PDFOPTIONS{};
    Pix_GetDefaultJ2KOptions(&FJ2KOptions, sizeof(FJ2KOptions));
    Pix_GetPDFSaveOptions(&FPDFSaveOptions, sizeof(FPDFSaveOptions));
    Pix_GetDefaultLoadFileOption(&FLoadOptions, sizeof(FLoadOptions));
    FFileInfo.uStructSize = sizeof(FILEINFO);
    FVScrollBarSize = GetSystemMetrics(SM_CXVSCROLL);
    FHScrollBarSize = GetSystemMetrics(SM_CYHSCROLL);

    // Blank records let the tests for allocated pixels, such as the one on FBackupBitmap in the
    // destructor, give a correct answer even if no picture was ever loaded.
    for (TBitmapHandleRecord* R : {&FBitmap, &FBackupBitmap, &FFloaterBackground, &FFloaterPixels, &FFloaterBitmap, &FAutoFloaterCopy})
        ResetRecord(*R);
    UpdateFrameWidth();
    SetBounds(FLeft, FTop, 150, 150);
    FConstructing = false;
}

// The order matters: what still works on the picture, such as the effect, a feed load and the
// floaters, is ended before the page list goes, and the helper objects are deleted after that.
TPixImage::~TPixImage() {
    FDestroying = true;
    FDropSite.reset();
    StopEffect();
    FreeViewingAids();
    delete FEffectTimer;
    if (FFeedLoadHandle) {
        Pix_StopFeedLoad(FFeedLoadHandle);
        FFeedLoadHandle = 0;
    }
    FPolygon.clear();
    DestroyFloaters();
    // DestroyPageList blanks FBitmap, so the region must be freed while the record still refers to
    // it.
    if (Pix_BitmapHasRgn(&FBitmap)) Pix_FreeBitmapRgn(&FBitmap);
    FImageAllocated = false;
    // Stopped while the page list and FAnimationTimer still exist; both go further down.
    if (FAnimationPlaying) StopAnimation();
    DestroyPageList();
    delete FAnimationTimer;
    delete FPanWinIcon;
    delete FTextFont;
    delete FSecondCanvas;
    // The backup is not part of the page list, so DestroyPageList does not cover it.
    if (PixBitmapAllocated(FBackupBitmap)) Pix_FreeBitmap(&FBackupBitmap);
    FreeOCXBitmap();
    delete FHScrollInfo;
    delete FVScrollInfo;
    if (SCurrentImageControl == this) SCurrentImageControl = nullptr;
}

// ---- Errors ----------------------------------------------------------------------------------

std::string TPixImage::ErrorText() const { return PixErrorText(FLastError); }

// The usual end of a method: it stores Code, success included, in FLastError and throws when Code
// is a failure, Raise is set and FEnableMethodErrors is on. Otherwise the caller gets Code back,
// so clean-up that must happen belongs before this call.
int32_t TPixImage::ReportError(const std::string& Operation, int32_t Code, bool Raise) {
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors && Raise)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
    return Code;
}

// Throws whatever FEnableMethodErrors says. OCXBitmap uses it because its result is a handle and
// cannot carry an error code.
void TPixImage::RaiseError(const std::string& Operation, int32_t Code) {
    FLastError = Code;
    throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, Operation));
}

// Does not return, which is why setters can assign the value straight after their test without an
// else.
void TPixImage::InvalidValue(const std::string& PropertyName) {
    FLastError = PIX_ERROR_INV_PARAMETER;
    throw EPixImageError(Format("%s \n %s: Invalid value passed.", {Name(), PropertyName}));
}

// Code works as a switch here. A value other than PIX_SUCCESS asks for a page: without one the
// call throws, whatever FEnableMethodErrors says, and with one FLastError is cleared. PIX_SUCCESS
// skips the test and returns FLastError as it stands.
int32_t TPixImage::CheckImage(const std::string& Operation, int32_t Code) {
    ProcessingGuard();
    if (Code != PIX_SUCCESS) {
        if (!FImageAllocated) {
            FLastError = PIX_ERROR_INV_BITMAP;
            throw EPixImageError(Format("%s \n%s: Image Not allocated.", {Name(), Operation}));
        }
        FLastError = PIX_SUCCESS;
    }
    return FLastError;
}

// There is one saved value, so pairs of suppress and restore must not nest: a second suppress
// would save false, and errors would stay off after the restore.
void TPixImage::SuppressMethodErrors() {
    FSavedMethodErrors = FEnableMethodErrors;
    FEnableMethodErrors = false;
}

void TPixImage::RestoreMethodErrors() { FEnableMethodErrors = FSavedMethodErrors; }

// ---- Small shared steps ----------------------------------------------------------------------

void TPixImage::ResetRecord(TBitmapHandleRecord& Record) {
    // Overwrites the record without freeing pixels, so an owner must free or hand them over first.
    Record = TBitmapHandleRecord{};
    Pix_InitBitmap(&Record, PIX_BITMAP_RECORD_SIZE, 0, 0, 0);
}

void TPixImage::RepaintIfAuto() {
    if (!FConstructing && FAutoRepaint) Invalidate();
}

// The layout is recalculated even when automatic repainting is off; just the repaint is held back.
void TPixImage::RelayoutIfAuto() {
    if (FConstructing) return;
    RecalcLayout();
    if (FAutoRepaint) Invalidate();
}

void TPixImage::UpdateFrameWidth() {
    // Thicknesses of 2, 1 and 1 give 4. ClientToBitmap subtracts this sum from client points, so
    // each thickness setter updates it before the layout is recalculated.
    FFrameWidth = static_cast<int32_t>(FFrameThickness + FFrameInnerThickness + FFrameOuterThickness);
}

void TPixImage::NotifyChange(int Kind) { (void)Kind; }

void TPixImage::CreateParams(TCreateParams& Params) {
    // The inherited call fills in Params first, and the bits are added to its result. They are
    // read at window creation, so SetBorderStyle and SetTransparent recreate an existing window to
    // apply them.
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.Style |= WS_BORDER;
    if (FTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
    if (FDropFilesAllowed) Params.ExStyle |= WS_EX_ACCEPTFILES;
}

void TPixImage::Resize() {
    // The system's bar sizes can change while the program runs, so they are read again before the
    // layout uses them.
    FVScrollBarSize = GetSystemMetrics(SM_CXVSCROLL);
    FHScrollBarSize = GetSystemMetrics(SM_CYHSCROLL);
    RecalcLayout();
    TCustomControl::Resize();
}

void TPixImage::Dispatch(TMessage& Message) {
    // Region timer and input messages get the first look; one that is handled there goes no
    // further, not even to the inherited Dispatch.
    if (RgnTimerMessage(Message) || InputMessage(Message)) return;
    switch (Message.Msg) {
        case WM_QUERYNEWPALETTE:
            // The display mode is applied before the palette is realized. SetBitonalScaling sends
            // this message itself to have a new scaling applied at once.
            ApplyDisplayMode();
            Message.Result = RealizePaintPalette(false) ? 1 : 0;
            // A paint in progress does not ask for another, which could otherwise repeat without
            // end.
            if (!FPainting) Invalidate();
            return;
        case WM_SIZE:
            // The client area also changes when the scroll bars come and go.
            TCustomControl::Dispatch(Message);
            RecalcLayout();
            UpdateMagGlass();
            return;
        case CM_MOUSELEAVE:
            MagGlassMouseLeave();
            TCustomControl::Dispatch(Message);
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The low word holds the scroll request and the high word the thumb position, which is
            // therefore limited to 16 bits.
            ScrollMessage(Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(Message.WParam),
                          HIWORD(Message.WParam));
            return;
        case WM_ERASEBKGND:
            // The paint routine fills what the picture leaves uncovered.
            Message.Result = 1;
            return;
        default: TCustomControl::Dispatch(Message);
    }
}

// ---- Property writers ------------------------------------------------------------------------

void TPixImage::SetAutoRepaint(bool Value) {
    // Changes made while repainting was off are not on screen yet, so switching it on repaints
    // once.
    FAutoRepaint = Value;
    if (!FConstructing && Value) Invalidate();
}

void TPixImage::SetAutoSetRects(bool Value) {
    FAutoSetRects = Value;
    FLastError = PIX_SUCCESS;
    // Switching on discards a source rectangle set by hand and goes back to the whole page;
    // switching off keeps the present rectangles.
    if (Value) {
        ResetSrcRects();
        RecalcLayout();
    }
    RepaintIfAuto();
}

void TPixImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    RelayoutIfAuto();
}

void TPixImage::SetCenterImage(bool Value) {
    FCenterImage = Value;
    RelayoutIfAuto();
}

void TPixImage::SetBackColor(TColor Value) {
    FLastError = PIX_SUCCESS;
    FBackColor = Value;
    SetColor(Value);
}

void TPixImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    // Auto scroll is switched off for a transparent control and is not restored when transparency
    // ends.
    if (Value) SetAutoScroll(false);
    FTransparent = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TPixImage::SetBorderStyle(TBorderStyle Value) {
    // Other styles are folded into bsSingle before the comparison, so a style that looks the same
    // does not recreate the window.
    if (Value != bsNone) Value = bsSingle;
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TPixImage::SetDropFilesAllowed(bool Value) {
    if (Value != FDropFilesAllowed) {
        FDropFilesAllowed = Value;
        // An existing window is changed in place and needs no recreation. Without one, storing the
        // field is enough, because CreateParams reads it later.
        if (HandleAllocated()) {
            const intptr_t Ex = GetWindowLong(Handle(), GWL_EXSTYLE);
            SetWindowLong(Handle(), GWL_EXSTYLE, Value ? (Ex | WS_EX_ACCEPTFILES) : (Ex & ~intptr_t(WS_EX_ACCEPTFILES)));
            DragAcceptFiles(Handle(), Value);
        }
    }
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetBitonalScaling(TBitonalScaling Value) {
    FBitonalScaling = Value;
    FLastError = PIX_SUCCESS;
    if (!FConstructing && FAutoRepaint) {
        // Perform goes through Dispatch, where ApplyDisplayMode picks up the new scaling before
        // the repaint.
        Perform(WM_QUERYNEWPALETTE);
        Invalidate();
    }
}

void TPixImage::SetPaintDither(TPaintDither Value) {
    FPaintDither = Value;
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
}

void TPixImage::SetPaintScaling(TPaintScaling Value) {
    FPaintScaling = Value;
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
}

void TPixImage::SetPaintPalette(TPaletteType Value) {
    FPaintPalette = Value;
    FLastError = PIX_SUCCESS;
    FPaletteDirty = true;
    RepaintIfAuto();
}

void TPixImage::SetPaintContrast(int32_t Value) {
    FPaintContrast = Value;
    RepaintIfAuto();
}

void TPixImage::SetPaintGamma(uint32_t Value) {
    FPaintGamma = Value;
    RepaintIfAuto();
}

void TPixImage::SetPaintIntensity(int32_t Value) {
    FPaintIntensity = Value;
    RepaintIfAuto();
}

void TPixImage::SetPaintRgnOnly(bool Value) {
    FPaintRgnOnly = Value;
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
}

void TPixImage::SetPaintSizeUseDPI(bool Value) {
    FPaintSizeUseDPI = Value;
    RelayoutIfAuto();
    // Runs after the relayout so that the pan window follows the new layout.
    UpdatePanWindow();
}

namespace PixMainCoreImpl {

// The effect numbers the paint and transition effects accept: those of the engine's table.
bool ValidEffect(int32_t V) {
    TEffectFamily Family;
    int32_t Variant;
    // Family and Variant are filled in just to satisfy the lookup; its result alone decides.
    return Pix_EfxLookup(V, Family, Variant);
}

// "Invalid Property value." (some properties leave out the full stop).
[[noreturn]] void InvalidProperty(const std::string& Name, const char* Property, bool FullStop = true) {
    throw EPixImageError(Format(FullStop ? "%s \n%s: Invalid Property value." : "%s \n%s: Invalid Property value",
                                {Name, Property}));
}

}  // namespace PixMainCoreImpl

void TPixImage::SetPaintEffect(int32_t Value) {
    // The check throws before the field changes, so a refused number leaves the old effect in
    // force.
    if (!PixMainCoreImpl::ValidEffect(Value)) PixMainCoreImpl::InvalidProperty(Name(), "PaintEffect", false);
    FPaintEffect = Value;
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
}

void TPixImage::SetTransitionEffect(int32_t Value) {
    if (!PixMainCoreImpl::ValidEffect(Value)) PixMainCoreImpl::InvalidProperty(Name(), "TransitionEffect", false);
    FTransitionEffect = Value;
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
}

void TPixImage::SetGradientStyle(uint32_t Value) {
    if (!Pix_EfxIsValidGradientStyle(Value)) PixMainCoreImpl::InvalidProperty(Name(), "GradientStyle", false);
    FGradientStyle = Value;
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetPaintMaxPasses(uint32_t Value) {
    // Accepts 1 to 64, both included; 0 and 65 throw and keep the old value.
    if (Value < 1 || Value > 64) PixMainCoreImpl::InvalidProperty(Name(), "PaintMaxPasses");
    FPaintMaxPasses = Value;
    if (!FConstructing) {
        if (FAutoRepaint) Invalidate();
        FLastError = PIX_SUCCESS;
    }
}

void TPixImage::SetEffectGrain(uint32_t Value) {
    if (Value < 1 || Value > 256) PixMainCoreImpl::InvalidProperty(Name(), "EffectGrain");
    FEffectGrain = Value;
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetGradientSteps(uint32_t Value) {
    if (Value < 2 || Value > 265) PixMainCoreImpl::InvalidProperty(Name(), "GradientSteps");
    FGradientSteps = Value;
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetFrameThickness(uint32_t Value) {
    FFrameThickness = Value;
    // RelayoutIfAuto needs the new sum, so the order of these two calls must stay.
    UpdateFrameWidth();
    RelayoutIfAuto();
}

void TPixImage::SetFrameInnerThickness(uint32_t Value) {
    FFrameInnerThickness = Value;
    UpdateFrameWidth();
    RelayoutIfAuto();
}

void TPixImage::SetFrameOuterThickness(uint32_t Value) {
    FFrameOuterThickness = Value;
    UpdateFrameWidth();
    RelayoutIfAuto();
}

void TPixImage::SetHScrollStep(int32_t Value) {
    FLastError = PIX_SUCCESS;
    // A step of zero or less throws whatever FEnableMethodErrors says, before the scroll position
    // is touched.
    if (Value <= 0) {
        FLastError = PIX_FAILURE;
        throw ERangeError(Format("%s \nHScrollStep: Scroll step out of range.", {Name()}));
    }
    // The child controls are moved by the old offsets, so this must come before the positions are
    // zeroed. Both axes return to the origin although one step changes, and setting the size mode
    // to its present value then applies the new step.
    ScrollChildren(-FHScrollPos, -FVScrollPos);
    FHScrollPos = FVScrollPos = 0;
    FHScrollStep = Value;
    SetPaintSizeMode(FPaintSizeMode);
}

void TPixImage::SetVScrollStep(int32_t Value) {
    if (Value <= 0) {
        FLastError = PIX_FAILURE;
        throw ERangeError(Format("%s \nVScrollStep: Scroll step out of range.", {Name()}));
    }
    ScrollChildren(-FHScrollPos, -FVScrollPos);
    FHScrollPos = FVScrollPos = 0;
    FVScrollStep = Value;
    SetPaintSizeMode(FPaintSizeMode);
    // Set last here, so success replaces whatever code the calls above left in FLastError.
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetEnableProgressEvent(bool Value) {
    FEnableProgressEvent = Value;
    // Switching the event off while an operation reports progress asks for that operation to be
    // aborted; switching it on withdraws the request. The flag is static, so the request is not
    // tied to this control.
    if (Value)
        SAbortRequested = false;
    else if (FProgressActive)
        SAbortRequested = true;
}

void TPixImage::SetPDFXResolution(int32_t Value) {
    // Zero is accepted; a negative value throws and leaves the option as it was.
    if (Value < 0) InvalidValue("PDFXResolution");
    FPDFOptions.XResolution = Value;
}

void TPixImage::SetPDFYResolution(int32_t Value) {
    if (Value < 0) InvalidValue("PDFYResolution");
    FPDFOptions.YResolution = Value;
}

void TPixImage::SetPDFDisplayDepth(int32_t Value) {
    // The depth must be exactly 1, 4, 8 or 24, so 16 and 32 are refused.
    if (Value != 1 && Value != 4 && Value != 8 && Value != 24) InvalidValue("PDFDisplayDepth");
    FPDFOptions.DisplayDepth = Value;
}

void TPixImage::SetPDFTextAlpha(int32_t Value) {
    if (Value != 1 && Value != 2 && Value != 4) InvalidValue("PDFTextAlpha ");
    FPDFOptions.TextAlpha = Value;
}

void TPixImage::SetPDFGraphicsAlpha(int32_t Value) {
    if (Value != 1 && Value != 2 && Value != 4) InvalidValue("PDFGraphicsAlpha");
    FPDFOptions.GraphicsAlpha = Value;
}

void TPixImage::SetRasterizeViewportWidth(int32_t Value) {
    if (Value < 0) InvalidValue("RasterizeViewportWidth");
    FRasterizeViewportWidth = Value;
}

void TPixImage::SetRasterizeViewportHeight(int32_t Value) {
    if (Value < 0) InvalidValue("RasterizeViewportHeight");
    FRasterizeViewportHeight = Value;
}

void TPixImage::SetRasterizeViewMode(int32_t Value) {
    // The cast turns negative values into large ones, so one test refuses them as well: -1 becomes
    // 4294967295. Modes 0 to 3 pass.
    if (static_cast<uint32_t>(Value) > 3) InvalidValue("RasterizeViewMode");
    FRasterizeViewMode = Value;
}
