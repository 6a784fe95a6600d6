// How legible painted text is: the contrast ratio of relative luminances (sRGB), as the common
// accessibility rule measures it, between the pixels of an area and its background.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double RelativeLuminance(QRgb Color) {
    const auto Linear = [](int Channel) {
        const double C = Channel / 255.0;
        return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(qRed(Color)) + 0.7152 * Linear(qGreen(Color)) + 0.0722 * Linear(qBlue(Color));
}

// From 1 (the same luminance) to 21 (black on white); text wants 4.5 or more.
inline double ContrastRatio(QRgb A, QRgb B) {
    const double La = RelativeLuminance(A), Lb = RelativeLuminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// The colour most pixels of the area show.
inline QRgb DominantColor(const QImage& Image, const QRect& Area) {
    std::unordered_map<QRgb, int> Counts;
    const QRect R = Area & Image.rect();
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X) ++Counts[Image.pixel(X, Y) & 0xFFFFFF];
    const auto Most = std::max_element(Counts.begin(), Counts.end(),
                                       [](const auto& A, const auto& B) { return A.second < B.second; });
    return Most == Counts.end() ? 0 : Most->first;
}

// The contrast of the text an area holds against the area's background: the pixel that stands
// out most from the dominant colour. An area holding no text measures 1.
inline double TextContrast(const QImage& Image, const QRect& Area) {
    const QRgb Background = DominantColor(Image, Area);
    const QRect R = Area & Image.rect();
    double Best = 1;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X) Best = std::max(Best, ContrastRatio(Image.pixel(X, Y), Background));
    return Best;
}

inline constexpr double LegibleContrast = 4.5;
