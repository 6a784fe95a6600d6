#include "collections/DistributionState.h"

#include "ui/DragDrop.h"

TDistributionState::~TDistributionState() {
    // A window closed during a run stops the worker before its next file and waits for it.
    Cancel = true;
    Worker.reset();
    if (DropWnd) RevokeDragDrop(DropWnd);
}
