// Tiny picture files made in memory, for tests of the picture readers.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <string>
#include <vector>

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

// A 44-byte GIF of one frame at Left, Top of W x H on a screen of ScreenW x ScreenH with two
// colours: LZW data of 11 bytes whose codes each repeat colour 0 one pixel longer than the last
// (171 pixels; the most 11 bytes can give is 210).
inline std::string OneFrameGif(uint16_t ScreenW, uint16_t ScreenH, uint16_t Left, uint16_t Top, uint16_t W, uint16_t H) {
    std::string S = "GIF89a";
    for (uint16_t V : {ScreenW, ScreenH}) S += {static_cast<char>(V & 0xFF), static_cast<char>(V >> 8)};
    S += std::string("\x80\0\0\0\0\0\xFF\xFF\xFF\x2C", 10);
    for (uint16_t V : {Left, Top, W, H}) S += {static_cast<char>(V & 0xFF), static_cast<char>(V >> 8)};
    return S + std::string("\0\x02\x0B\x84\x8F\xA9\xCB\xED\x0F\xA3\x9C\xB4\xDA\x02\0;", 16);
}

// The headers of a 24-bit bitmap of 3 x Height pixels (stored top down when negative) and a row
// and a half of them: 78 bytes.
inline std::string TallBitmap(int32_t Height) {
    std::string S = "BM";
    auto Put32 = [&S](uint32_t V) {
        for (int I = 0; I < 4; ++I) S += static_cast<char>(V >> (8 * I));
    };
    for (uint32_t V : {78u, 0u, 54u, 40u, 3u, static_cast<uint32_t>(Height)}) Put32(V);
    S += std::string("\x01\0\x18\0", 4);
    for (uint32_t V : {0u, 0u, 2835u, 2835u, 0u, 0u}) Put32(V);
    return S + std::string(24, '\x5A');
}

// Small pictures read from bytes by Qt's readers, the size each gives (0 x 0: refused, as more
// than its bytes could fill) and why it is refused, for every place that hands bytes to Qt's
// readers.
struct TBytesPicture {
    const char* Name;
    std::string Data;
    int Width;
    int Height;
    const char* Problem;
};

inline std::vector<TBytesPicture> BytesPictures() {
    const char* const Gif = "its GIF data cannot fill the size it declares";
    const char* const Any = "its data cannot fill the size it declares";
    return {
        {"a filled GIF", OneFrameGif(16, 8, 0, 0, 16, 8), 16, 8, ""},
        {"a small bitmap", TinyPicture("bmp", 2, 3), 2, 3, ""},
        // Qt's GIF reader would make a 512 x 60 001 screen for the far frame (1 s and 139 MB).
        {"a GIF frame far outside its screen", OneFrameGif(512, 0, 60000, 60000, 32768, 1), 0, 0, Gif},
        {"a GIF screen its data cannot fill", OneFrameGif(4000, 4000, 0, 0, 16, 8), 0, 0, Gif},
        {"a 78-byte bitmap of 3 x 2 097 154", TallBitmap(2097154), 0, 0, Any},
        {"a 78-byte bitmap of 3 x 2 097 154 top down", TallBitmap(-2097154), 0, 0, Any},
    };
}
