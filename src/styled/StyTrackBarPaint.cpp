/*
 * Paints the control in layers from back to front: background, label, slider bar and ticks as one
 * group, then thumb, step buttons and focus frame. In rating mode only the background and the
 * rating items are drawn. While the first group does not depend on the position, it goes through
 * FGrooveMemo, which can put back remembered pixels instead of drawing. The painters share one
 * canvas whose pen, brush and font keep what was set last, so the order of calls and the resets at
 * the end of a painter matter.
 */
#include "styled/StyTrackBar.h"
#include "styled/StyTrackBarDraw.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "ui/ImgList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace StyTrackBar;
using ComCtrls::tmBoth;
using ComCtrls::tmBottomRight;
using ComCtrls::tmTopLeft;

namespace {

// Draws Picture at its own size at (X, Y), see-through where it is transparent.
void DrawAtOwnSize(TCanvas* Canvas, TGDIPPicture* Picture, int32_t X, int32_t Y) {
    Picture->GetImageSizes();
    Picture->SetTransparent(true);
    Picture->Draw(Canvas, TRect(X, Y, X + Picture->Width(), Y + Picture->Height()));
}

// Two colours as the painter fills with them: none, plain, or a stepped gradient.
void FillTwoColors(TCanvas* Canvas, TColor First, TColor Second, StyTrackBar::TGradientDirection Direction, const TRect& R,
                   int32_t Steps) {
    // clNone stands for a missing colour. With both missing, the pixels beneath stay; with one
    // missing, the other fills R plainly, whichever argument it came in.
    if (First == clNone && Second == clNone) return;
    if (Second == clNone || First == clNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(First == clNone ? Second : First);
        Canvas->FillRect(R);
        return;
    }
    DrawGradient(Canvas, First, Second, Direction, R, Steps);
}

}  // namespace

void TCustomTrackBar::Paint() {
    if (FTransparent) DrawParentBackground(this, Canvas()->Handle());
    if (RatingMode()) {
        PaintBackground();
        PaintRating();
        return;
    }
    auto PaintGroove = [this] {
        PaintBackground();
        PaintLabel();
        PaintSlider();
        PaintTicks();
    };
    if (GrooveStandsStill()) {
        const TPen* Pen = Canvas()->Pen();
        const TRect C = ClientRect();
        // FPosition is left out because GrooveStandsStill has ruled out the parts that follow it.
        // The pen's width, style and mode are in because the painters draw with the pen partly as
        // they find it. Any setting that changes the groove must reach this key, directly or
        // through FLookGeneration, or outdated pixels would be put back.
        TPaintMemo::TKey Key{FLookGeneration, C.Width(), C.Height(), Enabled(), Vertical(), Color(), FColorDisabled,
                             FColorDisabledTo, FBorderColorDisabled, FMin, FMax, FTickTextSize, Pen->Width(),
                             Pen->Style(), Pen->Mode()};
        FGrooveMemo.Paint(Canvas()->Handle(), C, std::move(Key), PaintGroove);
    } else {
        PaintGroove();
    }
    PaintThumb();
    PaintButtons();
    if (Focused() && FShowFocus) {
        const TRect C = ClientRect();
        DrawFocusFrame(Canvas(), TRect(C.Left, C.Top, C.Right - 1, C.Bottom - 1), clBlack);
    }
}

// The background, label, groove and ticks look the same at every position: no label, no
// completed part, no tick only at the thumb, no tick handler or tick images.
bool TCustomTrackBar::GrooveStandsStill() const {
    // A new part of PaintLabel, PaintSlider or PaintTicks that follows FPosition or calls a
    // handler needs a condition here too, otherwise the memo would put back a groove drawn for
    // another position.
    const TTrackBarSlider& S = *FSlider;
    return !FTrackLabel->Visible() && !OnDrawTick && !FTickImages && !FTickMark->ShowImageAtThumbOnly() &&
           S.ColorCompleted() == clNone && S.ColorCompletedDisabled() == clNone && S.PictureCompleted()->Empty() &&
           S.PictureCompletedDisabled()->Empty();
}

