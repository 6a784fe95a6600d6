/*
 * Paints the flat areas, frames, gradients and backgrounds of the menus, and makes turned fonts.
 * Frames and canvas gradients become lists of one-pixel-wide rectangles, which FillRectsOn writes
 * straight into the DC's image where it can and paints with a QPainter otherwise. Gradient colours
 * come from At, on a canvas as in a bitmap, so both give the same steps. The boxes and lines are
 * put together from these fills, with a frame drawn last. A gradient whose second colour is clNone
 * is flat.
 */
#include "styled/StyMenuUtil.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace StyMenus {

namespace {

// Signed and wider than a byte, as the differences taken in At can be negative.
struct TChannels {
    int R, G, B;
};

TChannels Channels(TColor Color) {
    uint8_t R, G, B;
    ColorToRGBParts(Color, R, G, B);
    return {R, G, B};
}

// The colour at distance D of extent N between From and To, per channel truncating.
TChannels At(const TChannels& From, const TChannels& To, int D, int N) {
    return {(From.R + (To.R - From.R) * D / N) & 255, (From.G + (To.G - From.G) * D / N) & 255,
            (From.B + (To.B - From.B) * D / N) & 255};
}

// Leaves the canvas' brush solid and in this colour.
void FillSolid(TCanvas* Canvas, const TRect& R, TColor Color) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
}

void Frame(TCanvas* Canvas, const TRect& R, TColor Border) { FrameRectIn(Canvas->Handle(), R, Border); }

// Whether rectangles can be written into Image without a painter: 32-bit pixels, reached from
// DC's coordinates by a move of whole pixels.
bool WritesDirectly(const QImage& Image, const QTransform& Map) {
    const QImage::Format F = Image.format();
    // The transform types are ordered, so this admits no change or a pure move; scaling, turning
    // and fractional moves go to the painter.
    return (F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 || F == QImage::Format_ARGB32_Premultiplied) &&
           Map.type() <= QTransform::TxTranslate && Map.dx() == std::floor(Map.dx()) &&
           Map.dy() == std::floor(Map.dy());
}

// Fills Count rectangles of DC's logical coordinates, rectangle I in its colour as RectAt(I) gives
// them, within DC's clip.
void FillRectsOn(HDC DC, int Count, const std::function<std::pair<QRect, QColor>(int I)>& RectAt) {
    // Also catches gradients of no or negative extent, before RectAt could divide by it.
    if (Count <= 0) return;
    // Setting a painter up costs more than the few rectangles of an item: where the pixels allow,
    // they are written directly, else one painter fills them all.
    WorkOnDCImage(DC, [&](QImage& Image, const QTransform& Map, const QRegion& Clip) {
        if (!WritesDirectly(Image, Map)) {
            QPainter Painter(&Image);
            // Clip is in image pixels, so it must be set before the transform; afterwards the
            // painter would map it as well.
            Painter.setClipRegion(Clip);
            Painter.setTransform(Map);
            for (int I = 0; I < Count; ++I) {
                const auto [Rect, Color] = RectAt(I);
                Painter.fillRect(Rect, Color);
            }
            return;
        }
        const QPoint Shift(static_cast<int>(Map.dx()), static_cast<int>(Map.dy()));
        uchar* Bits = Image.bits();
        const qsizetype Stride = Image.bytesPerLine();
        for (int I = 0; I < Count; ++I) {
            const auto [Rect, Color] = RectAt(I);
            // Cutting to the image keeps the writes below inside its pixel buffer, whatever
            // rectangle was asked for.
            const QRect Shown = Rect.translated(Shift) & Image.rect();
            // The alpha is full, so the same value is right for premultiplied and plain formats.
            const QRgb Pixel = Color.rgb();
            for (const QRect& C : Clip) {
                // Without an overlap this is a null rectangle, whose bottom lies above its top,
                // and the loop does not run.
                const QRect Part = Shown & C;
                for (int Y = Part.top(); Y <= Part.bottom(); ++Y) {
                    // The stride counts bytes and the left edge counts pixels, so the cast has to
                    // come between the two additions.
                    FillPixels(reinterpret_cast<uint32_t*>(Bits + Y * Stride) + Part.left(), Part.width(), Pixel);
                }
            }
        }
    });
}

}  // namespace

