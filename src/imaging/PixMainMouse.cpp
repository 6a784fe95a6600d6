// TPixImage: the mouse tools. A press inside the page's region lifts the drag floater; with a
// region tool selected, a press starts a new region whose outline follows the mouse (drawn
// with a not-xor pen, so drawing it again erases it) and the release makes it the page's region.
#include "imaging/PixMain.h"

#include "imaging/PixMainRects.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>

namespace PixMainMouseImpl {

constexpr int32_t RoundCorner = 50;

// A window DC drawing black not-xor outlines without filling.
class TOutlineDC {
public:
    explicit TOutlineDC(HWND Wnd) : FWnd(Wnd), FDC(GetDC(Wnd)), FPen(CreatePen(PS_SOLID, 1, 0)) {
        SetROP2(FDC, R2_NOTXORPEN);
        FOldPen = SelectObject(FDC, FPen);
        FOldBrush = SelectObject(FDC, GetStockObject(NULL_BRUSH));
    }
    ~TOutlineDC() {
        SelectObject(FDC, FOldPen);
        SelectObject(FDC, FOldBrush);
        DeleteObject(FPen);
        ReleaseDC(FWnd, FDC);
    }
    TOutlineDC(const TOutlineDC&) = delete;
    TOutlineDC& operator=(const TOutlineDC&) = delete;
    operator HDC() const { return FDC; }

private:
    HWND FWnd;
    HDC FDC;
    HPEN FPen;
    HGDIOBJ FOldPen = 0, FOldBrush = 0;
};

// The outline of the rectangle, rounded rectangle or ellipse tool from A to B.
void DrawToolShape(HDC DC, uint8_t Tool, TPoint A, TPoint B) {
    switch (Tool) {
        case 1: Rectangle(DC, A.X, A.Y, B.X, B.Y); break;
        case 2: RoundRect(DC, A.X, A.Y, B.X, B.Y, RoundCorner, RoundCorner); break;
        case 3: Ellipse(DC, A.X, A.Y, B.X, B.Y); break;
        default: break;
    }
}

}  // namespace PixMainMouseImpl

using namespace PixMainMouseImpl;

TRect TPixImage::MouseToolArea() const {
    // The picture's destination is in display coordinates: on the client area it lies inside the
    // frame band. (Taken from the destination itself: the display rectangle is also rewritten by
    // painting and by the magnifying glass with the frame already added.)
    return PixIntersectRect(DisplayClientRect(), PixOffsetRect(FDst.ToRect(), FFrameWidth, FFrameWidth));
}

void TPixImage::RgnXFormFromClient() {
    // Display coordinates (the client's less the frame band) are the page's seen through the
    // display rectangle.
    FRgnXForm = RGNXFORM{FBitmap.ViewPerspective, FDst.Width, FSrc.Width, FDst.Height, FSrc.Height, FDst.Left, FDst.Top};
}

void TPixImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press that drags the picture away is nothing else, not even OnMouseDown.
    if (Button == mbLeft && FEnableOLEDragMethod && FImageAllocated && PixBitmapAllocated(FBitmap)) {
        StartOLEDrag();
        return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Shift.Contains(ssRight) || IsPtInFloater(X, Y) || FProcessing || FAnimationPlaying || FMagGlassRunning)
        return;
    FTracking = false;
    if (!MouseToolArea().Contains(TPoint(X, Y)) || !FImageAllocated) return;
    if (FEnableFloater && Pix_BitmapHasRgn(&FBitmap) &&
        Pix_IsPtInBitmapRgn(&FBitmap, ClientToBitmapY(X, Y), ClientToBitmapX(X, Y))) {
        SetFocus();
        LiftFloater();
        FDragX = FDragY = 0;
        FAnchor = TPoint(X, Y);
        FDragging = true;
        SetCapture(Handle());
        return;
    }
    if (FRgnTool != 0) {
        if (FAutoFloater) FreeFloaterBitmaps();
        if (FRgnFrameType != 0 && Pix_BitmapHasRgn(&FBitmap)) Repaint();
        if (Pix_BitmapHasRgn(&FBitmap)) FreeRgn();
    }
    if (FRgnTool == 0) return;
    SetFocus();
    FTracking = true;
    FTrackTool = FRgnTool;
    FRgnCombine = PIX_RGN_SET;
    if (FRgnTool == 4) {
        PolygonSize(50);
        SetPolygonPoint(0, TPoint(X, Y));
        FPolygonCount = 1;
    }
    FAnchor = FEndPoint = TPoint(X, Y);
}

