// The track bar's thumb, step buttons and rating items.
#include "styled/StyTrackBar.h"
#include "styled/StyTrackBarDraw.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

using namespace StyTrackBar;
using ComCtrls::tmBoth;
using ComCtrls::tmTopLeft;

namespace {

void ColorLine(TCanvas* Canvas, TColor Color, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Canvas->Pen()->SetColor(Color);
    DrawLine(Canvas, X1, Y1, X2, Y2);
}

struct TThumbState {
    TGDIPPicture* Picture;
    TColor Border, Color, To, Mirror, MirrorTo;
};

// Down wins over hot, and disabled replaces both. The colours come from the chosen state as they
// are, while an empty picture for that state falls back on the normal picture. A thumb with only a
// normal picture therefore shows it in every state.
TThumbState StateOf(TTrackBarThumb& O, bool Down, bool Hot, bool Enabled) {
    TThumbState S{O.Picture(), O.BorderColor(), O.Color(), O.ColorTo(), O.ColorMirror(), O.ColorMirrorTo()};
    if (Down) {
        if (!O.PictureDown()->Empty()) S.Picture = O.PictureDown();
        S = {S.Picture, O.BorderColorDown(), O.ColorDown(), O.ColorDownTo(), O.ColorMirrorDown(), O.ColorMirrorDownTo()};
    } else if (Hot) {
        if (!O.PictureHot()->Empty()) S.Picture = O.PictureHot();
        S = {S.Picture, O.BorderColorHot(), O.ColorHot(), O.ColorHotTo(), O.ColorMirrorHot(), O.ColorMirrorHotTo()};
    }
    if (!Enabled) {
        S = {O.PictureDisabled()->Empty() ? O.Picture() : O.PictureDisabled(), O.BorderColorDisabled(),
             O.ColorDisabled(), O.ColorDisabledTo(), O.ColorMirrorDisabled(), O.ColorMirrorDisabledTo()};
    }
    return S;
}

// The direction code of the polygon thumbs from the tick position.
int32_t PolygonCode(ComCtrls::TTickMark Ticks, bool Vertical) {
    // Yields 0 to 5, a different code for each pair of tick side and direction; any position other
    // than tmTopLeft and tmBoth counts as bottom right.
    if (Ticks == tmTopLeft) return Vertical ? 0 : 2;
    if (Ticks == tmBoth) return Vertical ? 4 : 5;
    return Vertical ? 1 : 3;
}

}  // namespace

void TCustomTrackBar::PaintThumb() { DrawThumb(FThumb.get(), GetThumbRect(), FPosition, FThumbDown, FThumbHot); }