void FrameRectIn(HDC DC, const TRect& R, TColor Color, TColor InnerColor) {
    // The edges of each frame asked for, as rectangles in their colour.
    std::vector<std::pair<QRect, QColor>> Edges;
    auto AddFrame = [&](const TRect& F, TColor FrameColor) {
        // Either frame can be left out with clNone. An empty rectangle is skipped too, such as the
        // inner one of a frame two pixels wide.
        if (FrameColor == clNone || F.Right <= F.Left || F.Bottom <= F.Top) return;
        uint8_t Red, Green, Blue;
        ColorToRGBParts(FrameColor, Red, Green, Blue);
        const QColor C(Red, Green, Blue);
        const int W = F.Right - F.Left, H = F.Bottom - F.Top;
        // Right and bottom are exclusive: for a rectangle from 0, 0 to 10, 6 the edges are rows 0
        // and 5 and columns 0 and 9. The corners are written twice in the same colour.
        for (const QRect& Edge : {QRect(F.Left, F.Top, W, 1), QRect(F.Left, F.Bottom - 1, W, 1), QRect(F.Left, F.Top, 1, H),
                                  QRect(F.Right - 1, F.Top, 1, H)})
            Edges.emplace_back(Edge, C);
    };
    AddFrame(R, Color);
    AddFrame(TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), InnerColor);
    FillRectsOn(DC, static_cast<int>(Edges.size()), [&](int I) { return Edges[static_cast<size_t>(I)]; });
}

int RectWidth(const TRect& R) { return R.Right - R.Left; }

int RectHeight(const TRect& R) { return R.Bottom - R.Top; }

TRect CenterRect(const TRect& R, int Width, int Height) {
    TRect C;
    // The left edge is derived from the right one, so the width is exact even when the space left
    // over is odd: a width of 4 in 0 to 11 gives 3 to 7. A size larger than R sticks out on both
    // sides.
    C.Right = (R.Left + R.Right + Width) / 2;
    C.Left = C.Right - Width;
    C.Bottom = (R.Top + R.Bottom + Height) / 2;
    C.Top = C.Bottom - Height;
    return C;
}

TRect BitmapRect(TBitmap* Bitmap) { return Bitmap ? TRect(0, 0, Bitmap->Width(), Bitmap->Height()) : TRect(); }

void ColorToRGBParts(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
    // Resolves system colours to real ones before the channels are taken apart.
    const COLORREF C = ColorToRGB(Color);
    R = GetRValue(C);
    G = GetGValue(C);
    B = GetBValue(C);
}

// ---- Gradients ----

namespace {

// Lines First to Last - 1 of the gradient of N lines that begins at Start (a row for vertical
// gradients, a column otherwise), each across Across's other extent.
void GradientLines(TCanvas* Canvas, const TRect& Across, bool Vertical, int Start, TColor Color, TColor ColorTo,
                   int N, int First, int Last) {
    const TChannels From = Channels(Color), To = Channels(ColorTo);
    FillRectsOn(Canvas->Handle(), Last - First, [&](int I) {
        // Counted from the start of the whole gradient and not from the first line drawn, so a
        // part gets the colours it has in the whole.
        const int D = First + I;
        const TChannels C = At(From, To, D, N);
        const QRect Line = Vertical ? QRect(Across.Left, Start + D, Across.Right - Across.Left, 1)
                                    : QRect(Start + D, Across.Top, 1, Across.Bottom - Across.Top);
        return std::pair(Line, QColor(C.R, C.G, C.B));
    });
}

}  // namespace

void FillGradient(TCanvas* Canvas, const TRect& Rect, TGradientDirection Direction, TColor Color, TColor ColorTo) {
    if (ColorTo == clNone) ColorTo = Color;
    // Compares the colours as given. Two different names for one colour take the gradient path and
    // come out flat all the same.
    if (Color == ColorTo) {
        FillSolid(Canvas, Rect, Color);
        return;
    }
    const bool Vertical = Direction == gdVertical;
    const int N = Vertical ? RectHeight(Rect) : RectWidth(Rect);
    GradientLines(Canvas, Rect, Vertical, Vertical ? Rect.Top : Rect.Left, Color, ColorTo, N, 0, N);
}

