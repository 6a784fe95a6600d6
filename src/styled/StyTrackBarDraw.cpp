/*
 * Paints the pieces a styled track bar is put together from: stepped gradients, frames, glass
 * faces, and pointer, triangle and rounded outlines. There are two routes. The canvas route paints
 * gradients as solid bands, and the polygon shapes reuse it by clipping to a region first; the
 * GDI+ route builds paths and brushes on a TGPGraphics for the glass faces. Nothing is kept
 * between calls, but the canvas route leaves the canvas's pen and brush changed, so a caller sets
 * its own before drawing further.
 */
#include "styled/StyTrackBarDraw.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "rtl/Math.h"

#include <vector>

namespace StyTrackBar {

namespace {

// Shift 0, 8 and 16 pick red, green and blue. C must have been through ColorToRGB, because a
// system colour holds an index in its low byte instead of red.
int32_t Channel(TColor C, int Shift) { return (C >> Shift) & 0xFF; }

void SetPen(TCanvas* Canvas, TColor Color) { Canvas->Pen()->SetColor(Color); }

uint32_t ARGB(TColor C) { return GdipColors::ColorToARGB(C); }

}  // namespace

void DrawLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

// Cuts R into Steps bands along one axis and paints each in one solid colour. The colour moves by
// I / Steps, so the first band is exactly From and the last stops one step short of To: a channel
// going from 0 to 200 in 50 steps ends at 196.
void DrawGradientBands(TCanvas* Canvas, TColor From, TColor To, bool AlongX, const TRect& R, int32_t Steps) {
    // Keeps the divisions by Steps below valid; zero or fewer steps give one band in the From
    // colour.
    if (Steps <= 0) Steps = 1;
    const TColor F = ColorToRGB(From);
    const TColor T = ColorToRGB(To);
    // One pixel is held back because each band is made one pixel longer below. A width of 25 in 10
    // steps gives 2.4, and the last band runs from 22 to 25, exactly the edge.
    const double Band = (AlongX ? R.Right - 1 - R.Left : R.Bottom - 1 - R.Top) / static_cast<double>(Steps);
    const int32_t Start = AlongX ? R.Left : R.Top;
    // Bands wholly outside the canvas's visible part are skipped.
    const TRect Clip = Canvas->ClipRect();
    const int32_t ClipFrom = AlongX ? Clip.Left : Clip.Top;
    const int32_t ClipTo = AlongX ? Clip.Right : Clip.Bottom;
    for (int32_t I = 0; I < Steps; ++I) {
        auto Mix = [&](int Shift) {
            return Channel(F, Shift) +
                   static_cast<int32_t>(Round(I * (Channel(T, Shift) - Channel(F, Shift)) / static_cast<double>(Steps)));
        };
        const TColor C = Mix(0) | (Mix(8) << 8) | (Mix(16) << 16);
        // Rectangle outlines with the pen and fills with the brush, so both need the band's colour
        // or seams would show between bands.
        SetPen(Canvas, C);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(C);
        const int32_t A = Start + static_cast<int32_t>(Round(I * Band));
        // The extra pixel hides rounding gaps. With Band 2.4 the starts are 0, 2, 5, 7 and the
        // ends 3, 5, 8, 10, so no column is missed; the next band paints over the overlap.
        const int32_t B = A + static_cast<int32_t>(Round(Band)) + 1;
        if (B <= ClipFrom || A >= ClipTo) continue;
        if (AlongX) Canvas->Rectangle(A, R.Top, B, R.Bottom);
        else Canvas->Rectangle(R.Left, A, R.Right, B);
    }
}

void DrawGradient(TCanvas* Canvas, TColor From, TColor To, TGradientDirection Direction, const TRect& R,
                  int32_t Steps) {
    switch (Direction) {
    case gdHorizontal: DrawGradientBands(Canvas, From, To, true, R, Steps); break;
    case gdVertical: DrawGradientBands(Canvas, From, To, false, R, Steps); break;
    // The in-out cases run From to To and back again. Each half gets the full Steps, so the bands
    // are about half as wide as in a plain gradient.
    case gdHorizontalInOut: {
        const int32_t Mid = R.Left + R.Width() / 2;
        DrawGradientBands(Canvas, From, To, true, TRect(R.Left, R.Top, Mid, R.Bottom), Steps);
        // Starts one pixel before Mid so that the halves overlap and leave no gap at the turn: a
        // width of 100 gives 0 to 50 and 49 to 100.
        DrawGradientBands(Canvas, To, From, true, TRect(Mid - 1, R.Top, R.Right, R.Bottom), Steps);
        break;
    }
    case gdVerticalInOut: {
        const int32_t Mid = R.Top + R.Height() / 2;
        DrawGradientBands(Canvas, From, To, false, TRect(R.Left, R.Top, R.Right, Mid), Steps);
        DrawGradientBands(Canvas, To, From, false, TRect(R.Left, Mid - 1, R.Right, R.Bottom), Steps);
        break;
    }
    }
}

// The band painter knows only straight directions, so each GDI+ gradient kind is replaced by one
// of them; kinds without a case of their own run from top to bottom.
TGradientDirection GradientDirectionOf(TGDIPGradient Gradient) {
    switch (Gradient) {
    case ggRadial: return gdHorizontal;
    case ggDiagonalForward: return gdHorizontalInOut;
    default: return gdVertical;
    }
}

// Draws two nested one-pixel rectangles, offset by one pixel, which gives an etched edge two
// pixels thick. Swap exchanges the colours and so turns raised into sunken.
void Draw3DFrame(TCanvas* Canvas, const TRect& R, bool Swap, TColor A, TColor B) {
    const int32_t L = R.Left, T = R.Top, Rt = R.Right, Bt = R.Bottom;
    SetPen(Canvas, Swap ? B : A);
    if (R.Height() > 2) DrawLine(Canvas, L, T, L, Bt);
    DrawLine(Canvas, L, T, Rt, T);
    DrawLine(Canvas, Rt - 2, T, Rt - 2, Bt - 2);
    DrawLine(Canvas, Rt - 2, Bt - 2, L, Bt - 2);
    SetPen(Canvas, Swap ? A : B);
    DrawLine(Canvas, L + 1, Bt - 1, Rt - 1, Bt - 1);
    // Ends at T - 1 because a GDI line leaves out its last pixel. It also repaints the top right
    // corner that the first colour's top line has covered, so the two passes must keep their
    // order.
    DrawLine(Canvas, Rt - 1, Bt - 1, Rt - 1, T - 1);
    DrawLine(Canvas, L + 1, Bt - 1, L + 1, T + 1);
    DrawLine(Canvas, L + 1, T + 1, Rt - 2, T + 1);
}

TSize GetTextSize(TCanvas* Canvas, TFont* Font, const std::string& Text) {
    TFont Saved;
    // Measuring needs Font on the canvas, so the canvas's own font is copied here and put back
    // before returning; callers see no change.
    Saved.Assign(Canvas->Font());
    Canvas->Font()->Assign(Font);
    const TSize Size{Canvas->TextWidth(Text), Canvas->TextHeight(Text)};
    Canvas->Font()->Assign(&Saved);
    return Size;
}

void DrawFocusFrame(TCanvas* Canvas, const TRect& R, TColor Color) {
    const HDC DC = Canvas->Handle();
    LOGBRUSH Brush;
    Brush.lbColor = ColorToRGB(Color);
    const TGdiObjectOwner Pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, Brush, 0, nullptr));
    // Declared after the pen and therefore destroyed before it: the DC must let go of the pen
    // before it is deleted, as GDI does not delete a selected pen.
    const TObjectSelection PenSelected(DC, Pen);
    MoveToEx(DC, R.Left, R.Top, nullptr);
    LineTo(DC, R.Right, R.Top);
    LineTo(DC, R.Right, R.Bottom);
    LineTo(DC, R.Left, R.Bottom);
    LineTo(DC, R.Left, R.Top);
}

