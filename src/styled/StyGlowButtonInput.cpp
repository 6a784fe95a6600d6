// The glow button's mouse, keys, focus, group messages, fades and repeat timer.
#include "styled/StyGlowButton.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"
#include "ui/Events.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <algorithm>

namespace StyGlowButton {

namespace {
constexpr uintptr_t FadeTimerId = 1;
}

// --- fades ----------------------------------------------------------------------------------

void TStyCustomGlowButton::StartFade(int32_t Step, int32_t Phase) {
    // A timer that already runs is kept, so a new fade takes over without restarting it. Phase 0
    // moves the hover percentage, 1 the press percentage, and 2 means idle. A negative Phase just
    // makes sure the timer runs and leaves step and phase alone.
    if (!FFading) {
        SetTimer(Handle(), FadeTimerId, FadeInterval);
        FFading = true;
    }
    if (Phase >= 0) {
        FFadeStep = Step;
        FFadePhase = Phase;
    }
}

void TStyCustomGlowButton::FadeTimerTick() {
    if (FFadePhase == 2) return;
    // Bound once to the percentage being moved, so the clamp below still reaches the right field.
    int32_t& Percent = FFadePhase == 0 ? FHotPercentage : FDownPercentage;
    Percent += FFadeStep;
    // Both end values still count as running; the fade stops on the tick that passes them. With a
    // step of 20, 90 becomes 110, is clamped to 100 and the timer is killed.
    if (Percent >= 0 && Percent <= 100) {
        Invalidate();
        return;
    }
    Percent = std::clamp(Percent, 0, 100);
    // A press fade that has run back to its start also ends the pressed look and forgets a press
    // carried outside.
    if (FFadePhase == 1 && FFadeStep < 0) FPressed = FReleaseAfterLeave = false;
    FFadePhase = 2;
    KillTimer(Handle(), FadeTimerId);
    FFading = false;
}

void TStyCustomGlowButton::MouseEntered() {
    // A repeated enter without a leave in between is ignored, so OnMouseEnter is not raised twice
    // for one visit.
    if (HasState(csDesigning) || FMouseInside) return;
    if (OnMouseEnter) OnMouseEnter(this);
    FHot = true;
    // MouseLeft sets this flag when the pointer leaves with the button held; coming back resumes
    // the pressed look.
    if (FReleaseAfterLeave) FPressed = true;
    StartFade(0, -1);
    // The hover fade must not replace a press fade, since the two share one step and one phase.
    if (!FPressed && FFadePhase != 1) StartFade(FadeStep, 0);
    Invalidate();
    FHotLook = FMouseInside = true;
}

void TStyCustomGlowButton::MouseLeft() {
    if (HasState(csDesigning) || !FMouseInside) return;
    if (OnMouseLeave) OnMouseLeave(this);
    FMouseInside = FHotLook = FHot = FDropDownHot = false;
    // The press is still waiting for its button-up, so it is remembered for MouseEntered instead
    // of being dropped.
    if (FPressed && FPressPending) {
        FPressed = false;
        StartFade(-FadeStep, 0);
        FReleaseAfterLeave = true;
    } else {
        FPressed = false;
        // A hover fade still running turns round where it is; otherwise the fade-out starts
        // from the full hot look.
        if (!(FFading && FFadePhase == 0)) FHotPercentage = 100;
        StartFade(-FadeStep, 0);
    }
    Invalidate();
}

// --- mouse ----------------------------------------------------------------------------------

bool TStyCustomGlowButton::InsideClient(int X, int Y) const {
    const TRect R = ClientRect();
    return X >= 0 && X < R.Width() && Y >= 0 && Y <= R.Height();
}

void TStyCustomGlowButton::LeftButtonDown(int X, int Y) {
    if (FRepeatClick) {
        if (!FRepeatTimer) {
            FRepeatTimer = std::make_unique<TTimer>(nullptr);
            FRepeatTimer->OnTimer = [this](TObject* Sender) { RepeatTimerTick(Sender); };
        }
        // Switching off and on restarts the wait, so a new press begins with the initial pause;
        // RepeatTimerTick then changes to the repeat pause. A negative pause is raised to 0
        // because the cast to unsigned would make it huge.
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(FInitRepeatPause, 0)));
        FRepeatTimer->SetEnabled(true);
    }
    FPressed = FPressPending = true;
    if (TabStop() && CanFocus()) SetFocus();
    StartFade(FadeStep, 1);
    const bool InDropDown = (FDropDownPosition == dpRight && X > Width() - DropDownSize) ||
                            (FDropDownPosition == dpBottom && Y > Height() - DropDownSize);
    // False for a menu button without a drop-down part, and for a press on a split drop-down part.
    // Without a split, the whole drop-down button opens the menu unless it is a check or grouped
    // button, which must still be able to toggle.
    const bool MainPart = !(IsMenuButton() && !FDropDownButton) && !(FDropDownButton && InDropDown && FDropDownSplit) &&
                          (!FDropDownButton || FDropDownSplit || FStyle == bsCheck || FGroupIndex > 0);
    if (MainPart) {
        PressMainPart();
        // LeftButtonUp returns early without this flag, so a press that went to the menu toggles
        // nothing on release.
        FPressStarted = true;
        return;
    }
    FHotLook = false;
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu) {
        FPressed = FHot = false;
        FMenuShowing = FMouseInside = true;
        Repaint();
        ShowDropDownMenu();
        FMenuShowing = false;
        // The pointer may have moved while the menu was up, so its position is read afresh. The
        // flags are cleared directly, without a leave message, so OnMouseLeave is not raised here.
        TPoint P;
        GetCursorPos(P);
        if (!ClientRect().Contains(ScreenToClient(P))) FMouseInside = FHotLook = FHot = FDropDownHot = false;
        Repaint();
    }
    Invalidate();
}

