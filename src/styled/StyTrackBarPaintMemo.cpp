#include "styled/StyTrackBarPaintMemo.h"

#include <QPainter>
#include <QRegion>

#include <cstring>

namespace StyTrackBar {

namespace {

// Where Area lies on the image P draws on, and the part of it P may draw (device coordinates);
// null when P draws elsewhere, scales, or Area reaches outside the image.
QImage* ImageUnder(QPainter& P, const QRect& Area, QRect& Device, QRegion& Open) {
    if (!P.device() || P.device()->devType() != QInternal::Image) return nullptr;
    if (P.transform().type() > QTransform::TxTranslate) return nullptr;
    auto* Image = static_cast<QImage*>(P.device());
    Device = P.transform().mapRect(Area);
    if (!Image->rect().contains(Device) || Image->depth() != 32) return nullptr;
    Open = P.hasClipping() ? P.transform().map(P.clipRegion()).intersected(Device) : QRegion(Device);
    return Image;
}

// Whether Image holds Kept's pixels (Kept lying at Device) everywhere in Open.
bool SamePixels(const QImage& Image, const QRect& Device, const QImage& Kept, const QRegion& Open) {
    if (Kept.format() != Image.format() || Kept.size() != Device.size()) return false;
    for (const QRect& R : Open) {
        const size_t Bytes = size_t(R.width()) * 4;
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            const uchar* A = Image.constScanLine(Y) + size_t(R.left()) * 4;
            const uchar* B = Kept.constScanLine(Y - Device.top()) + size_t(R.left() - Device.left()) * 4;
            if (std::memcmp(A, B, Bytes) != 0) return false;
        }
    }
    return true;
}

}  // namespace

void TPaintMemo::Paint(HDC DC, const TRect& Area, TKey Key, const std::function<void()>& Draw) {
    const QRect Logical(Area.Left, Area.Top, Area.Width(), Area.Height());
    if (Logical.isEmpty()) {
        Draw();
        return;
    }
    bool Replayed = false;
    QImage Before;
    PaintOnDC(DC, [&](QPainter& P) {
        QRect Device;
        QRegion Open;
        const QImage* Image = ImageUnder(P, Logical, Device, Open);
        if (!Image) return;
        if (Key == FKey && SamePixels(*Image, Device, FBefore, Open)) {
            P.setCompositionMode(QPainter::CompositionMode_Source);
            P.drawImage(Logical.topLeft(), FAfter);
            Replayed = true;
        } else if (QRegion(Device).subtracted(Open).isEmpty()) {
            Before = Image->copy(Device);
        }
    });
    if (Replayed) return;
    Draw();
    if (Before.isNull()) return;
    QImage After;
    PaintOnDC(DC, [&](QPainter& P) {
        QRect Device;
        QRegion Open;
        if (const QImage* Image = ImageUnder(P, Logical, Device, Open)) After = Image->copy(Device);
    });
    if (After.size() != Before.size()) return;
    FKey = std::move(Key);
    FBefore = std::move(Before);
    FAfter = std::move(After);
}

}  // namespace StyTrackBar