// Runs clockwise from the top left corner. Twice the Radius must not exceed W or H, or the
// straight edges run backwards: W 20 with Radius 5 leaves a top edge from X + 5 to X + 15. Radius
// 0 skips the arcs and gives a plain rectangle.
std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Radius) {
    auto Path = std::make_unique<TGPGraphicsPath>();
    const float x = float(X), y = float(Y), w = float(W), h = float(H), r = float(Radius), d = 2 * r;
    if (r > 0) Path->AddArc(x, y, d, d, 180, 90);
    Path->AddLine(x + r, y, x + w - r, y);
    if (r > 0) Path->AddArc(x + w - d, y, d, d, 270, 90);
    Path->AddLine(x + w, y + r, x + w, y + h - r);
    if (r > 0) Path->AddArc(x + w - d, y + h - d, d, d, 0, 90);
    Path->AddLine(x + w - r, y + h, x + r, y + h);
    if (r > 0) Path->AddArc(x, y + h - d, d, d, 90, 90);
    Path->AddLine(x, y + h - r, x, y + r);
    Path->CloseFigure();
    return Path;
}

void DrawRoundRectPath(TGPGraphics* Graphics, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Radius,
                       TColor Color) {
    if (!Graphics) return;
    auto Path = CreateRoundRectPath(X, Y, W, H, Radius);
    TGPPen Pen(ARGB(Color));
    Graphics->DrawPath(&Pen, Path.get());
}