void TStyCustomGlowButton::ShowDropDownMenu() {
    if (!FDropDownMenu) return;
    // The menu opens at the lower left corner for ddDown, otherwise at the upper right: for an 80
    // x 24 button that is (0, 24) or (80, 0), before conversion to screen coordinates.
    const TPoint At = ClientToScreen(FDropDownDirection == ddDown ? TPoint{0, Height()} : TPoint{Width(), 0});
    FDropDownMenu->Popup(At.X, At.Y);
}

void TStyCustomGlowButton::LeftButtonUp(int X, int Y) {
    StartFade(-FadeStep, 1);
    FPressPending = FReleaseAfterLeave = false;
    if (!FPressStarted || (IsMenuButton() && !FDropDownButton)) return;
    FPressStarted = false;
    const bool Inside = InsideClient(X, Y);
    // A linked action's Checked or GroupIndex decides Down; its execution follows the click.
    const bool ActionDecides = Action() && (FActionCheckedLinked || FActionGroupIndexLinked);
    // A grouped button toggles on release, so letting go outside needs no undo beyond restoring
    // the checked look.
    if (FGroupIndex != 0) {
        if (ActionDecides) return;
        if (Inside) {
            ToggleDown();
            if (FDown) Repaint();
        } else {
            if (FDown) FState = stChecked;
            Repaint();
        }
    } else {
        FState = stUp;
        FHotLook = false;
        if (FStyle == bsCheck && ActionDecides) return;
        if (FStyle == bsCheck) {
            // Released outside: the press's toggle is undone, whichever way it went.
            if (!Inside) ToggleDown();
            Repaint();
        }
        if (Inside && FState != stDown && FState != stChecked) Invalidate();
    }
    // FHotLook was cleared above for an ungrouped button. If the pointer is still over it, this
    // sets the flag again, and MouseEntered ignores the extra message while FMouseInside is set.
    UpdateTracking();
}

