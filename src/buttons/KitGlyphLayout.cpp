/*
 * Measures a caption, places it next to a glyph with an optional arrow, and draws the result.
 * KitDrawGlyphAndText leads: it measures through KitCalcTextRect, aligns the pair in the target
 * with KitAlignRect and, unless it is only measuring, hands the text to KitDraw3DText. For a
 * TKitFxCaption the measuring step also stores the start point that the drawing step reads, so a
 * rotated caption must be measured before it is drawn. The property objects hold the settings, and
 * their Assign methods pass a source of another type on to the base class.
 */
#include "buttons/KitGlyphLayout.h"

#include "buttons/KitDraw.h"
#include "buttons/KitDrawFace.h"
#include "buttons/KitRects.h"
#include "buttons/KitUtils.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

// ---- Property objects ----

void TKitGlyphTextLayout::CopyLayout(const TKitGlyphTextLayout& Source) {
    FAlignText2Glyph = Source.FAlignText2Glyph;
    FOffsetX = Source.FOffsetX;
    FOffsetY = Source.FOffsetY;
    FSpacing = Source.FSpacing;
    FAlignment = Source.FAlignment;
}

void TKitGlyphTextLayout::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TKitGlyphTextLayout*>(Source);
    if (!S) {
        TKitObject::Assign(Source);
        return;
    }
    CopyLayout(*S);
    NotifyChange();
}

// A source that is a plain TKitGlyphTextLayout goes to the base method, which copies the five
// placement settings and leaves the arrow settings alone.
void TKitButtonLayout::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TKitButtonLayout*>(Source);
    if (!S) {
        TKitGlyphTextLayout::Assign(Source);
        return;
    }
    BeginChange();
    SetAlignText2Glyph(S->FAlignText2Glyph);
    SetOffsetX(S->FOffsetX);
    SetOffsetY(S->FOffsetY);
    SetSpacing(S->FSpacing);
    SetAlignment(S->FAlignment);
    FArrow = S->FArrow;
    FArrowColor = S->FArrowColor;
    FArrowIndent = S->FArrowIndent;
    FArrowPosition = S->FArrowPosition;
    FArrowSize = S->FArrowSize;
    EndChange(true);
}

void TKit3DCaption::CopyCaption(const TKit3DCaption& Source) {
    FDisabledStyle = Source.FDisabledStyle;
    FLightDepth = Source.FLightDepth;
    FShadowDepth = Source.FShadowDepth;
    FLightColor = Source.FLightColor;
    FShadowColor = Source.FShadowColor;
    FStyle = Source.FStyle;
    FOrientation = Source.FOrientation;
    FTracing = Source.FTracing;
}

void TKit3DCaption::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TKit3DCaption*>(Source);
    if (!S) {
        TKitObject::Assign(Source);
        return;
    }
    CopyCaption(*S);
    NotifyChange();
}

std::string TKit3DCaption::DescriptionText() const {
    static const char* const Names[] = {"Disabled", "sunken",  "raised",  "sunken shadow", "raised shadow", "PColor sunken",
                                        "",         "shadow", "outline", "extrude",       "extrude enh"};
    return std::string("{") + Names[FStyle] + "}";
}

// Extra pixels the effect needs beyond the plain text in each direction. Light depth 1 and shadow
// depth 2 give 1 for tdRaised, 3 for tdRaisedShadow and 2 for tdShadow.
int32_t TKit3DCaption::EffectMargin() const {
    switch (FStyle) {
    case tdSunken:
    case tdRaised: return FLightDepth;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: return FLightDepth + FShadowDepth;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: return FShadowDepth;
    default: return 0;
    }
}

void TKitFxCaption::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TKitFxCaption*>(Source);
    if (!S) {
        TKit3DCaption::Assign(Source);
        return;
    }
    CopyCaption(*S);
    FPosX = S->FPosX;
    FPosY = S->FPosY;
    FAngle = S->FAngle;
    NotifyChange();
}

