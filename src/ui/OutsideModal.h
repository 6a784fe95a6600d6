// Work that must not run while the user is in a modal dialog or a menu: a file handed over by a
// later start, which would otherwise be loaded behind a Save As or Brightness dialog that then
// acts on it in place of the picture it was opened for.
#pragma once

#include <functional>

// Whether a modal window (one of the program's forms, a message box, a system dialog) or a menu
// loop is up now.
bool SomethingModalIsUp();

// Runs Action from the event loop once nothing modal is up: at once (from the loop) when nothing
// is, otherwise when the last modal window and menu have closed and the loop next waits, however
// they closed. A menu bar left with only its item lit (Escape closed the drop-down) is ended for
// it. Actions run in the order given, each one; one that opens a modal window holds the next back
// in turn.
void RunOutsideModal(std::function<void()> Action);

// While one lives, the work given to RunOutsideModal waits as it does under a modal window: long
// work the window waits on with its event loop running (a file handed over meanwhile would be
// opened behind it, and the work's result then put over it).
class TOutsideModalHold {
public:
    TOutsideModalHold();
    ~TOutsideModalHold();
    TOutsideModalHold(const TOutsideModalHold&) = delete;
    TOutsideModalHold& operator=(const TOutsideModalHold&) = delete;
};
