// A control's popup menu: kept with free notification and shown for context-menu requests.
#include "ui/Control.h"

#include "ui/Menus.h"

// The menu is not owned: free notification clears the pointer when the menu is destroyed first, so
// the control never shows a dead menu.
void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FPopupMenu && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TControl::DoPopupMenu(TPoint ScreenPos) {
    if (!FPopupMenu || !FPopupMenu->AutoPopup()) return false;
    // The popup component is set first, so handlers run by Popup can read it.
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(ScreenPos.X, ScreenPos.Y);
    return true;
}
