// The toolbar as a menu bar, by keyboard: the keyboard mode with its message loop, the
// highlight that moves over the menu buttons, and the two hooks of the thread: one sees the
// messages of a dropped menu (to move the drop-down to the next button), the other takes the
// keys to the toolbar while the mode runs and no menu is dropped.
#include "toolbars/StyToolBar.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "toolbars/StyToolBarMenuButton.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include <algorithm>

namespace {

// There is one dropped menu and one keyboard mode at a time in the program.
struct TMenuTracking {
    // Zero means not installed. A set hook also tells MenuBarGetMessageHook that a menu is dropped
    // and that keys must stay with it.
    HHOOK MenuFilterHook = 0;
    TStyCustomToolBar* MenuTrackingToolBar = nullptr;
    // Position among all controls of the tracking toolbar, unlike the index of SetHotIndex, which
    // counts eligible menu buttons only. It is -1 while no menu is tracked.
    int DroppedButtonIndex = -1;
    // The item last reported by WM_MENUSELECT; it decides whether Left and Right leave the dropped
    // menu.
    TMenuItem* CurrentMenuItem = nullptr;
    TPoint LastMousePos;
    // Set by Escape and by a switch to another button, so that the closing of the menu does not
    // end the keyboard mode.
    bool MenuClosedByKey = false;
    HHOOK MenuBarHook = 0;
    TStyCustomToolBar* MenuBarToolBar = nullptr;
};
TMenuTracking Tracking;

bool IsKeyMessage(UINT Msg) { return Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST; }

// The key messages the keyboard mode takes to its toolbar.
bool IsRedirectedKey(UINT Msg) {
    return Msg == WM_KEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR || Msg == WM_SYSKEYDOWN || Msg == WM_SYSKEYUP;
}

}  // namespace

// ---- The hooks ----

void TStyCustomToolBar::InstallMenuFilterHook(TStyCustomToolBar* ToolBar, int DroppedIndex) {
    // The state is filled in before the hook is set, so the hook never runs on half of it. If the
    // hook is already in place, the call only points it at another toolbar and button.
    Tracking.DroppedButtonIndex = DroppedIndex;
    Tracking.MenuTrackingToolBar = ToolBar;
    Tracking.MenuClosedByKey = false;
    // Starting from the real pointer position keeps a mouse message without movement from
    // switching menus.
    GetCursorPos(Tracking.LastMousePos);
    if (!Tracking.MenuFilterHook) Tracking.MenuFilterHook = SetWindowsHookEx(WH_MSGFILTER, MenuMsgFilterHook);
    // The menu opens with its first item selected.
    PostMessage(PopupList().Window(), WM_KEYDOWN, VK_DOWN, 0);
}

// MenuClosedByKey is left as it is, so it can still be read after the hook has gone.
void TStyCustomToolBar::RemoveMenuFilterHook() {
    if (Tracking.MenuFilterHook) UnhookWindowsHookEx(Tracking.MenuFilterHook);
    Tracking.MenuFilterHook = 0;
    Tracking.CurrentMenuItem = nullptr;
    Tracking.MenuTrackingToolBar = nullptr;
    Tracking.DroppedButtonIndex = -1;
}

void TStyCustomToolBar::ReleaseMenuHooks() {
    // The tracking state is shared by all toolbars, so a toolbar takes down a hook only while the
    // hook serves it, and leaves those of another toolbar running.
    if (Tracking.MenuTrackingToolBar == this) RemoveMenuFilterHook();
    if (Tracking.MenuBarToolBar == this) RemoveMenuBarHook();
}

bool TStyCustomToolBar::MenuClosedByKey() { return Tracking.MenuClosedByKey; }

void TStyCustomToolBar::InstallMenuBarHook(TStyCustomToolBar* ToolBar) {
    Tracking.MenuBarToolBar = ToolBar;
    if (!Tracking.MenuBarHook) Tracking.MenuBarHook = SetWindowsHookEx(WH_GETMESSAGE, MenuBarGetMessageHook);
}

void TStyCustomToolBar::RemoveMenuBarHook() {
    if (Tracking.MenuBarHook) UnhookWindowsHookEx(Tracking.MenuBarHook);
    Tracking.MenuBarHook = 0;
    Tracking.MenuBarToolBar = nullptr;
}

