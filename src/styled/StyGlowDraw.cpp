/*
 * Measures and paints a glow button from a TGlowPaint, which carries the chosen colours, fonts,
 * images and layout. DrawGlowButton is the centre: it works out the glyph and caption sizes and,
 * when measuring, returns their extent before anything is painted. When painting it lays down the
 * body first, then the border, the caption with its notes, the glyph and the drop-down arrow, so
 * later parts cover earlier ones. GlowButtonSize turns a measured extent into a full button size.
 * GDI+ and canvas calls are mixed on the same canvas.
 */
#include "styled/StyGlowDraw.h"

#include "platform/gdiplus/GdipColors.h"
#include "platform/win/Gdi.h"
#include "styled/GDIPicture.h"
#include "styled/StyTrackBarDraw.h"
#include "ui/ImgList.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace StyGlowButton {

using GdipColors::DarkenColor;
using GdipColors::RGBToColor;
using StyTrackBar::DrawRoundRectPath;
using StyTrackBar::FillGlassHalf;

namespace {

const TColor DisabledText = RGBToColor(0x808080);

uint32_t ARGB(TColor C) { return ColorToARGB(C); }

// The upper and lower halves of a body area; the upper half is drawn last over the overlap.
void DrawSplitArea(TGPGraphics* G, const TRect& R, const TGlowColorSet& S) {
    // At height 20 the lower half covers rows 9 to 19 and the upper half rows 0 to 9. At height 21
    // they are 9 to 20 and 0 to 10. The overlap of one or two rows leaves no gap, whether the
    // height is odd or even.
    const int32_t Half = R.Height() / 2;
    FillGlassHalf(G, TRect(R.Left, R.Top + Half - 1, R.Right, R.Bottom), S.ColorMirrorTo, S.ColorMirror,
                  S.GradientMirror, false);
    FillGlassHalf(G, TRect(R.Left, R.Top, R.Right, R.Bottom - Half), S.Color, S.ColorTo, S.Gradient, true);
}

// Works on a copy, so the caller's set stays as it was; the border colour is not changed.
TGlowColorSet Darkened(TGlowColorSet S) {
    for (TColor* C : {&S.Color, &S.ColorTo, &S.ColorMirror, &S.ColorMirrorTo}) *C = DarkenColor(*C, -10);
    return S;
}

void DrawBody(TGPGraphics* G, const TGlowPaint& P) {
    const TRect& R = P.Client;
    const TGlowColorSet& S = P.Colors.Set;
    // The two parts differ just while a split button is highlighted; otherwise one fill covers the
    // whole client area.
    if (!(P.DropDownButton && P.Colors.Highlighted && P.DropDownSplit)) {
        DrawSplitArea(G, R, S);
        return;
    }
    const bool StripHot = P.DropDownState == 2;
    // Exactly one part gets the changed colours: the strip when it is the hot one, else the main
    // part.
    const TGlowColorSet Main = StripHot ? S : Darkened(S);
    TGlowColorSet Strip = StripHot ? Darkened(S) : S;
    if (!StripHot) Strip.Gradient = ggRadial;
    constexpr int32_t StripSize = 12;
    if (P.DropDownPosition == dpRight) {
        DrawSplitArea(G, TRect(R.Left, R.Top, R.Right - StripSize, R.Bottom), Main);
        DrawSplitArea(G, TRect(R.Right - StripSize, R.Top, R.Right, R.Bottom), Strip);
    } else {
        DrawSplitArea(G, TRect(R.Left, R.Top, R.Right, R.Bottom - StripSize), Main);
        // A bottom strip is 12 pixels high and gets a single fill, without the mirrored lower
        // half.
        FillGlassHalf(G, TRect(R.Left, R.Bottom - StripSize, R.Right, R.Bottom), Strip.Color, Strip.ColorTo,
                      Strip.Gradient, true);
    }
}

void DrawLineIn(TGPGraphics* G, TColor Color, float X1, float Y1, float X2, float Y2) {
    TGPGraphicsPath Path;
    Path.AddLine(X1, Y1, X2, Y2);
    TGPPen Pen(ARGB(Color));
    G->DrawPath(&Pen, &Path);
}

// Joined buttons draw open shapes so that neighbours form one bar; the left edge of a middle
// or right button is the seam.
void DrawJoinedBorder(TGPGraphics* G, const TGlowPaint& P, int32_t Radius) {
    const TRect& R = P.Client;
    // The right and bottom of a TRect lie just outside it, so the last visible column of a client
    // 100 wide is 99.
    const float L = float(R.Left), T = float(R.Top), Rt = float(R.Right - 1), B = float(R.Bottom - 1);
    const float r = float(Radius), d = 2 * r;
    const TColor Border = P.Colors.Set.BorderColor;
    const TColor Edge = DarkenColor(Border, -5);
    if (P.Position == bpLeft || P.Position == bpRight) {
        TGPGraphicsPath Path;
        if (P.Position == bpLeft) {
            // Runs from the lower right corner round the left side to the upper right and stays
            // open at the right, where the neighbour joins. With radius 3 the corner arcs are 6
            // pixels across; with radius 0 they are left out and the lines meet.
            Path.AddLine(Rt, B, L + r, B);
            if (r > 0) Path.AddArc(L, B - d, d, d, 90, 90);
            Path.AddLine(L, B - r, L, T + r);
            if (r > 0) Path.AddArc(L, T, d, d, 180, 90);
            Path.AddLine(L + r, T, Rt, T);
        } else {
            // The mirror image of the left button's path: it is open at the left.
            Path.AddLine(L, T, Rt - r, T);
            if (r > 0) Path.AddArc(Rt - d, T, d, d, 270, 90);
            Path.AddLine(Rt, T + r, Rt, B - r);
            if (r > 0) Path.AddArc(Rt - d, B - d, d, d, 0, 90);
            Path.AddLine(Rt - r, B, L, B);
        }
        TGPPen Pen(ARGB(Border));
        G->DrawPath(&Pen, &Path);
    } else {
        // A middle button has just a top and a bottom line here, begun one pixel further left to
        // meet its neighbour.
        DrawLineIn(G, Border, L - 1, B, Rt, B);
        DrawLineIn(G, Border, L - 1, T, Rt, T);
    }
    // Closes the open right side of left and middle buttons; the path of a right button already
    // has that edge.
    if (P.Position != bpRight) DrawLineIn(G, Edge, Rt, T, Rt, B);
    if (P.Position == bpLeft) return;
    // The seam stands out in the edge colour while the button is down or hot. At rest it is a pale
    // line, two pixels shorter at both ends.
    if (P.Down || P.MouseInside) DrawLineIn(G, Edge, L, T, L, B);
    else DrawLineIn(G, DarkenColor(clWhite, -10), L, T + 2, L, B - 2);
}

void DrawBorder(TGPGraphics* G, const TGlowPaint& P) {
    const int32_t Radius = P.Rounded ? 3 : 0;
    const TRect& R = P.Client;
    if (!P.SkipBody && P.HasBorder) {
        if (P.Position == bpStandalone)
            DrawRoundRectPath(G, R.Left, R.Top, R.Right - 1, R.Bottom - 1, Radius, P.Colors.Set.BorderColor);
        else DrawJoinedBorder(G, P, Radius);
    }
    // Drawn even when SkipBody or a missing border left the block above out, so focus stays
    // visible. A solid frame lies one pixel inside the edge, with a dotted one inside that.
    if (P.FocusFrame) {
        DrawRoundRectPath(G, R.Left + 1, R.Top + 1, R.Right - 3, R.Bottom - 3, Radius, RGBToColor(0x89ADE4));
        auto Path = StyTrackBar::CreateRoundRectPath(R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5, Radius);
        TGPPen Dotted(ARGB(RGBToColor(0x808080)));
        Dotted.SetDashStyle(2);
        G->DrawPath(&Dotted, Path.get());
    }
}

TSize GlyphSize(const TGlowPaint& P) {
    TSize S{0, 0};
    if (P.Picture && !P.Picture->Empty()) {
        // Called before Width and Height are read, so that they describe the picture's current
        // image.
        P.Picture->GetImageSizes();
        S = {P.Picture->Width(), P.Picture->Height()};
    } else if (P.Images && P.ImageIndex >= 0) {
        S = {P.Images->Width(), P.Images->Height()};
    }
    // A forced size wins over the real one, and reserves room even when there is no image.
    if (P.ForcedGlyph.cx > 0) S = P.ForcedGlyph;
    return S;
}

// The caption with its "\n" pairs as line breaks (spaces in the small presentations).
std::string PreparedCaption(const TGlowPaint& P) {
    std::string Text = P.Caption;
    const std::string Break = P.ForcedGlyph.cx > 0 ? " " : "\n";
    // The text is searched for a backslash followed by an n, two characters, not for a real line
    // break. The search goes on behind the inserted text, so "A\\nB" in source form shrinks from
    // four characters to three.
    for (size_t I = Text.find("\\n"); I != std::string::npos; I = Text.find("\\n", I + Break.size()))
        Text.replace(I, 2, Break);
    return Text;
}

int32_t GdiPlusFontStyle(const TFont* F) {
    // These are the GDI+ style bits, which add up: bold and underlined gives 5.
    return (F->Style().Contains(fsBold) ? 1 : 0) | (F->Style().Contains(fsItalic) ? 2 : 0) |
           (F->Style().Contains(fsUnderline) ? 4 : 0);
}

// A GDI+ font from a framework font; a family or style GDI+ cannot find becomes "Arial".
struct TGlowFont {
    std::unique_ptr<TGPFontFamily> Family;
    std::unique_ptr<TGPFont> Font;
    explicit TGlowFont(const TFont* F) {
        Family = std::make_unique<TGPFontFamily>(QString::fromStdString(F->Name()).toStdU16String());
        // The first fallback is for a missing family. The second, below, is for a family that
        // exists but lacks the requested style, which shows up when the font is created.
        if (Family->LastStatus() == TStatus::FontFamilyNotFound) Family = std::make_unique<TGPFontFamily>(u"Arial");
        Font = std::make_unique<TGPFont>(Family.get(), float(F->Size()), GdiPlusFontStyle(F), UnitPoint);
        if (Font->LastStatus() == TStatus::FontStyleNotFound) {
            Family = std::make_unique<TGPFontFamily>(u"Arial");
            Font = std::make_unique<TGPFont>(Family.get(), float(F->Size()), GdiPlusFontStyle(F), UnitPoint);
        }
    }
};

bool Horizontal(TButtonLayout L) {
    return L == blGlyphLeft || L == blGlyphRight || L == blGlyphLeftAdjusted || L == blGlyphRightAdjusted;
}
bool GlyphFirst(TButtonLayout L) {
    return L == blGlyphLeft || L == blGlyphTop || L == blGlyphLeftAdjusted || L == blGlyphTopAdjusted;
}
// Relies on the enum order: the adjusted layouts must stay behind the plain ones.
bool Adjusted(TButtonLayout L) { return L >= blGlyphLeftAdjusted; }

// Along the layout's axis of length Size: where the glyph (Glyph long, spacing included) and
// the text (Text long) start.
void PlaceOnAxis(TButtonLayout L, int32_t Size, int32_t Glyph, int32_t Text, int32_t& GlyphAt, int32_t& TextAt) {
    // With Size 100, Glyph 20 and Text 40, a glyph on the left gives a text area from 22 to 100,
    // text at 22 + (78 - 40) / 2 = 41 and the glyph at 21. On the right the area is 0 to 78, the
    // text starts at 19 and the glyph at 59. The adjusted layouts give 2 and 22, or 78 and 38 for
    // glyph and text.
    const bool First = GlyphFirst(L);
    const int32_t AreaStart = First ? Glyph + 2 : 0;
    const int32_t AreaEnd = First ? Size : Size - Glyph - 2;
    if (Adjusted(L)) {
        GlyphAt = First ? 2 : Size - Glyph - 2;
        TextAt = First ? AreaStart : AreaEnd - Text;
        return;
    }
    TextAt = AreaStart + (AreaEnd - AreaStart - Text) / 2;
    // The limits keep the glyph two pixels inside the button when the text is too long: with Text
    // 90 the plain result would be -4.
    GlyphAt = First ? std::max(2, TextAt - Glyph) : std::min(TextAt + Text, Size - Glyph - 2);
}

void DrawGlyph(TCanvas* Canvas, const TGlowPaint& P, int32_t X, int32_t Y, TSize Size) {
    if (P.Picture && !P.Picture->Empty()) {
        // A picture is drawn into the given size, while an image list gets just the position.
        P.Picture->Draw(Canvas, TRect(X, Y, X + Size.cx, Y + Size.cy));
    } else if (P.Images && P.ImageIndex >= 0) {
        P.Images->Draw(Canvas, X, Y, P.ImageIndex, P.ImageEnabled && P.Enabled);
    }
}

void DrawDropDownArrow(TCanvas* Canvas, const TRect& Area, TDropDownDirection Direction, bool Enabled) {
    const int32_t X = Area.Left + (Area.Width() - 5) / 2;
    const int32_t Y = Area.Top + (Area.Height() - 3) / 2 + 1;
    const TColor Color = Enabled ? clBlack : DisabledText;
    for (int32_t I = 0; I < 3; ++I) {
        // The rows hold 5, 3 and 1 pixels, which makes a triangle pointing down. For the other
        // direction the same counts become columns, so it points right.
        for (int32_t J = I; J < 5 - I; ++J) {
            if (Direction == ddDown) Canvas->SetPixels(X + J, Y + I, Color);
            else Canvas->SetPixels(X + I + 1, Y - 1 + J, Color);
        }
        // The outer edge in white.
        if (Direction == ddDown) {
            Canvas->SetPixels(X + I - 1, Y + I, clWhite);
            Canvas->SetPixels(X + 5 - I, Y + I, clWhite);
        }
    }
}

}  // namespace

