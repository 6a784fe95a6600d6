// The toolbar's caption: a floating toolbar's caption bar with its text, option and close
// buttons, and the glass option button at the end of a docked caption strip with its fade.
#include "toolbars/StyToolBar.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyGlowButton.h"
#include "styled/StyHintInfo.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarGdip.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"

#include <algorithm>

namespace {

using StyGlowButton::FadeInterval;

// The option button's fade timer: its tick may stop and free it, so nothing of the timer is
// touched after the tick.
class TCaptionOptionTimer : public TTimer {
public:
    // The timer has no owner component; the toolbar holds it in FCaptionOptionTimer, so the plain
    // back pointer stays valid for the timer's life.
    explicit TCaptionOptionTimer(TStyCustomToolBar* ToolBar) : TTimer(nullptr), FToolBar(ToolBar) {
        SetInterval(FadeInterval);
    }

protected:
    void Timer() override { FToolBar->CaptionOptionFadeTick(); }

private:
    TStyCustomToolBar* FToolBar;
};

// Each colour of Set blended with its counterpart in Other: Percent % of Set's.
TGlowColorSet Blend(TGlowColorSet Set, const TGlowColorSet& Other, int Percent) {
    // Set is a copy, so the fields not blended here, such as the gradient directions, remain those
    // of Set.
    Set.Color = BlendColor(Set.Color, Other.Color, Percent);
    Set.ColorTo = BlendColor(Set.ColorTo, Other.ColorTo, Percent);
    Set.ColorMirror = BlendColor(Set.ColorMirror, Other.ColorMirror, Percent);
    Set.ColorMirrorTo = BlendColor(Set.ColorMirrorTo, Other.ColorMirrorTo, Percent);
    Set.BorderColor = BlendColor(Set.BorderColor, Other.BorderColor, Percent);
    return Set;
}

}  // namespace

void TStyCustomToolBar::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Invalidate();
}

void TStyCustomToolBar::SetAntiAlias(TAntiAlias Value) {
    FAntiAlias = Value;
    Invalidate();
}

void TStyCustomToolBar::SetParentOptionPicture(bool Value) {
    if (FParentOptionPicture == Value) return;
    FParentOptionPicture = Value;
    Invalidate();
}

void TStyCustomToolBar::SetCompactImageIndex(int Value) {
    if (FCompactImageIndex == Value) return;
    FCompactImageIndex = Value;
    Invalidate();
}

void TStyCustomToolBar::SetOfficeHint(TStyHintInfo* Value) { FOfficeHint->Assign(Value); }

// ---- Floating caption bar ----

void TStyCustomToolBar::DrawCaptionBar(const TRect& R) {
    DrawCaptionFace(R);
    const std::string Text = Caption();
    if (!Text.empty()) {
        TCanvas* C = Canvas();
        TRect TR = R;
        TR.Left += 3;
        // The text ends before the first button. With both buttons shown the option button's edge
        // is used, which relies on it standing left of the close button.
        if (FShowOptionIndicator) TR.Right = GetOptionButtonRect().Left;
        else if (FShowClose) TR.Right = GetCloseButtonRect().Left;
        C->SetFont(FParentStyler ? FCurrentStyler->CaptionFont() : FCaptionFont.get());
        // The colour is set after the font, because selecting a font replaces the canvas font
        // together with its colour.
        C->Font()->SetColor(FCurrentStyler->CaptionAppearance()->CaptionTextColor());
        C->Brush()->SetStyle(bsClear);
        // Without an ellipsis flag a long caption is simply clipped at TR.Right.
        DrawText(C->Handle(), Text, &TR, DT_SINGLELINE | DT_VCENTER);
    }
    DrawOptionButton();
    DrawCloseButton();
}

