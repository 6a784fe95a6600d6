// Rotated 3-D text: lines laid out (and wrapped) in a box, turned about the box's centre, drawn
// with the layers of its style under the letters.
#include "platform/pix/PixDraw.h"

#include "platform/pix/PixDrawSupport.h"
#include "platform/pix/PixErrors.h"
#include "platform/win/Gdi.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PixDrawTextImpl {

// Shadow offsets a block shadow steps through one pixel at a time.
constexpr int32_t MaxShadowDepth = 4096;

// The lines of Text, each wrapped at word boundaries to Width when Wrap is set.
QStringList Lines(const QString& Text, const QFontMetricsF& M, double Width, bool Wrap) {
    QString Plain = Text;
    Plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList Out;
    // Splitting keeps empty parts, so blank lines take up their height and an empty text still
    // gives one line.
    for (const QString& Line : Plain.split(QLatin1Char('\n'))) {
        if (!Wrap) {
            Out << Line;
            continue;
        }
        QString Current;
        for (const QString& Word : Line.split(QLatin1Char(' '))) {
            const QString Tried = Current.isEmpty() ? Word : Current + QLatin1Char(' ') + Word;
            // If the box holds 10 characters of equal width, "one two three" breaks before
            // "three", as the 13 characters tried are too wide. A word that is too wide by itself
            // is not cut: with Current empty it is accepted and sticks out of the box.
            if (!Current.isEmpty() && M.horizontalAdvance(Tried) > Width) {
                Out << Current;
                Current = Word;
            } else {
                Current = Tried;
            }
        }
        // Adds the unfinished last line, which may be empty, so blank lines survive wrapping too.
        Out << Current;
    }
    return Out;
}

// The letters as one outline, aligned in the box and turned about its centre.
QPainterPath TextPath(const QString& Text, const QFont& Font, const TRotated3dText& T) {
    const QFontMetricsF M(Font);
    const double W = T.Rect.Right - T.Rect.Left, H = T.Rect.Bottom - T.Rect.Top;
    const QStringList L = Lines(Text, M, W, T.Flags & TEXT_WORDWRAP);
    // Leading separates lines and is not wanted below the last one. Three lines with a spacing of
    // 14 and a leading of 2 are 40 high; centred in a box of 100, they start 30 below its top. A
    // block taller than the box sticks out, as nothing is clipped here.
    const double BlockHeight = L.size() * M.lineSpacing() - M.leading();
    double Y = T.Rect.Top;
    if (T.Flags & TEXT_ALIGN_VCENTER)
        Y += (H - BlockHeight) / 2;
    else if (T.Flags & TEXT_ALIGN_BOTTOM)
        Y += H - BlockHeight;
    QPainterPath Path;
    for (const QString& Line : L) {
        const double LineWidth = M.horizontalAdvance(Line);
        double X = T.Rect.Left;
        if (T.Flags & TEXT_ALIGN_HCENTER)
            X += (W - LineWidth) / 2;
        else if (T.Flags & TEXT_ALIGN_RIGHT)
            X += W - LineWidth;
        // addText expects the baseline, which lies one ascent below the top of the line.
        Path.addText(X, Y + M.ascent(), Font, Line);
        Y += M.lineSpacing();
    }
    QTransform Turn;
    Turn.translate(T.Rect.Left + W / 2, T.Rect.Top + H / 2);
    // Qt turns clockwise for positive angles and Angle counts anticlockwise in tenths, so 900
    // becomes -90 degrees.
    Turn.rotate(-T.Angle / 10.0);
    Turn.translate(-(T.Rect.Left + W / 2), -(T.Rect.Top + H / 2));
    return Turn.map(Path);
}

bool ArgumentsOk(const TRotated3dText& T) {
    constexpr uint32_t Known = TEXT_STYLE_MASK | TEXT_ALIGN_HCENTER | TEXT_ALIGN_RIGHT | TEXT_ALIGN_VCENTER |
                               TEXT_ALIGN_BOTTOM | TEXT_WORDWRAP;
    // The style mask lets through values up to 15, so the codes 12 to 15 are refused separately.
    // Contradictory alignments, such as centred and right, are refused too.
    return PixDraw::AreaOk(T.Rect) && (T.Flags & ~Known) == 0 &&
           (T.Flags & TEXT_STYLE_MASK) <= TEXT_RAISED_EXTRA_HEAVY &&
           !((T.Flags & TEXT_ALIGN_HCENTER) && (T.Flags & TEXT_ALIGN_RIGHT)) &&
           !((T.Flags & TEXT_ALIGN_VCENTER) && (T.Flags & TEXT_ALIGN_BOTTOM)) &&
           std::abs(T.ShadowX) <= MaxShadowDepth && std::abs(T.ShadowY) <= MaxShadowDepth;
}

