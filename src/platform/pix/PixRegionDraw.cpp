// The region in caller coordinates: as a GDI region, its outline with the marching pattern and
// its fill. A marching frame redraws the same outline once a second with the next phase, so the
// outline of the last region drawn is kept, one pair of black and white regions per phase.
#include "platform/pix/PixRegion.h"

#include "platform/pix/PixRegionMask.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <QRegion>
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

using namespace PixRegionImpl;

// Caller pixels are tested over at most this many pixels at once.
constexpr int64_t MaxCallerPixels = int64_t(1) << 28;

// Which caller pixels of Box lie in the region.
struct TCallerMask {
    TRect Box;
    std::vector<uint8_t> In;
    bool At(int32_t X, int32_t Y) const {
        return In[static_cast<size_t>(Y - Box.Top) * Box.Width() + static_cast<size_t>(X - Box.Left)] != 0;
    }
};

// Tests the caller pixels of Box (bounds of the region already cut to what is wanted).
bool MakeCallerMask(const TBitmapHandleRecord& Bitmap, const TMask& Mask, const RGNXFORM& XForm, const TRect& Box,
                    TCallerMask& Out) {
    if (static_cast<int64_t>(Box.Width()) * Box.Height() > MaxCallerPixels) return false;
    Out.Box = Box;
    Out.In.assign(static_cast<size_t>(Box.Width()) * Box.Height(), 0);
    if (Unscaled(Bitmap, XForm)) {
        // Caller pixel (X, Y) is stored pixel (X - XOffset, Y - YOffset): rows are copied.
        const int64_t X0 = std::max<int64_t>(Box.Left, XForm.nXOffset),
                      X1 = std::min<int64_t>(Box.Right, int64_t(XForm.nXOffset) + Mask.Width);
        const int64_t Y0 = std::max<int64_t>(Box.Top, XForm.nYOffset),
                      Y1 = std::min<int64_t>(Box.Bottom, int64_t(XForm.nYOffset) + Mask.Height);
        for (int64_t Y = Y0; X1 > X0 && Y < Y1; ++Y)
            std::memcpy(Out.In.data() + (Y - Box.Top) * Box.Width() + (X0 - Box.Left),
                        Mask.Bits.data() + (Y - XForm.nYOffset) * Mask.Width + (X0 - XForm.nXOffset),
                        static_cast<size_t>(X1 - X0));
        return true;
    }
    const TViewMap Map = ViewMapOf(Bitmap, XForm.uViewPerspective);
    // View pixel (VX, VY) is stored pixel Origin + VX * StepX + VY * StepY.
    auto To = [&](int32_t X, int32_t Y) {
        Pix_PointToBitmap(&Bitmap, XForm.uViewPerspective, &X, &Y);
        return TPoint(X, Y);
    };
    const TPoint Origin = To(0, 0), AtX = To(1, 0), AtY = To(0, 1);
    const TPoint StepX(AtX.X - Origin.X, AtX.Y - Origin.Y), StepY(AtY.X - Origin.X, AtY.Y - Origin.Y);
    const TAxis AX = XAxis(XForm), AY = YAxis(XForm);
    std::vector<int64_t> Columns(static_cast<size_t>(Box.Width()));
    for (int32_t X = Box.Left; X < Box.Right; ++X) Columns[static_cast<size_t>(X - Box.Left)] = AX.ViewOf(X);
    for (int32_t Y = Box.Top; Y < Box.Bottom; ++Y) {
        const int64_t VY = AY.ViewOf(Y);
        if (VY < 0 || VY >= Map.ViewHeight) continue;
        uint8_t* Row = Out.In.data() + static_cast<size_t>(Y - Box.Top) * Box.Width();
        for (size_t I = 0; I < Columns.size(); ++I) {
            const int64_t VX = Columns[I];
            if (VX < 0 || VX >= Map.ViewWidth) continue;
            const int64_t SX = Origin.X + VX * StepX.X + VY * StepY.X, SY = Origin.Y + VX * StepX.Y + VY * StepY.Y;
            Row[I] = Mask.Bits[static_cast<size_t>(SY) * Mask.Width + static_cast<size_t>(SX)];
        }
    }
    return true;
}