// A thumb drawn once is put back while nothing its look depends on changed and it lands on the
// same pixels as then (a drag along a plain groove).
void TCustomTrackBar::DrawThumb(TTrackBarThumb* O, const TRect& R, int32_t APosition, bool Down, bool Hot) {
    // A size below 1 means no thumb. With ShowAtMinMax off, the thumb also disappears at both ends
    // of the range.
    if (RatingMode() || O->Size() < 1) return;
    if (!O->ShowAtMinMax() && (APosition == FMin || APosition == FMax)) return;
    const TThumbState S = StateOf(*O, Down, Hot, Enabled());
    const TPen* Pen = Canvas()->Pen();
    // The two addresses tell apart thumbs and pictures that agree in everything else. R enters
    // only by its size, since the memo compares the pixels wherever the thumb lands. Whatever
    // DrawThumbFace comes to depend on must be covered here, directly or through FLookGeneration,
    // or an old face would be put back.
    TPaintMemo::TKey Key{FLookGeneration, reinterpret_cast<intptr_t>(O), reinterpret_cast<intptr_t>(S.Picture),
                         R.Width(), R.Height(), Down, Hot, Enabled(), Vertical(), FTickMark->Position(), S.Border,
                         S.Color, S.To, S.Mirror, S.MirrorTo, Pen->Width(), Pen->Style(), Pen->Mode()};
    // Anti-aliased outlines reach a pixel beyond the thumb's rectangle.
    const TRect Reach(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    FThumbMemo.Paint(Canvas()->Handle(), Reach, std::move(Key), [&] { DrawThumbFace(O, R, Down, Hot); });
}

void TCustomTrackBar::DrawThumbFace(TTrackBarThumb* O, const TRect& R, bool Down, bool Hot) {
    TCanvas* C = Canvas();
    // Must get the same arguments as the call in DrawThumb, so that the colours drawn are those in
    // the memo's key.
    const TThumbState S = StateOf(*O, Down, Hot, Enabled());
    // A picture replaces the whole face, border and grip included. It is drawn at its own size
    // from R's corner, so it may be smaller or larger than R.
    if (!S.Picture->Empty()) {
        S.Picture->GetImageSizes();
        S.Picture->SetTransparent(true);
        S.Picture->Draw(C, TRect(R.Left, R.Top, R.Left + S.Picture->Width(), R.Top + S.Picture->Height()));
        return;
    }
    const bool V = Vertical();
    const int32_t W = R.Width(), H = R.Height();
    const bool Style1 = O->DrawStyle() == 1;
    const TPolygonColors Polygon{S.Color, S.To, S.Border, clWhite};

    // The fill of the first four shapes, clipped to Region (GDI) or GdipRegion (glass).
    auto Fill = [&](HRGN Region, TGPGraphicsPath* GdipRegion, const TRect& GlassRect, bool Outline) {
        // The colours choose the fill. Without Color nothing is filled; Color alone gives a plain
        // fill; Color and To give a gradient; all four with both mirror colours give the glass
        // fill. One missing mirror colour is enough to fall back to the gradient. The first two
        // kinds clip by Region and lift the clip again, while the glass clips its own Graphics by
        // the path.
        if (S.Color == clNone) return;
        const HDC DC = C->Handle();
        if (S.To != clNone && (S.Mirror == clNone || S.MirrorTo == clNone)) {
            SelectClipRgn(DC, Region);
            DrawGradient(C, S.Color, S.To, GradientDirectionOf(O->Gradient()), R, O->GradientSteps());
            SelectClipRgn(DC, 0);
        } else if (S.To != clNone) {
            TGPGraphics Graphics(DC);
            TGPRegion Clip(GdipRegion);
            Graphics.SetClip(&Clip);
            DrawGlassFill(&Graphics, C, GlassRect, V, O->GradientMirror(), O->Gradient(),
                          {S.MirrorTo, S.Mirror, S.To, S.Color, Outline ? S.Border : clNone, Outline ? clWhite : clNone},
                          bsRound);
        } else {
            SelectClipRgn(DC, Region);
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(S.Color);
            C->FillRect(R);
            SelectClipRgn(DC, 0);
        }
    };

    switch (O->Shape()) {
    case tsPointer: {
        const ComCtrls::TTickMark Ticks = FTickMark->Position();
        const bool Across = !V || Style1;
        const int32_t h = V ? H / 2 : W / 2;
        auto Path = CreatePointerPath(R, h, Ticks, V);
        const TGdiObjectOwner Region(CreateRectRgnIndirect(R));
        Fill(Region, Path.get(), R, false);
        if (S.Border != clNone || Style1) {
            if (S.Border != clNone) {
                TGPGraphics Graphics(C->Handle());
                // Three nested outlines, each a pixel further in: white, border colour, white. The
                // pointer's h shrinks along with the rectangle, for example 10, 9, 8.
                for (int32_t I = 0; I < 3; ++I) {
                    auto Ring = CreatePointerPath(TRect(R.Left + I, R.Top + I, R.Right - I, R.Bottom - I), h - I,
                                                  Ticks, V);
                    TGPPen Pen(ColorToARGB(I == 1 ? S.Border : clWhite));
                    Graphics.DrawPath(&Pen, Ring.get());
                }
            }
            // A missing border colour gets here only with draw style 1, and the grip then takes
            // the fill colour.
            const TColor Grip = S.Border == clNone ? S.Color : S.Border;
            if (Across) {
                // The grip is centred on the thumb: for H 22, Half is (11 - 2) / 2 = 4, so the
                // line goes from 7 to 15 below R.Top.
                const int32_t X = R.Left + W / 2, Half = (H / 2 - 2) / 2;
                ColorLine(C, Grip, X, R.Top + H / 2 - Half, X, R.Top + H / 2 + Half);
            } else {
                const int32_t Y = R.Top + H / 2, Half = (W / 2 - 3) / 2;
                ColorLine(C, Grip, R.Left + W / 2 - Half, Y, R.Left + W / 2 + Half, Y);
            }
        }
        break;
    }
    case tsRectangle:
    case tsRoundRect: {
        // Draw style 1 draws nothing at all for these two shapes.
        if (Style1) break;
        const int32_t Radius = O->Shape() == tsRectangle ? 1 : 8;
        const TGdiObjectOwner Region(CreateRoundRectRgn(R.Left, R.Top, R.Right, R.Bottom, Radius, Radius));
        auto Path = CreateRoundRectPath(R.Left, R.Top, W, H, Radius);
        Fill(Region, Path.get(), TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1), false);
        // The outlines go inwards from white to the border colour, and the rectangle gets a third
        // one in white. The clear brush keeps them from covering the fill.
        if (S.Border != clNone) {
            C->Brush()->SetStyle(bsClear);
            C->Pen()->SetColor(clWhite);
            C->RoundRect(R.Left, R.Top, R.Right, R.Bottom, Radius, Radius);
            C->Pen()->SetColor(S.Border);
            C->RoundRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1, Radius, Radius);
            if (O->Shape() == tsRectangle) {
                C->Pen()->SetColor(clWhite);
                C->Rectangle(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
            }
        }
        // The grip runs across the direction of travel, over about the middle half of the thumb: W
        // 20 gives 6 to 14 from R.Left.
        if (V) ColorLine(C, S.Border, R.Left + W / 4 + 1, R.Top + H / 2, R.Left + W / 4 + 1 + W / 2 - 2, R.Top + H / 2);
        else ColorLine(C, S.Border, R.Left + W / 2, R.Top + H / 4 + 1, R.Left + W / 2, R.Top + H / 4 + 1 + H / 2 - 2);
        break;
    }
    case tsRound: {
        const int32_t Radius = O->Size() / 2;
        const TGdiObjectOwner Region(CreateRoundRectRgn(R.Left, R.Top, R.Right, R.Bottom, Radius, Radius));
        auto Path = CreateRoundRectPath(R.Left, R.Top, W, H, Radius);
        // Without draw style 1 the glass fill brings its own outline; with it, the outlines are
        // drawn below, so the fill leaves them out.
        Fill(Region, Path.get(), R, !Style1);
        C->Brush()->SetStyle(bsClear);
        if (Style1) {
            C->Pen()->SetColor(clWhite);
            C->RoundRect(R.Left, R.Top, R.Right, R.Bottom, Radius, Radius);
            C->Pen()->SetColor(S.Border);
            C->RoundRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1, Radius, Radius);
        } else {
            // A small dot in the border colour marks the middle: for W 20, CX is 11 and the dot
            // spans 9 to 13 from R.Left.
            const int32_t CX = R.Left + W / 2 + 1, CY = R.Top + H / 2 + 1;
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(S.Border);
            C->Pen()->SetColor(S.Border);
            C->RoundRect(CX - 2, CY - 2, CX + 2, CY + 2, 5, 5);
        }
        break;
    }
    case tsLine: {
        if (Style1) break;
        // Four lines side by side form the thumb, with S.Color on the centre line: for H 20 on a
        // vertical bar they take rows 9 to 12 below R.Top. No border is drawn.
        const TColor Colors[4] = {S.To, S.Color, BlendColor(S.Color, clWhite, 60), BlendColor(S.Color, clWhite, 10)};
        const int32_t Centre = V ? R.Top + H / 2 : R.Left + W / 2;
        for (int32_t I = 0; I < 4; ++I) {
            const int32_t At = Centre - 1 + I;
            if (V) ColorLine(C, Colors[I], R.Left, At, R.Right, At);
            else ColorLine(C, Colors[I], At, R.Top, At, R.Bottom);
        }
        break;
    }
    // The remaining shapes get their colours through Polygon, which has no mirror colours, so
    // those settings have no effect on them.
    case tsPointerLeftUp:
        DrawPointerLeftUpShape(C, R, PolygonCode(FTickMark->Position(), V), O->GradientSteps(), O->Gradient(), Polygon);
        break;
    case tsPointerRightUp:
        DrawPointerRightUpShape(C, R, PolygonCode(FTickMark->Position(), V), O->GradientSteps(), O->Gradient(), Polygon);
        break;
    case tsTriangle:
        DrawTriangleShape(C, R, O->GradientSteps(), O->Gradient(), Polygon, PolygonCode(FTickMark->Position(), V));
        break;
    // The left and right triangles have fixed codes that depend on the direction alone, not on
    // where the ticks are.
    case tsTriangleLeft: DrawTriangleShape(C, R, O->GradientSteps(), O->Gradient(), Polygon, V ? 2 : 0); break;
    case tsTriangleRight: DrawTriangleShape(C, R, O->GradientSteps(), O->Gradient(), Polygon, V ? 3 : 1); break;
    }
}