void TCustomTrackBar::PaintBackground() {
    TCanvas* C = Canvas();
    const TRect Area = ClientRect();
    const bool On = Enabled();
    TGDIPPicture* Picture = On || FBackGroundDisabled->Empty() ? FBackGround.get() : FBackGroundDisabled.get();
    const TColor First = On ? Color() : FColorDisabled;
    const TColor Second = On ? FColorTo : FColorDisabledTo;
    const TColor Border = On ? FBorderColor : FBorderColorDisabled;
    if (Picture->Empty()) {
        if (!FTransparent) FillTwoColors(C, First, Second, FDirection, Area, 80);
    } else if (FBackGroundStretched) {
        Picture->GetImageSizes();
        TBitmap Bitmap(Picture->Width(), Picture->Height());
        Bitmap.SetTransparent(true);
        Picture->Draw(Bitmap.Canvas(), TRect(0, 0, Picture->Width(), Picture->Height()));
        C->StretchDraw(Area, &Bitmap);
    } else {
        DrawAtOwnSize(C, Picture, Area.Left, Area.Top);
    }
    // The clear brush keeps Rectangle from filling over the background just drawn. The width goes
    // back to 1 because the outlines and ticks drawn later set only the pen's colour.
    if (Border != clNone && FFrameWidth >= 1) {
        C->Pen()->SetColor(Border);
        C->Pen()->SetWidth(FFrameWidth);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(Area);
        C->Pen()->SetWidth(1);
    }
}

void TCustomTrackBar::PaintLabel() {
    if (!FTrackLabel->Visible()) return;
    TCanvas* C = Canvas();
    C->Font()->Assign(FTrackLabel->Font());
    std::string Text;
    GetLabelText(Text);
    C->Brush()->SetStyle(bsClear);
    if (!Vertical()) {
        TRect R = GetLabelRect(false);
        const TLabelPosition P = FTrackLabel->Position();
        // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE. Left
        // alignment is the zero default and needs no flag.
        UINT Format = DT_SINGLELINE;
        if (P == lpTopCenter || P == lpBottomCenter) Format |= DT_CENTER;
        if (P == lpTopRight || P == lpBottomRight) Format |= DT_RIGHT;
        Format |= (P == lpTopCenter || P == lpTopLeft || P == lpTopRight) ? DT_VCENTER : DT_BOTTOM;
        DrawText(C->Handle(), Text, &R, Format);
        return;
    }
    const TRect R = GetLabelRect(true);
    // Orientation counts tenths of a degree anticlockwise, so -2700 equals a quarter turn
    // anticlockwise and the text reads upwards. Going back to 0 keeps later text in this font
    // upright.
    C->Font()->SetOrientation(-2700);
    C->TextOut(R.Left + 3, R.Top, Text);
    C->Font()->SetOrientation(0);
}

