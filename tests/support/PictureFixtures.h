// Tiny picture files made in memory, for tests of the picture readers.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <string>

// A W × H picture in Qt's Format ("png", "bmp", "jpeg", "tiff", "ico", ...), filled with Fill
// (0xRRGGBB) except its bottom-left pixel, which has Corner.
inline std::string TinyPicture(const char* Format, int W = 2, int H = 3, QRgb Fill = 0xFF0000, QRgb Corner = 0xFF0000) {
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Fill);
    Image.setPixel(0, H - 1, Corner);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter(&Buffer, Format).write(Image);
    return Bytes.toStdString();
}

// A 1 × 1 GIF (Qt writes no GIF).
inline std::string TinyGif() {
    static const unsigned char Bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                          0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                          0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return std::string(reinterpret_cast<const char*>(Bytes), sizeof(Bytes));
}
