// Splitting row work over several threads: the rows 0 … Rows − 1 are cut into bands of at least
// MinRows rows, at most one per hardware thread (and at most 8); the calling thread runs the
// first band itself and waits for the others.
#pragma once

#include <cstdint>
#include <functional>

// The threads PixRunBands uses at most: one per hardware thread, at most 8.
int32_t PixBandThreads();
// Runs Band over the bands and returns once every band has ended. A band that raises does not
// stop the others: after all have ended, the first band's exception (in row order) is raised
// again on the caller. A band whose thread cannot be started runs on the caller.
void PixRunBands(int32_t Rows, int32_t MinRows, const std::function<void(int32_t First, int32_t Last)>& Band);
