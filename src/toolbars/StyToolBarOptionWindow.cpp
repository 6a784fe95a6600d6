// The toolbar's side of its option drop-down: filling it with the hidden controls and the
// entries, placing it under the option indicator on the screen nearest to it, and taking the
// controls back when it hides. Also the keyboard accelerators of the toolbar's buttons.
#include "toolbars/StyToolBar.h"

#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarOption.h"

void TStyCustomToolBar::HideOptionWindow() {
    if (FOptionWindow && FOptionWindow->Visible()) FOptionWindow->SetVisible(false);
}

void TStyCustomToolBar::OptionWindowHide(TObject*) {
    ArrangeControls();
    Invalidate();
}

void TStyCustomToolBar::CMDialogChar(TMessage& Message) {
    if (Enabled() && Showing()) {
        if (TStyCustomToolBarButton* B = FindAccelButton(static_cast<char>(Message.WParam))) {
            B->Click();
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::Dispatch(Message);
}