TStyCustomToolBarButton* TStyCustomToolBar::NextMenuButton(int Step) {
    TStyCustomToolBar* ToolBar = Tracking.MenuTrackingToolBar;
    const int Count = ToolBar ? ToolBar->FToolBarControls.Count() : 0;
    const int Start = Tracking.DroppedButtonIndex;
    // This also covers an empty toolbar: with Count 0 every Start is rejected, so the remainder
    // below never divides by zero.
    if (Start < 0 || Start >= Count) return nullptr;
    // Adding Count keeps the remainder from going negative: with four controls, Start 0 and Step
    // -1, the first index is (0 - 1 + 4) % 4 = 3. The walk ends when it is back at Start, so the
    // dropped button itself is never returned.
    for (int I = (Start + Step + Count) % Count; I != Start; I = (I + Step + Count) % Count)
        if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBar->ToolBarControl(I)); B && B->Visible() && B->Enabled())
            return B;
    return nullptr;
}

LRESULT TStyCustomToolBar::MenuMsgFilterHook(int32_t Code, WPARAM WParam, LPARAM LParam) {
    MSG& Msg = *reinterpret_cast<MSG*>(LParam);
    // Arrows follow the reading direction of the menu; only key messages carry a key.
    if (IsKeyMessage(Msg.message) && Tracking.CurrentMenuItem) {
        // The swapped key is written into the message itself, so the next hook and the switch
        // below both see it.
        const TMenu* Menu = Tracking.CurrentMenuItem->GetParentMenu();
        if (Menu && Menu->IsRightToLeft()) {
            if (Msg.wParam == VK_LEFT) Msg.wParam = VK_RIGHT;
            else if (Msg.wParam == VK_RIGHT) Msg.wParam = VK_LEFT;
        }
    }
    // Other hooks go first. If one of them took the message, or it does not come from a menu,
    // nothing is done with it here.
    const LRESULT Next = CallNextHookEx(Tracking.MenuFilterHook, Code, WParam, LParam);
    TStyCustomToolBar* ToolBar = Tracking.MenuTrackingToolBar;
    if (Next != 0 || Code != MSGF_MENU || !ToolBar) return Next;
    TControl* Target = nullptr;
    bool ByMouse = false;
    switch (Msg.message) {
    case WM_KEYDOWN:
        if (Msg.wParam == VK_ESCAPE) {
            Tracking.MenuClosedByKey = true;
        } else if (Msg.wParam == VK_RIGHT && Tracking.CurrentMenuItem && Tracking.CurrentMenuItem->Count() == 0) {
            // An item with a submenu keeps Right for opening it; only an item without children
            // passes the key on to the next button.
            Target = NextMenuButton(1);
        } else if (Msg.wParam == VK_LEFT && Tracking.CurrentMenuItem && ToolBar->FTempMenu &&
                   Tracking.CurrentMenuItem->Parent() == ToolBar->FTempMenu->Items()) {
            // Left moves to the previous button only from the top level of the dropped menu.
            // Deeper down it has to close the submenu.
            Target = NextMenuButton(-1);
        }
        break;
    case WM_SYSKEYDOWN:
        if (Msg.wParam == VK_MENU) ToolBar->CancelMenu();
        return 0;
    case WM_MENUSELECT: {
        const UINT Flags = HIWORD(static_cast<uintptr_t>(Msg.wParam));
        // Windows reports a closed menu with flags 0xFFFF and a null menu handle. Unless a key or
        // a switch closed it, the keyboard mode ends too.
        if (Flags == 0xFFFF && Msg.lParam == 0) {
            if (!Tracking.MenuClosedByKey) ToolBar->CancelMenu();
            return 0;
        }
        // A new selection means a menu is open, so the flag left from the previous close no longer
        // applies.
        Tracking.MenuClosedByKey = false;
        const UINT Item = LOWORD(static_cast<uintptr_t>(Msg.wParam));
        if (!ToolBar->FTempMenu) break;
        // For an item that opens a submenu the low word is its position, so the item is found
        // through the submenu's handle; for other items it is the command id.
        Tracking.CurrentMenuItem =
            Flags & MF_POPUP
                ? ToolBar->FTempMenu->FindItem(GetSubMenu(static_cast<HMENU>(Msg.lParam), static_cast<int32_t>(Item)),
                                               TMenu::fkHandle)
                : ToolBar->FTempMenu->FindItem(Item, TMenu::fkCommand);
        break;
    }
    case WM_MOUSEMOVE:
        // Only a changed position counts, otherwise a pointer at rest over another button would
        // undo a move made by key.
        if (Msg.pt != Tracking.LastMousePos) {
            Target = FindDragTarget(Msg.pt, false);
            Tracking.LastMousePos = Msg.pt;
            ByMouse = true;
        }
        break;
    default:
        break;
    }
    auto* Button = dynamic_cast<TStyCustomToolBarButton*>(Target);
    // The button whose menu is already down is left out, so moving over it does not drop the menu
    // again.
    if (Button && Button->IsMenuButton() && Button->IndexInToolBar() != Tracking.DroppedButtonIndex &&
        Button->Parent() && Button->Parent()->HandleAllocated()) {
        // Both flags must be set before the click. The present menu closes because of the switch,
        // and neither its closing message nor the loss of the capture may end the keyboard mode.
        Tracking.MenuClosedByKey = true;
        ToolBar->FCancelOnCaptureLoss = false;
        ToolBar->ClickButton(Button, ByMouse);
    }
    // Zero lets the menu handle the message as usual.
    return 0;
}

