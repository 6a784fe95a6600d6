/*
 * Copies the stored places field by field, past the setters, so OnChange neither fires nor is
 * copied.
 */
#include "toolbars/StyToolBarButtonDrawPosition.h"

void TStyToolBarButtonDrawPosition::Assign(TPersistent* Source) {
    const auto* Other = dynamic_cast<TStyToolBarButtonDrawPosition*>(Source);
    if (!Other) return;
    FTextX = Other->FTextX;
    FTextY = Other->FTextY;
    FImageX = Other->FImageX;
    FImageY = Other->FImageY;
    FEnabled = Other->FEnabled;
}
