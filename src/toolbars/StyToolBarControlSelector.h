// TControlSelectorPanel: what the option drop-down shows. The toolbar controls that did not fit
// (the controls themselves, moved onto the panel) in rows, with copies of the separators
// between groups, and below them the "Options" entry (opening the toolbar's option menu) and
// the "Add or Remove Buttons" entry (opening a popup that shows or hides each control).
#pragma once

#include "toolbars/StyToolBarList.h"
#include "toolbars/StyToolBarOption.h"

#include <string>

class TATBPopupWindow;
class TPopupMenu;
class TTimer;

struct TSelectorItem {
    int Height = 20;
    std::string Caption;
    // In panel coordinates; all zero while the entry is not shown.
    TRect Rect;
    int Width = 30;
};

class TControlSelectorPanel : public TOptionSelectorPanel {
public:
    explicit TControlSelectorPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TControlSelectorPanel"; }
    void Dispatch(TMessage& Message) override;

    // Moves Control onto the panel and lists it (once); its index, or -1 for null.
    int AddItem(TControl* Control);
    // Lists a copy of Separator that the panel owns.
    void AddSeparatorCopy(TControl* Separator);
    // Frees the separator copies.
    void ClearItems() override;
    // Empties the list of shown controls (they keep the panel as parent).
    void ClearShownControls() { FShownControls.Clear(); }
    int ShownControlCount() const { return FShownControls.Count(); }
    TControl* ShownControl(int Index) const { return static_cast<TControl*>(FShownControls.Items(Index)); }
    // Places the controls in rows and the entries under them, and sizes the panel.
    void ArrangeItems();
    bool IsEmpty() const;
    bool HasOptionsItem() const { return FOptionPopupMenu != nullptr; }

    void SetShowAddRemoveItem(bool Value) { FShowAddRemoveItem = Value; }
    void SetOptionPopupMenu(TPopupMenu* Value) { FOptionPopupMenu = Value; }
    void SetAddRemoveCaption(const std::string& Text);
    void SetOptionsCaption(const std::string& Text);
    const TSelectorItem& AddRemoveItem() const { return FAddRemoveItem; }
    const TSelectorItem& OptionsItem() const { return FOptionsItem; }
    bool AddRemoveHot() const { return FAddRemoveHot; }
    bool AddRemoveDown() const { return FAddRemoveDown; }
    bool OptionsHot() const { return FOptionsHot; }
    TATBPopupWindow* AddRemovePopup() const { return FAddRemovePopup; }

    void ShowAddRemovePopup();
    void HideAddRemovePopup();
    // Opens the option menu beside its entry; returns when it has closed.
    void ShowOptionsMenu();

    TColor ItemColorDown = 0x808080;
    TColor ItemColorHot = 0x00D2BDB6;
    int ItemGap = 8;
    TColor ItemColorDownTo = clNone;
    TColor ItemColorHotTo = clNone;
    TColor ItemTextColorHot = 0x00FFFFFF;
    TColor ItemTextColor = 0x00000000;
    TColor ItemTextColorDown = 0x00000000;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void UpdateItemWidths();
    void PaintEntry(const TSelectorItem& Item, bool Hot, bool Down);
    void AddRemovePopupHide(TObject* Sender);
    void AddRemovePopupDismiss(TObject* Sender);
    void OptionsTimerTick(TObject* Sender);
    TOptionSelectorWindow* DropDown() const { return dynamic_cast<TOptionSelectorWindow*>(Parent()); }
    // The cursor, in panel coordinates, lies on the "Add or Remove Buttons" entry.
    bool CursorOnAddRemove() const;

    TDbgList FShownControls;
    TSelectorItem FAddRemoveItem;
    bool FAddRemoveHot = false;
    bool FAddRemoveDown = false;
    TATBPopupWindow* FAddRemovePopup = nullptr;
    bool FShowAddRemoveItem = true;
    TSelectorItem FOptionsItem;
    bool FOptionsHot = false;
    bool FOptionsDown = false;
    TPopupMenu* FOptionPopupMenu = nullptr;
    TTimer* FOptionsTimer;
    TDbgList FSeparatorCopies;
};
