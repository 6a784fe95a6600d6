// The toolbar's image lists: the images its buttons show, and those of disabled buttons.
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "ui/ImgList.h"

void TStyCustomToolBar::AdjustControlSizes() {
    for (int I = 0; I < FToolBarControls.Count(); ++I)
        if (auto* C = dynamic_cast<TStyCustomToolBarControl*>(ToolBarControl(I))) C->AdjustSize();
}

void TStyCustomToolBar::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    TCustomImageList* Old = FImages;
    // The old list is released from notification before the field changes, and the new one is
    // registered so that its destruction can be noticed.
    if (Old) Old->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    if (Old) {
        // Only the thickness of the bar follows the image size: a horizontal toolbar 26 high going
        // from 16 to 24 pixel images becomes 34 high. A null list counts as 0.
        if (IsHorizontal()) SetHeight(Height() + (Value ? Value->Height() : 0) - Old->Height());
        else SetWidth(Width() + (Value ? Value->Width() : 0) - Old->Width());
    }
    {
        const bool OldPositioning = FPositioning;
        FPositioning = true;
        AdjustControlSizes();
        FPositioning = OldPositioning;
    }
    SetToolBarSize(true);
    // Replacing a list needs a second sizing pass once the toolbar has its new size, and button
    // shadows built from the old images are built again.
    if (Old) {
        AdjustControlSizes();
        for (int I = 0; I < FToolBarControls.Count(); ++I)
            if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBarControl(I))) B->BuildShadow();
    }
    Repaint();
}

void TStyCustomToolBar::SetDisabledImages(TCustomImageList* Value) {
    if (Value == FDisabledImages) return;
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
    FDisabledImages = Value;
    if (Value) Value->FreeNotification(this);
    AdjustControlSizes();
    Invalidate();
}

void TStyCustomToolBar::ImagesGone(TComponent* List) {
    // One list may serve both roles, so the two fields are tested separately, and the answer for
    // FImages is kept because the field is cleared next.
    const bool WasImages = List == FImages;
    if (WasImages) FImages = nullptr;
    if (List == FDisabledImages) FDisabledImages = nullptr;
    // During destruction only the pointers are dropped; the controls are not touched.
    if (HasState(csDestroying)) return;
    // The buttons hear of the list only when they share its owner, and may hear after the
    // toolbar has dropped it.
    if (WasImages)
        for (int I = 0; I < FToolBarControls.Count(); ++I)
            if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(ToolBarControl(I))) B->SetImageIndex(-1);
    Repaint();
}
