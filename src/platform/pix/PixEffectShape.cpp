/*
 * Turns an effect number and its settings into a decision for each pixel at a given progress: the
 * finished picture, the wand or what was there before. The constructor resolves the number to a
 * family and variant and, for families that do not move the picture, works out one threshold per
 * pixel in advance. Moving families store nothing per pixel: AxisSource finds, for columns and
 * rows separately, where the picture's pixels come from. Sample joins both ways for a single
 * pixel.
 */
#include "platform/pix/PixEffectShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PixEffectShapeImpl {

// Cap for thresholds. It stays below 1 after the cast to float too, which keeps them inside the
// [0, 1) that TEffectOrder expects.
constexpr double Below1 = 0.999999;

// A well-mixed 32-bit hash of a cell and a seed, as a fraction in [0, 1).
double Random(uint32_t A, uint32_t B, uint32_t Seed) {
    uint32_t H = A * 0x9E3779B1u ^ (B + 0x7F4A7C15u) * 0x85EBCA77u ^ (Seed + 1) * 0xC2B2AE3Du;
    H ^= H >> 16;
    H *= 0x7FEB352Du;
    H ^= H >> 15;
    H *= 0x846CA68Bu;
    H ^= H >> 16;
    return H / 4294967296.0;
}

// The centres a circle, rectangle or diamond opens from, as fractions of the area.
constexpr double Centres[9][2] = {{0.5, 0.5}, {0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
constexpr double DiamondCentres[5][2] = {{0.5, 0.5}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};

// Angle of (DX, DY) measured clockwise from straight up, as a fraction of a turn in [0, 1).
double TurnFraction(double DX, double DY) {
    // Y grows downwards, so the swapped arguments and the negated DY put zero at the top: (1, 0)
    // gives 0.25, and (-1, 0) gives -0.25, lifted to 0.75 below.
    double A = std::atan2(DX, -DY) / (2 * std::numbers::pi);
    if (A < 0) A += 1;
    // A tiny negative angle plus 1 can round to exactly 1, hence the cap.
    return std::min(A, Below1);
}

}  // namespace PixEffectShapeImpl

// Range ends are inclusive and the first match wins. Without a match Family and Variant stay
// untouched, so the caller must supply its own fallback.
bool Pix_EfxLookup(int32_t Effect, TEffectFamily& Family, int32_t& Variant) {
    for (const TEffectRange& R : EffectRanges)
        if (Effect >= R.First && Effect <= R.Last) {
            Family = R.Family;
            Variant = Effect - R.First;
            return true;
        }
    return false;
}

bool Pix_EfxIsNone(int32_t Effect) { return Effect == 0 || Effect == 1000 || Effect == 1001; }

// Both divisions round up, so a partial grain or stride still gets a step: 800 by 600 with grain 8
// gives 100 steps, and speed 3 makes that 34. The result is at least 1, which Draw needs because
// it divides by it.
uint32_t Pix_EfxStepCount(const TEffectSettings& Settings, int32_t Width, int32_t Height) {
    const uint32_t Grain = std::max<uint32_t>(1, Settings.Grain);
    const uint32_t Side = static_cast<uint32_t>(std::max({Width, Height, 1}));
    const uint32_t Steps = (Side + Grain - 1) / Grain;
    const uint32_t Speed = std::max<uint32_t>(1, Settings.Speed);
    return std::clamp<uint32_t>((Steps + Speed - 1) / Speed, 1, 256);
}

TEffectShape::TEffectShape(const TEffectSettings& Settings, int32_t Width, int32_t Height)
    : FSettings(Settings), FWidth(std::max(0, Width)), FHeight(std::max(0, Height)) {
    if (!Pix_EfxLookup(Settings.Effect, FFamily, FVariant)) FFamily = TEffectFamily::None;
    FWandFraction = static_cast<double>(Settings.WandSize) / std::max({FWidth, FHeight, 1});
    // The thresholds stay empty here, and TPixEffectPainter then builds no order.
    if (FFamily == TEffectFamily::None || Moves()) return;
    FThresholds.resize(static_cast<size_t>(FWidth) * FHeight);
    for (int32_t Y = 0; Y < FHeight; ++Y)
        for (int32_t X = 0; X < FWidth; ++X)
            FThresholds[static_cast<size_t>(Y) * FWidth + X] =
                static_cast<float>(std::clamp(Threshold(X, Y), 0.0, PixEffectShapeImpl::Below1));
}

double TEffectShape::Threshold(int32_t X, int32_t Y) const {
    using namespace PixEffectShapeImpl;
    const double W = FWidth, H = FHeight;
    const double PX = X + 0.5, PY = Y + 0.5, U = PX / W, V = PY / H;
    const int32_t Var = FVariant;
    switch (FFamily) {
    case TEffectFamily::Wipe: {
        const double A = Var * 2 * std::numbers::pi / 555;
        const double C = std::cos(A), S = std::sin(A);
        // The corners' projections on the wipe's direction bound those of all pixels, so scaling
        // by them spans 0 to 1 at any angle. Variant 0 points right and gives PX / W.
        const double Corners[4] = {0, W * C, H * S, W * C + H * S};
        const double Lo = *std::min_element(Corners, Corners + 4), Hi = *std::max_element(Corners, Corners + 4);
        return (PX * C + PY * S - Lo) / std::max(1e-9, Hi - Lo);
    }
    case TEffectFamily::Blinds: {
        const double Bands = 2 + Var / 2;
        const double T = (Var % 2 == 0 ? V : U) * Bands;
        return T - std::floor(T);
    }
    case TEffectFamily::Checkerboard: {
        const double Cell = 8 + 4 * (Var / 4);
        const int32_t CX = static_cast<int32_t>(X / Cell), CY = static_cast<int32_t>(Y / Cell);
        const double FX = X / Cell - CX, FY = Y / Cell - CY;
        const double Along[4] = {FX, 1 - FX, FY, 1 - FY};
        // Even cells fill during the first half of the progress and odd ones during the second.
        // Variant 5 has cells of 12 pixels filling from the right: X 18, Y 0 lies halfway into odd
        // cell 1, giving (0.5 + 1) / 2 = 0.75.
        return (std::min(Along[Var % 4], Below1) + ((CX + CY) % 2)) / 2;
    }
    case TEffectFamily::Dissolve: {
        const uint32_t Block = std::max<uint32_t>(1, FSettings.Grain);
        return Random(static_cast<uint32_t>(X) / Block, static_cast<uint32_t>(Y) / Block, static_cast<uint32_t>(Var));
    }
    case TEffectFamily::Circle:
    case TEffectFamily::Rectangle: {
        // Variant 5 takes centre 2, the middle of the top edge, and being odd runs inwards from
        // the far corner.
        const double* C = Centres[(Var / 2) % 9];
        // Circles in pixels unless the variant asks for an ellipse (the area's own proportions);
        // rectangles always follow the area's proportions.
        const bool Proportional = FFamily == TEffectFamily::Rectangle || (Var / 18) % 2 == 1;
        const double SX = Proportional ? 1.0 / W : 1.0, SY = Proportional ? 1.0 / H : 1.0;
        auto Distance = [&](double DX, double DY) {
            DX *= SX;
            DY *= SY;
            return FFamily == TEffectFamily::Circle ? std::hypot(DX, DY) : std::max(std::fabs(DX), std::fabs(DY));
        };
        const double CX = C[0] * W, CY = C[1] * H;
        const double Far = std::max({Distance(CX, CY), Distance(W - CX, CY), Distance(CX, H - CY), Distance(W - CX, H - CY)});
        const double D = Distance(PX - CX, PY - CY) / std::max(1e-9, Far);
        return Var % 2 ? 1 - D : D;
    }
    case TEffectFamily::Spiral: {
        const double Rings = std::max<uint32_t>(1, FSettings.Cycles);
        const double DX = PX - W / 2, DY = PY - H / 2;
        const double R = std::min(std::hypot(DX, DY) / std::max(1e-9, std::hypot(W / 2, H / 2)), Below1);
        double Turn = TurnFraction(DX, DY);
        if (Var == 1) Turn = Below1 - Turn;
        // Each ring takes an equal share of the progress and is swept by angle within it: with 4
        // rings, R 0.6 and Turn 0.25 give (2 + 0.25) / 4 = 0.5625.
        return (std::floor(R * Rings) + Turn) / Rings;
    }
    case TEffectFamily::Fan: {
        const double T = TurnFraction(PX - W / 2, PY - H / 2) * (1 + Var);
        return T - std::floor(T);
    }
    case TEffectFamily::Diamond: {
        const double* C = DiamondCentres[(Var / 2) % 5];
        // The largest distance U and V can reach from this centre: half the area on a centred
        // axis, all of it from an edge.
        const double Far = (C[0] == 0.5 ? 0.5 : 1.0) + (C[1] == 0.5 ? 0.5 : 1.0);
        const double D = (std::fabs(U - C[0]) + std::fabs(V - C[1])) / Far;
        return Var % 2 ? 1 - D : D;
    }
    case TEffectFamily::Split: {
        const double DU = std::fabs(U - 0.5) * 2, DV = std::fabs(V - 0.5) * 2;
        const double Kinds[4] = {DU, DV, std::min(DU, DV), std::fabs(U - V)};
        const double D = Kinds[(Var / 2) % 4];
        return Var % 2 ? 1 - D : D;
    }
    case TEffectFamily::Comb: {
        // Neighbouring strips run in opposite directions. Variant 4 has strips of 8 rows, so row
        // 10 is in strip 1 and fills from the right.
        const int32_t Strip = 2 << (Var / 2);
        const bool Horizontal = Var % 2 == 0;
        const int32_t Index = (Horizontal ? Y : X) / Strip;
        const double Along = Horizontal ? U : V;
        return Index % 2 ? 1 - Along : Along;
    }
    case TEffectFamily::RandomBars: {
        // A whole bar shares one hash and so appears at once; variant 5 gives columns 3 pixels
        // thick.
        const uint32_t Thickness = 1 + static_cast<uint32_t>(Var) / 2;
        const uint32_t Line = static_cast<uint32_t>(Var % 2 == 0 ? Y : X) / Thickness;
        return Random(Line, 0, static_cast<uint32_t>(Var));
    }
    case TEffectFamily::BoxGrid: {
        const double Boxes = 2 + Var;
        const double FX = U * Boxes - std::floor(U * Boxes), FY = V * Boxes - std::floor(V * Boxes);
        return std::max(std::fabs(FX - 0.5), std::fabs(FY - 0.5)) * 2;
    }
    default:
        return 0;
    }
}

int32_t TEffectShape::AxisSource(int Axis, int32_t Pos, double Progress) const {
    // Push: the picture is shifted by what is still to come; roll: squeezed into what has come.
    // Direction: 0 from the left, 1 right, 2 top, 3 bottom, 4 top-left, 5 bottom-right.
    const int32_t Dir = FVariant;
    // The corner directions 4 and 5 move along both axes; the others leave one axis in place.
    const bool Along = Axis == 0 ? Dir != 2 && Dir != 3 : Dir >= 2;
    if (!Moves() || Progress >= 1 || !Along) return Pos;
    const bool FromFar = Axis == 0 ? Dir == 1 || Dir == 5 : Dir == 3 || Dir == 5;
    const int32_t N = Axis == 0 ? FWidth : FHeight;
    // Distance from the edge the picture comes in at.
    const int32_t D = FromFar ? N - 1 - Pos : Pos;
    const int32_t Shown = static_cast<int32_t>(std::lround(Progress * N));
    // Negative means not reached yet: -1 is the first pixel past the picture's edge, -2 the next,
    // so the distance to the edge survives for AtSources.
    if (D >= Shown) return -1 - (D - Shown);
    // With N 100 and 30 shown, D 10 comes from 80 when pushed and from 33 when rolled. The product
    // is taken in 64 bits so that large areas cannot overflow it.
    const int32_t S = FFamily == TEffectFamily::Push
                          ? N - Shown + D
                          : static_cast<int32_t>(static_cast<int64_t>(D) * N / std::max(1, Shown));
    return FromFar ? N - 1 - S : S;
}

// SX and SY name a moved source only when the result is sPicture; otherwise they stay at X, Y. The
// None test must come before the threshold lookup, since that family has no thresholds.
TEffectShape::TSample TEffectShape::Sample(int32_t X, int32_t Y, double Progress, int32_t& SX, int32_t& SY) const {
    SX = X;
    SY = Y;
    if (FFamily == TEffectFamily::None || Progress >= 1) return sPicture;
    if (!Moves()) return AtThreshold(FThresholds[static_cast<size_t>(Y) * FWidth + X], Progress);
    const int32_t CX = AxisSource(0, X, Progress), CY = AxisSource(1, Y, Progress);
    const TSample S = AtSources(CX, CY);
    if (S == sPicture) {
        SX = CX;
        SY = CY;
    }
    return S;
}
