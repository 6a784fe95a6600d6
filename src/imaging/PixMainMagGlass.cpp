// TPixImage: the magnifying glass (start, stop, refresh and its paint options).
#include "imaging/PixMain.h"

#include "platform/pix/PixMagGlass.h"
#include "platform/pix/PixPanWindow.h"
#include "rtl/Format.h"
#include "ui/GraphicsColors.h"
#include "ui/Screen.h"

namespace PixMainMagGlassImpl {

// The destination rectangle in client coordinates: where the glass finds the picture.
TRect GlassDisplayRect(const TPixRect& Dst, int32_t FrameWidth) {
    // FDst is kept without the frame band, so both edges move by the frame width while the size
    // stays: Left 10, Width 200 and a frame of 2 give 12 to 212.
    return TRect(Dst.Left + FrameWidth, Dst.Top + FrameWidth, Dst.Left + Dst.Width + FrameWidth,
                 Dst.Top + Dst.Height + FrameWidth);
}

}  // namespace PixMainMagGlassImpl

using PixMainMagGlassImpl::GlassDisplayRect;

// Without an image this throws. A glass that is already running, or found on the window, gives
// PIX_ERROR_INV_PARAMETER through ReportError and leaves the stored arguments as they were, so
// that glass can still be relaunched with its own settings.
int32_t TPixImage::StartMagGlass(int32_t Width, int32_t Height, int32_t Zoom, TColor PenColor, TColor BackColor,
                                 bool Ellipse, int32_t BorderSize, bool Border3D, int32_t Crosshair, bool IgnoreRgn,
                                 bool Center) {
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nStartMagGlass: Image not allocated.", {Name()}));
    }
    FDisplayRect = GlassDisplayRect(FDst, FFrameWidth);
    int32_t Code = PIX_SUCCESS;
    if (FMagGlassRunning || Pix_WindowHasMagGlass(Handle())) {
        Code = PIX_ERROR_INV_PARAMETER;
    } else {
        // Kept in a field because LaunchMagGlass reads them from there, now and again when a
        // changed paint option or a new window needs the glass started afresh.
        FMagGlassArgs = TMagGlassArgs{Width, Height, Zoom, PenColor, BackColor, Ellipse, BorderSize, Border3D,
                                      Crosshair, IgnoreRgn, Center};
        Code = LaunchMagGlass();
    }
    return ReportError("StartMagGlass", Code, true);
}

// Joins the stored arguments with the current paint properties, which is how a relaunch picks up a
// property changed since the start. Callers set FDisplayRect first and come here with
// FMagGlassRunning false; it turns true only when the engine reports success.
int32_t TPixImage::LaunchMagGlass() {
    const TMagGlassArgs& A = FMagGlassArgs;
    MAGGLASSOPTIONS O;
    O.nWidth = A.Width;
    O.nHeight = A.Height;
    O.nZoom = A.Zoom;
    O.clrPen = ColorToRGB(A.PenColor);
    // With crDefault no cursor is looked up and the engine gets 0 instead of a handle.
    O.hCursor = FMagGlassPointer != crDefault ? Screen->Cursors(FMagGlassPointer) : 0;
    O.clrBack = ColorToRGB(A.BackColor);
    O.bEllipse = A.Ellipse ? -1 : 0;
    O.nBorderSize = A.BorderSize;
    O.b3DBorder = A.Border3D ? -1 : 0;
    O.uPaintFlags = PaintFlags(FMagGlassPaintPalette, FMagGlassPaintDither, FMagGlassPaintScaling,
                               FMagGlassBitonalScaling);
    O.nCrosshair = A.Crosshair;
    O.bIgnoreRgn = A.IgnoreRgn ? -1 : 0;
    O.bCenter = A.Center ? -1 : 0;
    const int32_t Code = Pix_StartMagGlass(Handle(), &FBitmap, &FDisplayRect, &O, nullptr, this);
    if (Code == PIX_SUCCESS) {
        FMagGlassRunning = true;
        const MAGGLASSPAINTOPTIONS Paint;
        Pix_SetMagGlassPaintOptions(Handle(), &Paint);
    }
    return Code;
}

