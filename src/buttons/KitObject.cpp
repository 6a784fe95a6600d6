/*
 * Sends change reports through OnChange. Reports made while held are dropped, not queued;
 * EndChange(true) sends one afterwards, whether or not anything changed.
 */
#include "buttons/KitObject.h"

void TKitObject::NotifyChange() {
    if (!FHoldChange && OnChange) OnChange(this);
}

void TKitObject::SubObjectChanged(TObject*) { NotifyChange(); }

void TKitObject::EndChange(bool Notify) {
    FHoldChange = false;
    if (Notify) NotifyChange();
}
