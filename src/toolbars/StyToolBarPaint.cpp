// The toolbar's own painting under its controls: background, bevel, drag grip, right handle
// with its marks, and the frame.
#include "toolbars/StyToolBar.h"

#include "platform/win/Gdi.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyDockRows.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"

namespace {

using namespace StyToolBar;

// Pen strokes from point to point; a pair with equal ends is one pixel.
void Stroke(TCanvas* C, std::initializer_list<TPoint> Points) {
    const TPoint* P = Points.begin();
    C->MoveTo(P->X, P->Y);
    for (++P; P != Points.end(); ++P) C->LineTo(P->X, P->Y);
}

void Pixel(TCanvas* C, int X, int Y, TColor Colour) { C->SetPixels(X, Y, Colour); }

// Rectangle outlines with the pen, so the pen takes the fill colour too; otherwise the edge would
// keep the colour of the last stroke.
void FillSolid(TCanvas* C, TColor Colour, const TRect& R) {
    C->Pen()->SetColor(Colour);
    C->Brush()->SetColor(Colour);
    C->Rectangle(R);
}

}  // namespace

// Works from back to front: caption, background, bevel, grip and handle, corners, frame. Each step
// paints over the ones before, so their order decides what stays visible.
void TStyCustomToolBar::Paint() {
    TCanvas* C = Canvas();
    TCustomStyToolBarStyler* S = FCurrentStyler;
    const bool Floating = FToolBarState == tsFloating;
    const TRect CaptionRect = GetCaptionRect();
    if (Floating) DrawCaptionBar(CaptionRect);
    else if (FShowCaption) DrawCaptionStrip(CaptionRect);
    TRect Content = GetContentRect();
    // Right and Bottom now lie one past the client area. RoundCorners counts its pixels from these
    // values, and the rounded frame takes the one off again.
    ++Content.Right;
    ++Content.Bottom;

    TGradientBackground* Back = S->Color();
    TColor Color1 = Back->Color(), Color2 = Back->ColorTo();
    int Steps = Back->Steps();
    bool Horizontal = Back->Direction() == gdHorizontal;
    // On a vertical bar the gradient turns with the bar, so it still runs across the short side if
    // it did so on a horizontal one. With FParentStyler set the direction stays as the styler
    // gives it.
    if (!IsHorizontal() && !FParentStyler) Horizontal = !Horizontal;
    TColor Frame = S->BorderColor();
    bool Rounded = S->RoundedToolBar();
    // A full-size bar takes the dock's colours in place of its own. Docked, it loses its frame as
    // well; floating, it is filled with the first colour only.
    if (FFullSize) {
        Steps = 256;
        Color1 = S->DockColor()->Color();
        Color2 = S->DockColor()->ColorTo();
        Horizontal = S->DockColor()->Direction() == gdHorizontal;
        Rounded = false;
        if (Floating) Color2 = Color1;
        else Frame = clNone;
    }
    if (Color2 == clNone) FillSolid(C, Color1, Content);
    else DrawBarGradient(C, Color1, Color2, Steps, Content, Horizontal);
    S->DrawBackGround(C, Width(), Height(), Content);

    const uint8_t Bevel = S->ToolBarBevel();
    if (S->ShowToolBarBevel() && !Floating && Bevel >= 1 && Bevel <= 3) {
        // Bevel 1 is drawn one pixel in with the shadow at the top left, which looks sunken; 2 and
        // 3 lie at the edge with white at the top left, which looks raised.
        const int O = Bevel == 1 ? 1 : 0;
        const TColor First = Bevel == 1 ? clBtnShadow : clWhite, Second = Bevel == 1 ? clWhite : clBtnShadow;
        C->Pen()->SetColor(First);
        Stroke(C, {{O, Height()}, {O, O}, {Width(), O}});
        C->Pen()->SetColor(Second);
        Stroke(C, {{Width() - O, O}, {Width() - O, Height() - O}, {O, Height() - O}});
    }
    PaintMDIButtons();
    DrawDragGrip();
    DrawRightHandle();

    // Must follow the background and the grip, which fill square corners, and precede the frame,
    // whose curve is drawn over the result.
    if (Rounded && Bevel == 0) RoundCorners(Content);
    if (Frame != clNone && !Floating) {
        C->Pen()->SetColor(Frame);
        C->Brush()->SetStyle(bsClear);
        if (!Rounded || Bevel != 0) C->Rectangle(Content);
        else C->RoundRect(Content.Left, Content.Top, Content.Right - 1, Content.Bottom - 1, 6, 6);
    }
}

