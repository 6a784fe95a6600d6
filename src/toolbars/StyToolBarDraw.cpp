/*
 * Turns toolbar decorations into pixels on a canvas, and adds helpers for box geometry and for
 * filtering a control list. The gradient works out its bands as numbers first and reaches the
 * canvas once, as a finished picture. Grip bars and hot-key underlines are drawn with the canvas
 * pen, so a caller that needs its own pen colour afterwards must set it again. TBoxBatch keeps
 * state between calls: boxes and strokes only gather, and nothing shows until Paint hands them
 * over in order and empties the batch.
 */
#include "toolbars/StyToolBarDraw.h"

#include "platform/win/Gdi.h"
#include "rtl/Math.h"
#include "toolbars/StyToolBarContainer.h"
#include "ui/HintWindow.h"
#include "ui/Menus.h"

#include <QPainter>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// COLORREF keeps red in the low byte, so shifts 0, 8 and 16 give red, green and blue. The result
// is signed because the gradient subtracts channels and may run from bright to dark.
int32_t Channel(COLORREF C, int Shift) { return static_cast<int32_t>((C >> Shift) & 0xFF); }

// The 1-based shown index of the hot-key character, or 0: a '&' before another '&' stands for
// one shown '&'; a '&' in the last place is an ordinary character; the last single '&' wins.
size_t HotKeyIndex(const std::string& Text) {
    size_t Key = 0;
    size_t Shown = 1;
    for (size_t Pos = 0; Pos < Text.size(); ++Pos, ++Shown) {
        if (Text[Pos] != '&' || Pos + 1 == Text.size()) continue;
        if (Text[Pos + 1] == '&') {
            ++Pos;
            continue;
        }
        // For "Fi&le" the mark is met with Shown at 3, the place of the "l". Stepping back cancels
        // the loop's increment, since the mark takes no place of its own. Places count bytes, not
        // characters, as DrawVerticalText needs for substr.
        Key = Shown;
        --Shown;
    }
    return Key;
}