// Builds a thumb outline with a peak on the sides Ticks names and a flat edge on the others. Body
// 0, 0, 10, 20 with Depth 5 and tmBottomRight gives (0,0), (10,0), (10,15), (5,20), (0,15). The
// peak sits Depth along the edge, so it is centred only when that edge is twice Depth long.
std::unique_ptr<TGPGraphicsPath> CreatePointerPath(const TRect& Body, int32_t Depth, ComCtrls::TTickMark Ticks,
                                                   bool Vertical) {
    const bool Near = Ticks == ComCtrls::tmTopLeft || Ticks == ComCtrls::tmBoth;
    const bool Far = Ticks == ComCtrls::tmBottomRight || Ticks == ComCtrls::tmBoth;
    const float L = float(Body.Left), T = float(Body.Top), R = float(Body.Right), B = float(Body.Bottom);
    const float H = float(Depth);
    std::vector<QPointF> P;
    if (!Vertical) {
        if (Near) P.insert(P.end(), {{L, T + H}, {L + H, T}, {R, T + H}});
        else P.insert(P.end(), {{L, T}, {R, T}});
        if (Far) P.insert(P.end(), {{R, B - H}, {L + H, B}, {L, B - H}});
        else P.insert(P.end(), {{R, B}, {L, B}});
    } else {
        // Both branches list the points clockwise, near side first; adding them in another order
        // would make the outline cross itself.
        if (Near) P.insert(P.end(), {{L + H, B}, {L, T + H}, {L + H, T}});
        else P.insert(P.end(), {{L, B}, {L, T}});
        if (Far) P.insert(P.end(), {{R - H, T}, {R, B - H}, {R - H, B}});
        else P.insert(P.end(), {{R, T}, {R, B}});
    }
    auto Path = std::make_unique<TGPGraphicsPath>();
    for (size_t I = 0; I + 1 < P.size(); ++I)
        Path->AddLine(float(P[I].x()), float(P[I].y()), float(P[I + 1].x()), float(P[I + 1].y()));
    // Supplies the edge from the last point back to the first, which the loop does not add.
    Path->CloseFigure();
    return Path;
}

void FillGlassHalf(TGPGraphics* Graphics, const TRect& R, TColor A, TColor B, TGDIPGradient Gradient, bool Upper) {
    const int32_t W = R.Width(), H = R.Height();
    if (W <= 0 || H <= 0) return;
    if (Gradient != ggRadial) {
        // The gradient kind is handed over as the brush's mode number, so the enum's values matter
        // here and must not be renumbered.
        TGPLinearGradientBrush Brush(MakeFloatRect(float(R.Left), float(R.Top), float(W), float(H)), ARGB(A), ARGB(B),
                                     static_cast<int32_t>(Gradient));
        Graphics->FillRectangle(&Brush, float(R.Left), float(R.Top), float(W), float(H));
        return;
    }
    // The path brush paints only inside its ellipse, so the corners are filled first. The solid
    // colour equals the surround colour below, which keeps the ellipse's edge from showing.
    TGPSolidBrush Solid(ARGB(Upper ? A : B));
    Graphics->FillRectangle(&Solid, float(R.Left), float(R.Top), float(W), float(H));
    TGPGraphicsPath Ellipse;
    Ellipse.AddEllipse(float(R.Left), float(Upper ? R.Top - H / 2 + 2 : R.Top), float(W), float(H));
    TGPPathGradientBrush Brush(&Ellipse);
    Brush.SetCenterPoint(MakeIntPoint(R.Left + W / 2, Upper ? R.Top : R.Bottom));
    Brush.SetCenterColor(ARGB(Upper ? B : A));
    const uint32_t Surround = ARGB(Upper ? A : B);
    int32_t Count = 1;
    Brush.SetSurroundColors(&Surround, Count);
    Graphics->FillRectangle(&Brush, float(R.Left), float(R.Top), float(W), float(H));
}

