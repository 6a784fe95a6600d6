/*
 * Works out the colour of one pixel of a fill, either a hatch or a stepped gradient.
 * Pix_EfxFillColor chooses the kind; for a gradient it checks the style, gets a position from 0 to
 * 1, cuts it into bands and blends the two colours. Nothing is kept between calls, so pixels can
 * be asked for in any order.
 */
#include "platform/pix/PixTransitionFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PixTransitionFillImpl {

// Position along the gradient (0: start colour, 1: end colour).
double GradientPosition(uint32_t Style, double PX, double PY, double W, double H) {
    // Style 2003 splits into Kind 2 and Var 3.
    const uint32_t Kind = Style / 1000, Var = Style % 1000;
    auto Linear = [&](uint32_t Turn) {
        const double A = Turn * std::numbers::pi / 8;
        const double C = std::cos(A), S = std::sin(A);
        // Projecting the corners gives the ends of the gradient, so it spans the rectangle exactly
        // at any turn.
        const double Corners[4] = {0, W * C, H * S, W * C + H * S};
        const double Lo = *std::min_element(Corners, Corners + 4), Hi = *std::max_element(Corners, Corners + 4);
        return (PX * C + PY * S - Lo) / std::max(1e-9, Hi - Lo);
    };
    auto Radial = [&](double CX, double CY) {
        // The farthest corner gets position 1.
        const double Far = std::max({std::hypot(CX, CY), std::hypot(W - CX, CY), std::hypot(CX, H - CY),
                                     std::hypot(W - CX, H - CY)});
        return std::hypot(PX - CX, PY - CY) / std::max(1e-9, Far);
    };
    switch (Kind) {
    case 1:
        return Linear(Var);
    case 2:
        // Folds the line in the middle: 0, 0.5 and 1 become 0, 1 and 0.
        return 1 - std::fabs(2 * Linear(Var) - 1);
    case 3: {
        const double D = Radial(W / 2, H / 2);
        return Var ? 1 - D : D;
    }
    case 4: {
        const double D = std::max(std::fabs(PX / W - 0.5), std::fabs(PY / H - 0.5)) * 2;
        return Var ? 1 - D : D;
    }
    default: {
        // Var must be below 8, which the style check in Pix_EfxFillColor ensures.
        static constexpr double Origins[8][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
        return Radial(Origins[Var][0] * W, Origins[Var][1] * H);
    }
    }
}

Pix_COLORREF Blend(Pix_COLORREF A, Pix_COLORREF B, double T) {
    Pix_COLORREF Out = 0;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const double CA = (A >> Shift) & 0xFF, CB = (B >> Shift) & 0xFF;
        // T must lie in 0 … 1, or a channel could spill into its neighbour.
        Out |= static_cast<Pix_COLORREF>(std::lround(CA + (CB - CA) * T)) << Shift;
    }
    return Out;
}

bool OnHatch(uint32_t Style, int32_t X, int32_t Y) {
    const bool Horz = Y % 8 == 0, Vert = X % 8 == 0;
    // X - Y may be negative, but multiples of 8 still leave 0.
    const bool Down = (X - Y) % 8 == 0, Up = (X + Y) % 8 == 0;
    switch (Style) {
    case 2: return Horz;
    case 3: return Vert;
    case 4: return Down;
    case 5: return Up;
    case 6: return Horz || Vert;
    case 7: return Down || Up;
    default: return false;
    }
}

}  // namespace PixTransitionFillImpl

bool Pix_EfxIsValidGradientStyle(uint32_t Style) {
    static constexpr uint32_t Ranges[][2] = {{1000, 1015}, {2000, 2007}, {3000, 3001}, {4000, 4001}, {5000, 5007}};
    return std::any_of(std::begin(Ranges), std::end(Ranges), [&](const auto& R) { return Style >= R[0] && Style <= R[1]; });
}

bool Pix_EfxFillColor(const TTransitionFill& Fill, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      Pix_COLORREF& Color) {
    using namespace PixTransitionFillImpl;
    if (!Fill.Gradient) {
        if (Fill.Style == 1) return false;
        Color = OnHatch(Fill.Style, X, Y) ? Fill.Color2 : Fill.Color1;
        return true;
    }
    // Must come before GradientPosition, which divides by the size.
    if (!Pix_EfxIsValidGradientStyle(Fill.Style) || Width <= 0 || Height <= 0) {
        Color = Fill.Color1;
        return true;
    }
    const uint32_t Steps = std::max<uint32_t>(2, Fill.GradientSteps);
    const double G = std::clamp(GradientPosition(Fill.Style, X + 0.5, Y + 0.5, Width, Height), 0.0, 1.0);
    // With 4 steps, 0.6 falls in band 2 and blends at 2/3. Position 1 would give band 4, so it is
    // held at 3. At least two steps keep the divisor above 0.
    const uint32_t Band = std::min(Steps - 1, static_cast<uint32_t>(G * Steps));
    Color = Blend(Fill.Color1, Fill.Color2, static_cast<double>(Band) / (Steps - 1));
    return true;
}