// --- step buttons ---------------------------------------------------------------------------

void TCustomTrackBar::PaintButtons() {
    if (RatingMode() || !FButtons->Visible()) return;
    PaintMinButton();
    PaintMaxButton();
}

namespace {

struct TButtonLook {
    TColor Border, Color, To, Mirror, MirrorTo;
    TGDIPPicture* Picture;
};

// Down wins over hot, as in StateOf, but an empty down or hot picture does not fall back on the
// normal one: PaintButtonFace then fills the face with that state's colours.
TButtonLook LookOf(TTrackBarButtons& B, bool Down, bool Hot, bool Max) {
    if (Down)
        return {B.BorderColorDown(), B.ColorDown(), B.ColorDownTo(), B.ColorMirrorDown(), B.ColorMirrorDownTo(),
                Max ? B.MaxPictureDown() : B.MinPictureDown()};
    if (Hot)
        return {B.BorderColorHot(), B.ColorHot(), B.ColorHotTo(), B.ColorMirrorHot(), B.ColorMirrorHotTo(),
                Max ? B.MaxPictureHot() : B.MinPictureHot()};
    return {B.BorderColor(), B.Color(), B.ColorTo(), B.ColorMirror(), B.ColorMirrorTo(),
            Max ? B.MaxPicture() : B.MinPicture()};
}

// One bar of a plus or minus sign: outlined in the fill colour, its two middle lines in the
// border colour.
void SignBar(TCanvas* C, const TRect& Bar, const TButtonLook& L) {
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(L.Color);
    C->Rectangle(Bar);
    // The loops leave out the outline on both sides, so a bar 4 pixels thick gets two inner lines
    // and one 3 pixels thick gets one. A square bar counts as lying.
    if (Bar.Width() >= Bar.Height()) {
        for (int32_t Y = Bar.Top + 1; Y < Bar.Bottom - 1; ++Y) ColorLine(C, L.Border, Bar.Left + 1, Y, Bar.Right - 1, Y);
    } else {
        for (int32_t X = Bar.Left + 1; X < Bar.Right - 1; ++X) ColorLine(C, L.Border, X, Bar.Top + 1, X, Bar.Bottom - 1);
    }
}

}  // namespace