void DrawGlassOutline(TGPGraphics* Graphics, const TRect& R, TTrackButtonShape Shape, bool Vertical, TColor Inner,
                      TColor Outer) {
    const int32_t W = R.Width(), H = R.Height();
    if (Shape == bsRectangle) {
        if (Outer != clNone) DrawRoundRectPath(Graphics, R.Left, R.Top, W, H, 0, Outer);
        if (Inner != clNone) DrawRoundRectPath(Graphics, R.Left, R.Top, W, H, 0, Inner);
        return;
    }
    const int32_t X = Vertical ? R.Left + (W - H) / 2 : R.Left;
    const int32_t Y = Vertical ? R.Top : R.Top + (H - W) / 2;
    const int32_t Size = Vertical ? H : W;
    // A 20 by 20 button gets an outer circle of radius 10 and, one pixel inside it, an inner one
    // of radius 9. clNone leaves out either outline.
    if (Outer != clNone) DrawRoundRectPath(Graphics, X, Y, W, H, Size / 2, Outer);
    if (Inner != clNone) DrawRoundRectPath(Graphics, X + 1, Y + 1, W - 2, H - 2, (Size - 2) / 2, Inner);
}

void DrawGlassFill(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, bool Vertical,
                   TGDIPGradient GradientMirror, TGDIPGradient Gradient, const TGlassColors& C,
                   TTrackButtonShape Shape) {
    std::unique_ptr<TGPGraphics> Own;
    if (!Graphics) {
        Own = std::make_unique<TGPGraphics>(Canvas->Handle());
        Graphics = Own.get();
    }
    Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    // The fill needs all four colours; if one is clNone, only the outlines are drawn.
    if (C.Color != clNone && C.To != clNone && C.Mirror != clNone && C.MirrorTo != clNone) {
        const int32_t Half = R.Height() / 2;
        FillGlassHalf(Graphics, TRect(R.Left, R.Top + Half - 1, R.Right, R.Bottom), C.MirrorTo, C.Mirror,
                      GradientMirror, false);
        // Painted second, over the lower half's first rows. At height 20 the lower half covers 9
        // to 20 and the upper 0 to 11, so no row stays empty at the join.
        FillGlassHalf(Graphics, TRect(R.Left, R.Top, R.Right, R.Bottom - Half + 1), C.Color, C.To, Gradient, true);
    }
    DrawGlassOutline(Graphics, R, Shape, Vertical, C.InnerOutline, C.OuterOutline);
}

// --- polygon thumbs -------------------------------------------------------------------------

