// Colour changes: each works on the palette of a palette picture and on the pixels otherwise.
#include "platform/pix/PixBands.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixProcessRows.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

using TLut = std::array<std::array<uint8_t, 256>, 3>;  // blue, green, red

uint8_t Clamp255(double V) { return static_cast<uint8_t>(std::clamp(std::lround(V), 0L, 255L)); }

// Calls Fn(Blue, Green, Red) on every palette entry of a palette picture, else on every pixel of
// the (true-colour) picture, on several threads for large pictures.
template <typename F>
int32_t ForEachColor(TBitmapHandleRecord* Bitmap, F Fn) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    if (Bitmap->BitsPerPixel <= 8) {
        TRGBQuad* Pal = PixBitmapPalette(*Bitmap);
        // Recolouring an entry changes every pixel that points at it, so the pixel indexes stay as
        // they are.
        for (int32_t I = 0; I < Bitmap->nColors; ++I) Fn(Pal[I].rgbBlue, Pal[I].rgbGreen, Pal[I].rgbRed);
        return PIX_SUCCESS;
    }
    // Palette pictures have returned by now. The loop below indexes whole bytes per channel, so it
    // must not start before this conversion has succeeded.
    if ((Code = PixMakeTrueColor(Bitmap)) != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& B = *Bitmap;
    // Green is the middle byte in both orders, so only red and blue trade places: Red 0 gives Blue
    // 2, and Red 2 gives Blue 0.
    const int32_t Step = PixPixelBytes(B), Red = B.Order == ORDER_RGB ? 0 : 2, Blue = 2 - Red;
    // The bands share one Fn across threads, so an Fn that writes to anything beyond its own three
    // arguments must do so atomically, as the scan of Pix_StretchBitmapIntensity does.
    PixRunBands(B.Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        for (int32_t Y = First; Y < Last; ++Y) {
            uint8_t* P = PixBitmapRow(B, Y);
            for (int32_t X = 0; X < B.Width; ++X, P += Step) Fn(P[Blue], P[1], P[Red]);
        }
    });
    return PIX_SUCCESS;
}

// Calls Fn(Blue, Green, Red) with a copy of each colour the picture shows: of a palette picture,
// each palette entry its pixels use (a grey picture's palette holds every grey, used or not).
template <typename F>
int32_t ForEachShownColor(TBitmapHandleRecord* Bitmap, F Fn) {
    int32_t Code = PixCheckBitmap(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    if (Bitmap->BitsPerPixel > 8)
        return ForEachColor(Bitmap, [&Fn](uint8_t& B, uint8_t& G, uint8_t& R) { Fn(B, G, R); });
    const TBitmapHandleRecord& B = *Bitmap;
    // This scan stays on the calling thread, so plain flags are enough.
    std::array<bool, 256> Used{};
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        const uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < B.Width; ++X) Used[PixPixelIndex(Row, B.BitsPerPixel, X)] = true;
    }
    const TRGBQuad* Pal = PixBitmapPalette(B);
    for (int32_t I = 0; I < std::min(B.nColors, 256); ++I)
        if (Used[I]) Fn(Pal[I].rgbBlue, Pal[I].rgbGreen, Pal[I].rgbRed);
    return PIX_SUCCESS;
}

int32_t ApplyLut(TBitmapHandleRecord* Bitmap, const TLut& Lut) {
    return ForEachColor(Bitmap, [&Lut](uint8_t& B, uint8_t& G, uint8_t& R) {
        B = Lut[0][B];
        G = Lut[1][G];
        R = Lut[2][R];
    });
}

// Map runs once for each of the 256 values, whatever the picture's size, and may return results
// outside 0 to 255 because Clamp255 brings them back.
template <typename F>
TLut SameLut(F Map) {
    TLut Lut;
    for (int32_t V = 0; V < 256; ++V) Lut[0][V] = Lut[1][V] = Lut[2][V] = Clamp255(Map(V));
    return Lut;
}

// The weights add up to 256, so the shift divides by their total and the result stays within 0 to
// 255: white gives 65280 >> 8 = 255.
int32_t Brightness(uint8_t B, uint8_t G, uint8_t R) { return (B * 29 + G * 150 + R * 77) >> 8; }

}  // namespace

int32_t Pix_InvertBitmap(TBitmapHandleRecord* Bitmap) {
    return ApplyLut(Bitmap, SameLut([](int32_t V) { return 255.0 - V; }));
}

int32_t Pix_PosterizeBitmap(TBitmapHandleRecord* Bitmap, int32_t Levels) {
    if (Levels < 2 || Levels > 256) return PIX_ERROR_INV_PARAMETER;
    // The Levels output values are spread evenly with 0 and 255 among them. Four levels give a
    // Step of 85, and 100 becomes round(1.18) * 85 = 85. A single level would divide by zero,
    // hence the lower limit of 2.
    const double Step = 255.0 / (Levels - 1);
    return ApplyLut(Bitmap, SameLut([Step](int32_t V) { return std::round(V / Step) * Step; }));
}