// Runs of pixels of Area that Keep accepts, as a region.
template <typename TKeep>
QRegion RunsOf(const TRect& Area, TKeep Keep) {
    std::vector<QRect> Runs;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
        for (int32_t X = Area.Left; X < Area.Right;) {
            if (!Keep(X, Y)) {
                ++X;
                continue;
            }
            const int32_t Start = X;
            while (X < Area.Right && Keep(X, Y)) ++X;
            Runs.emplace_back(Start, Y, X - Start, 1);
        }
    QRegion Region;
    Region.setRects(Runs.data(), static_cast<int>(Runs.size()));
    return Region;
}

// The runs of Mask's pixels inside Area, as a region: each row is searched for its edges.
QRegion RunsOf(const TCallerMask& Mask, const TRect& Area) {
    std::vector<QRect> Runs;
    const TRect& Box = Mask.Box;
    for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
        // Caller pixel X of the row is Row[X - Box.Left].
        const uint8_t* Row = Mask.In.data() + static_cast<size_t>(Y - Box.Top) * Box.Width();
        const uint8_t* const End = Row + (Area.Right - Box.Left);
        for (const uint8_t* P = std::find(Row + (Area.Left - Box.Left), End, 1); P != End;) {
            const uint8_t* Stop = std::find(P, End, 0);
            Runs.emplace_back(Box.Left + static_cast<int>(P - Row), Y, static_cast<int>(Stop - P), 1);
            P = std::find(Stop, End, 1);
        }
    }
    QRegion Region;
    Region.setRects(Runs.data(), static_cast<int>(Runs.size()));
    return Region;
}

// The region's caller-coordinate mask over its bounds cut to Clip, with one more pixel all round
// so that the outline knows what lies beyond the cut.
int32_t MaskWithin(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Clip, TCallerMask& Out,
                   TRect& Area) {
    if (!Bitmap || !ValidXForm(XForm)) return PIX_ERROR_INV_PARAMETER;
    auto Mask = MaskOf(*Bitmap);
    if (!Mask) return PIX_ERROR_INV_PARAMETER;
    TRect Bounds;
    int32_t Code = Pix_GetBitmapRgnBounds(Bitmap, XForm, &Bounds);
    if (Code != PIX_SUCCESS) return Code;
    Area = Clip ? TRect(std::max(Bounds.Left, Clip->Left), std::max(Bounds.Top, Clip->Top),
                        std::min(Bounds.Right, Clip->Right), std::min(Bounds.Bottom, Clip->Bottom))
                : Bounds;
    if (Area.Right <= Area.Left || Area.Bottom <= Area.Top) {
        Area = TRect();
        Out = TCallerMask();
        return PIX_SUCCESS;
    }
    const TRect Box(Area.Left - 1, Area.Top - 1, Area.Right + 1, Area.Bottom + 1);
    return MakeCallerMask(*Bitmap, *Mask, *XForm, Box, Out) ? PIX_SUCCESS : PIX_ERROR_NO_MEMORY;
}

// What was last drawn: the region, transform and clip it was drawn for, its fill and the
// outline's black and white pixels per phase.
struct TDrawn {
    Pix_HRGN Region = 0;
    int32_t Perspective = 0;
    RGNXFORM XForm;
    TRect Clip;
    bool HasOutline = false;
    TCallerMask Mask;
    TRect Area;
    QRegion Fill;
    std::array<QRegion, 8> Black, White;
    std::array<bool, 8> Made{};

    bool Same(const TBitmapHandleRecord& B, const RGNXFORM& X, const TRect& C) const {
        return Region == B.Region && Perspective == B.ViewPerspective && Clip == C &&
               std::memcmp(&XForm, &X, sizeof X) == 0;
    }
};

std::mutex DrawnLock;
TDrawn& Drawn() {
    static TDrawn* D = new TDrawn;  // lives until exit, past the static destructors
    return *D;
}