void TStyCustomGlowButton::UpdateTracking() {
    if (!Enabled()) return;
    TPoint P;
    GetCursorPos(P);
    // Asks which control is really under the pointer. A message is sent just when that differs
    // from FHotLook, and it reaches MouseEntered or MouseLeft through Dispatch.
    const bool OnThis = FindDragTarget(P, true) == this;
    if (OnThis == FHotLook) return;
    FHotLook = OnThis;
    Perform(OnThis ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TStyCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (HasState(csDesigning)) return;
    // On a button 100 wide with the part at the right, X from 89 up is hot.
    const bool DropHot = FDropDownButton && ((FDropDownPosition == dpRight && X > Width() - 12) ||
                                             (FDropDownPosition == dpBottom && Y > Height() - 12));
    if (DropHot != FDropDownHot) {
        FDropDownHot = DropHot;
        Invalidate();
    }
    if (FPressStarted) {
        // During a press the look follows the pointer in and out, but a button that is down keeps
        // its down or checked look wherever the pointer is.
        TGlowState S = InsideClient(X, Y) ? stDown : stUp;
        if (FDown) S = FStyle == bsCheck ? stDown : stChecked;
        if (S != FState) {
            FState = S;
            Invalidate();
        }
    } else if (!FHotLook) {
        UpdateTracking();
    }
}

void TStyCustomGlowButton::RepeatTimerTick(TObject*) {
    FRepeatTimer->SetInterval(static_cast<unsigned>(std::max(FRepeatPause, 0)));
    // The timer keeps ticking while the pointer is outside, but MouseLeft has cleared FPressed, so
    // clicking pauses until the pointer returns.
    if (!FPressed || GetCaptureControl() != this) return;
    try {
        Click();
    } catch (...) {
        // Stopped before the exception goes on, or a failing click handler would be called again
        // at the next tick.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

// --- keys and focus -------------------------------------------------------------------------

void TStyCustomGlowButton::KeyDown(WORD& Key, TShiftState Shift) {
    // Shows the pressed look; the click itself comes from KeyPress.
    if (Key == VK_RETURN || Key == VK_SPACE) {
        FPressed = true;
        FState = stDown;
        Repaint();
    } else if (Key == VK_F4) {
        DoDropDown();
    }
    TCustomControl::KeyDown(Key, Shift);
    if (InternalKeyDown) InternalKeyDown(this, Key, Shift);
}

void TStyCustomGlowButton::KeyPress(char& Key) {
    // The base class goes first and gets Key by reference, so if it changes the character no click
    // follows.
    TCustomControl::KeyPress(Key);
    if (Key == '\r' || Key == ' ') KeyboardClick();
}

void TStyCustomGlowButton::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    FPressed = false;
    FState = stUp;
    Repaint();
}

void TStyCustomGlowButton::DoDropDown() {
    if (!IsMenuButton() && !FDropDownMenu) return;
    if (FDropDownMenu) {
        FState = stDown;
        // Raised before the menu opens, so a handler can still fill it. ShowDropDownMenu tests the
        // pointer again in case the handler cleared it.
        if (OnDropDown) OnDropDown(this);
        Invalidate();
        ShowDropDownMenu();
        FState = stUp;
        Repaint();
    }
    Invalidate();
}

void TStyCustomGlowButton::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TStyCustomGlowButton::DoExit() {
    TCustomControl::DoExit();
    // The key-up of a held key goes to the control that gains focus, so the pressed look is
    // dropped here.
    FPressed = false;
    FState = stUp;
    Invalidate();
}

void TStyCustomGlowButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TCustomControl::Dispatch(Message);
        MouseEntered();
        break;
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        MouseLeft();
        break;
    case WM_TIMER:
        // Timers with another id belong to the base class.
        if (Message.WParam == FadeTimerId) FadeTimerTick();
        else TCustomControl::Dispatch(Message);
        break;
    case WM_LBUTTONDOWN:
    // A double click is handled as another press, so fast clicking loses none.
    case WM_LBUTTONDBLCLK: {
        // These macros keep the sign, which matters because captured mouse input can lie left of
        // or above the button.
        const TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        if (!HasState(csDesigning)) LeftButtonDown(P.X, P.Y);
        TCustomControl::Dispatch(Message);
        break;
    }
    case WM_LBUTTONUP: {
        // The new state is settled and the repeat timer stopped before the base class sees the
        // message.
        LeftButtonUp(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
        TCustomControl::Dispatch(Message);
        if (FStyle == bsCheck || FGroupIndex != 0) Repaint();
        Invalidate();
        break;
    }
    case CM_BUTTONPRESSED:
        ButtonPressed(static_cast<int32_t>(Message.WParam), PressedButton<TStyCustomGlowButton>(Message));
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
            if (IsMenuButton() || FDropDownMenu) DoDropDown();
            else KeyboardClick();
            Message.Result = 1;
        } else {
            TCustomControl::Dispatch(Message);
        }
        break;
    case CM_DIALOGKEY: {
        // Enter needs the active default button and Escape the cancel button, in both cases
        // without a modifier key.
        const bool Mine = (Message.WParam == VK_RETURN && FDefaultActive) || (Message.WParam == VK_ESCAPE && FCancel);
        if (Mine && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
            PerformClick();
            Message.Result = 1;
        } else {
            TCustomControl::Dispatch(Message);
        }
        break;
    }
    case CM_FOCUSCHANGED: {
        auto* Sender = reinterpret_cast<TWinControl*>(Message.LParam);
        // When focus is on a glow button, that one alone is the active default; on another kind of
        // control, the FDefault button takes the role back.
        FDefaultActive = dynamic_cast<TStyCustomGlowButton*>(Sender) ? Sender == this : FDefault;
        TCustomControl::Dispatch(Message);
        break;
    }
    case CM_ENABLEDCHANGED:
        TCustomControl::Dispatch(Message);
        Invalidate();
        break;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        Remeasure();
        break;
    // Reports the background as erased, which avoids a flash before painting.
    case WM_ERASEBKGND: Message.Result = 1; break;
    default: TCustomControl::Dispatch(Message);
    }
}

}  // namespace StyGlowButton
