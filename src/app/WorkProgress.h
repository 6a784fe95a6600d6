// Long work on a worker thread while the window stays alive: the event loop runs meanwhile (the
// windows repaint, timers fire), and once the work has run a while a small modal window names it
// and offers Cancel. Decoding a drawing and changing a large picture run through it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The progress window of one piece of work.
struct TWorkWindow {
    std::string Name;     // the window's component name
    std::string Caption;  // its title
    std::string Text;     // the line above Cancel
    // How long the work runs (the program's clock, milliseconds) before the window shows; 0
    // shows it at once.
    uint64_t ShowAfterMs = 0;
    // Whether the window offers Cancel. Work that offers none is never given up: the window closes
    // only at its end, and at the program's end it is waited for.
    bool CanCancel = true;
};

// The work, run on the worker; Stop turns true when the user cancelled. It owns what it uses
// (captured by value), since a cancelled work is left to end on its own.
using TWork = std::function<void(const std::atomic<bool>& Stop)>;

// Runs Work on a worker thread and returns true once it has ended (an exception that escaped it
// is raised again here). Until the window shows, the event loop runs without the user's input,
// which waits for the end; the window is modal, under the busy cursor that still takes clicks.
// False when the user cancelled or closed the window (only where it offers Cancel): the wait ends
// at once, and the worker,
// told to stop, is left to end on its own and freed with what Work captured by the next work or
// by EndAbandonedWork.
bool RunWithProgress(const TWorkWindow& Window, TWork Work);

// Waits for the work given up on to end and frees it (at the program's end).
void EndAbandonedWork();

// At the program's end, which does not wait for the loop of RunWithProgress to return: the work
// running that offers no Cancel (a save) is given until Until to end. Whatever still runs then
// ends with the process (the end removes the temporaries of writes not finished).
void EndRunningWork(std::chrono::steady_clock::time_point Until);

// Tests: Hook (when set) runs on the worker before each work.
void SetWorkStartHook(std::function<void()> Hook);
