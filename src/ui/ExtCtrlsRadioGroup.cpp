/*
 * Keeps one radio button for each string of a list. A change of the list runs ItemsChanged, which
 * adds or frees buttons at the end, refreshes captions and check marks and lays the buttons out.
 * Selecting an item, by mouse or by program, arrives through the button's OnClick in
 * ButtonClicked, which records the index and calls Click. FUpdating mutes that path while the
 * group itself alters check marks.
 */
#include "ui/ExtCtrlsRadioGroup.h"

#include <algorithm>

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // Detached first, since FItems outlives this body and a late change would reach buttons
    // already freed.
    FItems->OnChange = nullptr;
    // The buttons are owned by the group's owner chain through this control.
    for (TRadioButton* B : FButtons) B->Free();
    FButtons.clear();
}

TRadioButton* TCustomRadioGroup::Buttons(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FButtons.size())) throw EListError(SListIndexError, {Index});
    return FButtons[static_cast<size_t>(Index)];
}

void TCustomRadioGroup::ItemsChanged() {
    FUpdating = true;
    while (static_cast<int>(FButtons.size()) > FItems->Count()) {
        FButtons.back()->Free();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems->Count()) {
        const int Index = static_cast<int>(FButtons.size());
        auto* B = new TRadioButton(nullptr);
        // The captured Index stays right because buttons are added and removed only at the back.
        B->OnClick = [this, Index](TObject*) { ButtonClicked(Index); };
        B->SetParent(this);
        FButtons.push_back(B);
    }
    for (int I = 0; I < FItems->Count(); ++I) {
        FButtons[static_cast<size_t>(I)]->SetCaption(FItems->Get(I));
        FButtons[static_cast<size_t>(I)]->SetChecked(I == FItemIndex);
    }
    FUpdating = false;
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (FButtons.empty()) return;
    TRect R = ClientRect();
    AdjustClientRect(R);
    const int Cols = std::max(1, FColumns);
    // Rounded up, and filled column by column: 5 buttons in 2 columns give (5+2-1)/2 = 3 rows, so
    // button 3 lands in column 1, row 0.
    const int Rows = (static_cast<int>(FButtons.size()) + Cols - 1) / Cols;
    const int ColW = std::max(1, (R.Width() - 8) / Cols);
    const int RowH = std::max(1, R.Height() / Rows);
    for (size_t I = 0; I < FButtons.size(); ++I) {
        const int Col = static_cast<int>(I) / Rows, Row = static_cast<int>(I) % Rows;
        FButtons[I]->SetBounds(R.Left + 8 + Col * ColW, R.Top + Row * RowH + (RowH - FButtons[I]->Height()) / 2, ColW,
                               FButtons[I]->Height());
    }
}

void TCustomRadioGroup::BoundsChanged() {
    TCustomGroupBox::BoundsChanged();
    ArrangeButtons();
}

void TCustomRadioGroup::SetColumns(int Value) {
    FColumns = std::clamp(Value, 1, 16);
    ArrangeButtons();
}

void TCustomRadioGroup::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    if (Value == FItemIndex) return;
    if (Value >= 0) {
        // The button's click sets ItemIndex and fires OnClick.
        FButtons[static_cast<size_t>(Value)]->SetChecked(true);
        return;
    }
    // Unchecking is muted, so the index is cleared and Click called by hand below.
    FUpdating = true;
    FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    FUpdating = false;
    FItemIndex = -1;
    Click();
}

void TCustomRadioGroup::ButtonClicked(int Index) {
    if (FUpdating || !FButtons[static_cast<size_t>(Index)]->Checked()) return;
    FItemIndex = Index;
    Click();
}
