// Menus: TMenuItem (a tree of items with captions, shortcuts, check marks, radio groups,
// pictures, column breaks and owner drawing), TMenu, TMainMenu (a form's menu: its shortcuts work
// from every control of the form, and it can list the MDI children of its form) and TPopupMenu
// (shown at a screen point). A menu shows through its menu handle (platform/win/Menu.h): the
// window that owns the open menu passes WM_MEASUREITEM, WM_DRAWITEM and WM_COMMAND to
// DispatchMenuMessage, which measures, draws and clicks the items.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"
#include "ui/ActnList.h"
#include "ui/Component.h"
#include "ui/Events.h"
#include "ui/StdCtrlsItems.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TControl;
class TCustomForm;
class TCustomImageList;
class TMenu;
class TMenuItem;

// ---- Shortcuts ----
// A shortcut (TShortCut, ActnList.h) is a virtual key in the low byte with modifier bits.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift);
// "Ctrl+Z", "Shift+Ctrl+F3", "Alt+Enter", "Del"...; empty for scNone or an unknown key.
std::string ShortCutToText(TShortCut Value);
// The inverse of ShortCutToText, without regard to case ("ctrl+z"); modifiers in any order
// ("Ctrl+Shift+A"); "Ctrl++" names the plus key; scNone for an empty or unknown text.
TShortCut TextToShortCut(const std::string& Text);

// The caption without its accelerator marks ("&File" -> "File", "&&" -> "&").
std::string StripHotkey(const std::string& Text);
// The accelerator letter of a caption, upper-cased, or 0.
char GetHotkey(const std::string& Text);

// The caption of a separator line.
inline constexpr const char* cLineCaption = "-";

// ---- Events ----
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;

// A column break: the item starts a new column of its drop-down (a new row of a menu bar),
// mbBarBreak with a line between the columns.
enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };

// ---- TMenuItem ----
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    // "-" makes the item a separator line; "&" marks the accelerator.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return FChecked; }
    // Checking a RadioItem unchecks the other radio items of its GroupIndex under the same parent.
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    uint8_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(uint8_t Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The default item of a submenu is shown in bold.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    // The item's picture (owned, made on first use; an empty bitmap shows nothing).
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    bool HasBitmap() const;
    // Index into the parent menu's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak Value);
    // The menu handle of the item's sub-items while its menu's handle exists (0 otherwise).
    HMENU Handle() const { return FHandle; }

    // ---- The item tree ----
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;
    // Appends / inserts Item (which must have no parent yet); raises EMenuError otherwise.
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Removes the item at Index from this item (without freeing it).
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu the item belongs to (through its parents), or null.
    TMenu* GetParentMenu() const;
    bool IsLine() const { return FCaption == cLineCaption; }
    // The sub-item whose caption equals ACaption once accelerators are stripped (no case), or null.
    TMenuItem* Find(const std::string& ACaption) const;
    // A number unique to the item while it exists (what TMenu::FindItem looks up).
    uint32_t Command() const { return FCommand; }

    // Fires OnClick (SetAction points it at the action unless it was set already).
    virtual void Click();

    // The item follows the action's caption, checked state, enabled state, group, hint, image,
    // shortcut and visibility, and a click executes it.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink.get(); }

    // ---- Owner drawing (used when the item's menu has OwnerDraw set) ----
    // The size of the item: the default size, then OnMeasureItem.
    void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
    // Draws the item into ARect: OnAdvancedDrawItem when set, else OnDrawItem, else the
    // default look (the system's, with the item's picture). TopLevel: the item stands in a menu
    // bar.
    void AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel);
    // The state an item is drawn in: odSelected when Selected, odChecked, odDisabled and
    // odGrayed when it cannot be chosen, odDefault, odNoAccel.
    TOwnerDrawState DrawState(bool Selected) const;

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

protected:
    // Takes the action's properties (with CheckDefaults only those the item still has at their
    // defaults).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);

private:
    friend class TMenu;
    void Changed();
    void InsertAt(int Index, TMenuItem* Item);
    void DrawDefault(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
    void UncheckGroup();
    // Whether the item stands in a menu bar (a top-level item of a main menu).
    bool IsTopLevel() const;
    // The item's text as its menu handle holds it: the caption and, after a tab, the shortcut.
    std::string HandleText() const;

    std::string FCaption;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FRadioItem = false;
    uint8_t FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    TBitmap* FBitmap = nullptr;
    int FImageIndex = -1;
    std::string FHint;
    TMenuBreak FBreak = mbNone;
    HMENU FHandle = 0;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item only
    uint32_t FCommand = 0;
    std::unique_ptr<TMenuActionLink> FActionLink;
};

LUMIVEX_EXCEPTION(EMenuError, Exception);

