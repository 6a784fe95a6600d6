// A job that is asked for again and again (a refresh after change notices, the linked list
// following keyboard moves in the tree) and runs after a pause in the asking, but never later
// than a longest wait after the first ask still pending, so that steady asking cannot put it
// off for ever. Ticks are the clock's milliseconds (GetTickCount64, which tests drive by hand).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>

class TTimer;

class TNavDelayedJob {
public:
    static constexpr uint32_t NoMaxWait = std::numeric_limits<uint32_t>::max();

    // Asks for the job at tick Now: due Delay ms from now, yet no later than MaxWait ms (at
    // least Delay) after the first ask since the job last ran.
    void Ask(uint64_t Now, uint32_t Delay, uint32_t MaxWait = NoMaxWait);
    // The job ran, or is no longer wanted.
    void Clear() { FPending = false; }
    bool Pending() const { return FPending; }
    // Pending and due at tick Now.
    bool DueAt(uint64_t Now) const { return FPending && FDue <= Now; }
    uint64_t Due() const { return FDue; }

private:
    bool FPending = false;
    uint64_t FFirst = 0;
    uint64_t FDue = 0;
};

// Sets Timer to fire when the first pending job of Jobs falls due (at once when one is overdue);
// disables it when none is pending.
void NavArmTimer(TTimer& Timer, uint64_t Now, std::initializer_list<const TNavDelayedJob*> Jobs);
