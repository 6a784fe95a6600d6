// A floating toolbar wraps its controls into up to FloatingRows rows under its caption bar. The
// row computations walk every control (visible or not) and measure lengths by the dock
// position the toolbar had, even while it floats.
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarFloat.h"

#include <algorithm>

namespace {

// Blank pixels before a row's first control, and between the caption and the first row.
constexpr int Margin = 2;

}  // namespace

void TStyCustomToolBar::PlaceFloating(bool UpdateSizeToo) {
    // The previous value is put back at the end instead of false, so a call made during another
    // positioning pass does not end that pass.
    const bool Old = FPositioning;
    FPositioning = true;
    // With several rows the size must come first, because the wrapping below depends on Width().
    // With one row it comes last, because UpdateFloatingSize takes the width from the placed
    // controls.
    if (FFloatingRows > 1 && UpdateSizeToo) UpdateSize();
    const int Top = FCaptionHeight + Margin;
    int X = Margin, Y = Top;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (!C->Visible()) {
            // Hidden controls are parked just below the bottom edge and take no room in a row.
            C->SetTop(Height() + 2);
            continue;
        }
        // With a width of 100 and X at 62, 36 pixels remain after the margin, so a control 40 wide
        // starts the next row.
        if (FFloatingRows > 1 && Width() - X - Margin < C->Width()) {
            Y += FRowThickness;
            X = Margin;
        }
        C->SetBounds(X, Y, C->Width(), C->Height());
        X += C->Width();
    }
    FPositioning = Old;
    if (FFloatingRows <= 1 && UpdateSizeToo) UpdateSize();
}

void TStyCustomToolBar::UpdateFloatingSize() {
    TSizeConstraints& Cs = Constraints();
    // Zero lifts each limit; limits left from an earlier layout would otherwise restrict the
    // SetBounds below.
    Cs.SetMinWidth(0);
    Cs.SetMaxWidth(0);
    Cs.SetMinHeight(0);
    Cs.SetMaxHeight(0);
    int W = FMinLength, H = FRowThickness + FCaptionHeight;
    if (FFloatingRows > 1) {
        GetFloatingSize(H, W);
    } else {
        // The last visible control in list order decides the width of a single row: Left 60 and
        // width 24 give 86, unless FMinLength is larger. With no visible control, FMinLength
        // stays.
        for (int I = FToolBarControls.Count() - 1; I >= 0; --I) {
            TControl* C = ToolBarControl(I);
            if (!C->Visible()) continue;
            W = std::max(FMinLength, C->Left() + C->Width() + Margin);
            break;
        }
    }
    SetBounds(Left(), Top(), W, H);
    if (FFloatingWindow && FFloatingWindow->Visible()) FFloatingWindow->UpdateSize();
}

int TStyCustomToolBar::GetMaxFloatingRows() const {
    int Longest = 0;
    for (int I = 0; I < FToolBarControls.Count(); ++I) Longest = std::max(Longest, LengthOf(ToolBarControl(I)));
    // The rows are counted at the width of the longest control plus one margin. Lengths 30, 20 and
    // 20 with a small FMinLength give W = 32: the 30 fills the first row, and each 20 takes a row
    // of its own, so the result is 3.
    const int W = std::max(Longest + Margin, FMinLength);
    int Rows = 1, X = Margin;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        const int Len = LengthOf(ToolBarControl(I));
        if (Len > W - X) {
            ++Rows;
            X = Margin;
        }
        X += Len;
        if (X >= W) {
            ++Rows;
            X = Margin;
        }
    }
    return Rows;
}

// Rows must be at least 1, since Used starts at 1 and the loop ends only when Used is not above
// Rows. Width starts at the longest control plus both margins and grows by 10 until the controls
// fit: lengths 30, 20 and 20 in 2 rows fail at 34 and fit at 44.
void TStyCustomToolBar::FloatingSizeFor(int Rows, int& Height, int& Width) const {
    int Longest = 0;
    for (int I = 0; I < FToolBarControls.Count(); ++I) Longest = std::max(Longest, LengthOf(ToolBarControl(I)));
    Width = std::max(Longest + 2 * Margin, FMinLength);
    int Spare = Width, Used = 1, X = Margin;
    for (;;) {
        Used = 1;
        X = Margin;
        for (int I = 0; I < FToolBarControls.Count() && Used <= Rows; ++I) {
            const int Len = LengthOf(ToolBarControl(I));
            if (Len > Width - X - Margin) {
                Spare = std::min(Spare, Width - X - Margin);
                ++Used;
                X = Margin;
            }
            X += Len;
        }
        if (Used <= Rows) break;
        Width += 10;
    }
    Height = Used * FRowThickness + FCaptionHeight;
    if (Used > 1) {
        // The narrowest width that keeps the same wrapping.
        Spare = std::min(Spare, Width - X - Margin);
        Width -= Spare;
    }
}

void TStyCustomToolBar::GetFloatingSize(int& Height, int& Width) const { FloatingSizeFor(FFloatingRows, Height, Width); }

bool TStyCustomToolBar::GetFloatingSizeForRows(int Rows, int& Height, int& Width) const {
    if (Rows <= 0 || Rows > GetMaxFloatingRows()) return false;
    FloatingSizeFor(Rows, Height, Width);
    return true;
}

void TStyCustomToolBar::SetFloatingRows(int Rows) {
    if (Rows <= 0 || Rows > GetMaxFloatingRows() || Rows == FFloatingRows) return;
    FFloatingRows = Rows;
    // During loading only the count is stored; nothing is resized yet.
    if (IsLoading()) return;
    SetToolBarSize(true);
    // UpdateFloatingSize updates the window only while it is visible; this call reaches a hidden
    // one too.
    if (FToolBarState == tsFloating && FFloatingWindow) FFloatingWindow->UpdateSize();
}