namespace {

// A caption button's face: pressed in the menu bar's root colour with a white glyph, hot in its
// hover colour with a black glyph, else in the caption colour with a white glyph. Returns the
// glyph colour.
TColor DrawCaptionButtonFace(TCanvas* C, const TRect& R, bool Down, bool Hot, TCustomStyToolBarStyler* S) {
    const StyMenus::TRootItem* Root = S->CurrentMenuStyler()->RootItem();
    TColor Glyph = clWhite;
    // Pressed is tested first, since a pressed button is normally hot as well.
    if (Down) {
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(Root->Color());
    } else if (Hot) {
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(Root->HoverColor());
        Glyph = clBlack;
    } else {
        C->Pen()->SetColor(S->CaptionAppearance()->CaptionColor());
        C->Brush()->SetColor(S->CaptionAppearance()->CaptionColor());
    }
    C->Rectangle(R);
    // Leaves the pen in the glyph colour, which the strokes of both callers rely on.
    C->Pen()->SetColor(Glyph);
    return Glyph;
}

}  // namespace

void TStyCustomToolBar::DrawOptionButton() {
    if (FToolBarState != tsFloating) return;
    const TRect R = GetOptionButtonRect();
    if (R.IsEmpty()) return;
    TCanvas* C = Canvas();
    DrawCaptionButtonFace(C, R, FOptionDown, FOptionHot, FCurrentStyler);
    // Four rows, each one pixel shorter at both ends, spanning 7, 5, 3 and 1: a triangle pointing
    // down.
    for (int I = 0; I < 4; ++I) Stroke(C, R.Left + 5 + I, R.Bottom - 10 + I, R.Left + 12 - I, R.Bottom - 10 + I);
}

void TStyCustomToolBar::DrawCloseButton() {
    if (FToolBarState != tsFloating || !FShowClose) return;
    const TRect R = GetCloseButtonRect();
    TCanvas* C = Canvas();
    DrawCaptionButtonFace(C, R, FCloseDown, FCloseHot, FCurrentStyler);
    const int X = R.Left + 4, Y = R.Top + 4;
    // Each diagonal of the cross is stroked twice, one pixel apart, to make it thicker.
    Stroke(C, X, Y + 7, X + 8, Y);
    Stroke(C, X + 1, Y + 7, X + 7, Y);
    Stroke(C, X, Y + 1, X + 8, Y + 8);
    Stroke(C, X + 1, Y + 1, X + 7, Y + 8);
}

// ---- The caption strip's option button ----

void TStyCustomToolBar::DrawCaptionOption() {
    // Draws the glow face if the button is pressed, hot or fading, then the picture over it. The
    // existence of the timer marks a running fade; phase 0 is the hover fade and phase 1 the press
    // fade.
    const TRect R = GetCaptionOptionRect();
    const TGlowButtonAppearance* A = FCurrentStyler->GlowButtonAppearance();
    const bool Fading = FCaptionOptionTimer != nullptr;
    const bool PressFade = Fading && FCaptionOptionPhase == 1, HoverFade = Fading && FCaptionOptionPhase == 0;
    const TGlowColorSet& Hot = A->Set(gvHot);
    const TGlowColorSet& Down = A->Set(gvDown);
    // At 0 percent this is the hot face and at 100 the pressed one, so a press grows out of the
    // hover look.
    auto Pressed = [&] { return PressFade ? Blend(Down, Hot, FCaptionOptionDownPercent) : Down; };
    TGlowColorSet Face;
    if (FCaptionOptionDown || (FCaptionOptionHot && PressFade)) {
        Face = Pressed();
    } else if (FCaptionOptionHot || HoverFade) {
        Face = Hot;
        if (HoverFade) {
            const TCaptionAppearance* CA = FCurrentStyler->CaptionAppearance();
            const TColor From = CA->CaptionColor();
            const TColor To = CA->CaptionColorTo() != clNone ? CA->CaptionColorTo() : From;
            // At 0 percent the face has the caption's own colours, so the button seems to rise out
            // of the strip and sink back into it.
            Face = Blend(Hot, {From, To, From, From, A->Set(gvNormal).BorderColor}, FCaptionOptionHotPercent);
        }
    }
    TCanvas* C = Canvas();
    // HoverFade is tested too, so a fade that is still running is drawn even when the hot flag is
    // clear.
    if (FCaptionOptionDown || FCaptionOptionHot || HoverFade)
        DrawGlowOptionButton(C, R, Face.Color, Face.ColorTo, Face.ColorMirror, Face.ColorMirrorTo, Face.BorderColor,
                             Face.Gradient, Face.GradientMirror);
    TGDIPPicture* Picture = FOptionPicture.get();
    if (!Enabled() && !FOptionDisabledPicture->Empty()) Picture = FOptionDisabledPicture.get();
    if (Picture->Empty()) return;
    const int PW = Picture->Width(), PH = Picture->Height();
    // A picture larger than the button starts at its top left corner: 20 wide in 14 gives an
    // offset of 0, not -3.
    C->Draw(R.Left + std::max(0, (R.Width() - PW) / 2), R.Top + std::max(0, (R.Height() - PH) / 2), Picture);
}

