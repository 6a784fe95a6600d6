// Stopping decodes that run long. The outside libraries (MagickCore, LibRaw) decode a whole
// picture in one call, so a stop cannot wait for the next band of rows: they ask, as they go,
// whether to go on, and a decode ends as cancelled (PIX_ERROR_USER_ABORT) once a stop flag of
// its thread is set, or as too slow (PIX_ERROR_DECODE_TIME_LIMIT) once it has run for
// PIX_DECODE_TIME_LIMIT_MS.
#pragma once

#include <atomic>
#include <cstdint>

// Sets the calling thread's stop flag (null clears it): loads on this thread, and the workers of
// a thumbnail walk it starts, end as cancelled once *Flag is true, and so do the neighbourhood
// filters (average, median, oilify, sharpen, emboss, the edge filters) it runs. The flag must
// outlive its use.
void Pix_SetLoadCancelFlag(const std::atomic<bool>* Flag);

// The most one picture may take to decode (milliseconds of the program's clock).
inline constexpr uint64_t PIX_DECODE_TIME_LIMIT_MS = 20000;

namespace PixCancel {

// The calling thread's stop flag (null when none is set).
const std::atomic<bool>* ThreadFlag();

// While it lives, the decodes of this thread also watch Extra (a thumbnail walk's worker watches
// the walk's own stop and its caller's flag).
class TScope {
public:
    TScope(const std::atomic<bool>* Flag, const std::atomic<bool>* Extra);
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    ~TScope();

private:
    const std::atomic<bool>* FOldFlag;
    const std::atomic<bool>* FOldExtra;
};

// One decode: Stop() is true once a stop flag of the thread that made it is set or the time
// limit has passed. Read on that thread only.
class TDecode {
public:
    TDecode();
    bool Stop() const;
    // The code a decode that Stop ended ends with: PIX_ERROR_USER_ABORT when a stop flag is set
    // (whatever the time), else PIX_ERROR_DECODE_TIME_LIMIT.
    int32_t StopCode() const;

private:
    uint64_t FStart;
    const std::atomic<bool>* FFlag;
    const std::atomic<bool>* FExtra;
};

}  // namespace PixCancel
