#include "platform/pix/PixBands.h"

#include <algorithm>
#include <thread>
#include <vector>

int32_t PixBandThreads() {
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, 8);
}

void PixRunBands(int32_t Rows, int32_t MinRows, const std::function<void(int32_t First, int32_t Last)>& Band) {
    if (Rows <= 0) return;
    const int32_t Bands = std::clamp(Rows / std::max(MinRows, 1), 1, PixBandThreads());
    std::vector<std::thread> Workers;
    for (int32_t T = 1; T < Bands; ++T)
        Workers.emplace_back(Band, static_cast<int32_t>(int64_t(Rows) * T / Bands),
                             static_cast<int32_t>(int64_t(Rows) * (T + 1) / Bands));
    Band(0, Rows / Bands);
    for (auto& T : Workers) T.join();
}
