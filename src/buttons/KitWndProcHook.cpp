/*
 * Slips a component's own message handler in front of its owner's window procedure, or of an MDI
 * client window's, and takes it out again. HookOwner keeps the old procedure in one of two saved
 * fields, and a non-empty saved field is the whole test of being hooked. Messages reach
 * OwnerWndProc and go on through CallPreviousProc; UnhookOwner restores the saved procedure and
 * resets the state.
 */
#include "buttons/KitWndProcHook.h"

#include "platform/win/Window.h"
#include "ui/Control.h"
#include "ui/Form.h"

TKitWndProcComponent::TKitWndProcComponent(TComponent* AOwner) : TKitCustomComponent(AOwner) {
    if (auto* Form = dynamic_cast<TCustomForm*>(AOwner)) {
        if (Form->FormStyle() == fsMDIChild) FMDIKind = 1;
        if (Form->FormStyle() == fsMDIForm) FMDIKind = 2;
    }
}

TKitWndProcComponent::~TKitWndProcComponent() { UnhookOwner(); }

bool TKitWndProcComponent::IsHooked() const { return FSavedOwnerProc || FSavedClientProc; }

HWND TKitWndProcComponent::OwnerHandle() {
    auto* Form = dynamic_cast<TCustomForm*>(Owner());
    if (HookedThroughClient() && Form) return Form->ClientHandle();
    auto* Control = dynamic_cast<TWinControl*>(Owner());
    if (!Control) return 0;
    // A failure to get the handle counts as no window, so HookOwner answers false instead of
    // raising.
    try {
        return Control->Handle();
    } catch (const std::exception&) {
        return 0;
    }
}

bool TKitWndProcComponent::HookOwner() {
    auto* Control = dynamic_cast<TControl*>(Owner());
    if (!Control || IsHooked() || OwnerHandle() == 0) return false;
    FDetaching = false;
    try {
        auto Hook = [this](TMessage& Message) { OwnerWndProc(Message); };
        if (HookedThroughClient()) {
            // Noted before subclassing, because UnhookOwner needs the window to put the client
            // procedure back.
            FClientWnd = OwnerHandle();
            FSavedClientProc = SubclassWindow(FClientWnd, Hook);
            return true;
        }
        FSavedOwnerProc = Control->WindowProc;
        Control->WindowProc = Hook;
        return true;
    } catch (const std::exception&) {
        UnhookOwner();
        return false;
    }
}

bool TKitWndProcComponent::UnhookOwner() {
    auto* Control = dynamic_cast<TControl*>(Owner());
    if (!KeepOwnerProc && IsHooked() && Control) {
        if (FSavedOwnerProc) Control->WindowProc = FSavedOwnerProc;
        if (FSavedClientProc && IsWindow(FClientWnd)) SubclassWindow(FClientWnd, FSavedClientProc);
    }
    // Cleared even when KeepOwnerProc skipped the restoring, so HookOwner can hook again and the
    // flag covers one unhook.
    FSavedClientProc = nullptr;
    FClientWnd = 0;
    FSavedOwnerProc = nullptr;
    KeepOwnerProc = false;
    FDetaching = false;
    return true;
}

void TKitWndProcComponent::CallPreviousProc(TMessage& Message) {
    if (FSavedOwnerProc) {
        // Called through a copy: handling the message can end in UnhookOwner, which empties the
        // field during the call.
        const TWndProc Previous = FSavedOwnerProc;
        Previous(Message);
    } else if (FSavedClientProc) {
        const TWndProc Previous = FSavedClientProc;
        Previous(Message);
    }
}

void TKitWndProcComponent::InitHook() {
    if (Active && !IsHooked()) HookOwner();
}

void TKitWndProcComponent::OwnerWndProc(TMessage& Message) {
    if (FDetaching) return;
    if (Message.Msg == WM_DESTROY && FMDIKind == 1) {
        UnhookOwner();
        return;
    }
    CallPreviousProc(Message);
    // InitHook does nothing while a saved procedure is held, so this hooks only if handling the
    // message unhooked.
    if (Message.Msg == CM_RECREATEWND) InitHook();
}

void TKitWndProcComponent::Loaded() {
    TKitCustomComponent::Loaded();
    InitHook();
}

void TKitWndProcComponent::Notification(TComponent* AComponent, TOperation Operation) {
    TKitCustomComponent::Notification(AComponent, Operation);
    if (AComponent == this && Operation == opRemove) UnhookOwner();
}