// The closing brace is cut off and the angle put in its place: "{raised}" at 45 degrees becomes
// "{raised, rot: 45°}". A disabled style shows the rotation alone, and angle 0 adds nothing.
std::string TKitFxCaption::DescriptionText() const {
    std::string Text = TKit3DCaption::DescriptionText();
    if (FAngle == 0) return Text;
    const std::string Rotation = " rot: " + std::to_string(FAngle) + "\u00B0}";
    if (Text != "{Disabled}") return Text.substr(0, Text.size() - 1) + "," + Rotation;
    return "{" + Rotation;
}

void TKitFxCaption::SetStartPoint(int32_t X, int32_t Y) {
    BeginChange();
    SetPosX(static_cast<uint16_t>(X));
    SetPosY(static_cast<uint16_t>(Y));
    EndChange(false);
}

// ---- Measuring and drawing text ----

namespace {

TKitFxCaption* AsFx(TKit3DCaption* Effect) { return dynamic_cast<TKitFxCaption*>(Effect); }
bool IsRotated(TKit3DCaption* Effect) {
    TKitFxCaption* Fx = AsFx(Effect);
    return Fx && Fx->Angle() != 0;
}

// How far the rotated text's start point moves back for the effect.
int32_t RotatedEffectOffset(const TKit3DCaption& E) {
    // Half the effect's depth less one: a total depth of 6 gives 2, while a depth of 1 would give
    // -1 and is raised to 0. An outline has no offset.
    int32_t Offset = 0;
    switch (E.Style()) {
    case tdSunken:
    case tdRaised: Offset = E.LightDepth() / 2 - 1; break;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: Offset = (E.LightDepth() + E.ShadowDepth()) / 2 - 1; break;
    case tdShadow:
    case tdExtrude:
    case tdExtrudeEnh: Offset = E.ShadowDepth() / 2 - 1; break;
    default: break;
    }
    return std::max(Offset, 0);
}

}  // namespace

// On entry the width of Rect is the wrapping width for multi-line text; on return Rect holds the
// text, the effect's margin and a border of Margin + 1 pixels per side, all added at Right and
// Bottom. Margin 0 therefore adds 2 to both dimensions.
void KitCalcTextRect(const std::string& Text, TKit3DCaption* Effect, TRect& Rect, uint32_t TextFlags, int32_t Margin,
                     bool Prefix, bool MultiLine, TFont* Font) {
    // A memory DC measures as the screen does, without a screen-sized surface behind it; one is
    // made for all measuring, and each measurement leaves it as it found it.
    static const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ OldFont = SelectObject(DC, Font->Handle());
    const int32_t OldExtra = Effect ? SetTextCharacterExtra(DC, Effect->Tracing()) : 0;
    const int32_t EffectMargin = Effect ? Effect->EffectMargin() : 0;
    if (IsRotated(Effect)) {
        TKitFxCaption* Fx = AsFx(Effect);
        TSize Extent{0, 0};
        GetTextExtentPoint32(DC, Text, &Extent);
        const int32_t W = Extent.cx, H = Extent.cy;
        const double Radians = Fx->Angle() * std::numbers::pi / 180.0;
        const double C = std::cos(Radians), S = std::sin(Radians);
        TRect Box(0, 0, W + EffectMargin, H + EffectMargin);
        RotatedBounds(Box, Fx->Angle());
        const double CX = Box.Width() / 2.0, CY = Box.Height() / 2.0;
        const int32_t E = RotatedEffectOffset(*Fx);
        // Rotated text is drawn from its top-left corner, so that corner is found by turning the
        // half-size vector back from the centre of the box. Text of 40 by 10 at 90 degrees in a
        // box of 10 by 40 starts at (5 - 5, 20 + 20) = (0, 40) and runs upwards; the effect offset
        // is then taken off both.
        Fx->SetStartPoint(static_cast<int32_t>(std::lround(CX - (W / 2) * C - (H / 2) * S)) - E,
                          static_cast<int32_t>(std::lround((W / 2) * S + CY - (H / 2) * C)) - E);
        Rect = Bounds(Rect.Left, Rect.Top, Box.Width(), Box.Height());
    } else {
        // KitDraw3DText adds the start point even to unrotated text, so one left from an earlier
        // angle has to be cleared.
        if (TKitFxCaption* Fx = AsFx(Effect)) Fx->SetStartPoint(0, 0);
        UINT Flags = TextFlags | DT_CALCRECT | DT_EXPANDTABS;
        if (MultiLine) Flags |= DT_WORDBREAK;
        if (!Prefix) Flags |= DT_NOPREFIX;
        // Empty text, or a lone "&" that prefix handling would swallow, is measured as a space so
        // that the result keeps the height of a line.
        const std::string Measured = Text.empty() || (Text == "&" && Prefix) ? std::string(" ") : Text;
        DrawText(DC, Measured, &Rect, Flags);
        if (Effect) {
            Rect.Right += EffectMargin;
            Rect.Bottom += EffectMargin;
        }
    }
    Rect.Right += 2 * (Margin + 1);
    Rect.Bottom += 2 * (Margin + 1);
    if (Effect) SetTextCharacterExtra(DC, OldExtra);
    SelectObject(DC, OldFont);
}

