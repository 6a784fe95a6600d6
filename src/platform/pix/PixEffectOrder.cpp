/*
 * A counting sort of pixel indices by threshold bucket lets a range of progress be looked up as
 * one contiguous run of pixels.
 */
#include "platform/pix/PixEffectOrder.h"

#include <algorithm>
#include <cmath>

uint32_t TEffectOrder::Bucket(double T) {
    return static_cast<uint32_t>(std::clamp(std::floor(T * Buckets), 0.0, static_cast<double>(Buckets - 1)));
}

TEffectOrder::TEffectOrder(const std::vector<float>& Thresholds) : FStart(Buckets + 1, 0), FPixels(Thresholds.size()) {
    // A counting sort: pixels of one bucket keep their row-by-row order.
    for (float T : Thresholds) ++FStart[Bucket(T) + 1];
    for (uint32_t B = 0; B < Buckets; ++B) FStart[B + 1] += FStart[B];
    std::vector<uint32_t> Next(FStart.begin(), FStart.end() - 1);
    for (uint32_t I = 0; I < Thresholds.size(); ++I) FPixels[Next[Bucket(Thresholds[I])]++] = I;
}

std::pair<uint32_t, uint32_t> TEffectOrder::Between(double From, double To) const {
    // Every threshold is below 1.
    if (!(From < To) || From >= 1) return {0, 0};
    // Both end buckets are taken whole, so the run may hold extra pixels but misses none; a To of
    // 1 or more ends at the last bucket.
    return {FStart[Bucket(From)], FStart[Bucket(To) + 1]};
}