// The number of bytes of the UTF-8 character that starts with Lead.
size_t CharLength(unsigned char Lead) {
    if (Lead >= 0xF0) return 4;
    if (Lead >= 0xE0) return 3;
    if (Lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void DrawBarGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                     bool Horizontal) {
    // Each band is one pixel deeper than the pitch, so the pitch comes from a run one pixel
    // shorter and the last band ends on R's edge. With R from 0 to 101 and 4 steps, Pitch is 25
    // and the last band covers 75 to 100.
    TRect Short = R;
    if (Horizontal) --Short.Right;
    else --Short.Bottom;
    if (Steps == 0) Steps = 1;
    const COLORREF C1 = ColorToRGB(FromColor);
    const COLORREF C2 = ColorToRGB(ToColor);
    const int32_t R1 = Channel(C1, 0), G1 = Channel(C1, 8), B1 = Channel(C1, 16);
    const double DR = (Channel(C2, 0) - R1) / double(Steps);
    const double DG = (Channel(C2, 8) - G1) / double(Steps);
    const double DB = (Channel(C2, 16) - B1) / double(Steps);
    const double Pitch = (Horizontal ? Short.Right - Short.Left : Short.Bottom - Short.Top) / double(Steps);
    const int32_t Size = static_cast<int32_t>(Round(Pitch));
    // Band I is the box a Rectangle in its colour (pen and brush) fills: from Offset to
    // Offset + Size along the bands' run, all of R across (to Short's edge when they run down).
    // Later bands cover earlier ones. The bands are laid out in one picture and drawn at once.
    struct TBand {
        int32_t From, To;  // along the run, To excluded
        uint32_t Argb;
    };
    std::vector<TBand> Bands(static_cast<size_t>(Steps));
    int32_t Lo = INT32_MAX, Hi = INT32_MIN;
    // These outlive the loop because the last band's values set the pen and brush at the end.
    int32_t Red = 0, Green = 0, Blue = 0;
    const int32_t Start = Horizontal ? R.Left : R.Top;
    for (int32_t I = 0; I < Steps; ++I) {
        // Each channel is reckoned from the start colour, not from the band before, so rounding
        // errors do not add up. Red from 0 to 200 in 4 steps gives 0, 50, 100 and 150.
        Red = R1 + static_cast<int32_t>(Round(I * DR));
        Green = G1 + static_cast<int32_t>(Round(I * DG));
        Blue = B1 + static_cast<int32_t>(Round(I * DB));
        const int32_t Offset = static_cast<uint16_t>(Round(I * Pitch));
        const int32_t A = Start + Offset, B = Start + Offset + Size + 1;
        TBand& Band = Bands[static_cast<size_t>(I)];
        // Ordering the ends keeps From at or below To even when Size is negative, as for an R with
        // swapped edges. Red goes into bits 16 to 23 here, the reverse of COLORREF.
        Band = {std::min(A, B), std::max(A, B), 0xFF000000u | uint32_t((Red & 0xFF) << 16) | uint32_t((Green & 0xFF) << 8) | uint32_t(Blue & 0xFF)};
        Lo = std::min(Lo, Band.From);
        Hi = std::max(Hi, Band.To);
    }
    // Only what the canvas shows is laid out.
    const TRect Clip = Canvas->ClipRect();
    Lo = std::max(Lo, Horizontal ? Clip.Left : Clip.Top);
    Hi = std::min(Hi, Horizontal ? Clip.Right : Clip.Bottom);
    const int32_t Across0 =
        std::max(Horizontal ? std::min(R.Top, R.Bottom) : std::min(R.Left, Short.Right), Horizontal ? Clip.Top : Clip.Left);
    const int32_t Across1 = std::min(Horizontal ? std::max(R.Top, R.Bottom) : std::max(R.Left, Short.Right),
                                     Horizontal ? Clip.Bottom : Clip.Right);
    if (Across1 > Across0 && Hi > Lo) {
        // Positions no band covers stay transparent and leave the canvas as it was.
        std::vector<uint32_t> Run(static_cast<size_t>(Hi - Lo), 0);
        // Band order decides the overlaps: in a run from 0 with pitch 25, position 25 lies in the
        // first two bands and ends up in the second's colour.
        for (const TBand& Band : Bands) {
            const int32_t From = std::max(Band.From, Lo), To = std::min(Band.To, Hi);
            if (From < To) std::fill(Run.begin() + (From - Lo), Run.begin() + (To - Lo), Band.Argb);
        }
        const int32_t Along = Hi - Lo, Thick = Across1 - Across0;
        // The bands are fully opaque, so their premultiplied values equal the plain ones, and a 0
        // left in Run is fully transparent.
        QImage Picture(Horizontal ? Along : Thick, Horizontal ? Thick : Along, QImage::Format_ARGB32_Premultiplied);
        for (int32_t Y = 0; Y < Picture.height(); ++Y) {
            auto* Row = reinterpret_cast<uint32_t*>(Picture.scanLine(Y));
            if (Horizontal) std::copy(Run.begin(), Run.end(), Row);
            else std::fill(Row, Row + Thick, Run[static_cast<size_t>(Y)]);
        }
        const QRectF Where(Horizontal ? Lo : Across0, Horizontal ? Across0 : Lo, Picture.width(), Picture.height());
        PaintOnDC(Canvas->Handle(), [&](QPainter& Painter) { Painter.drawImage(Where.topLeft(), Picture); }, &Where);
    }
    Canvas->Pen()->SetColor(Red + 256 * Green + 65536 * Blue);
    Canvas->Brush()->SetColor(Canvas->Pen()->Color());
}

// The two lists grow together: Paint passes them side by side, so a box and its colour must share
// an index.
void TBoxBatch::Box(const TRect& R, TColor Colour) {
    FBoxes.push_back(R);
    FColours.push_back(ColorToRGB(Colour));
}

void TBoxBatch::Stroke(TPoint A, TPoint B, TColor Colour) { Box(AxisLineBox(A, B), Colour); }

void TBoxBatch::Paint(TCanvas* Canvas) {
    if (FBoxes.empty()) return;
    FillSolidRects(Canvas->Handle(), FBoxes.data(), FColours.data(), static_cast<int32_t>(FBoxes.size()));
    FBoxes.clear();
    FColours.clear();
}

// LineTo leaves out its end pixel, so the second colour starts on the corner where the first
// stopped. Vertical, from (5, 20) to (5, 4), the first colour takes column 4 and the top row, the
// second column 6 and row 20; column 5 stays untouched between them.
void DrawGripLine(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical) {
    const TColor First = Raised ? clWhite : clBtnShadow;
    const TColor Second = Raised ? clBtnShadow : clWhite;
    Canvas->Pen()->SetColor(First);
    if (Vertical) {
        Canvas->MoveTo(P1.X - 1, P1.Y - 1);
        Canvas->LineTo(P2.X - 1, P2.Y);
        Canvas->LineTo(P2.X + 1, P2.Y);
        Canvas->Pen()->SetColor(Second);
        Canvas->MoveTo(P2.X + 1, P2.Y);
        Canvas->LineTo(P2.X + 1, P1.Y);
        Canvas->LineTo(P2.X - 1, P1.Y);
    } else {
        Canvas->MoveTo(P1.X - 1, P1.Y + 1);
        Canvas->LineTo(P1.X - 1, P1.Y - 1);
        Canvas->LineTo(P2.X + 1, P2.Y - 1);
        Canvas->Pen()->SetColor(Second);
        Canvas->MoveTo(P2.X + 1, P2.Y - 1);
        Canvas->LineTo(P2.X + 1, P2.Y + 1);
        Canvas->LineTo(P1.X, P1.Y + 1);
    }
}

void DrawVerticalText(TCanvas* Canvas, const std::string& Text, TPoint P) {
    const size_t Key = HotKeyIndex(Text);
    const std::string Shown = StripHotkey(Text);
    Canvas->TextOut(P.X, P.Y, Shown);
    if (Key == 0) return;
    const std::string Before = Shown.substr(0, Key - 1);
    // Taking the whole UTF-8 character keeps a multi-byte letter from being cut, so the underline
    // gets its full width.
    const std::string KeyChar = Shown.substr(Key - 1, CharLength(static_cast<unsigned char>(Shown[Key - 1])));
    // In downward text the cell's height reaches left from P.X and its width runs down, so the
    // underline is a vertical line at the left, starting below the text before the key.
    const int32_t X = P.X - Canvas->TextHeight(Shown) + 1;
    const int32_t Y1 = P.Y + Canvas->TextWidth(Before);
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    Canvas->MoveTo(X, Y1);
    Canvas->LineTo(X, Y1 + Canvas->TextWidth(KeyChar));
}

void Stroke(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
    Canvas->MoveTo(X1, Y1);
    Canvas->LineTo(X2, Y2);
}

void CenterRect(TRect& R, int32_t W, int32_t H) {
    // The far edges come first because they need the old Left and Top. For 0 to 10 and W 5, Right
    // becomes 7 and Left 2, leaving 2 pixels before the box and 3 after.
    R.Right = (R.Left + R.Right + W) / 2;
    R.Bottom = (R.Top + R.Bottom + H) / 2;
    R.Left = R.Right - W;
    R.Top = R.Bottom - H;
}

void RemoveUnfocusableControls(TDbgList* List) {
    if (!List) return;
    for (int I = 0; I < List->Count();) {
        auto* C = static_cast<TControl*>(List->Items(I));
        auto* W = dynamic_cast<TWinControl*>(C);
        if (dynamic_cast<THintWindow*>(C) || dynamic_cast<TStyToolBarContainer*>(C) || (W && !W->CanFocus()))
            List->Delete(I);
        else
            ++I;
    }
}
