// Text: the face name table, metrics, TextOut alignment and background, and DrawText's layout
// (alignment, line and word breaks, calculated rectangles, ellipses, the "&" prefix). Checks
// positions and extents, not glyph shapes.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <cstring>
#include <functional>

namespace {

// The caller owns the font returned and must delete it, usually by handing it to TSelected. A
// negative Height asks for the character height and a positive one for the whole cell; Escapement
// is in tenths of a degree, so 900 is a quarter turn.
HFONT MakeFont(int32_t Height, const char* Face, int32_t Escapement = 0) {
    LOGFONT LF;
    LF.lfHeight = Height;
    LF.lfEscapement = Escapement;
    std::strncpy(LF.lfFaceName, Face, LF_FACESIZE - 1);
    return CreateFontIndirect(LF);
}

// A white surface with a 14-pixel Arial selected, black text, transparent background.
struct TTextSurface : TGdiSurface {
    // The base class creates the DC before Font selects into it, and destruction runs the other
    // way: Font puts the old object back while the DC still exists. Metrics must be read after the
    // selection, or they would describe the DC's previous font.
    explicit TTextSurface(int32_t Width = 240, int32_t Height = 80, int32_t FontHeight = -14)
        : TGdiSurface(Width, Height), Font(DC, MakeFont(FontHeight, "Arial")) {
        SetBkMode(DC, TRANSPARENT);
        GetTextMetrics(DC, &Metrics);
    }
    // Measures under the DC's present font and character spacing, so expectations built on it hold
    // whatever glyph widths the installed font has.
    int32_t Extent(const char* Text) {
        TSize Size;
        GetTextExtentPoint32(DC, Text, &Size);
        return Size.cx;
    }
    // R is passed by value, so the caller's rectangle stays as it was and the result is the one
    // DrawText resized. DT_CALCRECT measures without drawing, which leaves the surface clean for
    // later Ink checks.
    TRect Calc(const char* Text, UINT Format, TRect R = {0, 0, 0, 0}) {
        DrawText(DC, Text, &R, Format | DT_CALCRECT);
        return R;
    }
    TSelected Font;
    TEXTMETRIC Metrics;
};

TEST(GdiText, FaceNamesMapToInstalledFamilies) {
    EXPECT_EQ(MapFaceName("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(MapFaceName("TAHOMA"), "DejaVu Sans");
    EXPECT_EQ(MapFaceName("Courier New"), "Liberation Mono");
    EXPECT_EQ(MapFaceName("Times New Roman"), "Liberation Serif");
    // The lookup ignores case, as TAHOMA shows, and a face without an entry comes back unchanged.
    EXPECT_EQ(MapFaceName("Lucida Console"), "DejaVu Sans Mono");
    EXPECT_EQ(MapFaceName("Some Other Face"), "Some Other Face");
}

TEST(GdiText, HeightsGiveCharacterOrCellHeight) {
    TGdiSurface S(4, 4);
    TEXTMETRIC TM;
    {
        // Each block limits the holder's lifetime, so one font is deselected and deleted before
        // the next is selected.
        TSelected Font(S.DC, MakeFont(-20, "Arial"));
        GetTextMetrics(S.DC, &TM);
        EXPECT_EQ(TM.tmHeight - TM.tmInternalLeading, 20);
        EXPECT_EQ(TM.tmHeight, TM.tmAscent + TM.tmDescent);
        EXPECT_TRUE(TM.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set means variable pitch
    }
    {
        TSelected Font(S.DC, MakeFont(20, "Arial"));
        GetTextMetrics(S.DC, &TM);
        EXPECT_NEAR(TM.tmHeight, 20, 1);
    }
    {
        TSelected Font(S.DC, MakeFont(-13, "Courier New"));
        GetTextMetrics(S.DC, &TM);
        EXPECT_FALSE(TM.tmPitchAndFamily & TMPF_FIXED_PITCH);
        // The range 'i' to 'j' is inclusive and yields two widths, hence the array size. In a
        // fixed-pitch font the narrow 'i' must be as wide as 'W'.
        int32_t Widths[2];
        GetCharWidth(S.DC, 'i', 'j', Widths);
        int32_t W;
        GetCharWidth(S.DC, 'W', 'W', &W);
        EXPECT_EQ(Widths[0], W);
        // The DC reports the face that was asked for, not the family that MapFaceName substitutes
        // for it.
        EXPECT_EQ(GetTextFace(S.DC), "Courier New");
    }
}

TEST(GdiText, TextOutAlignsToItsReferencePoint) {
    TTextSurface S;
    TextOut(S.DC, 20, 10, "HHH");
    TRect Ink = S.Ink(GdiWhite);
    EXPECT_GE(Ink.Left, 20);
    EXPECT_LE(Ink.Left, 22);
    EXPECT_GE(Ink.Top, 10);
    // "H" has no descender, so its ink must stop at the baseline, tmAscent rows below the top of
    // the cell.
    EXPECT_LE(Ink.Bottom, 10 + S.Metrics.tmAscent);
    EXPECT_NEAR(Ink.Right, 20 + S.Extent("HHH"), 2);

    S.Fill(GdiWhite);
    SetTextAlign(S.DC, TA_RIGHT | TA_BASELINE);
    TextOut(S.DC, 100, 40, "HHH");
    Ink = S.Ink(GdiWhite);
    EXPECT_LE(Ink.Right, 100);
    EXPECT_GE(Ink.Right, 97);
    // The reference y is now the baseline. Ink.Bottom is exclusive, so 40 means that the last
    // inked row is 39.
    EXPECT_EQ(Ink.Bottom, 40);

    S.Fill(GdiWhite);
    SetTextAlign(S.DC, TA_CENTER | TA_TOP);
    TextOut(S.DC, 120, 10, "HHHH");
    Ink = S.Ink(GdiWhite);
    EXPECT_NEAR((Ink.Left + Ink.Right) / 2.0, 120, 2);

    S.Fill(GdiWhite);
    SetTextAlign(S.DC, TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(S.DC, 5, 5, nullptr);
    // With TA_UPDATECP the 0, 0 passed here is ignored: drawing starts at the current position (5,
    // 5), which then moves right by the text's extent and keeps its y.
    TextOut(S.DC, 0, 0, "HH");
    TPoint Pos;
    GetCurrentPositionEx(S.DC, &Pos);
    EXPECT_EQ(Pos, TPoint(5 + S.Extent("HH"), 5));
}

TEST(GdiText, OpaqueBackgroundFillsTheTextCell) {
    TTextSurface S;
    SetBkMode(S.DC, OPAQUE);
    SetBkColor(S.DC, GdiRed);
    TextOut(S.DC, 10, 10, "ab");
    const int32_t W = S.Extent("ab");
    EXPECT_EQ(S.At(10, 10), GdiRed);
    EXPECT_EQ(S.At(10 + W - 1, 10 + S.Metrics.tmHeight - 1), GdiRed);
    // Equality with the cell shows two things at once: the background reaches all four edges, and
    // no glyph or fill spills outside.
    EXPECT_EQ(S.Ink(GdiWhite), TRect(10, 10, 10 + W, 10 + S.Metrics.tmHeight));

    S.Fill(GdiWhite);
    SetBkMode(S.DC, TRANSPARENT);
    const TRect Box{5, 5, 30, 20};
    // ETO_OPAQUE fills Box with the background colour, still red, even though the mode is
    // TRANSPARENT. ETO_CLIPPED holds the overlong text inside, so the ink is exactly Box.
    ExtTextOut(S.DC, 8, 8, ETO_OPAQUE | ETO_CLIPPED, &Box, "Clipped text that is long");
    EXPECT_EQ(S.Ink(GdiWhite), Box);
    EXPECT_EQ(S.At(5, 5), GdiRed);
}

TEST(GdiText, EscapementRotatesText) {
    TGdiSurface S(80, 120);
    TSelected Font(S.DC, MakeFont(-14, "Arial", 900));
    SetBkMode(S.DC, TRANSPARENT);
    TextOut(S.DC, 30, 100, "HHHHHH");
    TRect Ink = S.Ink(GdiWhite);
    // Six letters in a row are much longer than one cell is high, so unrotated text would fail
    // this ratio.
    EXPECT_GT(Ink.Height(), 2 * Ink.Width());
    EXPECT_LE(Ink.Bottom, 101);
    EXPECT_GE(Ink.Left, 30);  // the rotated cell lies right of the reference point, running upwards
}

TEST(GdiText, CalcRectAndThePrefixRule) {
    TTextSurface S;
    const int32_t H = S.Metrics.tmHeight;
    EXPECT_EQ(S.Calc("File", DT_SINGLELINE), TRect(0, 0, S.Extent("File"), H));
    // A single "&" is markup and adds no width, "&&" measures as one literal ampersand, and
    // DT_NOPREFIX makes the character count as text again.
    EXPECT_EQ(S.Calc("&File", DT_SINGLELINE).Right, S.Extent("File"));
    EXPECT_EQ(S.Calc("A&&B", DT_SINGLELINE).Right, S.Extent("A&B"));
    EXPECT_EQ(S.Calc("&File", DT_SINGLELINE | DT_NOPREFIX).Right, S.Extent("&File"));
    // Without DT_SINGLELINE each '\n' starts a line of tmHeight rows, and the widest line sets the
    // right edge.
    EXPECT_EQ(S.Calc("one\ntwo\nthree", 0).Bottom, 3 * H);
    EXPECT_EQ(S.Calc("one\ntwo\nthree", 0).Right, S.Extent("three"));
    // The default tab stop lies eight average character widths from the left. "a" ends before it,
    // so "b" starts exactly there.
    EXPECT_EQ(S.Calc("a\tb", DT_EXPANDTABS | DT_SINGLELINE).Right, 8 * S.Metrics.tmAveCharWidth + S.Extent("b"));
    // The calculated rectangle grows from its own top left corner, while the return value is the
    // height alone: H, not 20 + H.
    TRect R{10, 20, 10, 20};
    EXPECT_EQ(DrawText(S.DC, "x", &R, DT_CALCRECT), H);
    EXPECT_EQ(R, TRect(10, 20, 10 + S.Extent("x"), 20 + H));
}

TEST(GdiText, PrefixUnderlinesTheNextCharacterOnly) {
    // The two surfaces differ only in the prefix, so comparing them pixel by pixel isolates the
    // underline from the glyphs.
    TTextSurface A, B;
    TRect R{0, 0, 200, 40};
    DrawText(A.DC, "&File", &R, DT_SINGLELINE);
    DrawText(B.DC, "File", &R, DT_SINGLELINE);
    // Starts inverted, so that the first differing pixel sets all four sides.
    TRect Diff{1000, 1000, 0, 0};
    for (int32_t Y = 0; Y < 40; ++Y)
        for (int32_t X = 0; X < 200; ++X)
            if (A.At(X, Y) != B.At(X, Y)) {
                Diff.Left = std::min(Diff.Left, X);
                Diff.Top = std::min(Diff.Top, Y);
                Diff.Right = std::max(Diff.Right, X + 1);
                Diff.Bottom = std::max(Diff.Bottom, Y + 1);
            }
    // The underline is a single row, one below the baseline row, and as wide as the advance of
    // "F".
    EXPECT_EQ(Diff, TRect(0, A.Metrics.tmAscent + 1, A.Extent("F"), A.Metrics.tmAscent + 2));
    TTextSurface C;
    DrawText(C.DC, "&File", &R, DT_SINGLELINE | DT_HIDEPREFIX);
    // DT_HIDEPREFIX still removes the "&" but draws no underline, so the whole image must match
    // the plain text.
    EXPECT_EQ(C.Image, B.Image);
}

TEST(GdiText, AlignmentWithinTheRectangle) {
    struct TCase {
        UINT Format;
        std::function<void(const TRect&, const TTextSurface&)> Check;
    };
    const TRect Box{0, 0, 200, 60};
    // The bounds allow for the small blank margin beside a glyph. Centred text is checked by
    // comparing the left gap with the right one, and the vertical flags are combined with
    // DT_SINGLELINE because they apply to single lines only.
    const TCase Cases[] = {
        {DT_LEFT, [](const TRect& Ink, const TTextSurface&) { EXPECT_LE(Ink.Left, 2); EXPECT_LE(Ink.Top, 6); }},
        {DT_RIGHT, [](const TRect& Ink, const TTextSurface&) { EXPECT_LE(Ink.Right, 200); EXPECT_GE(Ink.Right, 196); }},
        {DT_CENTER, [](const TRect& Ink, const TTextSurface&) { EXPECT_NEAR(Ink.Left, 200 - Ink.Right, 3); }},
        {DT_SINGLELINE | DT_VCENTER,
         [](const TRect& Ink, const TTextSurface& S) {
             // The whole cell is centred, not the ink: a cell 16 rows high would start at (60 -
             // 16) / 2 = 22.
             const int32_t Top = (60 - S.Metrics.tmHeight) / 2;
             EXPECT_GE(Ink.Top, Top);
             EXPECT_LE(Ink.Bottom, Top + S.Metrics.tmAscent + 1);
         }},
        {DT_SINGLELINE | DT_BOTTOM,
         [](const TRect& Ink, const TTextSurface& S) { EXPECT_EQ(Ink.Bottom, 60 - S.Metrics.tmDescent); }},
    };
    for (const TCase& C : Cases) {
        // A fresh surface for each case keeps the ink of earlier cases out of the bounding box.
        TTextSurface S;
        TRect R = Box;
        DrawText(S.DC, "HHHH", &R, C.Format);
        C.Check(S.Ink(GdiWhite), S);
    }
}

TEST(GdiText, WordBreakWrapsAtSpaces) {
    TTextSurface S;
    // Wide enough for two words but not for the third, so the text takes two lines. The calculated
    // right edge then shrinks to the text, without the space at the break.
    const int32_t Width = S.Extent("alpha beta") + 2;
    const TRect Wrapped = S.Calc("alpha beta gamma", DT_WORDBREAK, {0, 0, Width, 0});
    EXPECT_EQ(Wrapped.Bottom, 2 * S.Metrics.tmHeight);
    EXPECT_EQ(Wrapped.Right, S.Extent("alpha beta"));
    EXPECT_EQ(S.Calc("alpha beta gamma", 0, {0, 0, Width, 0}).Bottom, S.Metrics.tmHeight);
    // A word wider than the rectangle stays whole and widens the calculated rectangle.
    const TRect Long = S.Calc("a extraordinarily b", DT_WORDBREAK, {0, 0, S.Extent("extra"), 0});
    // "a", the long word and "b" each get a line of their own.
    EXPECT_EQ(Long.Bottom, 3 * S.Metrics.tmHeight);
    EXPECT_EQ(Long.Right, S.Extent("extraordinarily"));
    TRect R{0, 0, Width, 60};
    EXPECT_EQ(DrawText(S.DC, "alpha beta gamma", &R, DT_WORDBREAK), 2 * S.Metrics.tmHeight);
    EXPECT_GT(S.Ink(GdiWhite).Bottom, S.Metrics.tmHeight);
}

TEST(GdiText, EllipsesAndClipping) {
    const char* Long = "The quick brown fox jumps over";
    {
        TTextSurface S;
        TRect R{0, 0, 60, 20};
        DrawText(S.DC, Long, &R, DT_SINGLELINE | DT_NOCLIP);
        // Shows that the text really overflows 60 pixels when nothing restrains it, which gives
        // the limits checked below their meaning.
        EXPECT_GT(S.Ink(GdiWhite).Right, 100);
    }
    {
        TTextSurface S;
        TRect R{0, 0, 60, 20};
        DrawText(S.DC, Long, &R, DT_SINGLELINE);
        EXPECT_LE(S.Ink(GdiWhite).Right, 60);
    }
    {
        TTextSurface S;
        TRect R{0, 0, 60, 20};
        DrawText(S.DC, Long, &R, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
        // Clipping is off here, so staying within 60 proves that the text itself was shortened.
        // The next check makes sure that no more was dropped than needed.
        EXPECT_LE(S.Ink(GdiWhite).Right, 60);
        EXPECT_GT(S.Ink(GdiWhite).Right, 60 - S.Extent("W..."));
        EXPECT_LE(S.Calc(Long, DT_SINGLELINE | DT_END_ELLIPSIS, {0, 0, 60, 0}).Right, 60);
    }
    {
        TTextSurface S;
        const int32_t Width = S.Extent("/ho.../file.txt");
        const TRect Calc = S.Calc("/home/user/documents/file.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, {0, 0, Width, 0});
        EXPECT_LE(Calc.Right, Width);
        // The ellipsis replaces the middle of the path, and the last component must survive whole.
        // A path that already fits is left alone, as the next check shows.
        EXPECT_GE(Calc.Right, S.Extent(".../file.txt"));
        EXPECT_EQ(S.Calc("/a/b.txt", DT_SINGLELINE | DT_PATH_ELLIPSIS, {0, 0, 200, 0}).Right, S.Extent("/a/b.txt"));
    }
}

}  // namespace

TEST(GdiText, CharacterExtraSpacesTheCharacters) {
    TTextSurface S;
    const int32_t Plain = S.Extent("HHHH");
    EXPECT_EQ(SetTextCharacterExtra(S.DC, 5), 0);
    EXPECT_EQ(GetTextCharacterExtra(S.DC), 5);
    // The extra follows every character, the last included: 4 * 5 = 20.
    EXPECT_EQ(S.Extent("HHHH"), Plain + 20);
    EXPECT_EQ(S.Calc("HHHH", DT_SINGLELINE).Width(), Plain + 20);
    TextOut(S.DC, 10, 10, "HHHH");
    EXPECT_NEAR(S.Ink(GdiWhite).Right, 10 + Plain + 15, 2);  // the last character's space is blank
    // It belongs to the DC's saved state.
    const int32_t Saved = SaveDC(S.DC);
    SetTextCharacterExtra(S.DC, 0);
    EXPECT_EQ(S.Extent("HHHH"), Plain);
    RestoreDC(S.DC, Saved);
    EXPECT_EQ(GetTextCharacterExtra(S.DC), 5);
}

TEST(GdiText, MeasuredAndDrawnTextFollowsTheSelectedFont) {
    TTextSurface S(400, 60);
    const char* Text = "Menu item number 7";
    // An independent reference: it builds new metrics from the DC's font at each call, so a stale
    // measurement in the DC would show up as a difference.
    auto Fresh = [&] { return QFontMetrics(GetDCFont(S.DC)).horizontalAdvance(QString(Text)); };
    // The ink DrawText leaves ends where the font's advance says.
    auto DrawnRight = [&] {
        // Ink from an earlier call could reach further right than the new text, so the surface is
        // cleared first.
        S.Fill(GdiWhite);
        TRect R{0, 0, 400, 60};
        DrawText(S.DC, Text, &R, DT_SINGLELINE | DT_NOPREFIX);
        return S.Ink(GdiWhite).Right;
    };
    const int32_t Small = S.Extent(Text);
    EXPECT_EQ(Small, Fresh());
    EXPECT_NEAR(DrawnRight(), Small, 3);
    const HFONT Large = MakeFont(-28, "Arial");
    const HGDIOBJ Old = SelectObject(S.DC, Large);
    EXPECT_EQ(S.Extent(Text), Fresh());
    // Doubling the height roughly doubles the width; one and a half times leaves room for rounding
    // in the glyph advances.
    EXPECT_GT(S.Extent(Text), Small * 3 / 2);
    EXPECT_EQ(S.Calc(Text, DT_SINGLELINE).Width(), S.Extent(Text));
    EXPECT_NEAR(DrawnRight(), Fresh(), 3);
    // The font must leave the DC before it is deleted.
    SelectObject(S.DC, Old);
    DeleteObject(Large);
    // A font made after the deletion (it may get the freed handle) measures and draws as itself.
    const HFONT Other = MakeFont(-28, "Courier New");
    SelectObject(S.DC, Other);
    EXPECT_EQ(S.Extent(Text), Fresh());
    EXPECT_EQ(S.Calc(Text, DT_SINGLELINE).Width(), Fresh());
    EXPECT_NEAR(DrawnRight(), Fresh(), 3);
    SelectObject(S.DC, Old);
    DeleteObject(Other);
    EXPECT_EQ(S.Extent(Text), Small);
    // The same font object under a mapping that doubles lengths gives a font twice the size.
    SetMapMode(S.DC, MM_ANISOTROPIC);
    SetWindowExtEx(S.DC, 1, 1, nullptr);
    SetViewportExtEx(S.DC, 2, 2, nullptr);
    // 14 logical units times 2 / 1 give 28 pixels.
    EXPECT_EQ(QFontInfo(GetDCFont(S.DC)).pixelSize(), 28);
    EXPECT_EQ(S.Extent(Text), Fresh());
}
