// A small image with a device context on it.
#pragma once

#include "platform/win/Gdi.h"

#include "../../support/PictureFixtures.h"

#include <QImage>

struct TGdipSurface {
    QImage Image;
    HDC DC = 0;
    TGdipSurface(int W, int H) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(Qt::white);
        DC = CreateImageDC(&Image, TPoint{0, 0});
    }
    ~TGdipSurface() { DeleteDC(DC); }
    QRgb At(int X, int Y) const { return Image.pixel(X, Y) & 0xFFFFFF; }
};
