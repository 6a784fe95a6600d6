/*
 * Keeps the one replaceable clock behind the tick counts; null stands for the real clock.
 */
#include "rtl/Clock.h"

namespace {

const TClock* CurrentClock = nullptr;

}  // namespace

const TClock& Clock() { return CurrentClock ? *CurrentClock : RealClock(); }

const TClock* SetClock(const TClock* Value) {
    const TClock* Old = CurrentClock;
    CurrentClock = Value;
    return Old;
}

// Keeps the low 32 bits, so unsigned differences stay right across one wrap.
uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

uint64_t GetTickCount64() { return Clock().Ticks(); }
