/*
 * Converts between stored bitmaps and 32-bit Qt images, swapping the colour order and applying the
 * view perspective on the way out. Screen capture first gets a Qt image, from the primary screen
 * or from the device context, and then goes through the same import as other images.
 */
#include "platform/pix/PixQImage.h"

#include "platform/pix/PixDrawSupport.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixStorage.h"
#include "platform/win/Gdi.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage Pix_BitmapToImage(const TBitmapHandleRecord& Bitmap) {
    if (!PixBitmapAllocated(Bitmap)) return {};
    const int32_t W = PixBitmapViewWidth(Bitmap), H = PixBitmapViewHeight(Bitmap);
    QImage Image(W, H, QImage::Format_RGB32);
    if (Image.isNull()) return {};
    const TRGBQuad* Pal = PixBitmapPalette(Bitmap);
    for (int32_t VY = 0; VY < H; ++VY) {
        auto* Line = reinterpret_cast<uint32_t*>(Image.scanLine(VY));
        for (int32_t VX = 0; VX < W; ++VX) {
            int32_t X, Y;
            // The loops run over the view and look up the stored pixel, so each image pixel is
            // written once whatever the perspective.
            PixViewToStored(Bitmap, VX, VY, X, Y);
            const uint32_t C = PixPixelColor(Bitmap, PixBitmapReadRow(Bitmap, Y), Pal, X); // 0x00BBGGRR
            // Swaps red and blue and makes the pixel opaque: 0x00112233 becomes 0xFF332211.
            Line[VX] = 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
        }
    }
    return Image;
}

int32_t Pix_BitmapFromImage(TBitmapHandleRecord* Bitmap, const QImage& Image) {
    if (!Bitmap || Image.isNull() || !PixDraw::AreaOk(TRect(0, 0, Image.width(), Image.height())))
        return PIX_ERROR_INV_PARAMETER;
    // After this each pixel is one 32-bit value with blue in its low byte, so 0xFF332211 is stored
    // below as the bytes 11, 22, 33 (hex).
    const QImage Rgb = Image.convertToFormat(QImage::Format_RGB32);
    const int32_t Code = Pix_CreateBitmap(Bitmap, PIX_BITMAP_RECORD_SIZE, 1, Rgb.width(), Rgb.height(), 24,
                                          ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0);
    if (Code != PIX_SUCCESS) return Code;
    for (int32_t Y = 0; Y < Rgb.height(); ++Y) {
        const auto* In = reinterpret_cast<const uint32_t*>(Rgb.constScanLine(Y));
        uint8_t* Out = PixBitmapRow(*Bitmap, Y);
        for (int32_t X = 0; X < Rgb.width(); ++X, Out += 3) {
            Out[0] = static_cast<uint8_t>(In[X]);
            Out[1] = static_cast<uint8_t>(In[X] >> 8);
            Out[2] = static_cast<uint8_t>(In[X] >> 16);
        }
    }
    return PIX_SUCCESS;
}

int32_t Pix_ScreenCaptureBitmap(HDC DC, TBitmapHandleRecord* Bitmap, uint32_t StructSize, const TRect& Rect) {
    if (!DC || !Bitmap || StructSize != PIX_BITMAP_RECORD_SIZE || !PixDraw::AreaOk(Rect))
        return PIX_ERROR_INV_PARAMETER;
    QImage Image;
    if (IsScreenDC(DC)) {
        if (QScreen* Screen = QGuiApplication::primaryScreen())
            Image = Screen->grabWindow(0, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top)
                        .toImage();
    } else {
        Image = PixDraw::Grab(DC, Rect);
    }
    // Caught here so that a failed grab, or having no primary screen, ends as PIX_FAILURE;
    // Pix_BitmapFromImage would report a null image as a bad parameter.
    if (Image.isNull()) return PIX_FAILURE;
    return Pix_BitmapFromImage(Bitmap, Image);
}
