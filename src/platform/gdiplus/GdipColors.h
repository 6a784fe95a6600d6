// Colour helpers shared by the styled controls and the GDI+ object layer. Colours are values of
// the framework's colour type (0x00BBGGRR, system colours 0x80000000 | index, clNone
// 0x1FFFFFFF); the layer below the framework keeps them as plain 32-bit integers. Every mix
// rounds to the nearest integer with halves to even.
#pragma once

#include <cstdint>

namespace GdipColors {

inline constexpr int32_t ColorNone = 0x1FFFFFFF;  // the framework's clNone

// A colour written as red, green and blue (a 0xRRGGBB literal) in the framework's 0x00BBGGRR
// order.
constexpr int32_t RGBToColor(uint32_t RGB) {
    return static_cast<int32_t>(((RGB & 0xFF) << 16) | (RGB & 0xFF00) | ((RGB >> 16) & 0xFF));
}

// The colour's current 0x00BBGGRR value: system colours come from the fixed system colour
// table; other values keep their low 24 bits.
int32_t ResolveColor(int32_t Color);

// An opaque ARGB value (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7) of Color.
uint32_t ColorToARGB(int32_t Color);

// Percent 100 or more gives A, 0 or less gives B; otherwise each channel is
// nearest(Percent/100 × A + (1 − Percent/100) × B). Both colours are resolved first.
int32_t MixColors(int32_t A, int32_t B, int32_t Percent);
// The track bar's name for the same mix.
inline int32_t BlendColor(int32_t C1, int32_t C2, int32_t Percent) { return MixColors(C1, C2, Percent); }

// Per channel: 0 becomes the channel's percentage when that is positive (else stays 0); any
// other value is multiplied by min(100 + percentage, 100) / 100 and rounded.
int32_t DarkenColorRGB(int32_t Color, int32_t Red, int32_t Green, int32_t Blue);
inline int32_t DarkenColor(int32_t Color, int32_t Percent) {
    return DarkenColorRGB(Color, Percent, Percent, Percent);
}

}  // namespace GdipColors