// The face of a step button in area A: its picture at its own size (Top overrides the top), or
// the glass fill. Returns the filled area the sign is centred in, NoRect after a picture.
TRect TCustomTrackBar::PaintButtonFace(const TRect& A, bool Down, bool Hot, bool Max) {
    TCanvas* C = Canvas();
    const TButtonLook L = LookOf(*FButtons, Down, Hot, Max);
    const int32_t Size = FButtons->Size();
    if (!L.Picture->Empty()) {
        L.Picture->GetImageSizes();
        // A picture taller than the button on the lower end of a vertical bar is aligned to the
        // bottom of A: with A.Bottom 200 and a height of 30 it starts at 170. Elsewhere it starts
        // at A.Top.
        const int32_t Top = Max && Vertical() && L.Picture->Height() > Size ? A.Bottom - L.Picture->Height() : A.Top;
        // Only a horizontal bar cuts the picture to the button's area; on a vertical one it may
        // reach beyond A.
        if (!Vertical()) SelectClipRgn(C->Handle(), TGdiObjectOwner(CreateRectRgnIndirect(A)));
        L.Picture->Draw(C, TRect(A.Left, Top, A.Left + L.Picture->Width(), Top + L.Picture->Height()));
        SelectClipRgn(C->Handle(), 0);
        return NoRect;
    }
    const TGlassColors Colors{L.MirrorTo, L.Mirror, L.To, L.Color, L.Border, BlendColor(L.Border, clWhite, 30)};
    if (FButtons->Shape() != bsRound) {
        DrawGlassFill(nullptr, C, A, Vertical(), FButtons->GradientMirror(), FButtons->Gradient(), Colors, bsRectangle);
        return A;
    }
    // The circle is centred across the bar: with A 30 wide and Size 20 on a vertical bar, X is
    // A.Left + 5. Along the bar it starts at the edge of A.
    const int32_t X = Vertical() ? A.Left + (A.Width() - Size) / 2 : A.Left;
    const int32_t Y = Vertical() ? A.Top : A.Top + (A.Height() - Size) / 2;
    TGPGraphics Graphics(C->Handle());
    auto Circle = CreateRoundRectPath(X, Y, Size, Size, Size / 2);
    TGPRegion Clip(Circle.get());
    Graphics.SetClip(&Clip);
    // Filled keeps the full extent of A along the bar, and the clip set above cuts the fill down
    // to the circle.
    const TRect Filled = Vertical() ? TRect(X, A.Top, X + Size, A.Bottom) : TRect(A.Left, Y, A.Right, Y + Size);
    DrawGlassFill(&Graphics, C, Filled, Vertical(), FButtons->GradientMirror(), FButtons->Gradient(), Colors, bsRound);
    Graphics.ResetClip();
    return Filled;
}