void TCustomTrackBar::PaintSlider() {
    if (RatingMode() || FSlider->Size() <= 0 || !FSlider->Visible()) return;
    TCanvas* C = Canvas();
    const bool On = Enabled();
    const TRect S = GetSliderRect();
    TTrackBarSlider& O = *FSlider;
    TGDIPPicture* Picture = On || O.PictureDisabled()->Empty() ? O.Picture() : O.PictureDisabled();
    TGDIPPicture* Completed = On ? O.PictureCompleted() : O.PictureCompletedDisabled();
    const TColor Border = On ? O.BorderColor() : O.BorderColorDisabled();
    const TColor Fill = On ? O.Color() : O.ColorDisabled();
    const TColor FillTo = On ? O.ColorTo() : O.ColorDisabledTo();
    const TColor Done = On ? O.ColorCompleted() : O.ColorCompletedDisabled();
    const TColor DoneTo = On ? O.ColorCompletedTo() : O.ColorCompletedDisabledTo();

    TRect Rest = S, Part = NoRect;
    if (Done != clNone || !Completed->Empty()) {
        const TRect T = GetThumbRect();
        // Nothing is completed at FMin, so Rest stays the whole bar. Being tested first, this case
        // also decides when FMin equals FMax.
        if (FPosition == FMin) {
        } else if (FPosition == FMax) {
            Part = S;
            Rest = NoRect;
        } else if (Vertical()) {
            // A vertical bar fills from the bottom, so the completed part lies below the thumb's
            // middle, and Rest reaches one row into it.
            const int32_t Mid = T.Top + FThumb->Width() / 2;
            Part = TRect(S.Left, Mid, S.Right, S.Bottom);
            Rest = TRect(S.Left, S.Top, S.Right, Mid + 1);
        } else {
            // With S from 10 to 110 and a thumb 10 wide at 40, Mid is 45: Part covers 10 to 45,
            // Rest 44 to 110. The shared pixel rules out a gap, and Rest, painted second, wins it.
            const int32_t Mid = T.Left + FThumb->Width() / 2;
            Part = TRect(S.Left, S.Top, Mid, S.Bottom);
            Rest = TRect(Mid - 1, S.Top, S.Right, S.Bottom);
        }
    }
    TGdiObjectOwner Rounded;
    if (O.Rounded() && Picture->Empty()) {
        // The clip rounds the corners of the colour fill with the same 7 by 7 ellipse as the
        // outline, and is lifted before that outline is drawn.
        Rounded.reset(CreateRoundRectRgn(S.Left, S.Top, S.Right, S.Bottom, 7, 7));
        SelectClipRgn(C->Handle(), Rounded);
    }
    if (Picture->Empty()) {
        if (Part != NoRect) FillTwoColors(C, Done, DoneTo, O.Direction(), Part, O.GradientSteps());
        if (Rest != NoRect) FillTwoColors(C, Fill, FillTo, O.Direction(), Rest, O.GradientSteps());
    } else {
        // A stretched picture is fitted into its own part. Otherwise both pictures start at the
        // bar's top left corner and are clipped to their part, so moving the thumb uncovers a
        // picture rather than shifting it.
        auto DrawPart = [&](TGDIPPicture* P, const TRect& Into) {
            if (Into == NoRect || P->Empty()) return;
            P->GetImageSizes();
            if (O.PictureStretched()) {
                P->Draw(C, Into);
                return;
            }
            SelectClipRgn(C->Handle(), TGdiObjectOwner(CreateRectRgnIndirect(Into)));
            DrawAtOwnSize(C, P, S.Left, S.Top);
            SelectClipRgn(C->Handle(), 0);
        };
        if (Part != NoRect && Part.Left > 0 && Part.Right > 0) DrawPart(Completed, Part);
        DrawPart(Picture, Rest);
    }
    if (Rounded) {
        SelectClipRgn(C->Handle(), 0);
        Rounded.reset();
    }
    if (Border == clNone) return;
    C->Brush()->SetStyle(bsClear);
    if (O.Rounded()) {
        C->Pen()->SetColor(Border);
        C->RoundRect(S.Left, S.Top, S.Right, S.Bottom, 7, 7);
        if (O.Border3D()) {
            C->Pen()->SetColor(clWhite);
            C->RoundRect(S.Left + 1, S.Top + 1, S.Right - 1, S.Bottom - 1, 7, 7);
        }
    } else if (O.Border3D()) {
        Draw3DFrame(C, S, true, BlendColor(Border, clWhite, 10), Border);
    } else {
        C->Pen()->SetColor(Border);
        C->Rectangle(S);
    }
}

