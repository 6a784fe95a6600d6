// The clock the program reads: a monotonic millisecond count for intervals and timeouts, and
// the local date and time behind Now, Date and Time. The real clock is in use unless another
// one is installed (tests install a clock they advance by hand).
#pragma once

#include <cstdint>

using TDateTime = double;

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual uint64_t Ticks() const = 0;
    // The local date and time.
    virtual TDateTime Now() const = 0;
};

// The system's clock.
const TClock& RealClock();
// The clock in use.
const TClock& Clock();
// Installs Value as the clock in use, or the real clock again for nullptr; returns the clock
// that was in use before. The caller keeps Value alive while it is installed.
const TClock* SetClock(const TClock* Value);

// Milliseconds of the clock in use; GetTickCount wraps around after 49.7 days.
uint32_t GetTickCount();
uint64_t GetTickCount64();
