// Helpers for the GDI tests: a small 32-bit image with a DC on it, pixel access by COLORREF and
// a character picture of an area for exact shape comparisons.
#pragma once

#include "platform/win/Gdi.h"

#include <QImage>

#include <map>
#include <string>

// A Width × Height image filled with Background and a DC drawing into it.
class TGdiSurface {
public:
    TGdiSurface(int32_t Width, int32_t Height, COLORREF Background = RGB(255, 255, 255))
        : Image(Width, Height, QImage::Format_RGB32) {
        Fill(Background);
        DC = CreateImageDC(&Image, {0, 0});
    }
    ~TGdiSurface() { DeleteDC(DC); }
    TGdiSurface(const TGdiSurface&) = delete;
    TGdiSurface& operator=(const TGdiSurface&) = delete;

    void Fill(COLORREF Color) { Image.fill(QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color))); }
    COLORREF At(int32_t X, int32_t Y) const {
        QRgb P = Image.pixel(X, Y);
        return RGB(static_cast<uint8_t>(qRed(P)), static_cast<uint8_t>(qGreen(P)), static_cast<uint8_t>(qBlue(P)));
    }
    // One character per pixel of Area, rows separated by '\n': Key maps colours to characters,
    // other colours are '?'.
    std::string Picture(const TRect& Area, const std::map<COLORREF, char>& Key) const {
        std::string S;
        for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y) {
            for (int32_t X = Area.Left; X < Area.Right; ++X) {
                auto It = Key.find(At(X, Y));
                S += It == Key.end() ? '?' : It->second;
            }
            S += '\n';
        }
        return S;
    }
    // The bounding box of pixels that differ from Background (empty when none).
    TRect Ink(COLORREF Background) const {
        TRect R{Image.width(), Image.height(), 0, 0};
        for (int32_t Y = 0; Y < Image.height(); ++Y)
            for (int32_t X = 0; X < Image.width(); ++X)
                if (At(X, Y) != Background) {
                    R.Left = std::min(R.Left, X);
                    R.Top = std::min(R.Top, Y);
                    R.Right = std::max(R.Right, X + 1);
                    R.Bottom = std::max(R.Bottom, Y + 1);
                }
        return R.IsEmpty() ? TRect() : R;
    }

    QImage Image;
    HDC DC = 0;
};

inline constexpr COLORREF GdiWhite = RGB(255, 255, 255);
inline constexpr COLORREF GdiBlack = RGB(0, 0, 0);
inline constexpr COLORREF GdiRed = RGB(255, 0, 0);
inline constexpr COLORREF GdiBlue = RGB(0, 0, 255);
inline constexpr COLORREF GdiGreen = RGB(0, 255, 0);

// Selects an object for the lifetime of the holder and deletes it afterwards (stock objects
// are left alone by DeleteObject).
class TSelected {
public:
    TSelected(HDC ADC, HGDIOBJ AObject) : FDC(ADC), FObject(AObject), FOld(SelectObject(ADC, AObject)) {}
    ~TSelected() {
        SelectObject(FDC, FOld);
        DeleteObject(FObject);
    }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC FDC;
    HGDIOBJ FObject;
    HGDIOBJ FOld;
};
