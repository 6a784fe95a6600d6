/*
 * Builds shift states for mouse and key events from the flags the message carries, and asks the
 * keyboard state for keys those flags leave out.
 */
#include "ui/Events.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace EventsImpl {

// GetKeyState sets the top bit of its signed result while the key is down, which makes it
// negative.
bool KeyIsDown(UINT VK) { return GetKeyState(static_cast<int>(VK)) < 0; }

}  // namespace EventsImpl

TShiftState KeysToShiftState(WORD Keys) {
    TShiftState S;
    if (Keys & MK_SHIFT) S.Include(ssShift);
    if (Keys & MK_CONTROL) S.Include(ssCtrl);
    if (Keys & MK_LBUTTON) S.Include(ssLeft);
    if (Keys & MK_RBUTTON) S.Include(ssRight);
    if (Keys & MK_MBUTTON) S.Include(ssMiddle);
    if (EventsImpl::KeyIsDown(VK_MENU)) S.Include(ssAlt);
    return S;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState S;
    if (EventsImpl::KeyIsDown(VK_SHIFT)) S.Include(ssShift);
    if (EventsImpl::KeyIsDown(VK_CONTROL)) S.Include(ssCtrl);
    // Bit 29 of the key data: the Alt key was down.
    if ((static_cast<uintptr_t>(KeyData) & (1u << 29)) != 0 || EventsImpl::KeyIsDown(VK_MENU)) S.Include(ssAlt);
    return S;
}
