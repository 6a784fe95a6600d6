// The toolbar places its controls one after the other and sizes itself from them; the size
// constraints tell the dock panel's rows how far the toolbar may shrink and grow.
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarStyler.h"

#include <algorithm>

namespace {

// Kept before the first control along the bar, and on the cross axis above or beside the row.
constexpr int ControlMargin = 2;
constexpr int MinThickness = 26;
// Content end when the toolbar has controls but shows none; a toolbar without controls uses
// FMinLength instead.
constexpr int EmptyContentLength = 15;

}  // namespace

int TStyCustomToolBar::GripOffset() const {
    const bool NoGrip = FCurrentStyler->DragGripStyle() == StyToolBar::dsNone || FToolBarState == tsFloating;
    return NoGrip ? ControlMargin : FGripLength + ControlMargin;
}

// A control can be out of view in two ways: its own Visible is off, or it is in FHiddenControls
// while still Visible. Length sums that test only Visible still count the second kind.
bool TStyCustomToolBar::IsShown(TControl* Control) const {
    return Control->Visible() && FHiddenControls.IndexOf(Control) < 0;
}

// Measures room for every Visible control, those in FHiddenControls included. Without a grip, a
// right handle of 10 and widths 23 and 50 give 2 + 10 + 23 + 50 = 85, unless FMinLength is larger.
int TStyCustomToolBar::GetNaturalLength() const {
    int Length = GripOffset() + FRightHandleLength;
    const bool Widths = IsHorizontal() || FToolBarState == tsFloating;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (C->Visible()) Length += Widths ? C->Width() : C->Height();
    }
    return std::max(Length, FMinLength);
}

void TStyCustomToolBar::SetToolBarSize(bool UpdateSizeToo) {
    if (IsLoading()) return;
    if (!FAutoPositionControls && FToolBarState == tsOtherParent) return;
    if (FToolBarState == tsFloating) {
        PlaceFloating(UpdateSizeToo);
        return;
    }
    // Restoring the old value, not false, keeps the flag up for an outer call that is still
    // placing controls.
    const bool Old = FPositioning;
    FPositioning = true;
    const bool H = IsHorizontal();
    const int Across = FShowCaption && FCaptionPosition == cpTop ? FCaptionHeight + ControlMargin : ControlMargin;
    int Along = GripOffset();
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (IsShown(C)) {
            // Only the position changes. With no grip, widths 23 and 50 put the controls at 2 and
            // 25.
            if (H) C->SetBounds(Along, Across, C->Width(), C->Height());
            else C->SetBounds(Across, Along, C->Width(), C->Height());
            Along += H ? C->Width() : C->Height();
        } else if (!C->Visible() || C->Parent() == this) {
            // Out of sight beyond the far edge.
            if (H) C->SetTop(Height() + 2);
            else C->SetLeft(Width() + 2);
        }
    }
    FPositioning = Old;
    // Must follow the placing, because UpdateSize reads the content end from the last shown
    // control's position.
    if (UpdateSizeToo) UpdateSize();
}

void TStyCustomToolBar::UpdateSize() {
    if (FToolBarState == tsFloating) {
        UpdateFloatingSize();
        return;
    }
    const bool H = IsHorizontal();
    // A vertical full-size toolbar leaves before FFullLength is renewed; a horizontal one renews
    // it and leaves further down.
    if (!H && FFullSize) return;
    auto Start = [H](TControl* C) { return H ? C->Left() : C->Top(); };
    auto Length = [H](TControl* C) { return H ? C->Width() : C->Height(); };
    auto Across = [H](TControl* C) { return H ? C->Height() : C->Width(); };
    int ContentEnd = FMinLength;
    if (FToolBarControls.Count() > 0) {
        ContentEnd = EmptyContentLength;
        // Controls are placed in list order, so the last shown one marks the end of the content.
        for (int I = FToolBarControls.Count() - 1; I >= 0; --I) {
            TControl* C = ToolBarControl(I);
            if (!IsShown(C)) continue;
            ContentEnd = Start(C) + Length(C);
            break;
        }
        ContentEnd += FRightHandleLength;
    }
    // Full also counts controls in FHiddenControls. With no grip, a handle of 10 and widths 23 and
    // 50, the second hidden, the content ends at 35 but Full is 85.
    int Full = GripOffset() + FRightHandleLength;
    int Thick = MinThickness;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (!C->Visible()) continue;
        Full += Length(C);
        if (!dynamic_cast<TStyToolBarSeparator*>(C)) Thick = std::max(Thick, Across(C) + 4);
    }
    // ContentEnd can be the larger: with no grip and no visible control it is 15 plus the handle,
    // against 2 plus the handle.
    FFullLength = std::max(Full, ContentEnd);
    if (FFullSize || !AutoSize()) return;
    if (FShowCaption) Thick += FCaptionHeight;
    TSizeConstraints& Cs = Constraints();
    const int MinLength = std::min(FMinLength, ContentEnd);
    if (H) {
        Cs.SetMinHeight(0);
        Cs.SetMaxHeight(0);
        Cs.SetMinWidth(MinLength);
        // ContentEnd never exceeds FFullLength, so the width already fits the new maximum when
        // that is stored.
        if (FControlResizing && Cs.MaxWidth() != FFullLength && Width() > FFullLength && Width() != ContentEnd)
            SetWidth(ContentEnd);
        Cs.SetMaxWidth(FFullLength);
        // Grows when the content does not fit, but shrinks only from beyond FFullLength. With
        // ContentEnd 35 and FFullLength 85, a width of 30 or 100 becomes 35, while 60 stays.
        if (ContentEnd > Width()) {
            SetWidth(ContentEnd);
        } else if (ContentEnd < Width() && Width() > FFullLength) {
            const bool Old = FDockPositioning;
            FDockPositioning = !FControlResizing;
            SetWidth(ContentEnd);
            FDockPositioning = Old;
        }
        if (Thick != Height()) SetHeight(Thick);
    } else {
        Cs.SetMinWidth(0);
        Cs.SetMaxWidth(0);
        Cs.SetMinHeight(MinLength);
        Cs.SetMaxHeight(FFullLength);
        if (ContentEnd > Height() || (ContentEnd < Height() && Height() > FFullLength)) SetHeight(ContentEnd);
        if (Thick != Width()) SetWidth(Thick);
    }
}

// Every control except separators counts here, even an invisible one, unlike in UpdateSize.
int TStyCustomToolBar::GetRowThickness(bool ForFloating) const {
    // The largest extents of the controls other than separators, of the buttons among them, and
    // of the controls that are not toolbar controls.
    int Width = 0, Height = 0, ButtonWidth = 0, ForeignHeight = 0;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (dynamic_cast<TStyToolBarSeparator*>(C)) continue;
        Width = std::max(Width, C->Width());
        Height = std::max(Height, C->Height());
        if (dynamic_cast<TStyCustomToolBarButton*>(C)) ButtonWidth = std::max(ButtonWidth, C->Width());
        if (!dynamic_cast<TStyCustomToolBarControl*>(C)) ForeignHeight = std::max(ForeignHeight, C->Height());
    }
    int Thickness = Height + 4;
    // A horizontal toolbar keeps Height + 4 even with ForFloating. Otherwise, floating with a
    // button width of 40 and a foreign height of 21 gives 44.
    if (!IsHorizontal())
        Thickness = ForFloating || FToolBarState == tsFloating ? std::max(ForeignHeight, ButtonWidth) + 4 : Width + 4;
    return std::max(Thickness, MinThickness);
}