// ---- TMenu ----
class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    const char* ClassName() const override { return "TMenu"; }

    // The root item: its sub-items are the menu's items.
    TMenuItem* Items() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Owner drawing: items are measured and drawn through TMenuItem::MeasureItem and
    // AdvancedDrawItem (and so through their OnMeasureItem / OnAdvancedDrawItem).
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);

    // The reading order of the menu's texts: right-to-left menus exchange the meaning of the
    // Left and Right keys for whoever tracks them.
    enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value) { FBiDiMode = Value; }
    bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }

    enum TFindItemKind : uint8_t { fkCommand, fkHandle, fkShortCut };
    // The first item (depth first, in menu order) with that command, sub-item menu handle or
    // shortcut, or null.
    TMenuItem* FindItem(uint32_t Value, TFindItemKind Kind) const;
    // When an item carries the shortcut: clicks it when it and its parents are enabled and
    // answers whether it was clicked. The first item with the shortcut takes it.
    bool IsShortCut(WORD Key, TShiftState Shift);

    // The menu handle of the visible items (made on first use, made again after a change once
    // no menu is open). Each item's command is its handle entry's id; with OwnerDraw the
    // entries are owner-drawn.
    HMENU Handle();
    // Makes the handle again from the items on next use (once an open menu has closed).
    void UpdateItems();
    // Handles the messages the window that owns the open menu receives for it: WM_COMMAND
    // clicks the item; WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU) measure and draw it on a canvas
    // with the menu font; WM_MENUSELECT sets Application.Hint to the selected item's long hint
    // (and clears it when the menu closes). Returns false for messages about other menus' items.
    virtual bool DispatchMenuMessage(TMessage& Message);

    // Fired when an item of the menu changed (caption, state, sub-items).
    TNotifyEvent OnChange;
    // Fired with the item when any item of the menu is clicked (a choice, a shortcut or a call of
    // Click), before the item's own OnClick.
    std::function<void(TMenuItem* Item)> OnItemClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Adds entries to the menu handle of Item after its sub-items (the MDI window list).
    virtual void AddExtraEntries(TMenuItem* Item, HMENU Menu) { (void)Item; (void)Menu; }
    // Called after an item of the menu changed (OnChange has run).
    virtual void MenuChanged() {}
    virtual bool IsPopup() const { return true; }

private:
    friend class TMenuItem;
    void ItemChanged();
    // Sets Application.Hint for WM_MENUSELECT; whether the item is one of this menu's.
    bool ShowMenuHint(const TMessage& Message) const;
    void FillHandle(TMenuItem* Parent, HMENU Menu);
    void DestroyHandle();
    TMenuItem* FItems = nullptr;
    TCustomImageList* FImages = nullptr;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FOwnerDraw = false;
    HMENU FHandle = 0;
    bool FHandleStale = false;
};

// The menu of a form. A main menu owned by a form is that form's menu: its shortcuts work
// while any control of the form (or of one of its MDI children) has the focus.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    const char* ClassName() const override { return "TMainMenu"; }

    // The form the menu belongs to (its owner, when that is a form).
    TCustomForm* Form() const;
    // The item whose submenu lists the MDI children of an MDI main form after its own items:
    // the children's captions numbered "&1 ", "&2 "..., the active one checked; choosing one
    // brings that child to the front.
    TMenuItem* WindowMenu() const { return FWindowMenu; }
    void SetWindowMenu(TMenuItem* Value);
    bool DispatchMenuMessage(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AddExtraEntries(TMenuItem* Item, HMENU Menu) override;
    void MenuChanged() override;
    bool IsPopup() const override { return false; }

private:
    friend class TCustomForm;
    TMenuItem* FWindowMenu = nullptr;
    // The MDI children listed in the window menu, by entry.
    std::vector<TCustomForm*> FWindowEntries;
    // The forms that show the menu as their menu bar.
    std::vector<TCustomForm*> FForms;
};

// The menu of a form's MDI children list (see TMainMenu::WindowMenu): caption and form per entry.
struct TWindowListEntry {
    std::string Caption;
    TCustomForm* Form = nullptr;
    bool Active = false;
};
std::vector<TWindowListEntry> MDIWindowList(TCustomForm* MDIForm);

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
enum TTrackButton : uint8_t { tbRightButton, tbLeftButton };

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    const char* ClassName() const override { return "TPopupMenu"; }

    // Fires OnPopup, shows the menu at the screen point (its top-left, top-right or top
    // centre there by Alignment) and returns when it has closed; the chosen item is clicked
    // through the WM_COMMAND the menu posts to PopupList's window as it closes.
    virtual void Popup(int X, int Y);
    // The control the menu was last shown for (set by whoever shows it).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    // Shown by a right click on a control that has this menu.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    TTrackButton TrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TTrackButton FTrackButton = tbRightButton;
    int FHelpContext = 0;
};

// The popup menus that exist, and the window that owns them while they are open (made with the
// first popup menu, gone with the last): it passes the menu messages it receives to each of them.
class TPopupList {
public:
    HWND Window() const { return FWindow; }
    void Add(TPopupMenu* Menu);
    void Remove(TPopupMenu* Menu);

private:
    void WndProc(TMessage& Message);
    HWND FWindow = 0;
    std::vector<TPopupMenu*> FMenus;
};
TPopupList& PopupList();

// Offers a key to the menus: those of Control's form (and of its MDI main form when it is an
// MDI child), then the application's main form. Returns true when a menu item took it.
// Installed in the application's message loop, after the focused control has had the key.
bool DispatchMenuShortCut(TControl* Control, WORD Key, TShiftState Shift);
// Offers a key to the menus of Control's own form only. Returns true when a menu item took it.
// A control offers its keys here before it handles them itself (TWinControl::TakeFormMenuShortCut).
bool DispatchFormMenuShortCut(TControl* Control, WORD Key, TShiftState Shift);
// Puts DispatchMenuShortCut into the message loop (once; menus call it when they are made).
void InstallMenuShortCutHook();
