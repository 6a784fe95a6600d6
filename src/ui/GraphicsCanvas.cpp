/*
 * Turns drawing calls into GDI calls on one device context, reselecting a tool only when it has
 * gone stale. FState holds a bit for the handle and one for each tool; changing a tool merely
 * clears its bit. The next call names the bits it depends on to RequiredState, which obtains the
 * handle if needed and selects what is missing. Drawing calls run that check and their GDI work
 * between Changing and Changed, while queries and MoveTo raise no event. Before the DC is given
 * up, DeselectHandles puts stock tools in place of the canvas's own.
 */
#include "ui/GraphicsCanvas.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsGraphic.h"

#include <QImage>

#include <algorithm>
#include <vector>

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
    // The handlers only mark a tool as stale, so several property changes in a row cost one
    // reselection at the next drawing call. SetPen, SetBrush and SetFont assign into these same
    // objects, which keeps the handlers attached; replacing a tool's OnChange would cut the canvas
    // off from its changes.
    FPen->OnChange = [this](TObject*) { FState &= static_cast<uint8_t>(~csPenValid); };
    FBrush->OnChange = [this](TObject*) { FState &= static_cast<uint8_t>(~csBrushValid); };
    FFont->OnChange = [this](TObject*) { FState &= static_cast<uint8_t>(~csFontValid); };
}

// The pen, brush and font members are destroyed after this body, so their GDI objects must leave
// the DC first. The DC itself is not freed here.
TCanvas::~TCanvas() {
    if (FHandle != 0)
        DeselectHandles();
}

HDC TCanvas::Handle() {
    // Whoever draws on the handle directly draws with the canvas's tools.
    RequiredState(csHandleValid | csPenValid | csBrushValid | csFontValid);
    return FHandle;
}

// Setting the same DC again keeps the selected tools. A different DC starts with only the handle
// bit, so each tool is selected into it on first need; 0 clears all bits, and the next
// RequiredState calls CreateHandle.
void TCanvas::SetHandle(HDC Value) {
    if (Value == FHandle)
        return;
    if (FHandle != 0)
        DeselectHandles();
    FHandle = Value;
    FState = Value != 0 ? csHandleValid : 0;
}