void TCustomTrackBar::PaintMinButton() {
    const TRect Filled = PaintButtonFace(GetMinButtonRect(), FMinDown, FMinHot, false);
    // NoRect means a picture was drawn, which takes the place of the sign as well.
    if (Filled == NoRect) return;
    const TButtonLook L = LookOf(*FButtons, FMinDown, FMinHot, false);
    const int32_t Len = FButtons->Size() / 2;
    const int32_t CX = (Filled.Left + Filled.Right) / 2, CY = (Filled.Top + Filled.Bottom) / 2;
    const bool Upright = Vertical() && FButtons->RotateText();
    // The minus is Size / 2 long and 4 thick: Size 20 gives CX - 5 to CX + 5. Only on a vertical
    // bar with RotateText does it stand upright.
    SignBar(Canvas(),
            Upright ? TRect(CX - 2, CY - Len / 2, CX + 2, CY - Len / 2 + Len)
                    : TRect(CX - Len / 2, CY - 2, CX - Len / 2 + Len, CY + 2),
            L);
}

void TCustomTrackBar::PaintMaxButton() {
    const TRect Filled = PaintButtonFace(GetMaxButtonRect(), FMaxDown, FMaxHot, true);
    if (Filled == NoRect) return;
    const TButtonLook L = LookOf(*FButtons, FMaxDown, FMaxHot, true);
    int32_t K = FButtons->Size() / 2 - 4;
    // Keeps the arm length even, so that it splits equally around the centre: Size 22 gives K 7,
    // raised to 8, and Len 12, 6 pixels to each side.
    if (K % 2) ++K;
    const int32_t Len = K + 4;
    const int32_t CX = (Filled.Left + Filled.Right) / 2, CY = (Filled.Top + Filled.Bottom) / 2;
    SignBar(Canvas(), TRect(CX - Len / 2, CY - 2, CX - Len / 2 + Len, CY + 2), L);
    // The upright bar is 3 wide, with a single inner line, and is drawn second, so its outline
    // cuts through the lying bar where they cross.
    SignBar(Canvas(), TRect(CX - 1, CY - Len / 2, CX + 2, CY - Len / 2 + Len), L);
}

// --- rating ---------------------------------------------------------------------------------

void TCustomTrackBar::PaintRating() {
    // FMin stands for no rating and has no item: a range of 0 to 5 gives the items 1 to 5. The
    // 64-bit counter can pass FMax even at the top of the int32_t range. The first value without a
    // rectangle ends the row.
    for (int64_t V = static_cast<int64_t>(FMin) + 1; V <= FMax; ++V) {
        if (GetRatingRect(static_cast<int32_t>(V)) == NoRect) break;
        PaintRatingItem(static_cast<int32_t>(V));
    }
}

void TCustomTrackBar::PaintRatingItem(int32_t Value) {
    if (!RatingMode() || Value <= FMin) return;
    const TRect R = GetRatingRect(Value);
    if (R.Left <= 0 || R.Bottom <= 0) return;
    // Items up to and including FPosition are active: at position 3 of 5, items 1 to 3 use
    // FRateActive, 4 and 5 FRateInActive.
    TGDIPPicture* Picture = FPosition < Value ? FRateInActive.get() : FRateActive.get();
    if (Picture->Empty()) return;
    Picture->SetTransparent(true);
    Picture->Draw(Canvas(), TRect(R.Left, R.Top, R.Left + Picture->Width(), R.Top + Picture->Height()));
}