void TPixImage::MouseMove(TShiftState Shift, int X, int Y) {
    // A running magnifying glass follows the pointer and the mouse tools rest.
    if (FMagGlassRunning) {
        MagGlassMouseMove(X, Y);
    } else if (!Shift.Contains(ssRight) && !FProcessing && !FAnimationPlaying && GetCapture() == Handle()) {
        if (FDragging && FEnableFloater) {
            MoveFloater(X, Y);
        } else if (FTracking) {
            const TRect Area = MouseToolArea();
            X = std::clamp(X, Area.Left, std::max(Area.Left, Area.Right));
            Y = std::clamp(Y, Area.Top, std::max(Area.Top, Area.Bottom));
            if (FTrackTool != 0) TrackRgnToolOutline(X, Y);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TPixImage::TrackRgnToolOutline(int32_t X, int32_t Y) {
    TOutlineDC DC(Handle());
    if (FTrackTool == 4) {
        // The trail follows one mouse position behind the pointer.
        const TPoint From = FPolygon[FPolygonCount >= 2 ? FPolygonCount - 2 : 0];
        MoveToEx(DC, From.X, From.Y, nullptr);
        LineTo(DC, FEndPoint.X, FEndPoint.Y);
        FEndPoint = TPoint(X, Y);
        SetPolygonPoint(static_cast<int32_t>(FPolygonCount), FEndPoint);
        if (++FPolygonCount == FPolygon.size()) PolygonSize(FPolygonCount + 50);
        return;
    }
    DrawToolShape(DC, FTrackTool, FAnchor, FEndPoint);
    FEndPoint = TPoint(X, Y);
    DrawToolShape(DC, FTrackTool, FAnchor, FEndPoint);
}

void TPixImage::DrawRgnToolOutline() {
    TOutlineDC DC(Handle());
    if (FTrackTool == 4) Polyline(DC, FPolygon.data(), static_cast<int32_t>(FPolygonCount));
    else DrawToolShape(DC, FTrackTool, FAnchor, FEndPoint);
}

void TPixImage::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Shift.Contains(ssRight) && !FProcessing && !FAnimationPlaying) {
        if (FDragging) {
            DropFloater();
        } else if (FTracking && FTrackTool != 0) {
            TRect R(FAnchor.X, FAnchor.Y, FEndPoint.X, FEndPoint.Y);
            DrawRgnToolOutline();
            RgnXFormFromClient();
            FRgnXForm.uViewPerspective = TOP_LEFT;
            NormalizeRect(R);
            R = PixOffsetRect(R, -FFrameWidth, -FFrameWidth);
            for (uint32_t I = 0; I < FPolygonCount; ++I) {
                FPolygon[I].X -= FFrameWidth;
                FPolygon[I].Y -= FFrameWidth;
            }
            int32_t Code = PIX_SUCCESS;
            switch (FTrackTool) {
                case 1: Code = Pix_SetBitmapRgnRect(&FBitmap, &FRgnXForm, &R, FRgnCombine); break;
                case 2:
                    Code = Pix_SetBitmapRgnRoundRect(&FBitmap, &FRgnXForm, &R, RoundCorner, RoundCorner, FRgnCombine);
                    break;
                case 3: Code = Pix_SetBitmapRgnEllipse(&FBitmap, &FRgnXForm, &R, FRgnCombine); break;
                case 4:
                    Code = Pix_SetBitmapRgnPolygon(&FBitmap, &FRgnXForm, FPolygon.data(), FPolygonCount, 1, FRgnCombine);
                    PolygonSize(0);
                    FPolygonCount = 0;
                    break;
                default: break;
            }
            FLastError = Code;
            if (Code == PIX_SUCCESS) RgnChanged(true);
        }
        FTracking = false;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}
