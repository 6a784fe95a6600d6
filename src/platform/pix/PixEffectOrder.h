// The pixels of a threshold effect sorted by their thresholds, so that drawing one step visits
// only the pixels whose state can change between the progress drawn last and the new one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class TEffectOrder {
public:
    // Thresholds: one per pixel, in [0, 1).
    explicit TEffectOrder(const std::vector<float>& Thresholds);

    // Pixel indices (into the thresholds' vector), those of lower thresholds first.
    const std::vector<uint32_t>& Pixels() const { return FPixels; }
    // The positions [first, second) in Pixels() that hold every pixel whose threshold lies in
    // [From, To), and a few nearby ones.
    std::pair<uint32_t, uint32_t> Between(double From, double To) const;

private:
    // Thresholds are sorted into this many equal buckets (a power of two: T * Buckets is exact).
    static constexpr uint32_t Buckets = 1u << 16;
    static uint32_t Bucket(double T);

    std::vector<uint32_t> FStart;  // position of each bucket's first pixel, and the end
    std::vector<uint32_t> FPixels;
};