void TStyCustomToolBar::SetShowRightHandle(bool Value) {
    if (Value == FShowRightHandle) return;
    FShowRightHandle = Value;
    // The handle's length counts towards the toolbar's size, so the size and then the dock rows
    // are worked out again before repainting.
    FRightHandleLength = Value ? 14 : 4;
    SetToolBarSize(true);
    if (IsDockedInPanel()) FDockPanel->Rows()->LayoutRows();
    Invalidate();
}

void TStyCustomToolBar::SetShowOptionIndicator(bool Value) {
    if (Value == FShowOptionIndicator) return;
    FShowOptionIndicator = Value;
    // The indicator lies inside the handle, whose length does not change, so repainting is enough.
    Invalidate();
}

// Makes corners look cut away by painting a few pixels in the dock panel's own colour, sampled
// near the bar's edge. Outside a dock panel there is nothing to sample and the corners stay as
// they are.
void TStyCustomToolBar::RoundCorners(TRect F) {
    if (FShowCaption && FToolBarState != tsFloating) {
        const TRect Client = ClientRect();
        const bool Top = FCaptionPosition == cpTop;
        // The frame passed in excludes the caption strip. It is stretched over the strip so that
        // the bar's outer corners are cut and not those between caption and content; the + 1 keeps
        // the edge one past the client area.
        if (IsHorizontal()) (Top ? F.Top : F.Bottom) = Top ? Client.Top : Client.Bottom + 1;
        else (Top ? F.Left : F.Right) = Top ? Client.Left : Client.Right + 1;
    }
    if (!IsDockedInPanel()) return;
    const int PL = Left(), PT = Top(), W = Width(), H = Height();
    const int L = F.Left, T = F.Top, R = F.Right, B = F.Bottom;
    TBoxBatch Batch;
    auto Take = [&](std::initializer_list<TPoint> Pixels, int X, int Y) { TakePanelColour(Batch, Pixels, X, Y); };
    // When the handle is shown, DrawRightHandle cuts the corners at that end itself, after filling
    // its face.
    const bool HandleHidden = !FShowRightHandle && !FFullSize;
    Take({{L, T}}, PL - 1, PT - 1);
    Take({{L + 1, T}}, PL + 1, PT - 1);
    Take({{L, T + 1}}, PL - 1, PT);
    if (IsHorizontal()) {
        // At a height of 26, B is 27, so B - 2 is row 25, the last one of the bar.
        Take({{L, B - 2}, {L + 1, B - 2}, {L, B - 3}}, PL - 1, PT + H);
    } else {
        Take({{R - 1, T}}, PL + W, PT);
        Take({{R - 2, T}}, PL + W - 1, PT);
        Take({{R - 1, T + 1}}, PL + W, PT + 1);
    }
    if (HandleHidden) {
        if (IsHorizontal()) {
            Take({{R - 2, T}, {R - 2, T + 1}}, PL + W - 1, PT);
            Take({{R - 3, T}}, PL + W - 2, PT);
        } else {
            Take({{L, B - 2}, {L, B - 3}}, PL + 1, PT + H);
            Take({{L + 1, B - 2}}, PL + 2, PT + H);
        }
        Take({{R - 2, B - 2}, {R - 2, B - 3}}, PL + W - 1, PT + H);
        Take({{R - 3, B - 2}}, PL + W - 2, PT + H);
    }
    Batch.Paint(Canvas());
}

// Pixels are in the toolbar's coordinates, X and Y in the panel's. One sample colours the whole
// group, and if the panel has no colour there the pixels are left alone.
void TStyCustomToolBar::TakePanelColour(TBoxBatch& Batch, std::initializer_list<TPoint> Pixels, int X, int Y) {
    if (!IsDockedInPanel()) return;
    // Sampled from the panel's painted background, which lies under every toolbar.
    TColor Colour = clNone;
    if (!FDockPanel->BackgroundPixel(X, Y, Colour)) return;
    for (TPoint P : Pixels) Batch.Pixel(P.X, P.Y, Colour);
}