void TCustomTrackBar::PaintTicks() {
    if (RatingMode() || FTickMark->Size() <= 0 || FTickMark->Style() != ComCtrls::tsAuto) return;
    TCanvas* C = Canvas();
    TTrackBarTick& O = *FTickMark;
    TRect TL = GetTopLeftTickRect();
    TRect BR = GetBottomRightTickRect();
    // Text takes the outer edge of each band: a top band from 0 to 30 with a text size of 12 keeps
    // 12 to 30 for its lines. NoRect must stay unchanged, as the loop below tests for it.
    if (O.ShowText()) {
        if (TL != NoRect) (Vertical() ? TL.Left : TL.Top) += FTickTextSize;
        if (BR != NoRect) (Vertical() ? BR.Right : BR.Bottom) -= FTickTextSize;
    }
    const TRect Track = GetTrackRect();
    const int32_t Length = Vertical() ? Track.Height() : Track.Width();
    const TColor TickColor = Enabled() ? O.Color() : O.ColorDisabled();

    // Without a handler only the values the filters keep are visited, and a plain line that
    // lands on the pixel of the one before it is not drawn twice.
    const bool Handler = static_cast<bool>(OnDrawTick);
    const int32_t Steps = O.ShowImageAtSteps();
    int64_t First = FMin, Last = FMax, Stride = 1;
    if (!Handler && O.ShowImageAtThumbOnly()) {
        First = Last = FPosition;
    } else if (!Handler && Steps > 1) {
        // Moves First up to a multiple of Steps. The remainder takes the sign of First, hence two
        // cases: with Steps 5, 7 leaves 2 and goes up 3 to 10, while -7 leaves -2 and goes up 2 to
        // -5.
        const int64_t R = First % Steps;
        First += R == 0 ? 0 : (R < 0 ? -R : Steps - R);
        Stride = Steps;
    }
    const bool PlainLines = !Handler && !FTickImages && !O.ShowText() && !O.Line3D();

    auto Visit = [&](int64_t V64, const TRect& Band, ComCtrls::TTickMark Which) {
        const int32_t V = static_cast<int32_t>(V64);
        const int32_t S = TickOffset(V, Length);
        TPoint Location;
        if (!Vertical()) Location = TPoint{Band.Left + S, Band.Top};
        else Location = Which == tmTopLeft ? TPoint{Band.Left, Band.Bottom - S} : TPoint{Band.Right - O.Size(), Band.Bottom - S};
        bool DefaultDraw = true;
        int32_t LineLength = O.Size();
        std::string Text;
        TColor LineColor = TickColor;
        TColor TextColor = O.Font()->Color();
        // With a handler, Text starts out empty, and an empty Text draws no label below.
        if (Handler) OnDrawTick(this, C, Location, V, Which, LineLength, LineColor, TextColor, Text, DefaultDraw);
        else if (O.ShowText()) Text = std::to_string(V);
        C->Pen()->SetColor(LineColor);
        // With a handler every value is visited, so the filters are applied here, after the call;
        // the handler also hears of ticks that are then not drawn.
        if (DefaultDraw && O.ShowImageAtThumbOnly()) DefaultDraw = V == FPosition;
        if (DefaultDraw && Steps > 1) DefaultDraw = V % Steps == 0;
        if (!DefaultDraw) return;
        const int32_t X = Location.X, Y = Location.Y;
        if (!FTickImages) {
            if (!Vertical()) {
                const int32_t Y1 = Which == tmTopLeft ? Band.Top : Band.Bottom - LineLength;
                DrawLine(C, X, Y1, X, Y1 + LineLength);
                if (O.Line3D()) {
                    C->Pen()->SetColor(BlendColor(LineColor, clWhite, 10));
                    DrawLine(C, X + 1, Y1, X + 1, Y1 + LineLength);
                }
            } else {
                const int32_t X1 = Which == tmTopLeft ? Band.Left : Band.Right - LineLength;
                DrawLine(C, X1, Y, X1 + LineLength, Y);
                if (O.Line3D()) {
                    C->Pen()->SetColor(BlendColor(LineColor, clWhite, 10));
                    DrawLine(C, X1, Y - 1, X1 + LineLength, Y - 1);
                }
            }
        } else if (FTickImages->Count() > 0 && V >= 0) {
            // With 3 images the values 0 to 3 show images 0, 1, 2 and 0 again. Negative values get
            // no image but keep their text.
            const int32_t Index = V < FTickImages->Count() ? V : 0;
            if (!Vertical()) FTickImages->Draw(C, X - FTickImages->Width() / 2, Band.Top, Index, Enabled());
            else FTickImages->Draw(C, Location.X, Y - FTickImages->Height() / 2, Index, Enabled());
        }
        if (!O.ShowText() || Text.empty()) return;
        const TSize Size = GetTextSize(C, O.Font(), Text);
        C->Font()->Assign(O.Font());
        C->Font()->SetColor(TextColor);
        C->Brush()->SetStyle(bsClear);
        if (!Vertical()) {
            // Band.Top was moved down by FTickTextSize above; taking it off again puts the text 2
            // pixels below the band's original top.
            const int32_t Top = Which == tmTopLeft ? Band.Top + 2 - FTickTextSize : Band.Bottom + 2;
            C->TextOut(X - Size.cx / 2, Top, Text);
        } else if (!O.RotateFontVert()) {
            if (Which == tmTopLeft) C->TextOut(Band.Left - 2 - Size.cx, Y - FTickTextSize / 2, Text);
            else C->TextOut(Band.Left + O.Size() + 2, Y - FTickTextSize / 2, Text);
        } else if (Which == tmTopLeft) {
            C->Font()->SetOrientation(-2700);
            C->TextOut(Band.Left + 2 - FTickTextSize, Y + Size.cx / 2, Text);
        } else {
            // Turned clockwise, the text reads downwards and extends to the left of its start
            // point, so it starts at the band's original right edge, half its width above the
            // tick.
            C->Font()->SetOrientation(-900);
            C->TextOut(Band.Right + FTickTextSize, Y - Size.cx / 2, Text);
        }
    };

    // Plain lines: after a drawn line, jump to about the first value that reaches the next
    // pixel, so a wide range costs a pass per pixel rather than per value.
    const double Range = static_cast<double>(FMax) - FMin;
    const double Room = std::max(Length - FThumb->Width(), 0);
    int32_t LastOffset = INT32_MIN;
    // Plain lines outside the area being painted are not drawn at all.
    const TRect Clip = C->ClipRect();
    const int32_t BandStart = Vertical() ? (BR != NoRect ? BR.Bottom : TL.Bottom) : (BR != NoRect ? BR.Left : TL.Left);
    // The clip's edges become tick offsets, widened by one. Vertical offsets grow upwards, so the
    // clip's bottom gives the lower limit: BandStart 200 and a clip from 50 to 80 give 119 to 151.
    const int32_t ClipFrom = Vertical() ? BandStart - Clip.Bottom - 1 : Clip.Left - BandStart - 1;
    const int32_t ClipTo = Vertical() ? BandStart - Clip.Top + 1 : Clip.Right - BandStart + 1;
    if (PlainLines && Room > 0 && Range > 0) {
        // Only the values whose lines can land in the painted area (a pixel of slack each side).
        const int64_t From = FMin + static_cast<int64_t>(std::floor((ClipFrom - 1.0) * Range / Room)) - Stride;
        const int64_t To = FMin + static_cast<int64_t>(std::ceil((ClipTo + 1.0) * Range / Room)) + Stride;
        // Whole strides keep First on the multiples of Steps: from 10, with Stride 5 and From 23,
        // it goes to 20. If To lies below First, the loop does not run.
        if (From > First) First += (From - First) / Stride * Stride;
        Last = std::min(Last, To);
    }
    for (int64_t V = First; V <= Last;) {
        const int32_t S = TickOffset(static_cast<int32_t>(V), Length);
        if (!PlainLines || (S != LastOffset && S >= ClipFrom && S <= ClipTo)) {
            if (TL != NoRect) Visit(V, TL, tmTopLeft);
            if (BR != NoRect) Visit(V, BR, tmBottomRight);
            LastOffset = S;
        }
        int64_t Next = V + Stride;
        if (PlainLines) {
            // Room at 0 would make the jump below divide by zero, and with Range at 0 there is no
            // further value, so one pass is enough.
            if (Room <= 0 || Range <= 0) break;
            const double Want = FMin + std::ceil((S + 1.0) * Range / Room);
            // With FMin 0, Range 10000 and Room 100, a pixel holds 100 values: at offset 5 Want is
            // 600 and Next becomes 599, one stride early to allow for rounding. The max keeps Next
            // at V + Stride or beyond, so the loop always advances.
            if (Want > static_cast<double>(Next))
                Next = std::max(Next, First + static_cast<int64_t>((Want - First) / Stride) * Stride - Stride);
        }
        V = Next;
    }
}
