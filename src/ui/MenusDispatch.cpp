// Shortcut keys of the menus: after the focused control has had a key, the menus of its form
// (and of the MDI main form and the application's main form) get the chance to take it.
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/Menus.h"

#include <algorithm>
#include <vector>

namespace MenusDispatchImpl {

// Stands in front of the message loop's hook that was there before.
struct TShortCutHook {
    TMessageQueueHook Previous;

    bool operator()(HWND Wnd, TMessage& Message) const {
        if (Previous && Previous(Wnd, Message)) return true;
        if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return false;
        const WORD Key = static_cast<WORD>(Message.WParam);
        if (Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return false;
        try {
            return DispatchMenuShortCut(FindControl(Wnd), Key, KeyDataToShiftState(Message.LParam));
        } catch (...) {
            HandleDispatchException();
            return true;
        }
    }
};

// The form's own menus, and its Menu when another component owns that.
bool FormTakesShortCut(TCustomForm* Form, WORD Key, TShiftState Shift) {
    if (TMainMenu* Menu = Form->Menu(); Menu && Menu->Owner() != Form && Menu->IsShortCut(Key, Shift)) return true;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* Menu = dynamic_cast<TMenu*>(Form->Components(I)))
            if (Menu->IsShortCut(Key, Shift)) return true;
    return false;
}

}  // namespace MenusDispatchImpl

bool DispatchMenuShortCut(TControl* Control, WORD Key, TShiftState Shift) {
    std::vector<TCustomForm*> Forms;
    TCustomForm* MainForm = Application ? Application->MainForm() : nullptr;
    if (TCustomForm* Form = Control ? GetParentForm(Control) : nullptr) {
        Forms.push_back(Form);
        if (Form->FormStyle() == fsMDIChild && MainForm && MainForm->FormStyle() == fsMDIForm) Forms.push_back(MainForm);
    }
    // The main form's menu works from every form, unless a modal form has disabled it.
    if (MainForm && std::find(Forms.begin(), Forms.end(), MainForm) == Forms.end() && MainForm->Enabled() &&
        (!MainForm->HandleAllocated() || IsWindowEnabled(MainForm->Handle())))
        Forms.push_back(MainForm);
    for (TCustomForm* Form : Forms)
        if (MenusDispatchImpl::FormTakesShortCut(Form, Key, Shift)) return true;
    return false;
}

bool DispatchFormMenuShortCut(TControl* Control, WORD Key, TShiftState Shift) {
    TCustomForm* Form = Control ? GetParentForm(Control) : nullptr;
    return Form && MenusDispatchImpl::FormTakesShortCut(Form, Key, Shift);
}

void InstallMenuShortCutHook() {
    if (MessageQueueHook.target<MenusDispatchImpl::TShortCutHook>()) return;
    MessageQueueHook = MenusDispatchImpl::TShortCutHook{MessageQueueHook};
}
