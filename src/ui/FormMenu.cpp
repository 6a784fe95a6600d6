// A form's menu bar: the menu layer's bar window across the top of the form's window, showing
// the form's TMainMenu. The client area (and so the alignment of the controls) starts below it.
#include "ui/Form.h"

#include "platform/win/Menu.h"
#include "ui/Menus.h"

#include <algorithm>

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    if (FMenu) {
        std::erase(FMenu->FForms, this);
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (FMenu) {
        FMenu->FForms.push_back(this);
        FMenu->FreeNotification(this);
    }
    RefreshMenuBar();
}

void TCustomForm::RefreshMenuBar() {
    if (!FHandle || HasState(csDestroying)) return;
    if (FMenu) FMenu->UpdateItems();
    ::SetMenu(FHandle, FMenu ? FMenu->Handle() : 0);
    PlaceMenuBar();
    Realign();
}

HWND TCustomForm::MenuBar() const { return FHandle ? GetMenuBarWindow(FHandle) : 0; }

int TCustomForm::MenuBarHeight() const { return FHandle ? GetMenuBarHeight(FHandle) : 0; }

void TCustomForm::PlaceMenuBar() {
    const HWND Bar = MenuBar();
    if (!Bar) return;
    TRect Full;
    GetClientRect(FHandle, Full);
    SetWindowPos(Bar, HWND_TOP, 0, 0, Full.Width(), MenuBarHeight(), SWP_NOACTIVATE);
    DrawMenuBar(FHandle);
}

TRect TCustomForm::ClientRect() const {
    TRect R = TScrollingWinControl::ClientRect();
    R.Top = std::min(R.Bottom, R.Top + MenuBarHeight());
    return R;
}
