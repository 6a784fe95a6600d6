// Paint effects: which family of reveal each effect number draws, and where each pixel of the
// painted area stands at a given progress of the effect. Everything here is a pure function of
// the effect settings, the area's size and the progress, so an effect can be drawn (and tested)
// step by step.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

enum class TEffectFamily : uint8_t {
    None,          // the picture at once
    Wipe,          // a straight edge sweeps across at an angle
    Push,          // the picture slides in from an edge or a corner
    Blinds,        // bands open like slats
    Checkerboard,  // two sets of cells wipe in one after the other
    Dissolve,      // blocks appear in random order
    Circle,        // a circle or ellipse opens or closes
    Rectangle,     // a rectangle opens or closes
    Spiral,        // rings swept round from the centre outward
    Roll,          // the picture is unrolled from an edge, squeezed until it is whole
    Fan,           // blades sweep round the centre
    Diamond,       // a diamond opens or closes
    Split,         // doors open from or close to a middle line
    Comb,          // alternate strips sweep in from opposite sides
    RandomBars,    // lines appear in random order
    BoxGrid,       // a grid of boxes grows from the cells' centres
};

// The effect numbers, range by range, and the family each range draws; the number's offset in
// its range is the variant (direction, centre, band count, seed ...).
struct TEffectRange {
    int32_t First, Last;
    TEffectFamily Family;
};
inline constexpr std::array<TEffectRange, 16> EffectRanges{{
    {1000, 1001, TEffectFamily::None},
    {2000, 2554, TEffectFamily::Wipe},          // angle = variant * 360 / 555 degrees (0: from the left)
    {3000, 3005, TEffectFamily::Push},          // from the left, right, top, bottom, top-left, bottom-right
    {4000, 4029, TEffectFamily::Blinds},        // even: horizontal bands, odd: vertical; 2 + variant / 2 bands
    {5000, 5263, TEffectFamily::Checkerboard},  // variant % 4 direction; cells of 8 + 4 * (variant / 4) pixels
    {6000, 6525, TEffectFamily::Dissolve},      // blocks of EffectGrain pixels; the variant seeds the order
    {7000, 7263, TEffectFamily::Circle},        // variant % 2 closing; centre (variant / 2) % 9; ellipse when (variant / 18) odd
    {8000, 8259, TEffectFamily::Rectangle},     // as circles
    {9000, 9001, TEffectFamily::Spiral},        // clockwise, anticlockwise; EffectCycles rings (at least 1)
    {10000, 10003, TEffectFamily::Roll},        // from the left, right, top, bottom
    {11000, 11006, TEffectFamily::Fan},         // 1 + variant blades
    {12000, 12009, TEffectFamily::Diamond},     // variant % 2 closing; centre, top-left, top-right, bottom-left, bottom-right
    {13000, 13007, TEffectFamily::Split},       // vertical, horizontal, cross, diagonal; each opening then closing
    {14000, 14007, TEffectFamily::Comb},        // even: horizontal strips; strips of 2 << (variant / 2) pixels
    {15000, 15035, TEffectFamily::RandomBars},  // even: horizontal lines; 1 + variant / 2 pixels thick
    {16000, 16035, TEffectFamily::BoxGrid},     // 2 + variant boxes across and down
}};

// The family and variant of Effect; false for a number outside every range. 0 (used by callers
// for "no effect") is not an effect number.
bool Pix_EfxLookup(int32_t Effect, TEffectFamily& Family, int32_t& Variant);
// Whether painting with Effect draws the picture at once (0, 1000, 1001).
bool Pix_EfxIsNone(int32_t Effect);

// What one effect does to an area of Width x Height pixels.
struct TEffectSettings {
    int32_t Effect = 1000;
    uint32_t Grain = 5;     // block size of dissolves; pixels each step advances the effect by
    uint32_t Speed = 0;     // 0 or 1: one step per Grain pixels; n: n times fewer steps
    uint32_t Cycles = 0;    // rings of a spiral
    uint32_t WandSize = 0;  // width of the wand line drawn at the effect's front, in pixels
    Pix_COLORREF WandColor = 0;

    bool operator==(const TEffectSettings&) const = default;
};

// Steps one pass of the effect takes over an area: the area's longer side in Grain pieces,
// divided by the speed, at least 1 and at most 256.
uint32_t Pix_EfxStepCount(const TEffectSettings& Settings, int32_t Width, int32_t Height);

// Where each pixel of the area stands. Threshold families reveal a pixel once the progress
// passes its threshold (0 <= threshold < 1); moving families (push, roll) take the pixel from
// another place of the picture.
class TEffectShape {
public:
    TEffectShape(const TEffectSettings& Settings, int32_t Width, int32_t Height);

    enum TSample : uint8_t { sKeep, sPicture, sWand };
    // The pixel (X, Y) at Progress (0: nothing yet, 1: the whole picture): keep what is there,
    // show the picture's pixel (SX, SY), or show the wand.
    TSample Sample(int32_t X, int32_t Y, double Progress, int32_t& SX, int32_t& SY) const;

    // The same rule in the pieces a painter can use row by row. Push and roll take pixels from
    // elsewhere; the other families (but none) have thresholds.
    bool Moves() const { return FFamily == TEffectFamily::Push || FFamily == TEffectFamily::Roll; }
    // Threshold families: each pixel's threshold, row by row.
    const std::vector<float>& Thresholds() const { return FThresholds; }
    // Threshold families: what a pixel of threshold T shows at Progress (the picture's pixel at
    // the same place, the wand or what was there).
    TSample AtThreshold(float T, double Progress) const {
        const double D = T;
        if (D < Progress) return sPicture;
        return D < Progress + FWandFraction ? sWand : sKeep;
    }
    // The wand's width as a share of the progress.
    double WandFraction() const { return FWandFraction; }
    // Moving families: along Axis (0: x, 1: y), the picture coordinate shown at Pos, or, for a
    // place the picture has not reached, -1 - its distance past the picture's front edge. An axis
    // the effect does not move along gives Pos.
    int32_t AxisSource(int Axis, int32_t Pos, double Progress) const;
    // Moving families: what the pixel whose axes give CX and CY shows (the picture's pixel
    // (CX, CY) when both are sources).
    TSample AtSources(int32_t CX, int32_t CY) const {
        if (CX >= 0 && CY >= 0) return sPicture;
        const int32_t Beyond = std::max(CX < 0 ? -1 - CX : -1, CY < 0 ? -1 - CY : -1);
        return Beyond < static_cast<int32_t>(FSettings.WandSize) ? sWand : sKeep;
    }

private:
    double Threshold(int32_t X, int32_t Y) const;

    TEffectSettings FSettings;
    TEffectFamily FFamily = TEffectFamily::None;
    int32_t FVariant = 0;
    int32_t FWidth, FHeight;
    double FWandFraction = 0;
    std::vector<float> FThresholds;  // row by row, for the threshold families
};
