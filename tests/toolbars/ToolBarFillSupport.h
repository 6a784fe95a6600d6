// Filling a toolbar with plain controls of chosen lengths, and setting a docked toolbar's length
// without its dock panel's say.
#pragma once

#include "DockTestSupport.h"

#include "toolbars/StyToolBarControl.h"

#include <vector>

// Plain controls of the given lengths, 22 high (0: a separator, 10 long), left to right.
inline std::vector<TControl*> FillToolBar(TComponent* Owner, TStyCustomToolBar* Bar, const std::vector<int>& Lengths) {
    std::vector<TControl*> Made;
    int X = 1;
    for (int L : Lengths) {
        TControl* C = L ? static_cast<TControl*>(new TBox(Owner)) : new TStyToolBarSeparator(Owner);
        if (L) C->SetBounds(X, 1, L, 22);
        C->SetParent(Bar);
        X += 100;
        Made.push_back(C);
    }
    return Made;
}

inline void SetToolBarLength(TStyCustomToolBar* Bar, int Length) {
    TDockPositioningScope Scope(Bar);
    Bar->SetWidth(Length);
}