void FillGradient(TBitmap* Bitmap, TGradientDirection Direction, TColor Color, TColor ColorTo) {
    if (ColorTo == clNone) ColorTo = Color;
    // Put writes four bytes for each pixel, so the format has to be set before any row is touched.
    Bitmap->SetPixelFormat(pf32bit);
    const int W = Bitmap->Width(), H = Bitmap->Height();
    if (W <= 0 || H <= 0) return;
    const TChannels From = Channels(Color), To = Channels(ColorTo);
    // The bytes of a 32-bit pixel lie in the order blue, green, red, with the fourth unused.
    auto Put = [](uint8_t* P, const TChannels& C) {
        P[0] = static_cast<uint8_t>(C.B);
        P[1] = static_cast<uint8_t>(C.G);
        P[2] = static_cast<uint8_t>(C.R);
        P[3] = 0;
    };
    if (Direction == gdVertical) {
        for (int Y = 0; Y < H; ++Y) {
            const TChannels C = At(From, To, Y, H);
            auto* Row = static_cast<uint8_t*>(Bitmap->ScanLine(Y));
            for (int X = 0; X < W; ++X) Put(Row + 4 * X, C);
        }
        return;
    }
    auto* First = static_cast<uint8_t*>(Bitmap->ScanLine(0));
    for (int X = 0; X < W; ++X) Put(First + 4 * X, At(From, To, X, W));
    // In a horizontal gradient all rows are alike, so the first is calculated and the others are
    // copied from it.
    for (int Y = 1; Y < H; ++Y) std::memcpy(Bitmap->ScanLine(Y), Bitmap->ScanLine(0), static_cast<size_t>(W) * 4);
}

void FillGradientPart(TCanvas* Canvas, const TRect& FullRect, TGradientDirection Direction, TColor Color,
                      TColor ColorTo, const TRect& ClipRect) {
    const TRect Part(std::max(FullRect.Left, ClipRect.Left), std::max(FullRect.Top, ClipRect.Top),
                     std::min(FullRect.Right, ClipRect.Right), std::min(FullRect.Bottom, ClipRect.Bottom));
    // Past this point FullRect is not empty either, so N below is at least 1.
    if (Part.Left >= Part.Right || Part.Top >= Part.Bottom) return;
    if (ColorTo == clNone) ColorTo = Color;
    if (Color == ColorTo) {
        FillSolid(Canvas, Part, Color);
        return;
    }
    // Each line in the colour the full gradient has there.
    const bool Vertical = Direction == gdVertical;
    const int Start = Vertical ? FullRect.Top : FullRect.Left;
    const int N = Vertical ? RectHeight(FullRect) : RectWidth(FullRect);
    const int First = (Vertical ? Part.Top : Part.Left) - Start;
    const int Last = (Vertical ? Part.Bottom : Part.Right) - Start;
    GradientLines(Canvas, Part, Vertical, Start, Color, ColorTo, N, First, Last);
}

void DrawGradientBox(TCanvas* Canvas, const TRect& Rect, bool Fill, TColor Border, TGradientDirection Direction,
                     TColor Color, TColor ColorTo) {
    if (Fill && Color != clNone) FillGradient(Canvas, Rect, Direction, Color, ColorTo);
    // Comes after the fill, which covers the edge pixels too. With Color clNone the inside keeps
    // what was there.
    Frame(Canvas, Rect, Border);
}

