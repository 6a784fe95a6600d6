/*
 * Paints a fixed landscape with proportions taken from the picture's width and height, then passes
 * it through the picture engine to get JPEG bytes and writes them to disk.
 */
#include "SamplePicture.h"

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixFileFormats.h"
#include "platform/pix/PixQImage.h"
#include "rtl/FileUtils.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

namespace {

// Quality factor of the engine: 0 is the best quality; 10 keeps the picture crisp and small.
constexpr int SampleQFactor = 10;

// Both control points lie at Top, so the curve climbs only three quarters of the way there: with H
// 150 and Top 37.5 the crest is near 65.6. Left and Right may lie outside the picture, where the
// hill is clipped.
QPainterPath Hill(double W, double H, double Left, double Top, double Right) {
    QPainterPath Path;
    Path.moveTo(Left, H);
    Path.cubicTo(Left + (Right - Left) * 0.3, Top, Left + (Right - Left) * 0.6, Top, Right, H);
    Path.lineTo(W, H);
    Path.lineTo(0, H);
    Path.closeSubpath();
    return Path;
}

}  // namespace

QImage DrawSamplePicture() {
    const double W = SamplePictureWidth, H = SamplePictureHeight;
    QImage Image(SamplePictureWidth, SamplePictureHeight, QImage::Format_RGB32);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(Qt::NoPen);

    // The last colour continues below H * 0.7. The fill must cover the whole picture, since the
    // new image starts with undefined pixels.
    QLinearGradient Sky(0, 0, 0, H * 0.7);
    Sky.setColorAt(0, QColor(40, 110, 200));
    Sky.setColorAt(1, QColor(190, 225, 250));
    P.fillRect(Image.rect(), Sky);

    QRadialGradient Sun(W * 0.75, H * 0.25, H * 0.18);
    Sun.setColorAt(0, QColor(255, 250, 200));
    Sun.setColorAt(0.55, QColor(255, 215, 60));
    // Zero alpha at the gradient's radius, which is also the ellipse's, lets the sun fade into the
    // sky without an edge.
    Sun.setColorAt(1, QColor(255, 215, 60, 0));
    P.setBrush(Sun);
    P.drawEllipse(QPointF(W * 0.75, H * 0.25), H * 0.18, H * 0.18);

    // Painted back to front: each hill covers parts of what was drawn before it.
    P.setBrush(QColor(90, 130, 150));
    P.drawPath(Hill(W, H, -W * 0.2, H * 0.25, W * 0.7));
    P.setBrush(QColor(70, 150, 60));
    P.drawPath(Hill(W, H, W * 0.25, H * 0.45, W * 1.3));
    P.setBrush(QColor(40, 110, 40));
    P.drawPath(Hill(W, H, -W * 0.3, H * 0.7, W * 0.8));

    // A small red-roofed house on the right-hand hill.
    P.setBrush(QColor(235, 225, 200));
    P.drawRect(QRectF(W * 0.62, H * 0.62, W * 0.12, H * 0.11));
    P.setBrush(QColor(190, 50, 40));
    // The roof's base lies 1.5 pixels below the top of the wall, so no gap shows between them.
    P.drawPolygon(QPolygonF({QPointF(W * 0.60, H * 0.63), QPointF(W * 0.68, H * 0.53), QPointF(W * 0.76, H * 0.63)}));
    P.setBrush(QColor(90, 60, 40));
    P.drawRect(QRectF(W * 0.665, H * 0.665, W * 0.03, H * 0.065));
    return Image;
}

void WriteSamplePicture(const std::string& FileName) {
    TBitmapHandleRecord Bitmap{};
    if (Pix_BitmapFromImage(&Bitmap, DrawSamplePicture()) != 1) throw std::runtime_error("cannot make the sample picture");
    std::string Jpeg;
    const int32_t Code = Pix_SaveBitmapMemory(Jpeg, &Bitmap, FILE_JPEG, 24, SampleQFactor, nullptr);
    // Freed before the code is checked, so that a failed save does not leak the bitmap.
    Pix_FreeBitmap(&Bitmap);
    if (Code != 1) throw std::runtime_error("the JPEG writer failed with code " + std::to_string(Code));
    AtomicWriteFile(FileName, Jpeg);
}
