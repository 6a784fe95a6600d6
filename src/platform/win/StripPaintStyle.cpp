#include "platform/win/StripPaintStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QStyleOptionHeader>

#include <algorithm>

namespace StripPaintStyleImpl {

// Pixels per side of a tile. The raster engine hands a fill of 96 spans or more to its threads;
// a filled band is a span per row, and an outlined rectangle or a line with alpha is a span per
// pixel of its edges, so a tile whose whole outline is under 96 pixels keeps both on the
// painting thread.
constexpr int TileSide = 32;

class TStripPaintStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                            const QWidget* Widget) const override {
        const QRect Area = Option->rect;
        const bool Large = Area.height() > TileSide || Area.width() > TileSide;
        // A painter turned or scaled would not map tiles onto pixels; it draws as it is.
        if (Control != CC_ScrollBar || !Large || Painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
            return;
        }
        const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
        const QSize Side(std::min(Area.width(), TileSide), std::min(Area.height(), TileSide));
        QImage Tile(Side * Ratio, QImage::Format_ARGB32_Premultiplied);
        Tile.setDevicePixelRatio(Ratio);
        for (int Top = Area.top(); Top <= Area.bottom(); Top += Side.height())
            for (int Left = Area.left(); Left <= Area.right(); Left += Side.width()) {
                Tile.fill(Qt::transparent);
                {
                    QPainter TilePainter(&Tile);
                    TilePainter.setRenderHints(Painter->renderHints());
                    TilePainter.translate(-Left, -Top);
                    QProxyStyle::drawComplexControl(Control, Option, &TilePainter, Widget);
                }
                Painter->drawImage(QPoint(Left, Top), Tile);
            }
    }

    // Fusion draws a section of a horizontal header into a picture of the section's full size, a
    // gradient from top to bottom with a line along the top and the bottom and a separator at
    // the right end: drawn as narrow sections side by side, the separator only on the last, it
    // gives the same pixels with lines short enough to stay on the painting thread.
    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
        const auto* Header = qstyleoption_cast<const QStyleOptionHeader*>(Option);
        if (Element != CE_HeaderSection || !Header || Header->orientation != Qt::Horizontal ||
            Option->rect.width() <= TileSide || baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            return;
        }
        QStyleOptionHeader Part = *Header;
        const QRect Area = Option->rect;
        for (int Left = Area.left(); Left <= Area.right(); Left += TileSide) {
            const bool Last = Left + TileSide > Area.right();
            Part.rect = QRect(Left, Area.top(), std::min(TileSide, Area.right() + 1 - Left), Area.height());
            Part.position = Last ? Header->position : QStyleOptionHeader::OnlyOneSection;
            QProxyStyle::drawControl(Element, &Part, Painter, Widget);
        }
    }
};

}  // namespace StripPaintStyleImpl

void InstallStripPaintStyle() {
    using StripPaintStyleImpl::TStripPaintStyle;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || dynamic_cast<TStripPaintStyle*>(QApplication::style()))
        return;
    // The proxy owns a style of its own: the application deletes its current one on the change.
    if (QStyle* Base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new TStripPaintStyle(Base));
}
