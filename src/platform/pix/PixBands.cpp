/*
 * Cuts rows into contiguous bands, runs band 0 on the caller and the others on threads, and joins
 * every thread before raising an error again, so nothing captured by reference is still in use on
 * return.
 */
#include "platform/pix/PixBands.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

int32_t PixBandThreads() {
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, 8);
}

void PixRunBands(int32_t Rows, int32_t MinRows, const std::function<void(int32_t First, int32_t Last)>& Band) {
    if (Rows <= 0) return;
    const int32_t Bands = std::clamp(Rows / std::max(MinRows, 1), 1, PixBandThreads());
    // Everything that may fail to allocate is made before the first band starts.
    std::vector<std::exception_ptr> Errors(static_cast<size_t>(Bands));
    std::vector<std::thread> Workers;
    Workers.reserve(static_cast<size_t>(Bands - 1));
    const auto Run = [&](int32_t T) noexcept {
        try {
            // Each band ends where the next begins: 10 rows in 3 bands give 0 to 3, 3 to 6 and 6
            // to 10, Last excluded.
            Band(static_cast<int32_t>(int64_t(Rows) * T / Bands), static_cast<int32_t>(int64_t(Rows) * (T + 1) / Bands));
        } catch (...) {
            Errors[static_cast<size_t>(T)] = std::current_exception();
        }
    };
    for (int32_t T = 1; T < Bands; ++T) {
        try {
            Workers.emplace_back(Run, T);
        } catch (...) {
            Run(T);
        }
    }
    Run(0);
    for (auto& T : Workers) T.join();
    for (const std::exception_ptr& E : Errors)
        if (E) std::rethrow_exception(E);
}
