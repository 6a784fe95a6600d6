// TStyCustomToolBarButton: the windowless push button of a toolbar. It shows a glyph or a
// picture with an optional caption, lights up under the mouse, goes down while pressed, can stay
// down as a check button or as one of a group of exclusive buttons, and can carry a drop-down
// part that opens a styled popup menu. StyToolBarButton.cpp holds the properties, states and
// mouse; StyToolBarButtonPaint.cpp the painting and the automatic size.
#pragma once

#include "toolbars/StyToolBarButtonAppearance.h"
#include "toolbars/StyToolBarButtonDrawPosition.h"
#include "toolbars/StyToolBarControl.h"
#include "ui/ActnList.h"

#include <memory>

class TBitmap;
class TCustomImageList;
class TMenuItem;
class TPicture;
class TStyHintInfo;
namespace StyMenus {
class TStyPopupMenu;
}
using StyMenus::TStyPopupMenu;
class TTimer;

enum TStyToolButtonStyle : uint8_t { tasButton = 0, tasCheck = 1 };
enum TStyToolButtonState : uint8_t { tbsUp = 0, tbsDisabled = 1, tbsDown = 2, tbsDropped = 3, tbsExclusive = 4 };
enum TGlyphPosition : uint8_t { gpLeft, gpRight, gpTop, gpBottom };

// What one look of a button paints: background C1 -> C2, drop part D1 -> D2, border, text and
// glyph; clNone leaves a part out.
struct TToolButtonLook {
    TColor C1 = clNone, C2 = clNone, D1 = clNone, D2 = clNone, Border = clNone, Text = clNone;
    bool Horizontal = true;  // the gradients run left to right
    TBitmap* Glyph = nullptr;
};

class TStyCustomToolBarButton : public TStyCustomToolBarControl {
public:
    explicit TStyCustomToolBarButton(TComponent* AOwner);
    ~TStyCustomToolBarButton() override;
    const char* ClassName() const override { return "TStyCustomToolBarButton"; }

    void Dispatch(TMessage& Message) override;
    // On a toolbar: the option drop-down closes first, and the button becomes the last control
    // the toolbar hides (coming back onto it when it was hidden).
    void Click() override;

