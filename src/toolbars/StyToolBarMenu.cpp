// The toolbar as a menu bar: the menu buttons built from its Menu, dropping a button's menu and
// moving the drop-down from one button to the next.
#include "toolbars/StyToolBar.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarMenuButton.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Menus.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

#include <algorithm>

// ---- The menu buttons ----

void TStyCustomToolBar::SetMenu(TMainMenu* Value) {
    if (Value == FMenu) return;
    // The control style lives in the control alone: the window needs no making again.
    if (FControlStyle & csAcceptsControls)
        FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csMenuEvents;
    if (FMenu) {
        for (int I = FToolBarControls.Count() - 1; I >= 0; --I)
            if (auto* B = dynamic_cast<TStyToolBarMenuButton*>(ToolBarControl(I)); B && B->FMenuItemButton) delete B;
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->Handle();
    TMenuItem* Items = Value->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        auto* B = new TStyToolBarMenuButton(this);
        try {
            B->SetParent(this);
            B->SetShowCaption(true);
            B->SetMenuItem(Items->Items(I));
            B->FMenuItemButton = true;
            B->SetAutoSize(true);
        } catch (...) {
            delete B;
            throw;
        }
    }
    int J = 0;
    for (int I = 0; I < FToolBarControls.Count() && J < Items->Count(); ++I)
        if (auto* B = dynamic_cast<TStyToolBarMenuButton*>(ToolBarControl(I)); B && B->FMenuItemButton)
            B->SetMenuItem(Items->Items(J++));
}

void TStyCustomToolBar::RefreshMenuButtons() {
    if (!FMenu) return;
    FMenu->Handle();
    TMenuItem* Items = FMenu->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TStyCustomToolBarButton* Found = nullptr;
        for (int C = 0; C < FToolBarControls.Count() && !Found; ++C)
            if (auto* B = dynamic_cast<TStyToolBarMenuButton*>(ToolBarControl(C));
                B && B->FMenuItemButton && B->MenuItem() == Items->Items(I))
                Found = B;
        if (!Found) {
            TMainMenu* Menu = FMenu;
            SetMenu(nullptr);
            SetMenu(Menu);
            return;
        }
        Found->SetMenuItem(Items->Items(I));
    }
}

bool TStyCustomToolBar::IsShortCut(WORD Key, TShiftState Shift) { return FMenu && FMenu->IsShortCut(Key, Shift); }

// ---- Dropping a menu ----

