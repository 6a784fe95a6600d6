#include "toolbars/StyToolBarDraw.h"

#include "platform/win/Gdi.h"
#include "rtl/Math.h"
#include "ui/Menus.h"

#include <QPainter>

#include <cstdint>

namespace {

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
    // Every band is the box a one-colour Rectangle fills with its outline; one painter draws
    // them all rather than a Rectangle call per band.
    QRect Bounds;
    int32_t Red = 0, Green = 0, Blue = 0;
    PaintOnDC(Canvas->Handle(), [&](QPainter& Painter) {
        for (int32_t I = 0; I < Steps; ++I) {
            Red = R1 + static_cast<int32_t>(Round(I * DR));
            Green = G1 + static_cast<int32_t>(Round(I * DG));
            Blue = B1 + static_cast<int32_t>(Round(I * DB));
            const int32_t Offset = static_cast<uint16_t>(Round(I * Pitch));
            const TRect Band = Horizontal ? TRect{R.Left + Offset, R.Top, R.Left + Offset + Size + 1, R.Bottom}
                                          : TRect{R.Left, R.Top + Offset, Short.Right, R.Top + Offset + Size + 1};
            const QRect Box = QRect(QPoint(Band.Left, Band.Top), QPoint(Band.Right, Band.Bottom)).normalized();
            Painter.fillRect(Box.adjusted(0, 0, -1, -1), QColor(Red & 0xFF, Green & 0xFF, Blue & 0xFF));
        }
    });
    Canvas->Pen()->SetColor(Red + 256 * Green + 65536 * Blue);
    Canvas->Brush()->SetColor(Canvas->Pen()->Color());
}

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
    const std::string KeyChar = Shown.substr(Key - 1, CharLength(static_cast<unsigned char>(Shown[Key - 1])));
    const int32_t X = P.X - Canvas->TextHeight(Shown) + 1;
    const int32_t Y1 = P.Y + Canvas->TextWidth(Before);
    Canvas->Pen()->SetColor(Canvas->Font()->Color());
    Canvas->MoveTo(X, Y1);
    Canvas->LineTo(X, Y1 + Canvas->TextWidth(KeyChar));
}

void CenterRect(TRect& R, int32_t W, int32_t H) {
    R.Right = (R.Left + R.Right + W) / 2;
    R.Bottom = (R.Top + R.Bottom + H) / 2;
    R.Left = R.Right - W;
    R.Top = R.Bottom - H;
}