TRect TStyCustomToolBar::GetCaptionRect() const {
    TRect R = ClientRect();
    if (FToolBarState == tsFloating) {
        // A floating toolbar has its caption at the top whatever FShowCaption and FCaptionPosition
        // say.
        R.Bottom = R.Top + FCaptionHeight;
        return R;
    }
    if (!FShowCaption) return {0, 0, 0, 0};
    const bool Top = FCaptionPosition == cpTop;
    // For a horizontal client area of 300 by 40 and a caption height of 14, cpTop gives rows 0 to
    // 14 and the other position rows 26 to 40. Vertical bars put the strip at the left or right,
    // with the same value as its width.
    if (IsHorizontal()) (Top ? R.Bottom : R.Top) = Top ? R.Top + FCaptionHeight : R.Bottom - FCaptionHeight;
    else (Top ? R.Right : R.Left) = Top ? R.Left + FCaptionHeight : R.Right - FCaptionHeight;
    return R;
}

// Takes the client area less the caption. The shared edge comes from GetCaptionRect, so the two
// neither overlap nor leave a gap.
TRect TStyCustomToolBar::GetContentRect() const {
    TRect R = ClientRect();
    const TRect Caption = GetCaptionRect();
    if (FToolBarState == tsFloating) {
        R.Top = Caption.Bottom;
    } else if (FShowCaption) {
        const bool Top = FCaptionPosition == cpTop;
        if (IsHorizontal()) (Top ? R.Top : R.Bottom) = Top ? Caption.Bottom : Caption.Top;
        else (Top ? R.Left : R.Right) = Top ? Caption.Right : Caption.Left;
    }
    return R;
}

void TStyCustomToolBar::DrawCaptionFace(const TRect& R) {
    TCaptionAppearance* A = FCurrentStyler->CaptionAppearance();
    TCanvas* C = Canvas();
    const TColor From = A->CaptionColor(), To = A->CaptionColorTo();
    // With both colours clNone the face is not filled, though a border may still be drawn.
    if (From != clNone || To != clNone) {
        if (From == clNone || To == clNone) FillSolid(C, From, R);
        else DrawBarGradient(C, From, To, 80, R, false);
    }
    if (A->CaptionBorderColor() != clNone) {
        C->Pen()->SetColor(A->CaptionBorderColor());
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(R);
    }
}

void TStyCustomToolBar::DrawCaptionStrip(const TRect& R) {
    DrawCaptionFace(R);
    const std::string Text = Caption();
    if (Text.empty() || !IsHorizontal()) return;
    TCanvas* C = Canvas();
    TRect TR = R;
    // The text starts three pixels after the grip, or three from the edge when there is no grip.
    TR.Left += FCurrentStyler->DragGripStyle() == dsNone ? 3 : FGripLength + 3;
    if (FShowRightHandle && !FFullSize) TR.Right -= FRightHandleLength + 2;
    C->SetFont(FCurrentStyler->CaptionFont());
    C->Font()->SetColor(FCurrentStyler->CaptionAppearance()->CaptionTextColor());
    C->Brush()->SetStyle(bsClear);
    // A Left of -1 means the caption has no option button. Otherwise the button's edge replaces
    // the limit set for the handle, and longer text ends in an ellipsis.
    if (const TRect Option = GetCaptionOptionRect(); Option.Left != -1) TR.Right = Option.Left;
    UINT F = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    if (FCaptionAlignment == taRightJustify) F |= DT_RIGHT;
    else if (FCaptionAlignment == taCenter) F |= DT_CENTER;
    DrawText(C->Handle(), Text, &TR, F);
}

TRect TStyCustomToolBar::GripRect() const {
    return IsHorizontal() ? TRect{1, 1, FGripLength, Height()} : TRect{1, 1, Width(), FGripLength};
}