namespace {

// The width the popup list's window gives the widest item of Menu (by caption and shortcut text
// on Canvas); 0 without items.
int MenuWidth(TPopupMenu* Menu, TCanvas* Canvas) {
    TMenuItem* Widest = nullptr;
    int Most = -1;
    for (int I = 0; I < Menu->Items()->Count(); ++I) {
        TMenuItem* Item = Menu->Items()->Items(I);
        const int W = Canvas->TextWidth(Item->Caption()) + Canvas->TextWidth(ShortCutToText(Item->GetShortCut()));
        if (W > Most) {
            Most = W;
            Widest = Item;
        }
    }
    if (!Widest) return 0;
    MEASUREITEMSTRUCT Measure;
    Measure.CtlType = ODT_MENU;
    Measure.itemID = Widest->Command();
    Measure.itemWidth = 10;
    Measure.itemHeight = 10;
    SendMessage(PopupList().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
    return static_cast<int>(Measure.itemWidth);
}

}  // namespace

bool MenuOpensUpwards(const TRect& Monitor, int Y, int MenuHeight) { return Y + MenuHeight + 10 > Monitor.Bottom; }

bool TStyCustomToolBar::CheckMenuDropdown(TStyCustomToolBarButton* Button) {
    if (!Button) return false;
    bool Result = false;
    bool Hooked = false;
    const HWND Wnd = Handle();
    try {
        FCancelOnCaptureLoss = false;
        // Whatever an earlier drop-down left goes back first: the menu item owns its items.
        ClearTempMenu();
        if (Button->DropDownMenu()) {
            FTempMenu = Button->DropDownMenu();
        } else if (TMenuItem* Item = Button->MenuItem()) {
            // Application code may fill the submenu now.
            Item->Click();
            auto* Temp = new TStyPopupMenu(this);
            if (TMenu* Parent = Item->GetParentMenu()) {
                Temp->SetBiDiMode(Parent->BiDiMode());
                Temp->SetImages(Parent->Images());
                if (auto* Styled = dynamic_cast<TStyMainMenu*>(Parent)) Temp->SetDisabledImages(Styled->DisabledImages());
            }
            Temp->SetTrackButton(tbLeftButton);
            FTempMenu = Temp;
            FDroppedItem = Item;
            Item->FreeNotification(this);
            for (int I = Item->Count() - 1; I >= 0; --I) {
                TMenuItem* Sub = Item->Items(I);
                Item->Delete(I);
                Temp->Items()->Insert(0, Sub);
            }
        }
        if (FTempMenu) {
            FTempMenu->SetPopupComponent(this);
            const int Count = FTempMenu->Items()->Count();
            if (Count > 0 && FMenu) {
                InstallMenuFilterHook(this, Button->IndexInToolBar());
                Hooked = true;
            }
            SetHotIndex(-1);
            const int W = MenuWidth(FTempMenu, Canvas());
            TPoint P;
            switch (FPosition) {
            case daLeft:
                P = Button->ClientToScreen({Button->ClientWidth(), 1});
                break;
            case daRight:
                P = Button->ClientToScreen({0, 1});
                P.X -= W;
                break;
            default: {
                P = Button->ClientToScreen({0, Button->ClientHeight()});
                if (FTempMenu->IsRightToLeft()) P.X += Button->Width();
                // Opens upwards when it would pass the bottom of the monitor it starts on.
                const int Height = GetSystemMetrics(SM_CYMENU) * Count;
                const TMonitor* Monitor = Screen->MonitorFromPoint(P);
                if (Monitor && MenuOpensUpwards(Monitor->BoundsRect, P.Y, Height)) P.Y -= Height + Button->Height() + 4;
                break;
            }
            }
            FMenuPopped = true;
            if (auto* Styled = dynamic_cast<TStyPopupMenu*>(FTempMenu))
                Styled->SetMenuStyler(FCurrentStyler->CurrentMenuStyler());
            if (Count > 0) {
                Button->FMenuDropped = true;
                FDroppedButton = Button;
                FTempMenu->Popup(P.X, P.Y);
            }
            if (Hooked) RemoveMenuFilterHook();
            Hooked = false;
            FLastDroppedButton = Button;
            Button->ResetState();
            if (MenuClosedByKey() && FMenuKeyMode) SetHotButton(Button);
            Result = true;
            PromoteControl(Button);
        }
    } catch (...) {
        if (Hooked) RemoveMenuFilterHook();
        PostMessage(Wnd, WM_TOOLBARMENUCLOSED, 0, 0);
        throw;
    }
    PostMessage(Wnd, WM_TOOLBARMENUCLOSED, 0, 0);
    return Result;
}

void TStyCustomToolBar::ClearTempMenu() {
    if (!FDroppedItem || !FTempMenu) return;
    TMenuItem* Items = FTempMenu->Items();
    for (int I = Items->Count() - 1; I >= 0; --I) {
        TMenuItem* Sub = Items->Items(I);
        Items->Delete(I);
        FDroppedItem->Insert(0, Sub);
    }
    delete FTempMenu;
    FTempMenu = nullptr;
    FLastDroppedButton = nullptr;
    FDroppedItem = nullptr;
}

void TStyCustomToolBar::MenuClosed() {
    TStyCustomToolBarButton* B = FDroppedButton;
    ClearTempMenu();
    if (B && Parent() && FMenu && !B->FSimulatedClick) {
        TPoint Cursor;
        GetCursorPos(Cursor);
        if (FindDragTarget(Cursor, true) == B) {
            // The click that closed the menu does not drop it again; the release clears the mark.
            B->FMenuClosedByClick = true;
            PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(B->Left() + 1, B->Top() + 1));
        }
    }
    FMenuPopped = false;
    if (B) B->FMenuDropped = false;
    if (FLastDroppedButton) FLastDroppedButton->Invalidate();
    FCancelOnCaptureLoss = true;
    // The click that moves the drop-down to another button comes after the closing.
    PostPendingInput();
}

void TStyCustomToolBar::PostPendingInput() {
    std::vector<TPendingInput> Input;
    Input.swap(FPendingInput);
    for (const TPendingInput& I : Input) PostMessage(I.Wnd, I.Message.Msg, I.Message.WParam, I.Message.LParam);
}

// ---- Moving the drop-down ----

void TStyCustomToolBar::ClickButton(TStyCustomToolBarButton* Button, bool ByMouse) {
    FCancelOnCaptureLoss = false;
    // The open menu closes: its button takes presses again.
    if (FDroppedButton) FDroppedButton->FMenuDropped = false;
    FDroppedButton = nullptr;
    Button->FSimulatedClick = true;
    FPendingInput.clear();
    TWinControl* Host = Button->Parent();
    if (ByMouse && Host) {
        // A click at the cursor: it presses the button under it.
        TPoint Cursor;
        GetCursorPos(Cursor);
        const TPoint At = Host->ScreenToClient(Cursor);
        const LPARAM Pos = MAKELPARAM(At.X, At.Y);
        FPendingInput = {{Host->Handle(), {WM_LBUTTONDOWN, MK_LBUTTON, Pos, 0}},
                         {Host->Handle(), {WM_LBUTTONUP, 0, Pos, 0}}};
    } else if (Host && Button->MenuItem() && Button->MenuItem()->Count() > 0) {
        FPendingInput = {{Host->Handle(), {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Button->Left(), Button->Top()), 0}}};
    } else {
        FPendingHotButton = Button;
        FClickTimer->SetEnabled(true);
    }
    // Closing the open menu posts the closing notice; without one the click goes at once.
    if (!EndMenu()) PostPendingInput();
}

void TStyCustomToolBar::ClickTimerTick(TObject*) {
    FClickTimer->SetEnabled(false);
    if (!FPendingHotButton) return;
    if (FMenuBarMode) {
        SetHotButton(FPendingHotButton);
        FPendingHotButton = nullptr;
        return;
    }
    // The keyboard mode starts with the pending button lit (a timer does not tick again
    // inside its own handler's loop).
    TrackMenu(nullptr);
}
