// The toolbar's keyboard focus: whether the focus lies inside it, handing focus given to the
// toolbar on to its first control, and arrow-key navigation between its controls.
#include "toolbars/StyToolBar.h"

#include "platform/win/Input.h"
#include "styled/StyGlowButton.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarContainer.h"
#include "toolbars/StyToolBarDraw.h"
#include "ui/ExtCtrlsImage.h"
#include "ui/HintWindow.h"
#include "ui/StdCtrlsLabel.h"

#include <cstring>
#include <vector>

namespace {

// The focused window's parent chain is followed this far looking for the toolbar.
constexpr int MaxFocusDepth = 50;

// The controls a toolbar may hold whose class has a Transparent property.
bool HasTransparentProperty(TControl* C) {
    return dynamic_cast<TLabel*>(C) || dynamic_cast<TImage*>(C) || dynamic_cast<TStyTrackBar*>(C) ||
           dynamic_cast<TStyCustomGlowButton*>(C);
}

}  // namespace

// Passes focus on if the toolbar itself received it, then works out afresh whether focus lies
// inside and repaints only when that answer has changed.
void TStyCustomToolBar::CMFocusChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    auto* Sender = reinterpret_cast<TWinControl*>(Message.LParam);
    if (Sender == this && FToolBarControls.Count() > 0) {
        TWinControl* First = GetFirstFocusableControl(true);
        if (First && First->CanFocus()) First->SetFocus();
    }
    const bool Was = FFocusInside;
    FFocusInside = false;
    // The toolbar's own controls are asked first; the window walk below is needed only for focus
    // in a window nested deeper, such as an edit inside a container.
    for (int I = 0; I < FToolBarControls.Count() && !FFocusInside; ++I)
        if (auto* W = dynamic_cast<TWinControl*>(ToolBarControl(I)); W && W->Focused()) FFocusInside = true;
    // HandleAllocated is tested before Handle() is used, so that a mere focus check does not
    // create the toolbar's window.
    if (!FFocusInside && Sender != this && HandleAllocated()) {
        HWND Wnd = GetFocus();
        for (int Compared = 0; Wnd && Compared < MaxFocusDepth; ++Compared, Wnd = GetParent(Wnd))
            if (Wnd == Handle()) {
                FFocusInside = true;
                break;
            }
    }
    if (FFocusInside != Was) RepaintFocusDependents();
}

// Follows tab order, passing over hint windows and nested toolbars. Without NeedCanFocus, a
// control that cannot take focus now may be returned; null means no candidate was found.
TWinControl* TStyCustomToolBar::GetFirstFocusableControl(bool NeedCanFocus) {
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    for (TWinControl* C : List) {
        if (dynamic_cast<THintWindow*>(C) || dynamic_cast<TStyCustomToolBar*>(C)) continue;
        if (NeedCanFocus && !C->CanFocus()) continue;
        return C;
    }
    return nullptr;
}

void TStyCustomToolBar::RepaintFocusDependents() {
    Repaint();
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        // The class name is matched as text, so any class with "StyOffice" in its name is
        // repainted without its type being known here.
        if (dynamic_cast<TStyToolBarContainer*>(C) || dynamic_cast<TStyGlowButton*>(C) ||
            std::strstr(C->ClassName(), "StyOffice") || HasTransparentProperty(C))
            C->Repaint();
    }
}

void TStyCustomToolBar::NavigationKeyDown(TObject* Sender, WORD& Key, TShiftState) {
    auto* Control = dynamic_cast<TWinControl*>(Sender);
    if (!Control || (Key != VK_LEFT && Key != VK_RIGHT)) return;
    std::vector<TWinControl*> Order;
    GetTabOrderList(Order);
    TDbgList List;
    // The list holds untyped pointers, so each entry goes in as a TControl pointer. IndexOf and
    // the cast back further down must use that same type, since a pointer to another base may hold
    // a different address.
    for (TWinControl* W : Order) List.Add(static_cast<TControl*>(W));
    // Removing these controls before the lookup makes the neighbouring index the next usable
    // control.
    RemoveUnfocusableControls(&List);
    const int I = List.IndexOf(static_cast<TControl*>(Control));
    const int Next = Key == VK_LEFT ? I - 1 : I + 1;
    // Navigation stops at both ends: Left on the first control gives -1 and focus stays put. A
    // sender outside the list has index -1 and is ignored as well.
    if (I < 0 || Next < 0 || Next >= List.Count()) return;
    auto* Target = dynamic_cast<TWinControl*>(static_cast<TControl*>(List.Items(Next)));
    if (Target && Target->CanFocus()) Target->SetFocus();
}

void TStyCustomToolBar::GlowButtonClick(TObject*) { HideOptionWindow(); }
