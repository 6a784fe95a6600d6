// TKitWndProcComponent: a non-visual component that puts its own window procedure in front of
// its owner form's (or, for an MDI main form, in front of the MDI client window's) and puts the
// old one back when it goes. Descendants override OwnerWndProc to watch the owner's messages.
#pragma once

#include "buttons/KitComponent.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

class TKitWndProcComponent : public TKitCustomComponent {
public:
    explicit TKitWndProcComponent(TComponent* AOwner);
    ~TKitWndProcComponent() override;
    const char* ClassName() const override { return "TKitWndProcComponent"; }

    bool Active = true;
    bool HookMDIFormDirectly = false;
    // The next unhook leaves the owner's procedure in place.
    bool KeepOwnerProc = false;
    // 0 no MDI form, 1 an MDI child, 2 an MDI main form.
    uint8_t MDIKind() const { return FMDIKind; }

    // Puts OwnerWndProc in front; false when the owner is no control, has no window or is
    // already hooked, and when hooking fails.
    bool HookOwner();
    // Puts the saved procedure back (unless KeepOwnerProc); always true.
    bool UnhookOwner();
    // The window hooked: the MDI client window for an MDI main form, else the owner's window.
    HWND OwnerHandle();
    void CallPreviousProc(TMessage& Message);
    bool IsHooked() const;

    virtual void InitHook();
    virtual void RestoreHook() { UnhookOwner(); }

protected:
    // The hook: passes every message on; WM_DESTROY of an MDI child unhooks instead, and a
    // recreated window is hooked again.
    virtual void OwnerWndProc(TMessage& Message);
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool HookedThroughClient() const { return FMDIKind == 2 && !HookMDIFormDirectly; }

    uint8_t FMDIKind = 0;
    TWndProc FSavedOwnerProc;
    TWndProc FSavedClientProc;
    HWND FClientWnd = 0;
    bool FDetaching = false;
};