TRect TStyCustomToolBar::RightHandleRect() const {
    // For a width of 300 and a length of 14 this spans 286 to 301, one past the bar.
    // OptionIndicatorHint uses the same rectangle to test the cursor.
    return IsHorizontal() ? TRect{Width() - FRightHandleLength, 0, Width() + 1, Height() + 1}
                          : TRect{0, Height() - FRightHandleLength, Width(), Height()};
}

void TStyCustomToolBar::DrawDragGrip() {
    const TDragGripStyle Style = FCurrentStyler->DragGripStyle();
    if (Style == dsNone || FToolBarState == tsFloating) return;
    TCanvas* C = Canvas();
    const TRect R = GripRect();
    // An image replaces the drawn grip of whichever style is set.
    if (!FCurrentStyler->DragGripImage()->Empty()) {
        C->StretchDraw(R, FCurrentStyler->DragGripImage());
        return;
    }
    const bool H = IsHorizontal();
    TBoxBatch Batch;
    switch (Style) {
    case dsDots: {
        // A bar 26 high gets (26 - 8) / 4 = 4 dots, at rows 5, 9, 13 and 17. A very short bar
        // gives zero or less and no dots.
        const int N = ((H ? R.Bottom : R.Right) - 8) / 4;
        int X = R.Left + (H ? 3 : 4), Y = R.Top + (H ? 4 : 3);
        for (int I = 0; I < N; ++I) {
            // The white square goes first, one pixel right and down, so the dark one covers all
            // but its lower right edge.
            Batch.Box({X + 1, Y + 1, X + 3, Y + 3}, clWhite);
            Batch.Box({X, Y, X + 2, Y + 2}, clBtnShadow);
            (H ? Y : X) += 4;
        }
        break;
    }
    case dsSingleLine:
        if (H) DrawGripLine(C, {R.Left + 4, R.Top + 3}, {R.Left + 4, R.Bottom - 4}, true, true);
        else DrawGripLine(C, {R.Left + 3, R.Top + 4}, {R.Right - 5, R.Top + 4}, true, false);
        break;
    case dsDoubleLine:
        for (int O : {2, 5}) {
            if (H) DrawGripLine(C, {R.Left + O, R.Top + 3}, {R.Left + O, R.Bottom - 4}, true, true);
            else DrawGripLine(C, {R.Left + 3, R.Top + O}, {R.Right - 5, R.Top + O}, true, false);
        }
        break;
    case dsFlatDots: {
        // At a height of 26 this makes 9 dashes, on every second row from 5 to 21.
        const int N = ((H ? R.Bottom : R.Right) - 8) / 2;
        for (int I = 0; I < N; ++I) {
            if (H) Batch.Stroke({R.Left + 2, R.Top + 4 + 2 * I}, {R.Left + 5, R.Top + 4 + 2 * I}, 0x00A5A5A5);
            else Batch.Stroke({R.Left + 4 + 2 * I, R.Top + 2}, {R.Left + 4 + 2 * I, R.Top + 5}, 0x00A5A5A5);
        }
        break;
    }
    case dsNone:
        break;
    }
    // The line styles draw straight to the canvas and add nothing to the batch.
    Batch.Paint(C);
}