// A running timer is reused and the percentages are left alone, so a fade that is reversed midway
// continues from the current blend. The sign of Step gives the direction.
void TStyCustomToolBar::StartCaptionOptionFade(uint8_t Phase, int Step) {
    if (!FCaptionOptionTimer) FCaptionOptionTimer = std::make_unique<TCaptionOptionTimer>(this);
    FCaptionOptionPhase = Phase;
    FCaptionOptionStep = Step;
}

void TStyCustomToolBar::StopCaptionOptionFade() {
    if (!FCaptionOptionTimer) return;
    FCaptionOptionTimer->SetEnabled(false);
    FCaptionOptionTimer.reset();
}

// Advances the active percentage by one step and repaints; past either end it stops the timer and
// settles the flags.
void TStyCustomToolBar::CaptionOptionFadeTick() {
    // Phase 2 means that no fade is active.
    if (FCaptionOptionPhase == 2) return;
    const bool Hover = FCaptionOptionPhase == 0;
    int& Percent = Hover ? FCaptionOptionHotPercent : FCaptionOptionDownPercent;
    Percent += FCaptionOptionStep;
    // Both bounds are exclusive, so the end values are still painted: stepping by 20, the tick
    // that reaches 100 draws and the one that reaches 120 finishes.
    const bool Done = (Percent > 100 && FCaptionOptionStep > 0) || (Percent < 0 && FCaptionOptionStep < 0);
    if (!Done) {
        InvalidateCaptionOption();
        return;
    }
    // The timer goes before the repaint, so that painting finds no fade and uses the full colours.
    StopCaptionOptionFade();
    FCaptionOptionPhase = 2;
    if (!Hover) {
        if (Percent < 0) {
            // The pressed flag is cleared at the end of a fade-out, not before, because the fading
            // face depends on it or on the hot flag.
            FCaptionOptionDown = false;
            InvalidateCaption();
        }
        return;
    }
    if (Percent < 0) {
        FCaptionOptionHot = false;
        InvalidateCaptionOption();
    }
    InvalidateCaption();
    // The next press fade then starts from the hot face.
    FCaptionOptionDownPercent = 0;
    // Parks the percentage just outside the range. With steps of 20, a fade-out from 120 first
    // paints 100 and a fade-in from -20 first paints 0, so neither skips its first colour.
    Percent = Percent > 100 ? std::min(Percent, 120) : -20;
}

void TStyCustomToolBar::InvalidateCaptionOption() {
    // A toolbar without a window has nothing to repaint, so Handle is not asked for.
    if (!HandleAllocated()) return;
    const TRect R = GetCaptionOptionRect();
    InvalidateRect(Handle(), &R, 1);
}

void TStyCustomToolBar::InvalidateCaption() {
    if (!HandleAllocated()) return;
    const TRect R = GetCaptionRect();
    InvalidateRect(Handle(), &R, 1);
}