namespace {

// One drawing of the text. DX and DY are steps from the previous pass, not offsets from the
// rectangle.
struct TTextPass {
    int32_t DX, DY;
    TColor Color;
};

void DrawTextPass(TCanvas* Canvas, const std::string& Text, const TRect& R, bool Rotated, uint32_t TextFlags,
                  TColor Color) {
    Canvas->Font()->SetColor(Color);
    const HDC DC = Canvas->Handle();
    if (Rotated) {
        // Only the top-left point counts here: alignment and word wrap in TextFlags have no effect
        // on rotated text.
        ExtTextOut(DC, R.Left, R.Top, 0, nullptr, Text, nullptr);
    } else {
        TRect Box = R;
        DrawText(DC, Text, &Box, TextFlags);
    }
}

// Draws ShadowDepth copies along a diagonal, starting with the one farthest out, and leaves the
// face to the caller. Depth 3 with toBottomRight puts copies at (4, 4), (3, 3) and (2, 2). With
// Blend the weight passed to KitBlendColor falls from S - 1 to 0 along the way; otherwise all
// copies take the shadow colour.
void DrawExtrusion(TCanvas* Canvas, const std::string& Text, const TRect& R, bool Rotated, uint32_t TextFlags,
                   const TKit3DCaption& E, bool Blend) {
    const int32_t S = E.ShadowDepth();
    TPoint At, Step;
    switch (E.Orientation()) {
    case toBottomLeft: At = {0, S + 1}; Step = {1, -1}; break;
    case toBottomRight: At = {S + 1, S + 1}; Step = {-1, -1}; break;
    case toTopLeft: At = {0, 0}; Step = {1, 1}; break;
    case toTopRight: At = {S + 1, 0}; Step = {-1, 1}; break;
    }
    for (int32_t I = 0; I < S; ++I) {
        const TColor C = Blend ? KitBlendColor(E.ShadowColor(), E.LightColor(), S - I - 1, S) : E.ShadowColor();
        DrawTextPass(Canvas, Text, KitOffset(R, At.X, At.Y), Rotated, TextFlags, C);
        At = {At.X + Step.X, At.Y + Step.Y};
    }
}

}  // namespace