    // ---- States ----
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TStyToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TStyToolButtonStyle Value) { FStyle = Value; }
    TStyToolButtonState State() const { return FState; }
    // Stores the state (no repaint).
    void SetState(TStyToolButtonState Value) { FState = Value; }
    bool GetHot() const { return FHot; }
    // The hover highlight; never on while the button is not up. The toolbar keeps one hot button.
    void SetHot(bool Value);
    bool MouseInControl() const { return FMouseInControl; }
    bool MenuShown() const { return FMenuShown; }
    // Tells every button of the group (on the parent, and on the toolbar when the parent is
    // another control) that this one went down.
    void UpdateExclusive();
    // Sends itself CM_MOUSEENTER or CM_MOUSELEAVE from where the cursor is.
    void SyncMouseOver();

    // ---- Drop-down part ----
    bool DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value);
    TStyPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TStyPopupMenu* Value);
    bool DropDownSplit() const { return FDropDownSplit; }
    void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
    int DropDownWidth() const { return FDropDownWidth; }

    // ---- Look ----
    TBitmap* Glyph() const { return FGlyph.get(); }
    // Copies Value; when GlyphDisabled is empty or was made by an earlier SetGlyph, a grey copy
    // of the new glyph becomes the disabled glyph.
    void SetGlyph(TBitmap* Value);
    TBitmap* GlyphHot() const { return FGlyphHot.get(); }
    TBitmap* GlyphDown() const { return FGlyphDown.get(); }
    TBitmap* GlyphChecked() const { return FGlyphChecked.get(); }
    TBitmap* GlyphDisabled() const { return FGlyphDisabled.get(); }
    // Copies Value: a disabled glyph of the caller's own, which later glyphs leave alone.
    void SetGlyphDisabled(TBitmap* Value);
    TPicture* Picture() const { return FPicture.get(); }
    TPicture* PictureDisabled() const { return FPictureDisabled.get(); }
    // An image of the toolbar's Images (or of the action list's), -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TButtonAppearance* Appearance() const { return FAppearance.get(); }
    void SetAppearance(TButtonAppearance* Value) { FAppearance->Assign(Value); }
    TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
    void SetGlyphPosition(TGlyphPosition Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool ParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    bool Shaded() const { return FShaded; }
    // True (outside loading) makes the hover shadow from the glyph.
    void SetShaded(bool Value);
    // The grey silhouette of the glyph drawn under it while hot (empty until made).
    TBitmap* Shadow() const { return FShadow.get(); }
    void BuildShadow();
    TStyHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(TStyHintInfo* Value);
    // Fixed places for the image and the caption (used while its Enabled is on).
    TStyToolBarButtonDrawPosition* DrawPosition() const { return FDrawPosition.get(); }
    void SetDrawPosition(TStyToolBarButtonDrawPosition* Value) { FDrawPosition->Assign(Value); }
    int Spacing() const { return FSpacing; }
    int Margin() const { return FMargin; }

    void AdjustSize() override;

    // ---- Menu bar ----
    // A menu button stands for a top-level item of its toolbar's Menu and drops its submenu.
    virtual bool IsMenuButton() const { return false; }
    TMenuItem* MenuItem() const { return FMenuItem; }
    // Takes the item's action, caption, checked state (as Down), enabled state, hint and
    // visibility, and watches it; nil only forgets the item.
    void SetMenuItem(TMenuItem* Item);
    // A menu button shows itself dropped and has its toolbar drop its menu; nothing for others.
    void DropMenu();
    // True when the toolbar dropped the button's menu: a DropDownMenu that pops up by itself
    // or the menu item's submenu.
    virtual bool CheckMenuDropdown();
    // Up, not pressed and not under the mouse: the toolbar calls it when the menu closed.
    void ResetState();
    // The position in the toolbar's control list; -1 without a toolbar.
    int IndexInToolBar() const;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnDropDown;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    // A double-click is a second press (and a second click): OnDblClick is never raised.
    void DblClick() override {}
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    virtual void DrawButton(TCanvas* Canvas);
    virtual void DrawGlyphAndCaption(TCanvas* Canvas, const TRect& R, TColor TextColor, TBitmap* Glyph);
    // Paints the look: background gradients, border, open-menu frame, drop-down arrow, then the
    // glyph (the plain one when the look's is empty) and the caption.
    void DrawLook(TCanvas* Canvas, const TToolButtonLook& L);
    // The appearance the states are painted from: the styler's when ParentStyler and the
    // button has a toolbar, else its own.
    TButtonAppearance* StateAppearance() const;
    void DoDropDown();
    // A press of a menu button that stands for a menu: drops it unless the press belongs to
    // the click that closed it.
    bool IsMenuPress() const;
    void MenuButtonDown();
    // The inherited properties, then GroupIndex (when unset or with CheckDefaults) and ImageIndex.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;

private:
    // The image list and index the button shows: the toolbar's Images and ImageIndex, or the
    // action's when it belongs to an action list (with that list's images when it has some).
    TCustomImageList* ImageSource(int& Index) const;
    // 0 <= X < ClientWidth and 0 <= Y <= ClientHeight: the bottom edge counts, the right not.
    bool Inside(int X, int Y) const;
    bool InDropZone(int X, int Y) const;
    // The drop-down part was pressed: the menu, if any, is shown below the button. False when
    // the button was freed while its menu was open.
    bool PressDropDown();
    void MouseEntered();
    void MouseLeft();
    void LeaveTimerTick(TObject* Sender);
    // Leaving the button: the hover ends unless the toolbar keeps it for the keyboard.
    void DropHot();
    void ButtonPressed(int Group, TStyCustomToolBarButton* Sender);
    void GlyphChanged(TObject* Sender);
    // Caption font: the styler appearance's with ParentStyler on a toolbar, else Font.
    TFont* CaptionFont() const;

    int FGroupIndex = 0;
    std::unique_ptr<TBitmap> FGlyph;
    bool FDown = false;
    bool FAllowAllUp = false;
    int FSpacing = 4;
    int FMargin = 4;
    bool FMouseInControl = false;
    bool FMenuShown = false;
    std::unique_ptr<TBitmap> FGlyphDisabled, FGlyphHot, FGlyphDown, FGlyphChecked;
    // GlyphDisabled is the grey copy SetGlyph made, not one of the caller's.
    bool FDisabledGenerated = false;
    std::unique_ptr<TBitmap> FShadow;
    bool FShadowFromGlyph = false;
    bool FShaded = true;
    TStyToolButtonStyle FStyle = tasButton;
    bool FDropDownButton = false;
    TStyPopupMenu* FDropDownMenu = nullptr;
    bool FParentStyler = true;
    TStyToolButtonState FState = tbsUp;
    TGlyphPosition FGlyphPosition = gpLeft;
    bool FMouseDown = false;
    int FDropDownWidth = 12;
    bool FDragging = false;
    std::unique_ptr<TButtonAppearance> FAppearance;
    bool FShowCaption = false;
    bool FHot = false;
    std::unique_ptr<TPicture> FPicture, FPictureDisabled;
    std::unique_ptr<TTimer> FLeaveTimer;
    bool FLoadedDown = false;
    bool FDropDownSplit = true;
    int FImageIndex = -1;
    std::unique_ptr<TStyHintInfo> FOfficeHint;
    std::unique_ptr<TStyToolBarButtonDrawPosition> FDrawPosition;
    // The press that just came down hit the drop-down part, or a menu button.
    bool FDropDownPressed = false;
    bool FMenuPressed = false;
    // The menu bar's marks (the toolbar sets them): the item the button stands for, made by
    // the toolbar for its Menu, the coming press was simulated by the toolbar, the menu is
    // open, the press that follows belongs to the click that closed it.
    TMenuItem* FMenuItem = nullptr;
    bool FMenuItemButton = false;
    bool FSimulatedClick = false;
    bool FMenuDropped = false;
    bool FMenuClosedByClick = false;
    // Cleared by the destructor: code after a modal menu loop sees whether the button survived.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);

    friend class TStyCustomToolBar;
    friend class TStyToolBarMenuButton;
};

// The button follows its action's Checked (as Down) and GroupIndex while it still shows them.
class TStyToolBarButtonActionLink : public TControlActionLink {
public:
    explicit TStyToolBarButtonActionLink(TStyCustomToolBarButton* AClient)
        : TControlActionLink(AClient), FClient(AClient) {}
    const char* ClassName() const override { return "TStyToolBarButtonActionLink"; }

    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

private:
    TStyCustomToolBarButton* FClient;
};

class TStyToolBarButton : public TStyCustomToolBarButton {
public:
    using TStyCustomToolBarButton::TStyCustomToolBarButton;
    const char* ClassName() const override { return "TStyToolBarButton"; }
};
