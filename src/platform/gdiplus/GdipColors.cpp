/*
 * Takes colours apart, changes their channels and packs them again. The channel work starts from
 * ResolveColor, because a system colour holds an index and no channels. Channel then takes out one
 * byte, and MakeColor puts red back lowest.
 */
#include "platform/gdiplus/GdipColors.h"

#include "platform/win/Gdi.h"
#include "rtl/Math.h"

namespace GdipColors {

namespace {

int32_t Channel(int32_t Color, int Shift) { return (Color >> Shift) & 0xFF; }

int32_t MakeColor(int32_t R, int32_t G, int32_t B) { return R | (G << 8) | (B << 16); }

// 200 with -25 gives 150, 200 with 25 stays 200 because the factor stops at 1, and 0 with 25
// becomes 25.
int32_t DarkenChannel(int32_t Value, int32_t Percent) {
    if (Value == 0) return Percent > 0 ? Min(Percent, 255) : 0;
    return static_cast<int32_t>(Round(Value * Min(100 + Percent, 100) / 100.0));
}

}  // namespace

int32_t ResolveColor(int32_t Color) {
    // The system colour flag is the sign bit, so a sign test finds these colours.
    if (Color < 0) return static_cast<int32_t>(GetSysColor(Color & 0xFF) & 0xFFFFFF);
    return Color & 0xFFFFFF;
}

uint32_t ColorToARGB(int32_t Color) {
    const int32_t C = ResolveColor(Color);
    // Red and blue change places: 0x0000FF becomes 0xFFFF0000.
    return 0xFF000000u | (static_cast<uint32_t>(Channel(C, 0)) << 16) |
           (static_cast<uint32_t>(Channel(C, 8)) << 8) | static_cast<uint32_t>(Channel(C, 16));
}

int32_t MixColors(int32_t A, int32_t B, int32_t Percent) {
    // The ends return their colour unresolved, so a system colour stays one.
    if (Percent >= 100) return A;
    if (Percent <= 0) return B;
    const int32_t CA = ResolveColor(A);
    const int32_t CB = ResolveColor(B);
    const double P = Percent / 100.0;
    auto Mix = [&](int Shift) {
        return static_cast<int32_t>(Round(P * Channel(CA, Shift) + (1 - P) * Channel(CB, Shift)));
    };
    return MakeColor(Mix(0), Mix(8), Mix(16));
}

int32_t DarkenColorRGB(int32_t Color, int32_t Red, int32_t Green, int32_t Blue) {
    const int32_t C = ResolveColor(Color);
    return MakeColor(DarkenChannel(Channel(C, 0), Red), DarkenChannel(Channel(C, 8), Green),
                     DarkenChannel(Channel(C, 16), Blue));
}

}  // namespace GdipColors
