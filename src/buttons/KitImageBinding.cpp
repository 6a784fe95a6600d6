/*
 * Ties a control to one image of an image list and reports changes through a callback. Setting a
 * list moves the change link to it and fires the callback, and the list's own changes arrive by
 * the same route. CopyInto then fetches the current image.
 */
#include "buttons/KitImageBinding.h"

#include "buttons/KitContainer.h"
#include "buttons/KitGlyph.h"
#include "ui/GraphicsBitmap.h"

TKitImageBinding::TKitImageBinding(TComponent* Client, std::function<void()> Changed)
    : FClient(Client), FChanged(std::move(Changed)), FLink(std::make_unique<TKitChangeLink>()) {
    FLink->OnChange = [this](TObject*) { FChanged(); };
}

TKitImageBinding::~TKitImageBinding() { FLink->OnChange = nullptr; }

void TKitImageBinding::SetImageList(TKitCustomImageList* Value) {
    if (FImageList) FImageList->UnregisterLink(FLink.get());
    FImageList = Value;
    if (Value) {
        Value->RegisterLink(FLink.get());
        Value->FreeNotification(FClient);
    }
    FChanged();
}

void TKitImageBinding::SetImageIndex(int32_t Value) {
    // The index is stored even without a list, so it takes effect once one is set.
    if (Value < 0 || Value == FImageIndex) return;
    FImageIndex = Value;
    if (FImageList) FChanged();
}

void TKitImageBinding::SetListIndex(int32_t Value) {
    if (Value < 0 || Value == FListIndex) return;
    FListIndex = Value;
    if (FImageList) FChanged();
}

void TKitImageBinding::CopyInto(TKitGlyph& Glyph) const {
    if (!FImageList || !FImageList->IsValidImage(FListIndex, FImageIndex)) {
        Glyph.SetGlyph(nullptr);
        return;
    }
    // This bitmap dies on return, so the glyph cannot keep a pointer to it.
    TBitmap Image;
    FImageList->CopyImage(FListIndex, FImageIndex, &Image);
    Glyph.SetGlyph(&Image);
}
