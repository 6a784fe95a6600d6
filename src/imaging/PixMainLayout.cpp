// TPixImage: the size mode, zoom and display rectangles (RecalcLayout).
#include "imaging/PixMain.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Math.h"

#include <algorithm>

namespace PixMainLayoutImpl {

// The displayed size of N page pixels at scale S.
int32_t DisplayedSize(double S, int32_t N) {
    // A positive scale multiplies and a negative one divides: 400 pixels at -3 give 400 / 4 = 100.
    // Scale 0 gives one pixel, so a picture does not vanish. Negative scales can arise in
    // ComputeDisplaySize when the frame is wider than the client area.
    if (S > 0) return static_cast<int32_t>(Round(N * S));
    if (S == 0) return 1;
    return static_cast<int32_t>(Round(N / (1.0 - S)));
}

}  // namespace PixMainLayoutImpl

void TPixImage::SetPaintSizeMode(TPaintSizeMode Value) {
    FDstClipSetMask = 0;
    FPaintSizeMode = Value;
    if (Value == smNormal) {
        // Children are moved back by the old position, so this must come before the position is
        // zeroed.
        ScrollChildren(-FHScrollPos, -FVScrollPos);
        FHScrollPos = FVScrollPos = 0;
        FScaleX = FScaleY = 1.0;
        FDst.Width = FBitmap.Width;
        FDst.Height = FBitmap.Height;
    }
    RelayoutIfAuto();
}

int32_t TPixImage::PaintZoomFactor() {
    FLastError = PIX_SUCCESS;
    // Stretching can scale the sides differently, and the smaller scale is reported: 0.5 and 0.8
    // give 50.
    const double Scale = FPaintSizeMode == smStretch ? std::min(FScaleX, FScaleY) : FScaleX;
    return static_cast<int32_t>(Round(100.0 * Scale));
}

void TPixImage::SetPaintZoomFactor(int32_t Value) {
    if (Value < 0) {
        FLastError = PIX_ERROR_INV_PARAMETER;
        throw EPixImageError(Format("%s \nPaintZoomFactor: Invalid value passed.", {Name()}));
    }
    FDstClipSetMask = 0;
    // While properties are being read from a stream the stored size mode is kept; otherwise
    // setting a zoom switches to smZoom.
    if (!HasState(csReading)) FPaintSizeMode = smZoom;
    FScaleX = FScaleY = Value / 100.0;
    SetPaintSizeMode(FPaintSizeMode);
}

// Each of the four clip setters also sets its own bit in FDstClipSetMask, which tells the next
// layout that this side was given explicitly.
void TPixImage::SetDstClipLeft(int32_t Value) {
    FDstClip.Left = Value;
    FDstClipSetMask |= 1;
    RepaintIfAuto();
}

void TPixImage::SetDstClipTop(int32_t Value) {
    FDstClip.Top = Value;
    FDstClipSetMask |= 2;
    RepaintIfAuto();
}

void TPixImage::SetDstClipWidth(int32_t Value) {
    FDstClip.Width = Value;
    FDstClipSetMask |= 4;
    RepaintIfAuto();
}

void TPixImage::SetDstClipHeight(int32_t Value) {
    FDstClip.Height = Value;
    FDstClipSetMask |= 8;
    RepaintIfAuto();
}

int32_t TPixImage::SetDstClipRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    SetDstClipLeft(Left);
    SetDstClipTop(Top);
    SetDstClipWidth(Width);
    SetDstClipHeight(Height);
    FLastError = PIX_SUCCESS;
    RepaintIfAuto();
    return PIX_SUCCESS;
}

// Makes the clip equal to FDst except for the sides marked in the mask. A marked left or top is
// taken relative to FDst: 30 with FDst.Left at -20 becomes 50. The mask is then cleared, so a mark
// serves one pass.
void TPixImage::UpdateDstClipAfterLayout() {
    const TPixRect Old = FDstClip;
    FDstClip = FDst;
    if (FDstClipSetMask & 1) FDstClip.Left = Old.Left - FDst.Left;
    if (FDstClipSetMask & 2) FDstClip.Top = Old.Top - FDst.Top;
    if (FDstClipSetMask & 4) FDstClip.Width = Old.Width;
    if (FDstClipSetMask & 8) FDstClip.Height = Old.Height;
    FDstClipSetMask = 0;
}

