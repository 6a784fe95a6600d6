/*
 * Turns a style number or the desktop's colour scheme into a full preset. Theme messages reach the
 * notifier window, whose handler calls ThemeChanged; that picks a style when adaptation is on, and
 * SetStyle applies it and broadcasts once the preset is in place.
 */
#include "toolbars/StyToolBarStylers.h"

#include "platform/win/Messages.h"
#include "styled/StyThemeScheme.h"


using namespace StyToolBar;

void TNotifierWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_THEMECHANGED && OnThemeChange) OnThemeChange(this);
    TWinControl::WndProc(Message);
}

TStyToolBarOfficeStyler::TStyToolBarOfficeStyler(TComponent* AOwner) : TCustomStyToolBarStyler(AOwner) {
    FNotifierWindow = new TNotifierWindow(this);
    for (TComponent* C = AOwner; C; C = C->Owner()) {
        if (auto* Parent = dynamic_cast<TWinControl*>(C)) {
            FNotifierWindow->SetParent(Parent);
            break;
        }
    }
    FNotifierWindow->OnThemeChange = [this](TObject* Sender) { ThemeChanged(Sender); };
    // A new styler already holds the blue style, which the writer would ignore.
    SetStyle(bsWindowsXP);
    SetStyle(bsOffice2003Blue);
}

void TStyToolBarOfficeStyler::Loaded() {
    TCustomStyToolBarStyler::Loaded();
    // AutoThemeAdapt has its stored value only after loading. In the designer, loading leaves the
    // stored style alone.
    if (!HasState(csDesigning)) ThemeChanged(this);
}

void TStyToolBarOfficeStyler::ThemeChanged(TObject*) {
    if (!AutoThemeAdapt()) return;
    switch (XPThemeScheme()) {
    case 1: SetStyle(bsOffice2003Blue); break;
    case 2: SetStyle(bsOffice2003Olive); break;
    case 3: SetStyle(bsOffice2003Silver); break;
    default: SetStyle(bsOffice2003Classic); break;
    }
}

void TStyToolBarOfficeStyler::ApplyStyle(TStylePreset Style) { SetStyle(static_cast<TToolBarStyle>(Style)); }

void TStyToolBarOfficeStyler::SetStyle(TToolBarStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    // Cleared before ApplyPreset, so the previous style's number does not carry over.
    FAppliedStyle = AppliedStyleNone;
    ApplyPreset(Value);
    Change(sckColors);
}