LRESULT TStyCustomToolBar::MenuBarGetMessageHook(int32_t Code, WPARAM WParam, LPARAM LParam) {
    // The handle is copied first because RemoveMenuBarHook clears the field before the call to the
    // next hook.
    const HHOOK Hook = Tracking.MenuBarHook;
    if (Code == HC_ACTION) {
        MSG& Msg = *reinterpret_cast<MSG*>(LParam);
        if (Msg.message == WM_COMMAND) {
            // A command was chosen.
            RemoveMenuBarHook();
        } else if (!Tracking.MenuFilterHook && Tracking.MenuBarToolBar && IsRedirectedKey(Msg.message)) {
            // Changing the target window brings the key to the toolbar whichever window has the
            // focus. While a menu is dropped this is skipped, since the menu needs the keys
            // itself.
            Msg.hwnd = Tracking.MenuBarToolBar->Handle();
        }
    }
    return CallNextHookEx(Hook, Code, WParam, LParam);
}

// ---- The keyboard mode ----

void TStyCustomToolBar::TrackMenu(TStyCustomToolBarButton* Button) {
    // The mode is already running, so a second loop is not nested; the button is only clicked.
    if (FMenuBarMode) {
        if (Button) ClickButton(Button, false);
        return;
    }
    try {
        InitMenu(Button);
        // A menu that Button dropped and that closed with a choice has ended the mode already.
        if (FMenu && FMenuKeyMode) {
            FMenuBarMode = true;
            // Messages posted before the loop began (it may run inside the delivery of one)
            // reach it once something new is posted.
            PostMessage(Handle(), WM_NULL, 0, 0);
            // HandleMessage delivers the messages that can call CancelMenu, which clears
            // FMenuBarMode and so ends the loop.
            while (FMenuBarMode) {
                Application->HandleMessage();
                if (Application->Terminated()) FMenuBarMode = false;
            }
        }
    } catch (...) {
        // The capture and the hook must not outlive a failure, so the mode is ended before the
        // exception goes on.
        CancelMenu();
        throw;
    }
    CancelMenu();
}

void TStyCustomToolBar::InitMenu(TStyCustomToolBarButton* Button) {
    Tracking.MenuBarToolBar = this;
    SetCapture(Handle());
    FMenuKeyMode = true;
    InstallMenuBarHook(this);
    if (Button) {
        const std::vector<TStyCustomToolBarButton*> Eligible = EligibleMenuButtons();
        const auto It = std::find(Eligible.begin(), Eligible.end(), Button);
        // SetHotIndex counts eligible buttons, so the position is looked up in that list. A button
        // that is not in it gives -1, which clears the highlight.
        SetHotIndex(It == Eligible.end() ? -1 : static_cast<int>(It - Eligible.begin()));
        Button->DropMenu();
    } else {
        if (FPendingHotButton) SetHotButton(FPendingHotButton);
        else SetHotIndex(0);
        FPendingHotButton = nullptr;
        // With no menu dropped, losing the capture means the user went elsewhere and ends the
        // mode. The branch above leaves the flag alone, because a menu takes the capture when it
        // opens.
        FCancelOnCaptureLoss = true;
    }
}

void TStyCustomToolBar::CancelMenu() {
    if (FMenuKeyMode) {
        if (Tracking.MenuBarToolBar == this) RemoveMenuBarHook();
        // ReleaseCapture sends WM_CAPTURECHANGED, which can enter this method again while the mode
        // flags are still set. The inner call finds the hook and the capture gone and releases
        // neither twice.
        if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
        FMenuKeyMode = false;
    }
    FMenuBarMode = false;
    FCancelOnCaptureLoss = false;
    // This runs outside the mode as well, so a cancel also clears a highlight that was set without
    // it.
    SetHotIndex(-1);
}