void TPixImage::ComputeDisplaySize() {
    using PixMainLayoutImpl::DisplayedSize;
    int32_t W = PixBitmapViewWidth(FBitmap), H = PixBitmapViewHeight(FBitmap);
    if (FPaintSizeUseDPI) {
        const TWindowDCOwner Screen(0, GetDC(0));
        // Scales to the physical size: 3000 pixels at 300 dpi on a 96 dpi screen give 960. A
        // resolution of 0 counts as 1 to avoid dividing by zero.
        W = MulDiv(W, GetDeviceCaps(Screen, LOGPIXELSX), std::max(1, FBitmap.XResolution));
        H = MulDiv(H, GetDeviceCaps(Screen, LOGPIXELSY), std::max(1, FBitmap.YResolution));
    }
    // An empty picture stops here, since the scales below divide by W and H.
    if (W == 0 || H == 0) {
        FDst.Width = FDst.Height = 0;
        if (FAutoScroll && HandleAllocated()) {
            SetScrollBarRange(SB_HORZ, true, 0, 0);
            SetScrollBarRange(SB_VERT, true, 0, 0);
        }
        return;
    }
    const TRect Client = ClientRect();
    const int32_t AreaW = Client.Width() - 2 * FFrameWidth, AreaH = Client.Height() - 2 * FFrameWidth;
    switch (FPaintSizeMode) {
        case smNormal:
        case smZoom: break;
        case smStretch:
            FDst.Width = AreaW;
            FDst.Height = AreaH;
            FScaleX = static_cast<double>(AreaW) / W;
            FScaleY = static_cast<double>(AreaH) / H;
            break;
        case smFitSides: {
            const bool VBar = HandleAllocated() && (GetWindowLong(Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
            FScaleX = static_cast<double>(Client.Width() + (VBar ? GetSystemMetrics(SM_CYHSCROLL) : 0) - 2 * FFrameWidth) / W;
            FScaleY = FScaleX;
            break;
        }
        case smFit:
            // The smaller ratio lets both sides fit: a 1600 x 900 page in an 800 x 600 area gets
            // 0.5 and is shown at 800 x 450.
            FScaleX = std::min(static_cast<double>(AreaW) / W, static_cast<double>(AreaH) / H);
            FScaleY = FScaleX;
            break;
    }
    FDst.Width = DisplayedSize(FScaleX, W);
    FDst.Height = DisplayedSize(FScaleY, H);
    UpdateDstClipAfterLayout();
    UpdatePanWindow();
    UpdateMagGlass();
}

// Runs in a fixed order: view size, displayed size, scroll limits, positions, then the rectangles
// that depend on them, and centring last.
void TPixImage::RecalcLayout() {
    if (FDestroying || FInLayout) return;
    // Setting the client size or the scroll bars below can resize the window and lead back here;
    // the flag turns such a nested call into nothing.
    FInLayout = true;
    const TRect Client = ClientRect();
    FViewHeight = Client.Height() - 2 * FFrameWidth;
    FViewWidth = Client.Width() - 2 * FFrameWidth;
    if (FPaintSizeMode == smFitSides && HandleAllocated()) {
        const intptr_t Style = GetWindowLong(Handle(), GWL_STYLE);
        if (Style & WS_HSCROLL) FViewHeight += GetSystemMetrics(SM_CXHSCROLL);
        if (Style & WS_VSCROLL) FViewWidth += GetSystemMetrics(SM_CYHSCROLL);
    }
    if (!FScrolling) {
        if (FAutoSetRects) ComputeDisplaySize();
        // In pixels: only the scroll bars count in halved units for very large pictures.
        FVScrollMax = std::max(0, FDst.Height - FViewHeight);
        FHScrollMax = std::max(0, FDst.Width - FViewWidth);
        const int32_t OldH = FHScrollPos, OldV = FVScrollPos;
        // A smaller picture can leave the position past its new limit. If 500 is cut to 200, the
        // children get -300 and move 300 pixels to the right with the picture.
        FVScrollPos = std::clamp(FVScrollPos, 0, FVScrollMax);
        FHScrollPos = std::clamp(FHScrollPos, 0, FHScrollMax);
        ScrollChildren(FHScrollPos - OldH, FVScrollPos - OldV);
        if (FAutoSize && FImageAllocated) {
            SetClientHeight(2 * FFrameWidth + FDst.Height);
            SetClientWidth(2 * FFrameWidth + FDst.Width);
        } else if (FAutoScroll) {
            FDst.Left = -FHScrollPos;
            FDst.Top = -FVScrollPos;
        }
        if (FAutoSetRects) {
            UpdateDstClipAfterLayout();
            FDisplayRect = FDst.ToRect();
        }
        // The floater is placed from the rectangles set above, so it is rebuilt after them.
        if (!FAutoFloater) BuildFloaterObjects();
    }
    if (FCenterImage && (FDisplayRect.Width() <= Client.Width() || FDisplayRect.Height() <= Client.Height()))
        CenterDisplayRect();
    // Positions and centring may have changed since ComputeDisplaySize updated these two, so they
    // are updated again.
    UpdatePanWindow();
    UpdateMagGlass();
    FInLayout = false;
}

void TPixImage::ResetView() {
    RefreshBitmapInfo();
    if (FAutoSetRects) {
        // Uses the old position to bring the children back, so it comes before the zeroing.
        ScrollChildren(-FHScrollPos, -FVScrollPos);
        FHScrollPos = FVScrollPos = 0;
        ResetSrcRects();
        RecalcLayout();
    }
}
