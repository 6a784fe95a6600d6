/*
 * Works out when a repeatedly requested job falls due, and sets one timer to the earliest of
 * several pending jobs.
 */
#include "shell/UNavDelayedJob.h"

#include "ui/Timer.h"

#include <algorithm>

void TNavDelayedJob::Ask(uint64_t Now, uint32_t Delay, uint32_t MaxWait) {
    if (!FPending) {
        FPending = true;
        FFirst = Now;
    }
    // With Delay 200 and MaxWait 1000, asks at ticks 0 and 900 give min(1100, 1000) = 1000.
    FDue = std::min(Now + Delay, FFirst + std::max(MaxWait, Delay));
}

void NavArmTimer(TTimer& Timer, uint64_t Now, std::initializer_list<const TNavDelayedJob*> Jobs) {
    Timer.SetEnabled(false);
    uint64_t Next = 0;
    bool Any = false;
    for (const TNavDelayedJob* Job : Jobs)
        if (Job->Pending()) {
            Next = Any ? std::min(Next, Job->Due()) : Job->Due();
            Any = true;
        }
    if (!Any) return;
    // An overdue job gives 1 ms, not 0.
    Timer.SetInterval(static_cast<uint32_t>(std::max<uint64_t>(Next > Now ? Next - Now : 0, 1)));
    Timer.SetEnabled(true);
}
