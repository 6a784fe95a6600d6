// A drawing MagickCore takes seconds to render, a clock that makes any decode outlive its time
// limit and one that holds a decode where it stands, for tests of decodes that run long.
#pragma once

#include "rtl/Clock.h"
#include "rtl/Threads.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <initializer_list>
#include <string>

// A Windows metafile drawing Rects rectangles on a Side x Side page: MagickCore takes seconds
// over a few hundred of them.
inline std::string SlowMetafile(uint16_t Side = 400, int32_t Rects = 500) {
    std::string Records, Header;
    auto Put16 = [](std::string& S, uint32_t V) {
        S += static_cast<char>(V & 0xFF);
        S += static_cast<char>(V >> 8);
    };
    auto Put32 = [&](std::string& S, uint32_t V) {
        Put16(S, V & 0xFFFF);
        Put16(S, V >> 16);
    };
    auto Record = [&](uint16_t Function, std::initializer_list<uint16_t> Words) {
        Put32(Records, static_cast<uint32_t>(3 + Words.size()));
        Put16(Records, Function);
        for (uint16_t W : Words) Put16(Records, W);
    };
    Record(0x020B, {0, 0});        // window origin
    Record(0x020C, {Side, Side});  // window extent
    for (int32_t I = 0; I < Rects; ++I) {
        const auto In = static_cast<uint16_t>(I % 50);
        Record(0x041B, {static_cast<uint16_t>(Side - In), static_cast<uint16_t>(Side - In), In, In});
    }
    Record(0x0000, {});            // end of file
    for (uint32_t W : {1u, 9u, 0x300u}) Put16(Header, W);
    Put32(Header, static_cast<uint32_t>(9 + Records.size() / 2));
    Put16(Header, 0);
    Put32(Header, 10);
    Put16(Header, 0);
    return Header + Records;
}

// A clock that moves a second on at every reading, on any thread: a decode that reads it often
// outlives any limit.
class TRunningClock : public TClock {
public:
    TRunningClock() : FOld(SetClock(this)) {}
    ~TRunningClock() override { SetClock(FOld); }
    TRunningClock(const TRunningClock&) = delete;
    TRunningClock& operator=(const TRunningClock&) = delete;
    uint64_t Ticks() const override { return FTicks += 1000; }
    TDateTime Now() const override { return 46023.5; }

private:
    const TClock* FOld;
    mutable std::atomic<uint64_t> FTicks{0};
};

// A clock whose readings off the main thread wait until Release: a decode on a worker stands
// where it is, as one does while MagickCore renders for long without asking whether to go on.
// The main thread reads a clock that stands still. Whoever holds a worker must let it end
// (Release, then wait for it) before the clock goes.
class THeldClock : public TClock {
public:
    THeldClock() : FOld(SetClock(this)) {}
    ~THeldClock() override { SetClock(FOld); }
    THeldClock(const THeldClock&) = delete;
    THeldClock& operator=(const THeldClock&) = delete;
    uint64_t Ticks() const override {
        if (!IsMainThread()) {
            std::unique_lock Lock(FMutex);
            ++FHeld;
            FChanged.notify_all();
            FChanged.wait(Lock, [this] { return FReleased; });
            --FHeld;
        }
        return 1000;
    }
    TDateTime Now() const override { return 46023.5; }
    // Waits until a worker's reading is held.
    void WaitUntilHolding() const {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return FHeld > 0 || FReleased; });
    }
    bool Holding() const {
        std::lock_guard Lock(FMutex);
        return FHeld > 0;
    }
    void Release() {
        std::lock_guard Lock(FMutex);
        FReleased = true;
        FChanged.notify_all();
    }

private:
    const TClock* FOld;
    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    mutable int FHeld = 0;
    bool FReleased = false;
};