TSize GlowButtonSize(TSize Extent, int32_t Spacing, int32_t MarginHorz, int32_t MarginVert, bool DropDownButton,
                     TDropDownPosition DropDownPosition) {
    // An extent of 60 x 20 with spacing 2 and margins 4 and 3 gives 60 + 6 + 8 + 2 = 76 by 20 + 4
    // + 6 = 30.
    TSize S{Extent.cx + 3 * Spacing + 2 * MarginHorz + 2, Extent.cy + 2 * Spacing + 2 * MarginVert};
    // The conditional picks the field itself, so the part widens the button or makes it taller,
    // depending on its side.
    if (DropDownButton) (DropDownPosition == dpBottom ? S.cy : S.cx) += DropDownSize;
    return S;
}

TSize DrawGlowButton(TCanvas* Canvas, const TGlowPaint& P, bool Measure) {
    TRect Content = P.Client;
    TRect DropArea = P.Client;
    if (P.DropDownButton) {
        // Caption layout uses what is left of the client area; the body and border still cover all
        // of it.
        if (P.DropDownPosition == dpRight) Content.Right = DropArea.Left = P.Client.Right - DropDownSize;
        else Content.Bottom = DropArea.Top = P.Client.Bottom - DropDownSize;
    }
    // Notes without a font are ignored. With notes, the glyph is held at the left whatever layout
    // was asked for.
    const bool HasNotes = !P.Notes.empty() && P.NotesFont;
    const TButtonLayout Layout = HasNotes ? blGlyphLeftAdjusted : P.Layout;
    TGPGraphics G(Canvas->Handle());
    if (!Measure) {
        if (!P.SkipBody) DrawBody(&G, P);
        // Switched on after the body, so smoothing affects the border and later GDI+ shapes but
        // not the fills.
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        DrawBorder(&G, P);
    }
    const std::string Text = PreparedCaption(P);
    TSize Glyph = GlyphSize(P);
    // Kept before the spacing is added: this size positions and draws the glyph, while the widened
    // one is for layout.
    const TSize NaturalGlyph = Glyph;
    if (!Text.empty() && Glyph.cx > 0) Glyph.cx += P.Spacing;
    TSize Extent = Glyph;
    // The caption's size, measured in a 4096 x 4096 box.
    TSize TextSize{0, 0};
    TGlowFont Font(P.Font);
    TGPStringFormat Format(P.WordWrap ? 0 : StringFormatFlagsNoWrap);
    // An ampersand marks the access key, so it is neither measured nor drawn as a character of its
    // own.
    Format.SetHotkeyPrefix(HotkeyPrefixShow);
    Format.SetTrimming(P.Trimming);
    auto MeasureText = [&](const std::string& S, TGPFont* F) {
        const std::u16string Wide = QString::fromStdString(S).toStdU16String();
        TGPFloatRect Bounds;
        G.MeasureString(Wide, int32_t(Wide.size()), F, MakeFloatRect(0, 0, 4096, 4096), &Format, Bounds);
        return TSize{int32_t(std::lround(Bounds.Width)), int32_t(std::lround(Bounds.Height))};
    };
    std::unique_ptr<TGlowFont> NotesFont;
    TSize NotesSize{0, 0};
    if (HasNotes) {
        NotesFont = std::make_unique<TGlowFont>(P.NotesFont);
        NotesSize = MeasureText(P.Notes, NotesFont->Font.get());
    }
    // Notes count towards the size, and are painted, just when there is a caption as well.
    if (!Text.empty()) {
        const TSize CaptionSize = MeasureText(Text, Font.Font.get());
        // Caption and notes make one block.
        TextSize = {std::max(CaptionSize.cx, NotesSize.cx), CaptionSize.cy + NotesSize.cy};
        // A 40 x 14 caption beside a 16 x 16 glyph with spacing 2 gives 40 + 18 + 2 = 60 by 18;
        // with the glyph above it, 42 by 32.
        if (Horizontal(Layout))
            Extent = {TextSize.cx + Glyph.cx + P.Spacing,
                      std::max(Glyph.cy + P.Spacing, TextSize.cy + P.Spacing)};
        else
            Extent = {std::max(Glyph.cx + P.Spacing, TextSize.cx + P.Spacing),
                      TextSize.cy + Glyph.cy + P.Spacing};
    }
    if (Measure) return Extent;

    if (Text.empty()) {
        // Without a caption the glyph is centred in the client rectangle, less 8 px for a
        // drop-down part.
        const int32_t Less = P.DropDownButton ? 8 : 0;
        const int32_t W = P.Client.Width() - (P.DropDownPosition == dpRight ? Less : 0);
        const int32_t H = P.Client.Height() - (P.DropDownPosition == dpBottom ? Less : 0);
        DrawGlyph(Canvas, P, P.Client.Left + (W - NaturalGlyph.cx) / 2, P.Client.Top + (H - NaturalGlyph.cy) / 2,
                  NaturalGlyph);
    } else {
        const bool Across = Horizontal(Layout);
        int32_t GlyphAt = 0, TextAt = 0;
        if (Across) PlaceOnAxis(Layout, Content.Width(), Glyph.cx, TextSize.cx, GlyphAt, TextAt);
        else PlaceOnAxis(Layout, Content.Height(), Glyph.cy + P.Spacing, TextSize.cy, GlyphAt, TextAt);
        TRect TextRect = Content;
        TPoint GlyphPos;
        if (Across) {
            TextRect.Left = Content.Left + TextAt;
            // Measured sizes are rounded to the nearest pixel, so 40.4 became 40; the extra pixel
            // makes up for the lost fraction.
            TextRect.Right = TextRect.Left + TextSize.cx + 1;
            // Centred across the axis but at least two pixels from the edge: a glyph 24 high in a
            // content height of 20 would otherwise start at -2.
            GlyphPos = {Content.Left + GlyphAt, Content.Top + std::max(2, (Content.Height() - NaturalGlyph.cy) / 2)};
        } else {
            TextRect.Top = Content.Top + TextAt;
            TextRect.Bottom = TextRect.Top + TextSize.cy + 1;
            GlyphPos = {Content.Left + std::max(2, (Content.Width() - NaturalGlyph.cx) / 2), Content.Top + GlyphAt};
        }
        TRect NotesRect;
        if (HasNotes) {
            // The caption on top, the notes right under it, the two centred as one block.
            TextRect.Top = Content.Top + (Content.Height() - TextSize.cy) / 2;
            // TextSize holds both parts, so the notes' height is taken off again. With a content
            // height of 60, a block of 34 and notes of 20, the caption runs from 13 to 28 and the
            // notes from 27 to 48.
            TextRect.Bottom = TextRect.Top + (TextSize.cy - NotesSize.cy) + 1;
            NotesRect = TRect(TextRect.Left, TextRect.Bottom - 1, TextRect.Right, TextRect.Bottom + NotesSize.cy);
        }
        const TColor TextColor = P.Enabled ? P.Font->Color() : DisabledText;
        // Without antialiasing the text goes through the canvas and plain GDI. The canvas font and
        // brush are changed for this and not restored afterwards.
        if (P.AntiAlias == TAntiAlias::aaNone) {
            Canvas->Font()->Assign(P.Font);
            Canvas->Font()->SetColor(TextColor);
            Canvas->Brush()->SetStyle(bsClear);
            UINT Flags = DT_CENTER | DT_VCENTER | (P.WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
            DrawText(Canvas->Handle(), Text, &TextRect, Flags);
            if (HasNotes) {
                Canvas->Font()->Assign(P.NotesFont);
                // The assigned notes font brings its own colour, so just the disabled case needs
                // an override.
                if (!P.Enabled) Canvas->Font()->SetColor(DisabledText);
                DrawText(Canvas->Handle(), P.Notes, &NotesRect, DT_LEFT | DT_WORDBREAK);
            }
        } else {
            // Adjusted layouts push the lines towards the glyph's side. The notes share this
            // format, and since they force the left-adjusted layout they are left-aligned too.
            Format.SetAlignment(Layout == blGlyphLeftAdjusted    ? StringAlignmentNear
                                : Layout == blGlyphRightAdjusted ? StringAlignmentFar
                                                                 : StringAlignmentCenter);
            Format.SetLineAlignment(StringAlignmentCenter);
            G.SetTextRenderingHint(P.AntiAlias == TAntiAlias::aaClearType ? TextRenderingHintClearTypeGridFit
                                                                           : TextRenderingHintAntiAlias);
            TGPSolidBrush Brush(ARGB(TextColor));
            G.DrawAnsiString(Text, int32_t(Text.size()), Font.Font.get(),
                             MakeFloatRect(float(TextRect.Left), float(TextRect.Top), float(TextRect.Width()),
                                           float(TextRect.Height())),
                             &Format, &Brush);
            if (HasNotes) {
                TGPSolidBrush NotesBrush(ARGB(P.Enabled ? P.NotesFont->Color() : DisabledText));
                G.DrawAnsiString(P.Notes, int32_t(P.Notes.size()), NotesFont->Font.get(),
                                 MakeFloatRect(float(NotesRect.Left), float(NotesRect.Top), float(NotesRect.Width()),
                                               float(NotesRect.Height())),
                                 &Format, &NotesBrush);
            }
        }
        // Painted after the caption, so the glyph stays on top if the two overlap.
        if (NaturalGlyph.cx > 0) DrawGlyph(Canvas, P, GlyphPos.X, GlyphPos.Y, NaturalGlyph);
    }
    if (P.DropDownButton) {
        // The same test as in DrawBody, so the dividing line appears together with the two-part
        // body.
        if (P.Colors.Highlighted && P.DropDownSplit) {
            if (P.DropDownPosition == dpBottom)
                DrawLineIn(&G, P.Colors.Set.BorderColor, float(DropArea.Left), float(DropArea.Top),
                           float(DropArea.Right - 1), float(DropArea.Top));
            else
                DrawLineIn(&G, P.Colors.Set.BorderColor, float(DropArea.Left), float(DropArea.Top),
                           float(DropArea.Left), float(DropArea.Bottom - 1));
        }
        DrawDropDownArrow(Canvas, DropArea, P.DropDownDirection, P.Enabled);
    }
    // The same extent that a measuring call returns for this input.
    return Extent;
}

}  // namespace StyGlowButton
