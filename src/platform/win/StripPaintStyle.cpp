#include "platform/win/StripPaintStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace StripPaintStyleImpl {

// Lines per strip: below the raster engine's threshold for handing a fill to its threads.
constexpr int StripLines = 64;

class TStripPaintStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                            const QWidget* Widget) const override {
        const QRect Area = Option->rect;
        // A painter turned or scaled would not map strips onto rows; it draws as it is.
        if (Control != CC_ScrollBar || Area.height() <= StripLines || Painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
            return;
        }
        const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatioF() : 1.0;
        QImage Strip(QSize(Area.width(), StripLines) * Ratio, QImage::Format_ARGB32_Premultiplied);
        Strip.setDevicePixelRatio(Ratio);
        for (int Top = Area.top(); Top <= Area.bottom(); Top += StripLines) {
            Strip.fill(Qt::transparent);
            {
                QPainter StripPainter(&Strip);
                StripPainter.setRenderHints(Painter->renderHints());
                StripPainter.translate(-Area.left(), -Top);
                QProxyStyle::drawComplexControl(Control, Option, &StripPainter, Widget);
            }
            Painter->drawImage(QPoint(Area.left(), Top), Strip);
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