int32_t Pix_ChangeBitmapIntensity(TBitmapHandleRecord* Bitmap, int32_t Change) {
    if (Change < -PIX_MAX_CHANGE || Change > PIX_MAX_CHANGE) return PIX_ERROR_INV_PARAMETER;
    // The full change is worth 255, enough to take black to white or, when negative, white to
    // black.
    const double Add = Change * 255.0 / PIX_MAX_CHANGE;
    return ApplyLut(Bitmap, SameLut([Add](int32_t V) { return V + Add; }));
}

int32_t Pix_ChangeBitmapContrast(TBitmapHandleRecord* Bitmap, int32_t Change) {
    if (Change < -PIX_MAX_CHANGE || Change > PIX_MAX_CHANGE) return PIX_ERROR_INV_PARAMETER;
    // The Factor below would divide by zero at this end of the range, so the strongest contrast is
    // a plain threshold at 128.
    if (Change == PIX_MAX_CHANGE) return ApplyLut(Bitmap, SameLut([](int32_t V) { return V < 128 ? 0.0 : 255.0; }));
    // Values move away from or toward 128. No change gives 1 and the lowest Change gives 0, which
    // turns everything to 128. Half of PIX_MAX_CHANGE gives 2, taking 100 to 72; minus half gives
    // 0.5, taking 100 to 114.
    const double Factor = Change <= 0 ? (PIX_MAX_CHANGE + Change) / double(PIX_MAX_CHANGE)
                                      : PIX_MAX_CHANGE / double(PIX_MAX_CHANGE - Change);
    return ApplyLut(Bitmap, SameLut([Factor](int32_t V) { return 128 + (V - 128) * Factor; }));
}

int32_t Pix_GammaCorrectBitmap(TBitmapHandleRecord* Bitmap, int32_t Gamma) {
    if (Gamma < 1 || Gamma > PIX_MAX_GAMMA) return PIX_ERROR_INV_PARAMETER;
    // Gamma is in hundredths, so 100 leaves the picture alone. 200 gives a Power of 0.5, which
    // lifts 64 to 128, while 0 and 255 stay put at any Gamma.
    const double Power = 100.0 / Gamma;
    return ApplyLut(Bitmap, SameLut([Power](int32_t V) { return 255.0 * std::pow(V / 255.0, Power); }));
}

int32_t Pix_ChangeBitmapHue(TBitmapHandleRecord* Bitmap, int32_t Angle) {
    if (Angle < -360 || Angle > 360) return PIX_ERROR_INV_PARAMETER;
    // A turn about the grey axis of the RGB cube.
    const double A = Angle * std::numbers::pi / 180, C = std::cos(A), S = std::sin(A), T = 1.0 / 3,
                 Q = std::sqrt(T);
    // The three factors add up to 1, so a grey keeps its value at any Angle. At 120 degrees M0 and
    // M1 are 0 and M2 is 1, which moves red into green, green into blue and blue into red.
    const double M0 = C + (1 - C) * T, M1 = T * (1 - C) - Q * S, M2 = T * (1 - C) + Q * S;
    return ForEachColor(Bitmap, [=](uint8_t& B, uint8_t& G, uint8_t& R) {
        // R, G and B refer to the picture itself, so the old values are copied before the first
        // assignment overwrites one that the next sums need.
        const double R0 = R, G0 = G, B0 = B;
        R = Clamp255(R0 * M0 + G0 * M1 + B0 * M2);
        G = Clamp255(R0 * M2 + G0 * M0 + B0 * M1);
        B = Clamp255(R0 * M1 + G0 * M2 + B0 * M0);
    });
}

int32_t Pix_ChangeBitmapSaturation(TBitmapHandleRecord* Bitmap, int32_t Change) {
    if (Change < -PIX_MAX_CHANGE || Change > PIX_MAX_CHANGE) return PIX_ERROR_INV_PARAMETER;
    // 0 leaves only the brightness, 1 changes nothing and 2 doubles each channel's distance from
    // it. At 2, red 200 with green and blue 100 has Grey 130 and becomes red 255 (clamped from
    // 270), green and blue 70.
    const double Factor = (PIX_MAX_CHANGE + Change) / double(PIX_MAX_CHANGE);
    return ForEachColor(Bitmap, [Factor](uint8_t& B, uint8_t& G, uint8_t& R) {
        const double Grey = Brightness(B, G, R);
        B = Clamp255(Grey + (B - Grey) * Factor);
        G = Clamp255(Grey + (G - Grey) * Factor);
        R = Clamp255(Grey + (R - Grey) * Factor);
    });
}