// Brings the kept drawing up to date for Bitmap, XForm and the DC's clip box.
int32_t Prepare(HDC DC, const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, TDrawn*& Out) {
    TRect Clip;
    const int32_t Kind = GetClipBox(DC, &Clip);
    if (Kind == RGN_ERROR || !Bitmap || !ValidXForm(XForm)) return PIX_ERROR_INV_PARAMETER;
    TDrawn& D = Drawn();
    Out = &D;
    if (D.HasOutline && D.Same(*Bitmap, *XForm, Clip)) return PIX_SUCCESS;
    TDrawn Fresh;
    int32_t Code = MaskWithin(Bitmap, XForm, &Clip, Fresh.Mask, Fresh.Area);
    if (Code != PIX_SUCCESS) return Code;
    Fresh.Region = Bitmap->Region;
    Fresh.Perspective = Bitmap->ViewPerspective;
    Fresh.XForm = *XForm;
    Fresh.Clip = Clip;
    Fresh.HasOutline = true;
    const TCallerMask& M = Fresh.Mask;
    if (!M.In.empty()) Fresh.Fill = RunsOf(M, Fresh.Area);
    D = std::move(Fresh);
    return PIX_SUCCESS;
}

bool OnOutline(const TCallerMask& M, int32_t X, int32_t Y) {
    return M.At(X, Y) && (!M.At(X - 1, Y) || !M.At(X + 1, Y) || !M.At(X, Y - 1) || !M.At(X, Y + 1));
}

void FillWith(HDC DC, const QRegion& Region, HBRUSH Brush) {
    if (Region.isEmpty()) return;
    FillRgn(DC, TGdiObjectOwner(CreateRegionFromQRegion(Region)), Brush);
}

}  // namespace

int32_t Pix_GetBitmapRgnHandle(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, HRGN* Region) {
    if (!Region) return PIX_ERROR_INV_PARAMETER;
    TCallerMask Mask;
    TRect Area;
    int32_t Code = MaskWithin(Bitmap, XForm, nullptr, Mask, Area);
    if (Code != PIX_SUCCESS) return Code;
    const QRegion Shape = Mask.In.empty() ? QRegion() : RunsOf(Mask, Area);
    *Region = CreateRegionFromQRegion(Shape);
    return *Region ? PIX_SUCCESS : PIX_ERROR_NO_MEMORY;
}

int32_t Pix_FrameBitmapRgn(HDC DC, const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, uint32_t Phase) {
    if (Phase > 7) return PIX_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> G(DrawnLock);
    TDrawn* D;
    int32_t Code = Prepare(DC, Bitmap, XForm, D);
    if (Code != PIX_SUCCESS) return Code;
    if (D->Mask.In.empty()) return PIX_SUCCESS;
    if (!D->Made[Phase]) {
        // Diagonal stripes four pixels wide: each phase moves them one pixel along every edge.
        auto Black = [&](int32_t X, int32_t Y) { return ((X + Y + 8 - static_cast<int32_t>(Phase)) & 7) < 4; };
        D->Black[Phase] = RunsOf(D->Area, [&](int32_t X, int32_t Y) { return Black(X, Y) && OnOutline(D->Mask, X, Y); });
        D->White[Phase] = RunsOf(D->Area, [&](int32_t X, int32_t Y) { return !Black(X, Y) && OnOutline(D->Mask, X, Y); });
        D->Made[Phase] = true;
    }
    FillWith(DC, D->Black[Phase], static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillWith(DC, D->White[Phase], static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return PIX_SUCCESS;
}

int32_t Pix_ColorBitmapRgn(HDC DC, const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, COLORREF Color) {
    std::lock_guard<std::mutex> G(DrawnLock);
    TDrawn* D;
    int32_t Code = Prepare(DC, Bitmap, XForm, D);
    if (Code != PIX_SUCCESS) return Code;
    FillWith(DC, D->Fill, TGdiObjectOwner(CreateSolidBrush(Color & 0xFFFFFF)));
    return PIX_SUCCESS;
}