void DrawMirrorBox(TCanvas* Canvas, const TRect& Rect, bool Fill, TColor Border, TGradientDirection Direction,
                   TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo) {
    if (Fill && Color != clNone) {
        if (Mirror == clNone) {
            FillGradient(Canvas, Rect, Direction, Color, ColorTo);
        } else {
            // The split is always into an upper and a lower half, whatever Direction is, and each
            // half runs through its whole gradient. A height of 21 gives 10 rows above and 11
            // below.
            const int Middle = Rect.Top + RectHeight(Rect) / 2;
            FillGradient(Canvas, TRect(Rect.Left, Rect.Top, Rect.Right, Middle), Direction, Color, ColorTo);
            FillGradient(Canvas, TRect(Rect.Left, Middle, Rect.Right, Rect.Bottom), Direction, Mirror, MirrorTo);
        }
    }
    Frame(Canvas, Rect, Border);
}

void DrawGradientLine(TCanvas* Canvas, TRect R, int Margin, int GradientWidth, TGradientType GradientType,
                      TGradientDirection Direction, TColor Color, TColor ColorTo) {
    if (ColorTo == clNone) ColorTo = Color;
    int G = GradientWidth;
    if (Direction == gdHorizontal) {
        R.Left += Margin;
        R.Right -= Margin;
        // When the margins take more than the line's width the extent is negative; the inner max
        // keeps the upper bound at 0, as std::clamp needs a range that is not reversed.
        G = std::clamp(G, 0, std::max(0, RectWidth(R)));
        // With gtBoth the gradient width is shared by the two ends here: 20 gives 10 at each, 7
        // gives 3 at each.
        const int H = G / 2;
        switch (GradientType) {
            case gtLeft:
                FillSolid(Canvas, TRect(R.Left + G, R.Top, R.Right, R.Bottom), ColorTo);
                if (G > 0) FillGradient(Canvas, TRect(R.Left, R.Top, R.Left + G, R.Bottom), gdHorizontal, Color, ColorTo);
                break;
            case gtRight:
                FillSolid(Canvas, TRect(R.Left, R.Top, R.Right - G, R.Bottom), ColorTo);
                if (G > 0) FillGradient(Canvas, TRect(R.Right - G, R.Top, R.Right, R.Bottom), gdHorizontal, ColorTo, Color);
                break;
            case gtBoth:
                // With gtBoth Color fills the middle and fades to ColorTo at the ends; the
                // one-sided types have Color at the outer edge and ColorTo along the rest.
                FillSolid(Canvas, TRect(R.Left + H, R.Top, R.Right - H, R.Bottom), Color);
                if (H > 0) {
                    FillGradient(Canvas, TRect(R.Left, R.Top, R.Left + H, R.Bottom), gdHorizontal, ColorTo, Color);
                    FillGradient(Canvas, TRect(R.Right - H, R.Top, R.Right, R.Bottom), gdHorizontal, Color, ColorTo);
                }
                break;
        }
        return;
    }
    R.Top += Margin;
    R.Bottom -= Margin;
    // In a vertical line each end gets the full gradient width: 20 gives 20 at both ends, or 15 at
    // each when the line is only 30 high.
    if (GradientType == gtBoth) G *= 2;
    G = std::clamp(G, 0, std::max(0, RectHeight(R)));
    const int H = G / 2;
    switch (GradientType) {
        case gtLeft:
            // For a vertical line gtLeft puts the gradient at the bottom end and gtRight at the
            // top.
            FillSolid(Canvas, TRect(R.Left, R.Top, R.Right, R.Bottom - G), ColorTo);
            if (G > 0) FillGradient(Canvas, TRect(R.Left, R.Bottom - G, R.Right, R.Bottom), gdVertical, ColorTo, Color);
            break;
        case gtRight:
            FillSolid(Canvas, TRect(R.Left, R.Top + G, R.Right, R.Bottom), ColorTo);
            if (G > 0) FillGradient(Canvas, TRect(R.Left, R.Top, R.Right, R.Top + G), gdVertical, Color, ColorTo);
            break;
        case gtBoth:
            FillSolid(Canvas, TRect(R.Left, R.Top + H, R.Right, R.Bottom - H), Color);
            if (H > 0) {
                FillGradient(Canvas, TRect(R.Left, R.Top, R.Right, R.Top + H), gdVertical, ColorTo, Color);
                FillGradient(Canvas, TRect(R.Left, R.Bottom - H, R.Right, R.Bottom), gdVertical, Color, ColorTo);
            }
            break;
    }
}