namespace {

// Fills the polygon with the stepped gradient, then the highlight lines one pixel inside each
// edge and the border lines on the edges, each pass closed by a line along the shape's axis.
void DrawPolygonShape(TCanvas* Canvas, const TRect& R, const std::vector<TPoint>& Points, int32_t Steps,
                      TGDIPGradient Gradient, const TPolygonColors& Colors, TPoint AxisFrom, TPoint AxisTo) {
    const HDC DC = Canvas->Handle();
    const TGdiObjectOwner Region(
        CreatePolygonRgn(Points.data(), static_cast<int32_t>(Points.size()), ALTERNATE));
    SelectClipRgn(DC, Region);
    DrawGradient(Canvas, Colors.Color, Colors.To, GradientDirectionOf(Gradient), R, Steps);
    const TPoint Centre{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    // Moves a point towards the centre on each axis separately; a coordinate already on the centre
    // line stays. In a 10 by 10 box, (10,5) moves by 1 to (9,5).
    auto Toward = [&](TPoint P, int32_t By) {
        return TPoint{P.X + (P.X < Centre.X ? By : P.X > Centre.X ? -By : 0),
                      P.Y + (P.Y < Centre.Y ? By : P.Y > Centre.Y ? -By : 0)};
    };
    auto Outline = [&](TColor Color, int32_t Inset) {
        if (Color == clNone) return;
        SetPen(Canvas, Color);
        const TPoint First = Toward(Points.front(), Inset);
        Canvas->MoveTo(First.X, First.Y);
        // Goes one past the last index, and the modulo brings it back to the first point to close
        // the outline.
        for (size_t I = 1; I <= Points.size(); ++I) {
            const TPoint P = Toward(Points[I % Points.size()], Inset);
            Canvas->LineTo(P.X, P.Y);
        }
        DrawLine(Canvas, AxisFrom.X, AxisFrom.Y, AxisTo.X, AxisTo.Y);
    };
    Outline(Colors.Highlight, 1);
    // Comes after the highlight because both passes draw the same axis line, and the border's
    // colour should be the one that remains.
    Outline(Colors.Border, 0);
    // Leaves the DC with no clip region at all, so a caller that had selected its own must select
    // it again.
    SelectClipRgn(DC, 0);
}

}  // namespace

// Code 0 points right, 1 left, 2 up and 3 down; other codes give a diamond. The axis line follows
// the pointing direction and stops two pixels short of each end.
void DrawTriangleShape(TCanvas* Canvas, const TRect& R, int32_t Steps, TGDIPGradient Gradient,
                       const TPolygonColors& Colors, int32_t Code) {
    const int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, hh = R.Height() / 2, hw = R.Width() / 2;
    std::vector<TPoint> P;
    switch (Code) {
    case 0: P = {{L, B}, {L, T}, {Rt, T + hh}}; break;
    case 1: P = {{L, T + hh}, {Rt, T}, {Rt, B}}; break;
    case 2: P = {{L, B}, {L + hw, T}, {Rt, B}}; break;
    case 3: P = {{L, T}, {Rt, T}, {L + hw, B}}; break;
    default: P = {{L, T + hh}, {L + hw, T}, {Rt, T + hh}, {L + hw, B}}; break;
    }
    const bool Level = Code == 0 || Code == 1;
    DrawPolygonShape(Canvas, R, P, Steps, Gradient, Colors, Level ? TPoint{L + 2, T + hh} : TPoint{L + hw, T + 2},
                     Level ? TPoint{Rt - 2, T + hh} : TPoint{L + hw, B - 2});
}

// Each code slants different corners of R. Codes 0, 1 and 4 move bottom corners inwards by half
// the height, the others move left corners by half the width. Code 4 on a 20 by 10 box gives
// (0,0), (20,0), (15,10), (5,10); it needs R at least as wide as high, or the slanted sides cross.
void DrawPointerRightUpShape(TCanvas* Canvas, const TRect& R, int32_t Code, int32_t Steps, TGDIPGradient Gradient,
                             const TPolygonColors& Colors) {
    const int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, hh = R.Height() / 2, hw = R.Width() / 2;
    std::vector<TPoint> P;
    switch (Code) {
    case 0: P = {{L, T}, {Rt, T}, {Rt, B}, {L + hh, B}}; break;
    case 1: P = {{L, T}, {Rt, T}, {Rt - hh, B}, {L, B}}; break;
    case 2: P = {{L, T + hw}, {Rt, T}, {Rt, B}, {L, B}}; break;
    case 3: P = {{L, T}, {Rt, T}, {Rt, B}, {L, B - hw}}; break;
    case 4: P = {{L, T}, {Rt, T}, {Rt - hh, B}, {L + hh, B}}; break;
    default: P = {{L, T + hw}, {Rt, T}, {Rt, B}, {L, B - hw}}; break;
    }
    DrawPolygonShape(Canvas, R, P, Steps, Gradient, Colors, {L + hw, T + 2}, {L + hw, B - 2});
}

void DrawPointerLeftUpShape(TCanvas* Canvas, const TRect& R, int32_t Code, int32_t Steps, TGDIPGradient Gradient,
                            const TPolygonColors& Colors) {
    // Codes 0 and 1 mirror each other, so swapping them gives the left-hand form; code 4 is
    // symmetric, and the remaining codes slant right corners instead of left ones.
    if (Code == 0 || Code == 1) return DrawPointerRightUpShape(Canvas, R, 1 - Code, Steps, Gradient, Colors);
    const int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, hh = R.Height() / 2, hw = R.Width() / 2;
    std::vector<TPoint> P;
    switch (Code) {
    case 2: P = {{L, T}, {Rt, T + hw}, {Rt, B}, {L, B}}; break;
    case 3: P = {{L, T}, {Rt, T}, {Rt, B - hw}, {L, B}}; break;
    case 4: P = {{L, T}, {Rt, T}, {Rt - hh, B}, {L + hh, B}}; break;
    default: P = {{L, T}, {Rt, T + hw}, {Rt, B - hw}, {L, B}}; break;
    }
    DrawPolygonShape(Canvas, R, P, Steps, Gradient, Colors, {L + hw, T + 2}, {L + hw, B - 2});
}

}  // namespace StyTrackBar