int32_t TPixImage::StopMagGlass() {
    // Stands as the result when neither branch below applies, that is when no glass was started.
    FLastError = PIX_FAILURE;
    if (HandleAllocated() && Pix_WindowHasMagGlass(Handle())) FLastError = Pix_StopMagGlass(Handle());
    // A glass that went with the control's window (or waits for the next one) is stopped too:
    // only a stop with no glass started fails.
    else if (FMagGlassRunning) FLastError = PIX_SUCCESS;
    FMagGlassRunning = false;
    return ReportError("StopMagGlass", FLastError, true);
}

void TPixImage::RelaunchMagGlassOnNewWindow() {
    // The glass is a window of the control's window and went with the one before.
    if (!FMagGlassRunning || Pix_WindowHasMagGlass(Handle())) return;
    // Cleared before the image test, so with no image, or after a failed launch, the control does
    // not go on believing that a glass runs. LaunchMagGlass sets it again on success.
    FMagGlassRunning = false;
    if (!FImageAllocated) return;
    FDisplayRect = GlassDisplayRect(FDst, FFrameWidth);
    FLastError = LaunchMagGlass();
}

// Unlike StopMagGlass this reports nothing and leaves FLastError alone. Resetting both fields lets
// it be called again without destroying the pan window twice.
void TPixImage::FreeViewingAids() {
    if (HandleAllocated() && Pix_WindowHasMagGlass(Handle())) Pix_StopMagGlass(Handle());
    FMagGlassRunning = false;
    if (FPanWindow) Pix_DestroyPanWindow(FPanWindow);
    FPanWindow = 0;
}

// Hands the running glass a new rectangle and new paint flags in place, without a stop.
// PaintAnimationFrame relies on this after it has recomputed FDisplayRect.
void TPixImage::UpdateMagGlass() {
    if (!FMagGlassRunning || !HandleAllocated()) return;
    Pix_UpdateMagGlassRect(Handle(), &FDisplayRect);
    Pix_UpdateMagGlassPaintFlags(Handle(), PaintFlags(FMagGlassPaintPalette, FMagGlassPaintDither,
                                                      FMagGlassPaintScaling, FMagGlassBitonalScaling));
}

// Stops the glass and launches it again from the stored arguments. A failed launch is only noted
// in FLastError, with nothing thrown, and leaves the glass marked as not running.
void TPixImage::RestartMagGlass() {
    // With no glass up, a setter's new value just waits in its field for the next launch.
    if (!FMagGlassRunning || !HandleAllocated() || !Pix_WindowHasMagGlass(Handle())) return;
    FDisplayRect = GlassDisplayRect(FDst, FFrameWidth);
    Pix_StopMagGlass(Handle());
    FMagGlassRunning = false;
    FLastError = LaunchMagGlass();
}

void TPixImage::MagGlassMouseMove(int32_t X, int32_t Y) {
    if (FMagGlassRunning && HandleAllocated()) Pix_MagGlassMouseMove(Handle(), TPoint{X, Y});
}

void TPixImage::MagGlassMouseLeave() {
    if (FMagGlassRunning && HandleAllocated()) Pix_MagGlassMouseLeave(Handle());
}

void TPixImage::SetMagGlassPaintPalette(TPaletteType Value) {
    // Stored before the restart, because LaunchMagGlass reads the field; the other setters keep
    // the same order.
    FMagGlassPaintPalette = Value;
    RestartMagGlass();
}

void TPixImage::SetMagGlassBitonalScaling(TBitonalScaling Value) {
    FMagGlassBitonalScaling = Value;
    RestartMagGlass();
}

void TPixImage::SetMagGlassPaintDither(TPaintDither Value) {
    FMagGlassPaintDither = Value;
    RestartMagGlass();
}

void TPixImage::SetMagGlassPaintScaling(TPaintScaling Value) {
    FMagGlassPaintScaling = Value;
    RestartMagGlass();
}

void TPixImage::SetMagGlassPointer(TCursor Value) {
    FMagGlassPointer = Value;
    RestartMagGlass();
}