// ---- Backgrounds and fonts ----

void DrawMenuBackground(TCanvas* Canvas, const TRect& Rect, TBackground* Background, bool FillGradient) {
    const TRect D(Rect.Left + Background->MarginX(), Rect.Top + Background->MarginY(), Rect.Right - Background->MarginX(),
                  Rect.Bottom - Background->MarginY());
    const int W = RectWidth(D), H = RectHeight(D);
    if (W <= 0 || H <= 0) return;
    // Composing in a bitmap of the exact size cuts off tiles and shifted pictures that reach over
    // the edge, so the margins stay untouched.
    TBitmap* Work = Background->WorkBitmap();
    Work->SetSize(W, H);
    TCanvas* C = Work->Canvas();
    TGraphic* Picture = Background->HasImage() ? Background->Image()->Graphic() : nullptr;
    const TBackgroundPosition Position = Background->Position();
    // The gradient is left out only under an opaque picture that is tiled or stretched, as that
    // covers it completely. The parameter hides the function of the same name, hence the qualified
    // call.
    if (FillGradient && (!Picture || (Position != bpTiled && Position != bpStretched) || Picture->Transparent()))
        StyMenus::FillGradient(C, TRect(0, 0, W, H), Background->GradientDirection(), Background->Color(),
                               Background->ColorTo());
    if (Picture) {
        const int PW = Picture->Width(), PH = Picture->Height();
        const int OX = Background->OffsetX(), OY = Background->OffsetY();
        switch (Position) {
            case bpTiled:
                // A picture without extent would leave the loops below without a step, and they
                // would never end.
                if (PW < 1 || PH < 1) break;
                for (int Y = 0; Y < H; Y += PH)
                    for (int X = 0; X < W; X += PW) C->Draw(X, Y, Picture);
                break;
            case bpStretched: C->StretchDraw(TRect(0, 0, W, H), Picture); break;
            case bpXY: C->Draw(OX, OY, Picture); break;
            default: {
                // The offsets are the position at the top left, and the other positions add to
                // them. With a width of 200, a picture 50 wide and an offset of -4, right gives
                // 146 and centre 71.
                int X = OX, Y = OY;
                if (Position == bpTopRight || Position == bpBottomRight) X = W + OX - PW;
                else if (Position == bpTopCenter || Position == bpBottomCenter || Position == bpCenter) X = (W - PW) / 2 + OX;
                if (Position == bpBottomLeft || Position == bpBottomRight || Position == bpBottomCenter) Y = H + OY - PH;
                else if (Position == bpCenter) Y = (H - PH) / 2 + OY;
                C->Draw(X, Y, Picture);
                break;
            }
        }
    }
    Canvas->Draw(D.Left, D.Top, Work);
}

HFONT CreateRotatedFont(TFont* Font, int Angle) {
    LOGFONT LF;
    LF.lfHeight = Font->Height();
    LF.lfWidth = 0;
    // The escapement is in tenths of a degree, counter-clockwise: an angle of 90 becomes 900, text
    // running upwards.
    LF.lfEscapement = Angle * 10;
    LF.lfOrientation = 0;
    const TFontStyles Style = Font->Style();
    LF.lfWeight = Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    LF.lfItalic = Style.Contains(fsItalic) ? 1 : 0;
    LF.lfUnderline = Style.Contains(fsUnderline) ? 1 : 0;
    LF.lfStrikeOut = Style.Contains(fsStrikeOut) ? 1 : 0;
    LF.lfCharSet = DEFAULT_CHARSET;
    LF.lfOutPrecision = 0;
    LF.lfClipPrecision = 0;
    LF.lfQuality = 0;
    LF.lfPitchAndFamily = Font->Pitch() == fpVariable ? VARIABLE_PITCH : Font->Pitch() == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
    std::strncpy(LF.lfFaceName, Font->Name().c_str(), LF_FACESIZE - 1);
    // The caller owns the font and has to delete it.
    return CreateFontIndirect(LF);
}

}  // namespace StyMenus