void KitDraw3DText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, const TRect& ClipRect,
                   uint32_t Options, uint32_t TextFlags, const TRect& Rect) {
    if (Text.empty() || Rect.IsEmpty()) return;
    if (!Effect) {
        TRect Box = Rect;
        DrawText(Canvas->Handle(), Text, &Box, TextFlags);
        return;
    }
    const HDC DC = Canvas->Handle();
    if (Options & KitLayClipText) {
        SelectClipRgn(DC, TGdiObjectOwner(CreateRectRgnIndirect(ClipRect.IsEmpty() ? Rect : ClipRect)));
    }
    const TColor OldColor = Canvas->Font()->Color();
    const int32_t OldOrientation = Canvas->Font()->Orientation();
    TKitThreeDStyle Style = Effect->Style();
    const bool PColor = Style == tdPColorSunken || Style == tdPColorRaised;
    TColor C;
    // An enabled caption, or one whose disabled style is dsNone, keeps its own style, and the two
    // PColor styles take the brush colour for the face. Otherwise the face is grey, and dsAuto
    // with KitLayAuto3D, or ds3d, replaces the style with tdSunken, still using the effect's own
    // light depth and colour.
    if ((Options & KitLayEnabled) || Effect->DisabledStyle() == dsNone) {
        C = PColor ? Canvas->Brush()->Color() : OldColor;
    } else {
        C = clGrayText;
        if ((Effect->DisabledStyle() == dsAuto && (Options & KitLayAuto3D)) || Effect->DisabledStyle() == ds3d)
            Style = tdSunken;
    }
    TRect R = Rect;
    const bool Rotated = IsRotated(Effect);
    if (TKitFxCaption* Fx = AsFx(Effect)) {
        if (Rotated) Canvas->Font()->SetOrientation(Fx->Angle() * 10);
        R.Left += Fx->PosX();
        R.Top += Fx->PosY();
    }
    SetTextCharacterExtra(Canvas->Handle(), Effect->Tracing());
    Canvas->Brush()->SetStyle(bsClear);
    const int32_t L = Effect->LightDepth(), S = Effect->ShadowDepth();
    std::vector<TTextPass> Passes;
    int32_t Narrow = 0;
    // The steps add up from pass to pass, and the face comes last so that it covers the others.
    // With L = 1 and S = 2, tdSunkenShadow draws the shadow at (0, 0), the light at (3, 3) and the
    // face at (2, 2).
    switch (Style) {
    case tdSunken: Narrow = L; Passes = {{L, L, Effect->LightColor()}, {-L, -L, C}}; break;
    case tdRaised: Narrow = L; Passes = {{0, 0, Effect->LightColor()}, {L, L, C}}; break;
    case tdSunkenShadow:
    case tdPColorSunken:
        Narrow = L + S;
        Passes = {{0, 0, Effect->ShadowColor()}, {L + S, L + S, Effect->LightColor()}, {-L, -L, C}};
        break;
    case tdRaisedShadow:
    case tdPColorRaised:
        Narrow = L + S;
        Passes = {{L + S, L + S, Effect->ShadowColor()}, {-L - S, -L - S, Effect->LightColor()}, {L, L, C}};
        break;
    case tdShadow: Narrow = S; Passes = {{S, S, Effect->ShadowColor()}, {-S, -S, C}}; break;
    case tdExtrude:
    case tdExtrudeEnh:
        DrawExtrusion(Canvas, Text, R, Rotated, TextFlags, *Effect, Style == tdExtrudeEnh);
        Passes = {{0, 0, C}};
        break;
    case tdOutline: break;
    default: Passes = {{0, 0, C}}; break;
    }
    if (Style == tdOutline) {
        // The pen is centred on the outline, so half its width falls outside the letters; the
        // shift by S / 2 makes room for that at the left and top.
        const TRect At = KitOffset(R, S / 2, S / 2);
        Canvas->Font()->SetColor(C);
        BeginPath(Canvas->Handle());
        DrawTextPass(Canvas, Text, At, Rotated, TextFlags, C);
        EndPath(Canvas->Handle());
        Canvas->Pen()->SetColor(C);
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetWidth(S);
        StrokePath(Canvas->Handle());
    }
    // The farthest pass is moved right by Narrow, so narrowing the box by as much keeps its right
    // edge within the original rectangle.
    R.Right -= Narrow;
    int32_t X = 0, Y = 0;
    for (const TTextPass& P : Passes) {
        X += P.DX;
        Y += P.DY;
        DrawTextPass(Canvas, Text, KitOffset(R, X, Y), Rotated, TextFlags, P.Color);
    }
    Canvas->Font()->SetColor(OldColor);
    Canvas->Font()->SetOrientation(OldOrientation);
    SetTextCharacterExtra(Canvas->Handle(), 0);
    if (Options & KitLayClipText) SelectClipRgn(Canvas->Handle(), 0);
}