int32_t Pix_StretchBitmapIntensity(TBitmapHandleRecord* Bitmap) {
    int32_t Low = 255, High = 0;
    // The scan runs on several threads, which only ever mark values as seen.
    std::array<std::atomic<bool>, 256> Seen{};
    auto Mark = [&Seen](uint8_t V) {
        // Testing first spares the threads repeated writes to shared flags. Relaxed order suffices
        // because no other data depends on a flag.
        if (!Seen[V].load(std::memory_order_relaxed)) Seen[V].store(true, std::memory_order_relaxed);
    };
    int32_t Code = ForEachShownColor(Bitmap, [&Mark](uint8_t B, uint8_t G, uint8_t R) {
        Mark(B);
        Mark(G);
        Mark(R);
    });
    if (Code != PIX_SUCCESS) return Code;
    for (int32_t V = 0; V < 256; ++V)
        if (Seen[V]) {
            Low = std::min(Low, V);
            High = std::max(High, V);
        }
    // A single value, or none at all (Low still 255, High still 0), leaves nothing to stretch and
    // would make the divisor below zero or negative.
    if (High <= Low) return PIX_SUCCESS;
    // One mapping serves all three channels. With Low 50 and High 200, 125 becomes 75 * 255 / 150
    // = 127.5, stored as 128. Unused palette entries outside the range are clamped.
    return ApplyLut(Bitmap, SameLut([=](int32_t V) { return (V - Low) * 255.0 / (High - Low); }));
}

int32_t Pix_IntensityDetectBitmap(TBitmapHandleRecord* Bitmap, int32_t Low, int32_t High, Pix_COLORREF InColor,
                                  Pix_COLORREF OutColor, int32_t Channel) {
    if (Low < 0 || High > 255 || Low > High || Channel < CHANNEL_MASTER || Channel > CHANNEL_BLUE)
        return PIX_ERROR_INV_PARAMETER;
    return ForEachColor(Bitmap, [=](uint8_t& B, uint8_t& G, uint8_t& R) {
        const int32_t V = Channel == CHANNEL_RED ? R : Channel == CHANNEL_GREEN ? G
                        : Channel == CHANNEL_BLUE ? B : Brightness(B, G, R);
        // V and C are settled before the writes below change the channels they were read from.
        // Both limits count as inside.
        const Pix_COLORREF C = V >= Low && V <= High ? InColor : OutColor;
        // A Pix_COLORREF holds red in its lowest byte, then green, then blue.
        R = C & 0xFF;
        G = (C >> 8) & 0xFF;
        B = (C >> 16) & 0xFF;
    });
}

int32_t Pix_FillBitmap(TBitmapHandleRecord* Bitmap, Pix_COLORREF Color) {
    return ForEachColor(Bitmap, [Color](uint8_t& B, uint8_t& G, uint8_t& R) {
        R = Color & 0xFF;
        G = (Color >> 8) & 0xFF;
        B = (Color >> 16) & 0xFF;
    });
}

int32_t Pix_AddBitmapNoise(TBitmapHandleRecord* Bitmap, int32_t Range, int32_t Channel) {
    if (Range < 0 || Range > PIX_MAX_CHANGE || Channel < CHANNEL_MASTER || Channel > CHANNEL_BLUE)
        return PIX_ERROR_INV_PARAMETER;
    // Noise differs from pixel to pixel, which shared palette entries cannot express, so palette
    // pictures are converted too. This happens even when Span then turns out to be 0.
    int32_t Code = PixMakeTrueColor(Bitmap);
    if (Code != PIX_SUCCESS) return Code;
    const TBitmapHandleRecord& B = *Bitmap;
    const int32_t Step = PixPixelBytes(B), Span = Range * 255 / PIX_MAX_CHANGE;
    const int32_t Red = B.Order == ORDER_RGB ? 0 : 2, Blue = 2 - Red;
    const int32_t Only = Channel == CHANNEL_RED ? Red : Channel == CHANNEL_GREEN ? 1 : Channel == CHANNEL_BLUE ? Blue : -1;
    if (Span == 0) return PIX_SUCCESS;
    PixRunBands(B.Height, PIX_BAND_ROWS, [&](int32_t First, int32_t Last) {
        for (int32_t Y = First; Y < Last; ++Y) {
            // A small generator seeded by the row, so the result does not depend on the bands.
            uint32_t State = 0x9E3779B9u ^ static_cast<uint32_t>(Y) * 0x85EBCA6Bu;
            uint8_t* P = PixBitmapRow(B, Y);
            for (int32_t X = 0; X < B.Width; ++X, P += Step) {
                State ^= State << 13;
                State ^= State >> 17;
                State ^= State << 5;
                // The remainder runs from 0 to 2 * Span, so Noise lies between -Span and Span: a
                // Span of 25 gives 0 to 50, less 25.
                const int32_t Noise = static_cast<int32_t>(State % static_cast<uint32_t>(2 * Span + 1)) - Span;
                // With Only at -1 all three colour channels get the same Noise, so grey pixels
                // stay grey; a fourth byte is not touched.
                for (int32_t C = 0; C < 3; ++C)
                    if (Only < 0 || C == Only) P[C] = static_cast<uint8_t>(std::clamp(P[C] + Noise, 0, 255));
            }
        }
    });
    return PIX_SUCCESS;
}