// The 3-D edge of the inset and raised styles: its depth, and whether only the light side shows.
struct TEdge {
    int Depth;
    bool Raised, LightOnly;
};
// Returns false, leaving Edge unset, for the styles without such an edge: plain, drop shadow,
// block shadow and outline.
bool EdgeOf(uint32_t Style, TEdge& Edge) {
    switch (Style) {
    case TEXT_INSET_LIGHT:
        Edge = {1, false, false};
        return true;
    case TEXT_INSET_HEAVY:
        Edge = {2, false, false};
        return true;
    case TEXT_INSET_EXTRA_LIGHT:
        Edge = {1, false, true};
        return true;
    case TEXT_INSET_EXTRA_HEAVY:
        Edge = {3, false, false};
        return true;
    case TEXT_RAISED_LIGHT:
        Edge = {1, true, false};
        return true;
    case TEXT_RAISED_HEAVY:
        Edge = {2, true, false};
        return true;
    case TEXT_RAISED_EXTRA_LIGHT:
        Edge = {1, true, true};
        return true;
    case TEXT_RAISED_EXTRA_HEAVY:
        Edge = {3, true, false};
        return true;
    default:
        return false;
    }
}

void BlockShadow(QPainter& P, const QPainterPath& Letters, const TRotated3dText& T) {
    // One copy per pixel of the longer offset leaves no gaps. Offsets of 6 and 3 give 6 copies,
    // the one for K = 4 moved by (4, 2). If both offsets are 0 the loop does not run, so nothing
    // is divided by zero.
    const int Steps = std::max(std::abs(T.ShadowX), std::abs(T.ShadowY));
    QPainterPath Block;
    for (int K = Steps; K >= 1; --K)
        Block.addPath(Letters.translated(double(T.ShadowX) * K / Steps, double(T.ShadowY) * K / Steps));
    // The copies overlap heavily; the default odd-even rule would punch holes where an even number
    // of them meet.
    Block.setFillRule(Qt::WindingFill);
    P.fillPath(Block, PixDraw::ColorOf(T.ShadowColor));
}

} // namespace PixDrawTextImpl

int32_t Pix_EfxDrawRotated3dText(HDC DC, std::string_view Text, const TRotated3dText& T) {
    using namespace PixDrawTextImpl;
    if (!DC || !ArgumentsOk(T)) return PIX_ERROR_INV_PARAMETER;
    // GetDCFont reads the font selected into the DC, so Font is selected just for that call and
    // the previous one is put back before painting.
    const HGDIOBJ Previous = T.Font ? SelectObject(DC, T.Font) : 0;
    QFont Font = GetDCFont(DC);
    if (Previous) SelectObject(DC, Previous);
    const QImage Picture =
        PixDraw::Grab(T.Background, TRect(0, 0, T.Rect.Right - T.Rect.Left, T.Rect.Bottom - T.Rect.Top));
    const QString String = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const BOOL Done = PaintOnDC(DC, [&](QPainter& P) {
        P.setRenderHint(QPainter::Antialiasing);
        // The DC's font is sized for the device; the painter draws in logical units.
        const double DeviceScale = std::fabs(P.worldTransform().m22());
        // A font of 24 pixels at 2 device pixels per unit is set to 12 units and appears 24 pixels
        // high again. The minimum of 1 is needed because Qt does not accept a pixel size of 0.
        if (DeviceScale > 0 && Font.pixelSize() > 0)
            Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.pixelSize() / DeviceScale))));
        const QPainterPath Letters = TextPath(String, Font, T);
        const uint32_t Style = T.Flags & TEXT_STYLE_MASK;
        const QColor Hilite = PixDraw::ColorOf(T.HiliteColor), Shadow = PixDraw::ColorOf(T.ShadowColor);
        TEdge Edge;
        if (EdgeOf(Style, Edge)) {
            // Raised styles flip the sign: at depth 2 the highlight moves to (-2, -2) and the
            // shadow to (2, 2). The letters are already turned, so the light comes from the upper
            // left at any Angle.
            const int D = Edge.Raised ? -Edge.Depth : Edge.Depth;
            P.fillPath(Letters.translated(D, D), Hilite);
            if (!Edge.LightOnly) P.fillPath(Letters.translated(-D, -D), Shadow);
        } else if (Style == TEXT_DROP_SHADOW) {
            P.fillPath(Letters.translated(T.ShadowX, T.ShadowY), Shadow);
        } else if (Style == TEXT_BLOCK_SHADOW || Style == TEXT_OUTLINE_BLOCK) {
            BlockShadow(P, Letters, T);
        }
        // The letters are painted after the layers above and cover them, leaving only the parts
        // that stick out. The picture is moved to the box but not turned with the text.
        if (!Picture.isNull()) {
            QBrush Brush(Picture);
            Brush.setTransform(QTransform::fromTranslate(T.Rect.Left, T.Rect.Top));
            P.fillPath(Letters, Brush);
        } else {
            P.fillPath(Letters, PixDraw::ColorOf(T.TextColor));
        }
        if (Style == TEXT_OUTLINE_BLOCK) P.strokePath(Letters, QPen(Hilite, 1));
    });
    return Done ? PIX_SUCCESS : PIX_FAILURE;
}