// Alignment counts row by row through a three by three grid: value 5 is column 2, row 1, so 20 by
// 10 content in a 100 by 50 target moves by (80, 20). Content larger than the target gives
// negative free space and sticks out, on both sides when centred.
TRect KitAlignRect(TKitAlignment Alignment, const TRect& Content, const TRect& Target) {
    const int32_t Column = Alignment % 3, Row = Alignment / 3;
    const int32_t FreeW = Target.Width() - Content.Width(), FreeH = Target.Height() - Content.Height();
    const int32_t X = Column == 0 ? 0 : Column == 1 ? FreeW / 2 : FreeW;
    const int32_t Y = Row == 0 ? 0 : Row == 1 ? FreeH / 2 : FreeH;
    return Bounds(Target.Left + X, Target.Top + Y, Content.Width(), Content.Height());
}

// ---- The layout engine ----

namespace {

TRect UnionOf(const TRect& A, const TRect& B) {
    // An empty rectangle counts as absent; otherwise a missing glyph's zero rectangle would
    // stretch the union to the origin.
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

uint32_t AlignmentTextFlags(TKitAlignment Alignment) {
    // Indexed like KitAlignRect's grid: columns add DT_CENTER (1) or DT_RIGHT (2), rows DT_VCENTER
    // (4) or DT_BOTTOM (8), so value 5 gives 0x6.
    static const uint32_t Flags[] = {0x0, 0x1, 0x2, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA};
    return Flags[Alignment];
}

}  // namespace

// Rect is the target on entry and is overwritten with the rectangle that Options selects, so a
// caller that needs the target again must keep a copy. With KitLayMeasure nothing is drawn. Layout
// must not be null, and an arrow appears only when it is a TKitButtonLayout.
void KitDrawGlyphAndText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, TKitLayoutResult& Result,
                         uint32_t TextFlags, uint32_t Options, bool Masked, bool Prefix, bool MultiLine,
                         TKitGlyphTextLayout* Layout, TColor TransparentColor, TBitmap* Mask,
                         const TRect& GlyphSource, TCanvas* GlyphCanvas, TRect& Rect) {
    const bool Measuring = Options & KitLayMeasure;
    if (Measuring) Options |= KitLayResultUnion;
    const TRect Target = Rect;
    // Sizes of glyph and text.
    const bool HasGlyph = (GlyphCanvas || (Options & KitLayGlyphNoCanvas)) && !GlyphSource.IsEmpty();
    const bool HasText = !Text.empty();
    int32_t GW = HasGlyph ? GlyphSource.Width() : 0;
    const int32_t GH = HasGlyph ? GlyphSource.Height() : 0;
    // Spacing separates glyph and text, so it drops to 0 when just one of them is present.
    const int32_t Spacing = HasGlyph == HasText ? Layout->Spacing() : 0;
    int32_t TW = 0, TH = 0;
    if (HasText) {
        // The text may wrap in what the glyph leaves: target 100, spacing 4 and glyph 16 give 80.
        // The outer abs keeps the width from going negative when the glyph is wider than the
        // target.
        TRect Measured(0, 0, std::abs(std::abs(Target.Width()) - Spacing - GW), 0);
        KitCalcTextRect(Text, Effect, Measured, TextFlags, 0, Prefix, MultiLine, Canvas->Font());
        TW = Measured.Width();
        TH = Measured.Height();
    }
    auto* ButtonLayout = dynamic_cast<TKitButtonLayout*>(Layout);
    const bool Arrow = ButtonLayout && ButtonLayout->Arrow();
    const int32_t AW = Arrow ? ButtonLayout->ArrowWidth() : 0;
    const TKitArrowPosition ArrowAt = Arrow ? ButtonLayout->ArrowPosition() : apRightText;
    const int32_t ArrowIndent = Arrow ? ButtonLayout->ArrowIndent() : 0;
    if (Arrow) {
        // The arrow's room is booked on the part it belongs to, so the arrangement below treats
        // both as one block.
        if (ArrowAt == apRightGlyph || ArrowAt == apLeftGlyph) GW += AW + ArrowIndent;
        else TW += AW + ArrowIndent;
    }
    // Glyph and text relative to each other.
    TPoint TextAt, GlyphAt;
    int32_t CW, CH;
    const TKitTextArrange Arrange = Layout->AlignText2Glyph();
    // Side-by-side arrangements; the test relies on their enum values running up to taRightTop.
    // Text of 40 by 12 and a glyph of 16 by 16 with spacing 4 make a block of 60 by 16; taLeft
    // puts the text at (0, 2) and the glyph at (44, 0).
    if (Arrange <= taRightTop) {
        CW = TW + Spacing + GW;
        CH = std::max(TH, GH);
        const int32_t TC = (CH - TH) / 2, GC = (CH - GH) / 2;
        switch (Arrange) {
        case taLeft: TextAt = {0, TC}; GlyphAt = {TW + Spacing, GC}; break;
        case taLeftTop: TextAt = {0, TC}; GlyphAt = {TW + Spacing, 0}; break;
        case taRight: GlyphAt = {0, GC}; TextAt = {GW + Spacing, TC}; break;
        default: GlyphAt = {0, 1}; TextAt = {GW + Spacing, TC}; break;
        }
    } else {
        // Stacked arrangements: the same sizes make a block of 40 by 32, and taTop puts the text
        // at (0, 0) and the glyph at (12, 16).
        CW = std::max(TW, GW);
        CH = TH + Spacing + GH;
        const int32_t TC = (CW - TW) / 2, GC = (CW - GW) / 2;
        switch (Arrange) {
        case taTop: TextAt = {TC, 0}; GlyphAt = {GC, TH + Spacing}; break;
        case taTopLeft: TextAt = {TC, 0}; GlyphAt = {0, TH + Spacing}; break;
        case taBottom: GlyphAt = {GC, 0}; TextAt = {TC, GH + Spacing}; break;
        default: GlyphAt = {0, 0}; TextAt = {TC, GH + Spacing}; break;
        }
    }
    // The pair in the target.
    const TRect Placed =
        (Options & KitLayAtOrigin) ? TRect(0, 0, CW, CH) : KitAlignRect(Layout->Alignment(), TRect(0, 0, CW, CH), Target);
    const bool ArrowOnText = Arrow && (ArrowAt == apRightText || ArrowAt == apLeftText);
    TRect TextRect = HasText || ArrowOnText ? Bounds(TextAt.X + Placed.Left + 1, TextAt.Y + Placed.Top + 1, TW, TH) : TRect();
    TRect GlyphRect = HasGlyph || (Arrow && !ArrowOnText) ? Bounds(GlyphAt.X + Placed.Left, GlyphAt.Y + Placed.Top, GW, GH)
                                                     : TRect();
    // Opens the gap the arrow is drawn into: arrow width 8 and indent 2 move the text 10 pixels
    // right.
    if (Arrow && ArrowAt == apLeftText) TextRect = KitOffset(TextRect, ArrowIndent + AW, 0);
    uint32_t Flags = TextFlags | DT_EXPANDTABS;
    if (MultiLine) Flags |= DT_WORDBREAK | AlignmentTextFlags(Layout->Alignment());
    if (!Prefix) Flags |= DT_NOPREFIX;
    TextRect = KitOffset(TextRect, Layout->OffsetX(), Layout->OffsetY());
    GlyphRect = KitOffset(GlyphRect, Layout->OffsetX(), Layout->OffsetY());
    if (Options & KitLayLimitText) {
        TextRect.Right = std::min(TextRect.Right, Target.Right);
        TextRect.Bottom = std::min(TextRect.Bottom, Target.Bottom);
    }
    if (!Measuring) {
        if (HasText) KitDraw3DText(Canvas, Text, Effect, Target, Options, Flags, TextRect);
        if (Arrow) {
            const int32_t Size = ButtonLayout->ArrowSize();
            const bool OnText = ArrowAt == apRightText || ArrowAt == apLeftText;
            const TRect& Base = OnText ? TextRect : GlyphRect;
            int32_t X;
            switch (ArrowAt) {
            case apRightText: X = MultiLine ? TextRect.Right - Size - 1 : TextRect.Right - AW - 1; break;
            case apLeftText: X = TextRect.Left - ArrowIndent - AW; break;
            case apRightGlyph: X = GlyphRect.Right - AW; break;
            default:
                // The arrow takes the place the glyph had, and the glyph moves right. The glyph is
                // drawn after this, so it follows the moved rectangle.
                GlyphRect = KitOffset(GlyphRect, ArrowIndent + AW, 0);
                X = GlyphRect.Left - ArrowIndent - AW;
                break;
            }
            const int32_t Y = Base.Top + Base.Height() / 2 - Size / 2;
            KitDrawArrow(Canvas, X, Y, (Options & KitLayEnabled) != 0, true, ButtonLayout->ArrowColor(), Size);
        }
        if (HasGlyph && GlyphCanvas) {
            // Through the mask, through a mask made from the transparent colour, or plainly.
            const uint32_t Copy = !Masked ? 0 : Mask ? kdoMask : kdoMaskColor;
            TRect Covered;
            KitDrawBitmapEx(Canvas, GlyphRect, GlyphCanvas, Covered, Masked ? Mask : nullptr, 0, TransparentColor, Copy,
                            GlyphSource);
        }
    }
    Result.Union = UnionOf(GlyphRect, TextRect);
    Result.TextRect = TextRect;
    Result.GlyphRect = GlyphRect;
    // The first matching option wins, so a measuring call that also asks for text or glyph gets
    // that one instead of the union. Measuring grows the result by a further pixel per side: a
    // union 20 wide comes back as 24. With no result option Rect is the target less one pixel per
    // side.
    if (Options & KitLayResultText) Rect = KitInflated(TextRect, 1, 1);
    else if (Options & KitLayResultGlyph) Rect = GlyphRect;
    else if (Options & KitLayResultUnion) Rect = KitInflated(Result.Union, 1, 1);
    else Rect = KitInflated(Target, -1, -1);
    if (Measuring) Rect = KitInflated(Rect, 1, 1);
}

void KitDrawGlyphAndText(TCanvas* Canvas, const std::string& Text, TKit3DCaption* Effect, TKitLayoutResult& Result,
                         uint32_t TextFlags, uint32_t Options, bool Masked, bool Prefix, bool MultiLine,
                         TKitGlyphTextLayout* Layout, TBitmap* Glyph, TBitmap* Mask, TRect& Rect) {
    if (!Glyph || Glyph->Empty()) {
        KitDrawGlyphAndText(Canvas, Text, Effect, Result, TextFlags, Options, Masked, Prefix, MultiLine, Layout, clNone,
                            nullptr, TRect(), nullptr, Rect);
        return;
    }
    // An empty mask is passed as null, which makes the engine fall back on the glyph's transparent
    // colour when Masked is set.
    KitDrawGlyphAndText(Canvas, Text, Effect, Result, TextFlags, Options, Masked, Prefix, MultiLine, Layout,
                        Glyph->TransparentColor(), Mask && !Mask->Empty() ? Mask : nullptr,
                        TRect(0, 0, Glyph->Width(), Glyph->Height()), Glyph->Canvas(), Rect);
}
