// The toolbar's own popup menu: a borderless stay-on-top window (TATBPopupWindow) with a panel
// (TATBPopupPanel) listing a tree of plain items (TATBMenuItem) in the look of the styled menus.
// Hovering an item with sub-items opens another such window beside it; clicking a check entry
// shows or hides the toolbar control it stands for.
#pragma once

#include "styled/StyMenus.h"
#include "toolbars/StyToolBarOption.h"

#include <memory>
#include <string>
#include <vector>

class TATBMenuItem {
public:
    TRect Rect;
    std::string Caption;
    bool Checked = false;
    // A check entry: the check column shows Checked and a click toggles Control.
    bool ShowCheck = false;
    TControl* Control = nullptr;

    TATBMenuItem* AddItem();
    void ClearItems() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TATBMenuItem* GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    bool HasSubItems() const { return Count() > 0; }

private:
    std::vector<std::unique_ptr<TATBMenuItem>> FItems;
};

// The option panel's face (colour or gradient, frame) with margins of 2.
class TATBCustomPopupPanel : public TOptionSelectorPanel {
public:
    explicit TATBCustomPopupPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TATBCustomPopupPanel"; }
};

class TATBPopupWindow;

class TATBPopupPanel : public TATBCustomPopupPanel {
public:
    explicit TATBPopupPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TATBPopupPanel"; }
    void Dispatch(TMessage& Message) override;

    TATBMenuItem* RootMenuItem() const { return FRootMenuItem; }
    // Lists Item's sub-items.
    void SetRootItem(TATBMenuItem* Item);
    StyMenus::TCustomStyMenuStyler* MenuStyler() const { return FMenuStyler; }
    void SetMenuStyler(StyMenus::TCustomStyMenuStyler* Value) { FMenuStyler = Value; }
    // Item rectangles one under the other, and the panel's size from the widest caption.
    void ArrangeItems();
    // The item under (X, Y), or -1 (the gaps between items belong to none).
    int ItemAt(int X, int Y) const;
    void SetHot(int Index);
    int HotIndex() const { return FHotIndex; }
    int SubMenuIndex() const { return FSubMenuIndex; }
    bool HasImages() const { return FHasImages; }
    TATBPopupWindow* SubMenuWindow() const { return FSubMenuWindow; }
    // Opens the hot item's sub-menu beside it.
    void OpenSubMenu();
    void CloseSubMenu();
    void CloseSubMenus();
    // A check entry shows or hides its control; the popup stays open.
    void ToggleItem(int Index);
    void InvalidateItem(int Index);

    int ItemHeight = 24;
    int ImageWidth = 20;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TATBMenuItem* Item(int Index) const { return FRootMenuItem->GetItem(Index); }
    int ItemCount() const { return FRootMenuItem ? FRootMenuItem->Count() : 0; }
    // The check mark of a checked entry in box K, in the hot or the icon bar's colours.
    void DrawCheck(const TRect& K, bool Hot);
    void DrawImage(TControl* Control, const TRect& E);
    void SubMenuHide(TObject* Sender);
    void SubMenuDismiss(TObject* Sender);
    TATBPopupWindow* OwnWindow() const;

    TATBMenuItem* FRootMenuItem = nullptr;
    StyMenus::TCustomStyMenuStyler* FMenuStyler = nullptr;
    int FHotIndex = -1;
    int FSubMenuIndex = -1;
    bool FHasImages = false;
    TATBPopupWindow* FSubMenuWindow = nullptr;
};

class TATBPopupWindow : public TDropDownWindow {
public:
    explicit TATBPopupWindow(TComponent* AOwner);
    ~TATBPopupWindow() override;
    const char* ClassName() const override { return "TATBPopupWindow"; }

    TATBPopupPanel* PopupPanel() const { return FPopupPanel; }
    TATBMenuItem* RootMenuItem() const { return FRootMenuItem.get(); }
    // A first-level popup's own item tree.
    void CreateRootItem();
    void UpdateSize();
    // Closes Window's sub-menus, then hides it.
    static void HidePopupWindow(TATBPopupWindow* Window);
    // Sets up a new popup window as an opener does: borderless, stay-on-top, hidden.
    void Configure(TStyCustomToolBar* ToolBar, TNotifyEvent Hide, TNotifyEvent DeActivateHide);
    // Shows the window with its top-left corner at At (Panel's client coordinates), lifted to
    // keep 2 pixels above the bottom of the nearest screen's work area, and ending at LeftX
    // instead when it would pass the work area's right edge.
    void ShowBeside(TControl* Panel, TPoint At, int LeftX);

    // Raised after the window hid itself because another window was activated.
    TNotifyEvent OnDeActivateHide;

protected:
    void Activated() override;
    void HideTimerTick() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TATBPopupPanel* FPopupPanel;
    std::unique_ptr<TATBMenuItem> FRootMenuItem;
};
