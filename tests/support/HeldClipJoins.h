// Holds every clip join at its first step until it is stopped (ClipJoiner.h's seam), for as long
// as it lives: a stop always finds the join under way, however slowly the test's thread runs.
#pragma once

#include "platform/media/ClipJoiner.h"

#include <atomic>

struct THeldClipJoins {
    THeldClipJoins() {
        SetClipJoinStepHook([](const std::atomic<bool>& Stopping) { Stopping.wait(false); });
    }
    ~THeldClipJoins() { SetClipJoinStepHook(nullptr); }
    THeldClipJoins(const THeldClipJoins&) = delete;
    THeldClipJoins& operator=(const THeldClipJoins&) = delete;
};
