/*
 * Fires a component's change event unless changes are held; EndChange lifts the hold first, or its
 * own notification would be dropped.
 */
#include "buttons/KitComponent.h"

void TKitCustomComponent::NotifyChange() {
    if (!FHoldChange && OnChange) OnChange(this);
}

void TKitCustomComponent::SubObjectChanged(TObject*) { NotifyChange(); }

void TKitCustomComponent::EndChange(bool Notify) {
    FHoldChange = false;
    if (Notify) NotifyChange();
}