void TCanvas::DeselectHandles() {
    // The stock tools go in even when a tool was invalidated: its old GDI object may still be
    // selected, and it is freed only once deselected.
    if (FHandle != 0) {
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
    // The handle bit stays set because the DC is still attached; only the tools have to be
    // selected again.
    FState &= static_cast<uint8_t>(~(csPenValid | csBrushValid | csFontValid));
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(uint8_t Required) {
    // Keeps the bits that are asked for but not yet valid. With handle, pen and brush required
    // (1+2+4 = 7) and handle and brush valid (5), Needed is 2 and only the pen is selected.
    const uint8_t Needed = Required & static_cast<uint8_t>(~FState);
    if (Needed == 0)
        return;
    // The handle comes first because the Select methods below write into FHandle. The base
    // CreateHandle does nothing, so a plain canvas without a DC ends in the exception.
    if (Needed & csHandleValid) {
        CreateHandle();
        if (FHandle == 0)
            throw EInvalidOperation("Canvas does not allow drawing");
    }
    if (Needed & csFontValid)
        SelectFont();
    if (Needed & csPenValid)
        SelectPen();
    if (Needed & csBrushValid)
        SelectBrush();
}

void TCanvas::SelectPen() {
    SelectObject(FHandle, FPen->Handle());
    // The drawing mode belongs to the DC, not to the GDI pen, so it is set along with the pen and
    // shares its valid bit.
    SetROP2(FHandle, PenModeToRop2(FPen->Mode()));
    FState |= csPenValid;
}

void TCanvas::SelectBrush() {
    SelectObject(FHandle, FBrush->Handle());
    // Text and hatch backgrounds follow the brush: opaque in its colour when it is solid.
    if (FBrush->Style() == bsSolid) {
        SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
        SetBkMode(FHandle, OPAQUE);
    } else {
        // The background colour is left as it was, since transparent mode does not paint it for
        // text or hatches.
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState |= csBrushValid;
}

void TCanvas::SelectFont() {
    SelectObject(FHandle, FFont->Handle());
    SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState |= csFontValid;
}

void TCanvas::Changing() {
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange)
        OnChange(this);
}

TPoint TCanvas::PenPos() {
    RequiredState(csHandleValid);
    TPoint P;
    GetCurrentPositionEx(FHandle, &P);
    return P;
}

TRect TCanvas::ClipRect() {
    RequiredState(csHandleValid);
    TRect R;
    GetClipBox(FHandle, &R);
    return R;
}

// Reading needs no tools and raises no event. Where GetPixel fails, such as outside the clip
// region, its CLR_INVALID comes back as -1.
TColor TCanvas::Pixels(int32_t X, int32_t Y) {
    RequiredState(csHandleValid);
    return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    SetPixel(FHandle, X, Y, ColorToRGB(Value));
    Changed();
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
    RequiredState(csHandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
    Changing();
    // The brush is needed even for a line: the gaps of a styled pen are painted with the
    // background colour and mode that SelectBrush sets.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
    Changing();
    // The brush is passed to GDI directly, but a hatched one also depends on the DC's background
    // mode, which is up to date only once SelectBrush has run.
    RequiredState(csHandleValid | csBrushValid);
    ::FillRect(FHandle, Rect, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::FrameRect(FHandle, Rect, FBrush->Handle());
    Changed();
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polygon(FHandle, Points.data(), static_cast<int32_t>(Points.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::Polyline(FHandle, Points.data(), static_cast<int32_t>(Points.size()));
    Changed();
}

void TCanvas::PolyBezier(const std::vector<TPoint>& Points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::PolyBezier(FHandle, Points.data(), static_cast<int32_t>(Points.size()));
    Changed();
}

void TCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOut(FHandle, X, Y, 0, nullptr, Text);
    // The pen moves before Changed, so an OnChange handler already sees the new position. Text 40
    // wide drawn at X = 10 leaves it at 50.
    MoveTo(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int32_t X, int32_t Y, std::string_view Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // ETO_OPAQUE fills the rectangle with the DC's background colour, which SelectBrush takes from
    // a solid brush. The pen position is not moved, unlike in TextOut.
    UINT Options = ETO_CLIPPED;
    if (FBrush->Style() != bsClear)
        Options |= ETO_OPAQUE;
    ExtTextOut(FHandle, X, Y, Options, &Rect, Text);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view Text) {
    RequiredState(csHandleValid | csFontValid);
    TSize Size;
    GetTextExtentPoint32(FHandle, Text, &Size);
    return Size;
}

// A null or empty graphic returns before Changing, so it raises neither event.
void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
    if (Graphic == nullptr || Graphic->Empty())
        return;
    Changing();
    RequiredState(csHandleValid);
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (Graphic == nullptr || Graphic->Empty())
        return;
    Changing();
    RequiredState(csHandleValid);
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    Changing();
    // Monochrome sources take the text and background colours; pattern codes take the brush.
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // The source canvas needs its handle before FHandle is read. Its brush matters too: when
    // colour pixels are copied to a monochrome DC, GDI turns those matching the source's
    // background colour into 1 bits.
    Canvas->RequiredState(csHandleValid | csBrushValid);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
               Source.Width(), Source.Height(), static_cast<DWORD>(FCopyMode));
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (Bitmap == nullptr || Bitmap->Empty() || Source.IsEmpty())
        return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    HDC Src = Bitmap->Canvas()->Handle();
    const int32_t W = Source.Width();
    const int32_t H = Source.Height();
    // A monochrome mask with 1 where the source has Color.
    const TMemoryDCOwner MaskDC(CreateCompatibleDC(0));
    const TGdiObjectOwner Mask(CreateBitmap(W, H, 1, 1, nullptr));
    TObjectSelection MaskSelected(MaskDC, Mask);
    // Copying colour to monochrome sets a mask bit to 1 where the pixel equals the source DC's
    // background colour, so Color is put there for this one copy. The old value goes back because
    // the source canvas still counts its brush settings as valid.
    const COLORREF OldSrcBk = SetBkColor(Src, ColorToRGB(Color));
    BitBlt(MaskDC, 0, 0, W, H, Src, Source.Left, Source.Top, SRCCOPY);
    SetBkColor(Src, OldSrcBk);
    // The source, then the brush wherever the mask is set (mask 1 bits read as white).
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Src, Source.Left, Source.Top, W, H, SRCCOPY);
    // Black text and white background expand the mask to all-zero and all-one pixels. The raster
    // code computes D ^ (S & (P ^ D)): zeros keep the destination, ones give the brush pattern.
    // Both colours are restored afterwards, as FState still marks the font and brush as selected.
    const COLORREF OldText = SetTextColor(FHandle, RGB(0, 0, 0));
    const COLORREF OldBk = SetBkColor(FHandle, RGB(255, 255, 255));
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), MaskDC, 0, 0, W, H, ROP_DSPDxax);
    SetTextColor(FHandle, OldText);
    SetBkColor(FHandle, OldBk);
    MaskSelected.restore();
    Changed();
}

namespace GraphicsCanvasImpl {

// Swaps red and blue between a 0xAARRGGBB pixel and a COLORREF and drops the alpha: 0xFF112233
// becomes 0x00332211.
constexpr COLORREF ColorRefOfPixel(uint32_t P) { return ((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16); }

}  // namespace GraphicsCanvasImpl

// Scans first and paints last: runs of matching pixels are collected row by row from a stack of
// seeds, then each is filled as a rectangle one pixel high. The explicit stack keeps large areas
// from deepening the call stack.
void TCanvas::FloodFill(int32_t X, int32_t Y, TColor Color, TFillStyle FillStyle) {
    using namespace GraphicsCanvasImpl;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    TRect Box;
    GetClipBox(FHandle, &Box);
    // A start outside the clip box would index outside State, so nothing is filled; Changed still
    // answers the Changing above.
    if (!Box.Contains({X, Y})) {
        Changed();
        return;
    }
    // Only the three colour bytes are compared, because ColorToRGB can return values with higher
    // bits set, such as clDefault.
    const COLORREF Target = ColorToRGB(Color) & 0x00FFFFFF;
    // The pixels of a bitmap DC are read in one go (device = logical + Offset); a window
    // DC is read pixel by pixel.
    QImage Pixels;
    if (HBITMAP B = static_cast<HBITMAP>(GetCurrentObject(FHandle, OBJ_BITMAP)))
        Pixels = GetBitmapImage(B);
    // The device position of the logical origin. With an offset of (3, 4), logical (10, 10) is
    // read from image pixel (13, 14).
    TPoint Offset{0, 0};
    LPtoDP(FHandle, &Offset, 1);
    auto ColourAt = [&](int32_t PX, int32_t PY) -> COLORREF {
        if (!Pixels.isNull()) {
            const int32_t DX = PX + Offset.X;
            const int32_t DY = PY + Offset.Y;
            if (DX < 0 || DY < 0 || DX >= Pixels.width() || DY >= Pixels.height())
                return CLR_INVALID;
            return ColorRefOfPixel(reinterpret_cast<const uint32_t*>(Pixels.constScanLine(DY))[DX]);
        }
        return GetPixel(FHandle, PX, PY);
    };
    const int32_t W = Box.Width();
    const int32_t H = Box.Height();
    // 0: not looked at; 1: to fill; 2: not part of the area.
    std::vector<uint8_t> State(static_cast<size_t>(W) * H, 0);
    // Claims a pixel on its first visit and returns true only then, so one that was pushed as a
    // seed several times is filled once. Unreadable pixels are ruled out explicitly, since
    // fsBorder would otherwise take CLR_INVALID as a colour other than the border.
    auto Inside = [&](int32_t PX, int32_t PY) {
        // State is stored row by row from the box's corner: with Left 5, Top 2 and W 10, pixel (7,
        // 4) has index 2 * 10 + 2 = 22.
        uint8_t& S = State[static_cast<size_t>(PY - Box.Top) * W + (PX - Box.Left)];
        if (S == 0) {
            const COLORREF C = ColourAt(PX, PY);
            const bool In = C != CLR_INVALID && (FillStyle == fsSurface ? C == Target : C != Target);
            S = In ? 1 : 2;
            return In;
        }
        return false;   // already filled or outside
    };
    struct TSpan {
        int32_t Left, Right, Y;
    };
    std::vector<TSpan> Spans;
    std::vector<TPoint> Seeds{{X, Y}};
    while (!Seeds.empty()) {
        const TPoint Seed = Seeds.back();
        Seeds.pop_back();
        if (!Inside(Seed.X, Seed.Y))
            continue;
        int32_t L = Seed.X;
        int32_t R = Seed.X;
        while (L > Box.Left && Inside(L - 1, Seed.Y))
            --L;
        while (R + 1 < Box.Right && Inside(R + 1, Seed.Y))
            ++R;
        // R is the last matching pixel, while FillRect excludes its right edge, hence R + 1.
        Spans.push_back({L, R + 1, Seed.Y});
        for (int32_t NY : {Seed.Y - 1, Seed.Y + 1}) {
            if (NY < Box.Top || NY >= Box.Bottom)
                continue;
            // Every unvisited neighbour is pushed without testing its colour. The first one popped
            // from a run claims the whole run, and the others then fail Inside.
            for (int32_t NX = L; NX <= R; ++NX)
                if (State[static_cast<size_t>(NY - Box.Top) * W + (NX - Box.Left)] == 0)
                    Seeds.push_back({NX, NY});
        }
    }
    // Painting waits until the scan is over, so that no colour is read from a pixel already
    // filled.
    HBRUSH Brush = FBrush->Handle();
    for (const TSpan& S : Spans)
        ::FillRect(FHandle, TRect(S.Left, S.Y, S.Right, S.Y + 1), Brush);
    Changed();
}

// The count changes only while the mutex is held, which is why Unlock lowers it before releasing.
// Each Lock or successful TryLock needs its own Unlock on the same thread.
void TCanvas::Lock() {
    FLock.lock();
    ++FLockCount;
}

bool TCanvas::TryLock() {
    if (!FLock.try_lock())
        return false;
    ++FLockCount;
    return true;
}

void TCanvas::Unlock() {
    --FLockCount;
    FLock.unlock();
}