std::vector<TStyCustomToolBarButton*> TStyCustomToolBar::EligibleMenuButtons() const {
    std::vector<TStyCustomToolBarButton*> Result;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        auto* B = dynamic_cast<TStyToolBarMenuButton*>(ToolBarControl(I));
        if (!B || !B->Visible() || !B->Enabled()) continue;
        // Hidden controls are left out only while the toolbar is docked. With buttons A, B and C
        // and B hidden, C has index 1 here but 2 among the toolbar's controls.
        if ((FToolBarState == tsDocked && !IsHiddenControl(B)) || FToolBarState != tsDocked) Result.push_back(B);
    }
    return Result;
}

bool TStyCustomToolBar::SetHotIndex(int Index) {
    if (Index < 0) return SetHotButton(nullptr);
    const std::vector<TStyCustomToolBarButton*> Eligible = EligibleMenuButtons();
    // An index past the end returns false and leaves the present highlight alone, while a negative
    // one clears it.
    if (Index >= static_cast<int>(Eligible.size())) return false;
    return SetHotButton(Eligible[static_cast<size_t>(Index)]);
}

bool TStyCustomToolBar::SetHotButton(TStyCustomToolBarButton* Button) {
    if (Button) {
        Button->SetHot(true);
        return true;
    }
    if (!FHotButton) return false;
    FHotButton->SetHot(false);
    return true;
}

// ---- Messages ----

void TStyCustomToolBar::MenuBarKeyDown(TMessage& Message) {
    TStyCustomToolBarButton* Hot = FHotButton;
    // The highlight moves over the eligible buttons only, wrapping at both ends.
    auto Move = [this, Hot](int Step) {
        const std::vector<TStyCustomToolBarButton*> Eligible = EligibleMenuButtons();
        const int Count = static_cast<int>(Eligible.size());
        const auto It = std::find(Eligible.begin(), Eligible.end(), Hot);
        if (Count == 0 || It == Eligible.end()) return;
        // With three eligible buttons and the first one hot, Left gives (0 - 1 + 3) % 3 = 2, the
        // last one.
        SetHotIndex((static_cast<int>(It - Eligible.begin()) + Step + Count) % Count);
    };
    // Down is used up by dropping the menu and returns at once; the other keys still go to the
    // inherited handling afterwards.
    if (FMenuBarMode && Hot) switch (Message.WParam) {
        case VK_LEFT: Move(-1); break;
        case VK_RIGHT: Move(1); break;
        case VK_RETURN: Hot->DropMenu(); break;
        case VK_DOWN: Hot->DropMenu(); return;
        case VK_ESCAPE: CancelMenu(); break;
        default: break;
    }
    TCustomControl::Dispatch(Message);
}

bool TStyCustomToolBar::MenuBarMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_TOOLBARMENUCLOSED:
        MenuClosed();
        return true;
    case WM_SYSCOMMAND: {
        const char Key = static_cast<char>(Message.LParam & 0xFFFF);
        // The system uses the low four bits of a WM_SYSCOMMAND value, so they are masked off
        // before the comparison. Alt with Space or minus opens the window menus and stays with
        // Windows, and a captured mouse means another operation is under way.
        if (FMenuBarMode || !Enabled() || !Showing() || !FMenu || (Message.WParam & 0xFFF0) != SC_KEYMENU ||
            Key == ' ' || Key == '-' || GetCapture() != 0)
            return false;
        // A zero character means Alt or F10 was pressed alone, so the mode starts with a highlight
        // and no dropped menu.
        if (Key == 0) {
            TrackMenu(nullptr);
        } else if (TStyCustomToolBarButton* B = FindAccelButton(Key)) {
            TrackMenu(B);
        } else {
            return false;
        }
        // TrackMenu returns only when the mode has ended, so the message is answered after the
        // whole keyboard session.
        Message.Result = 1;
        return true;
    }
    case WM_KEYDOWN:
        MenuBarKeyDown(Message);
        return true;
    case CN_CHAR:
        if (HasState(csDesigning)) return false;
        if (Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) {
            Message.Result = 1;
            return true;
        }
        return false;
    case CN_SYSKEYDOWN:
        if (Message.WParam != VK_MENU) return false;
        TCustomControl::Dispatch(Message);
        // Alt ends the mode; taken here, it does not open the mode again as it is released.
        if (FMenuBarMode) Message.Result = 1;
        // This comes after the test above because it clears FMenuBarMode.
        CancelMenu();
        return true;
    case WM_CAPTURECHANGED:
        TCustomControl::Dispatch(Message);
        if (FMenuBarMode && FCancelOnCaptureLoss) CancelMenu();
        return true;
    case WM_GETDLGCODE:
        // The arrows are claimed only in the mode; otherwise a dialog keeps them for moving the
        // focus.
        Message.Result = FMenuBarMode ? DLGC_WANTARROWS : 0;
        return true;
    default:
        return false;
    }
}