// Draws the face in its normal, hot or pressed colours, then the chevrons and the option
// indicator. Rounded and flat stylers take separate paths, as their marks differ. It is also
// called outside Paint, by OptionIndicatorClick.
void TStyCustomToolBar::DrawRightHandle() {
    if (!FShowRightHandle || FToolBarState == tsFloating || FFullSize) {
        if (GetCaptionOptionRect().Left != -1) DrawCaptionOption();
        return;
    }
    TCustomStyToolBarStyler* S = FCurrentStyler;
    TCanvas* C = Canvas();
    const bool H = IsHorizontal(), Rounded = S->RoundedToolBar();
    TRect R = RightHandleRect();
    if (!Rounded) R = H ? TRect{R.Left - 1, R.Top + 1, R.Right - 2, R.Bottom - 2} : TRect{R.Left + 1, R.Top, R.Right - 1, R.Bottom - 1};
    TColor From = S->RightHandleColor(), To = S->RightHandleColorTo();
    TColor Border = S->ButtonAppearance()->BorderColor();
    // Pressed wins when the handle is both pressed and hot.
    if (FHandleDown) {
        From = S->RightHandleColorDown();
        To = S->RightHandleColorDownTo();
        Border = S->ButtonAppearance()->BorderDownColor();
    } else if (FHandleHot) {
        From = S->RightHandleColorHot();
        To = S->RightHandleColorHotTo();
        Border = S->ButtonAppearance()->BorderHotColor();
    }
    // An image stands for the whole handle, so neither chevrons nor the indicator are drawn over
    // it.
    if (!S->RightHandleImage()->Empty()) {
        C->StretchDraw(R, S->RightHandleImage());
        return;
    }
    // The face begins three pixels in, leaving a strip of toolbar background where the rounded
    // style draws its curved edge.
    const TRect Face = H ? TRect{R.Left + 3, R.Top, R.Right, R.Bottom} : TRect{R.Left, R.Top + 3, R.Right, R.Bottom};
    if (From == clNone || To == clNone) FillSolid(C, From, Face);
    else DrawBarGradient(C, From, To, 16, Face, !H);
    const bool More = GetGrowSpace() > 0;
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    if (Rounded) {
        // A plain face has the first colour at both ends, so the edge pixels below must use it
        // too.
        if (To == clNone) To = From;
        TBoxBatch Batch;
        const int PL = Left(), PT = Top(), W = Width(), Ht = Height();
        if (H) {
            // The face has just covered these corners, so they get the panel's colour again. Rt is
            // one past the bar here, which makes Rt - 2 the last column.
            TakePanelColour(Batch, {{Rt - 2, T}, {Rt - 2, T + 1}}, PL + W - 1, PT);
            TakePanelColour(Batch, {{Rt - 3, T}}, PL + W - 2, PT);
            TakePanelColour(Batch, {{Rt - 2, B - 2}, {Rt - 2, B - 3}}, PL + W - 1, PT + Ht);
            TakePanelColour(Batch, {{Rt - 3, B - 2}}, PL + W - 2, PT + Ht);
        } else {
            // RightHandleRect adds no extra pixel on a vertical bar, so the last row is B - 1, not
            // B - 2.
            TakePanelColour(Batch, {{L, B - 1}, {L, B - 2}}, PL + 1, PT + Ht);
            TakePanelColour(Batch, {{L + 1, B - 1}}, PL + 2, PT + Ht);
            TakePanelColour(Batch, {{Rt - 1, B - 1}, {Rt - 1, B - 2}}, PL + W - 1, PT + Ht);
            TakePanelColour(Batch, {{Rt - 2, B - 1}}, PL + W - 2, PT + Ht);
        }
        if (H) {
            // The gradient runs from top to bottom here, so the curve takes its end colour below
            // and its start colour above. On a vertical bar it runs from left to right.
            for (TPoint P : {TPoint{L + 1, B - 2}, {L + 2, B - 2}, {L + 2, B - 3}}) Batch.Pixel(P.X, P.Y, To);
            for (TPoint P : {TPoint{L + 1, T}, {L + 2, T}, {L + 2, T + 1}}) Batch.Pixel(P.X, P.Y, From);
        } else {
            for (TPoint P : {TPoint{L, T + 2}, {L + 1, T + 2}, {L, T + 1}}) Batch.Pixel(P.X, P.Y, From);
            for (TPoint P : {TPoint{Rt - 1, T + 2}, {Rt - 2, T + 2}, {Rt - 1, T + 1}}) Batch.Pixel(P.X, P.Y, To);
        }
        TColor Ink = clBlack;
        // Ink is captured by reference, so each Line uses the colour set last before the call.
        auto Line = [&](TPoint P1, TPoint P2) { Batch.Stroke(P1, P2, Ink); };
        if (More) {
            if (H) {
                Ink = clBlack;
                for (int X : {Rt - 6, Rt - 10}) {
                    Line({X, T + 5}, {X, T + 8});
                    Line({X, T + 6}, {X + 2, T + 6});
                }
                // White strokes one column to the right of the black ones give the marks a raised
                // look.
                Ink = clWhite;
                for (int X : {Rt - 5, Rt - 9}) {
                    Line({X, T + 7}, {X, T + 9});
                    Line({X, T + 7}, {X + 2, T + 7});
                }
            } else {
                Ink = clBlack;
                for (int Y : {T + 5, T + 9}) {
                    Line({L + 5, Y}, {L + 8, Y});
                    Line({L + 6, Y}, {L + 6, Y + 2});
                }
                Ink = clWhite;
                for (int Y : {T + 6, T + 10}) {
                    Line({L + 7, Y}, {L + 9, Y});
                    Line({L + 7, Y}, {L + 7, Y + 2});
                }
            }
        }
        if (FShowOptionIndicator) {
            if (H) {
                // A bar above a triangle that points down, its rows shrinking towards a single
                // pixel at Rt - 7.
                Ink = clBlack;
                Line({Rt - 9, B - 11}, {Rt - 4, B - 11});
                Line({Rt - 9, B - 8}, {Rt - 4, B - 8});
                Line({Rt - 8, B - 7}, {Rt - 5, B - 7});
                Batch.Pixel(Rt - 7, B - 6, clBlack);
                Ink = clWhite;
                Line({Rt - 8, B - 10}, {Rt - 3, B - 10});
                Line({Rt - 5, B - 7}, {Rt - 3, B - 7});
                Line({Rt - 6, B - 6}, {Rt - 4, B - 6});
                Batch.Pixel(Rt - 6, B - 5, clWhite);
            } else {
                // The same mark turned on its side: the bar stands at the left and the triangle
                // points right.
                Ink = clBlack;
                Line({Rt - 9, T + 5}, {Rt - 9, T + 10});
                Line({Rt - 6, T + 5}, {Rt - 6, T + 10});
                Line({Rt - 5, T + 6}, {Rt - 5, T + 9});
                Batch.Pixel(Rt - 4, T + 7, clBlack);
                Ink = clWhite;
                Line({Rt - 8, T + 6}, {Rt - 8, T + 11});
                Line({Rt - 5, T + 9}, {Rt - 5, T + 11});
                Line({Rt - 4, T + 8}, {Rt - 2, T + 8});
                Batch.Pixel(Rt - 4, T + 9, clWhite);
            }
        }
        // The batch holds the corners, edge and marks, and nothing of them appears before this
        // call. The flat style below draws directly.
        Batch.Paint(C);
        return;
    }
    if (Border != clNone) {
        C->Pen()->SetColor(Border);
        C->Brush()->SetStyle(bsClear);
        // Starts at L + 3 to enclose the face and not the strip before it.
        if (H) C->Rectangle(L + 3, T, Rt - 1, B - 1);
        else C->Rectangle(L, T + 3, Rt, B);
    }
    C->Pen()->SetColor(clBlack);
    if (More) {
        if (H) {
            // LineTo leaves out the last point, so the lower leg is given one step more: rows T +
            // 3 to T + 9 are coloured, even on both sides of the tip at T + 6.
            Stroke(C, {{L + 8, T + 3}, {L + 11, T + 6}, {L + 7, T + 10}});
            Stroke(C, {{L + 6, T + 3}, {L + 9, T + 6}, {L + 5, T + 10}});
        } else {
            Stroke(C, {{L + 3, T + 6}, {L + 5, T + 8}, {L + 8, T + 5}});
            Stroke(C, {{L + 3, T + 8}, {L + 5, T + 10}, {L + 8, T + 7}});
        }
    }
    if (FShowOptionIndicator) {
        if (H) {
            // Strokes of five and three pixels and then a single one are all centred on Rt - 7.
            Stroke(C, {{Rt - 9, B - 9}, {Rt - 4, B - 9}});
            Stroke(C, {{Rt - 9, B - 7}, {Rt - 4, B - 7}});
            Stroke(C, {{Rt - 8, B - 6}, {Rt - 5, B - 6}});
            Pixel(C, Rt - 7, B - 5, clBlack);
        } else {
            Stroke(C, {{Rt - 9, T + 6}, {Rt - 9, T + 11}});
            Stroke(C, {{Rt - 6, T + 6}, {Rt - 6, T + 11}});
            Stroke(C, {{Rt - 5, T + 7}, {Rt - 5, T + 10}});
            Pixel(C, Rt - 4, T + 8, clBlack);
        }
    }
}
