// TRadioGroup: a group box holding one radio button per item of Items, in Columns columns.
// ItemIndex is the checked item (-1: none); every change of it, the program's too, fires
// OnClick.
#pragma once

#include "rtl/StringList.h"
#include "ui/StdCtrlsButtons.h"

#include <memory>
#include <vector>

class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    const char* ClassName() const override { return "TCustomRadioGroup"; }
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(*Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The radio button of item Index.
    TRadioButton* Buttons(int Index) const;

protected:
    void BoundsChanged() override;

private:
    void ItemsChanged();
    void ArrangeButtons();
    void ButtonClicked(int Index);
    std::unique_ptr<TStringList> FItems;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
    const char* ClassName() const override { return "TRadioGroup"; }
};
