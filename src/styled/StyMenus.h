// The styled menus' styler: a non-visual component that holds a menu's whole look in its
// appearance objects (StyMenuAppearance.h) and that several menus may share. A menu bound to it
// is refreshed after every change of its look.
#pragma once

#include "platform/gdiplus/GdipObjects.h"
#include "styled/StyMenuAppearance.h"
#include "ui/Component.h"
#include "ui/Menus.h"

#include <memory>
#include <string>

class TCustomImageList;

namespace StyMenus {

class TCustomStyMenuStyler : public TComponent {
public:
    explicit TCustomStyMenuStyler(TComponent* AOwner);
    ~TCustomStyMenuStyler() override;
    const char* ClassName() const override { return "TCustomStyMenuStyler"; }

    // From any styler (not only a published one, so that a popup menu's internal styler can be
    // copied too): the appearance objects through their writers, then Font and UseSystemFont.
    // NotesFont, AntiAlias, MenuBorderColor and ButtonAppearance are not copied.
    void Assign(TPersistent* Source) override;

    TSideBar* SideBar() const { return FSideBar.get(); }
    void SetSideBar(TSideBar* Value);
    TBackground* Background() const { return FBackground.get(); }
    void SetBackground(TBackground* Value);
    TIconBar* IconBar() const { return FIconBar.get(); }
    void SetIconBar(TIconBar* Value);
    TSelectedItem* SelectedItem() const { return FSelectedItem.get(); }
    void SetSelectedItem(TSelectedItem* Value);
    TRootItem* RootItem() const { return FRootItem.get(); }
    void SetRootItem(TRootItem* Value);
    TMenuGlyphs* Glyphs() const { return FGlyphs.get(); }
    void SetGlyphs(TMenuGlyphs* Value);
    TSeparator* Separator() const { return FSeparator.get(); }
    void SetSeparator(TSeparator* Value);
    // A copy of the screen's menu font at first.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TColor MenuBorderColor() const { return FMenuBorderColor; }
    void SetMenuBorderColor(TColor Value) { FMenuBorderColor = Value; }
    // The screen's menu font 2 points smaller, in grey, at first.
    TFont* NotesFont() const { return FNotesFont.get(); }
    void SetNotesFont(TFont* Value);
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    TButtonAppearance* ButtonAppearance() const { return FButtonAppearance.get(); }
    void SetButtonAppearance(TButtonAppearance* Value);

    // The menu the styler is bound to (null until a menu binds it): its appearance objects
    // refresh that menu. Binding sets the reference of the styler and of every object.
    TMenu* Menu() const { return FMenu; }
    void SetMenu(TMenu* Value);
    // Refreshes the bound menu (nothing when none); Rebuild: its items are measured again.
    void RefreshMenu(bool Rebuild);
    // The drop-down background picture as last composed, resized on demand by the drawing.
    TBitmap* BackgroundCache() const { return FBackgroundCache.get(); }

private:
    // In this order of creation.
    std::unique_ptr<TSideBar> FSideBar;
    std::unique_ptr<TBackground> FBackground;
    std::unique_ptr<TIconBar> FIconBar;
    std::unique_ptr<TSelectedItem> FSelectedItem;
    std::unique_ptr<TRootItem> FRootItem;
    std::unique_ptr<TMenuGlyphs> FGlyphs;
    std::unique_ptr<TSeparator> FSeparator;
    std::unique_ptr<TFont> FFont;
    bool FUseSystemFont = true;
    TColor FMenuBorderColor = 0x7C7C94;
    TMenu* FMenu = nullptr;
    std::unique_ptr<TBitmap> FBackgroundCache;
    std::unique_ptr<TFont> FNotesFont;
    TAntiAlias FAntiAlias = TAntiAlias::aaNone;
    std::unique_ptr<TButtonAppearance> FButtonAppearance;
};

// The styler the forms place: publishes every property and adds nothing.
class TStyMenuStyler : public TCustomStyMenuStyler {
public:
    using TCustomStyMenuStyler::TCustomStyMenuStyler;
    const char* ClassName() const override { return "TStyMenuStyler"; }
};

// What the drawing engine and the appearance objects reach a styled menu through, from one of
// its items or from a styler's menu.
class IStyledMenu {
public:
    virtual ~IStyledMenu() = default;
    virtual TMenu* MenuObject() = 0;
    // The styler set through MenuStyler (null when none); the one everything is drawn from (the
    // linked one, else the menu's internal one).
    virtual TCustomStyMenuStyler* MenuStyler() const = 0;
    virtual TCustomStyMenuStyler* CurrentStyler() const = 0;
    virtual void SetMenuStyler(TCustomStyMenuStyler* Value) = 0;
    // Captions split at the two characters "\n" into caption and notes lines.
    virtual bool ShowNotes() const = 0;
    virtual void SetShowNotes(bool Value) = 0;
    // Shortcut texts with the keyboard layout's key names.
    virtual bool IntlKeybShortCuts() const = 0;
    virtual void SetIntlKeybShortCuts(bool Value) = 0;
    // The pictures of disabled items (null: the item's own list draws them greyed).
    virtual TCustomImageList* DisabledImages() const = 0;
};

// The styled menu of an item (its parent menu), or null when that is not a styled one.
IStyledMenu* StyledMenuOf(const TMenuItem* Item);
IStyledMenu* StyledMenu(TMenu* Menu);

// The menu parts both styled menus share: the styler link with the internal default styler,
// notes, international shortcut texts and the disabled-item pictures.
class TStyMenuLink {
public:
    TStyMenuLink(TMenu* AMenu, bool PublishedInternal);
    ~TStyMenuLink();
    TCustomStyMenuStyler* MenuStyler() const { return FLinked; }
    TCustomStyMenuStyler* CurrentStyler() const { return FCurrent; }
    // Raises nothing; see TStyMainMenu::SetMenuStyler.
    void SetMenuStyler(TCustomStyMenuStyler* Value);
    // The linked styler or the disabled images went away.
    void Removed(TComponent* AComponent);
    // After loading: the internal styler goes when a linked one took its place.
    void Loaded();
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    bool ShowNotes = true;
    bool IntlKeybShortCuts = false;
    // Called after the current styler was bound (the main menu follows its font).
    std::function<void(TCustomStyMenuStyler* Styler)> OnBound;

private:
    void MakeInternal();
    void FreeInternal();
    void Bind();
    TMenu* FMenu;
    bool FPublishedInternal;
    TCustomStyMenuStyler* FLinked = nullptr;
    TCustomStyMenuStyler* FInternal = nullptr;
    TCustomStyMenuStyler* FCurrent = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    bool FClosing = false;
};

// "2.5.2.0" from the version number's four bytes, highest first.
std::string VersionText(uint32_t Version);

// What both styled menus add to their framework menu: always owner-drawn, the styler link and the
// settings the engine reads.
template <class TBaseMenu>
class TStyledMenu : public TBaseMenu, public IStyledMenu {
public:
    TStyledMenu(TComponent* AOwner, bool PublishedInternal);

    TMenu* MenuObject() override { return this; }
    TCustomStyMenuStyler* MenuStyler() const override { return FLink.MenuStyler(); }
    TCustomStyMenuStyler* CurrentStyler() const override { return FLink.CurrentStyler(); }
    // The same styler again changes nothing; another one replaces the internal styler (which is
    // freed); nil brings a new internal styler (the default look). Then the current styler is
    // bound to this menu and the menu refreshed.
    void SetMenuStyler(TCustomStyMenuStyler* Value) override { FLink.SetMenuStyler(Value); }
    bool ShowNotes() const override { return FLink.ShowNotes; }
    void SetShowNotes(bool Value) override { FLink.ShowNotes = Value; }
    bool IntlKeybShortCuts() const override { return FLink.IntlKeybShortCuts; }
    void SetIntlKeybShortCuts(bool Value) override { FLink.IntlKeybShortCuts = Value; }
    TCustomImageList* DisabledImages() const override { return FLink.DisabledImages(); }
    void SetDisabledImages(TCustomImageList* Value) { FLink.SetDisabledImages(Value); }
    virtual uint32_t GetVersionNr() const { return 0x02050200; }
    // Read-only in effect: writing is ignored.
    std::string Version() const { return VersionText(GetVersionNr()); }
    void SetVersion(const std::string&) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Owner-drawn again, every item with the drawing handlers, and the internal styler gone when
    // a linked one took its place.
    void Loaded() override;
    TStyMenuLink FLink;
};

class TStyMainMenu : public TStyledMenu<TMainMenu> {
public:
    explicit TStyMainMenu(TComponent* AOwner);
    ~TStyMainMenu() override;
    const char* ClassName() const override { return "TStyMainMenu"; }

    // The window-list rebuild bracket: while it is open, changed items get the drawing handlers;
    // its end attaches them to every item and redraws the menu bar.
    void BeginMenuUpdate();
    void EndMenuUpdate();
    bool Updating() const { return FUpdating; }

protected:
    void Loaded() override;
    void MenuChanged() override;
    // The framework's plain window list, until the menu keeps its own (after WM_MDIREFRESHMENU).
    void AddExtraEntries(TMenuItem* Item, HMENU Menu) override;

private:
    bool FUpdating = false;
    int FUpdateCount = 0;
};

class TStyPopupMenu : public TStyledMenu<TPopupMenu> {
public:
    explicit TStyPopupMenu(TComponent* AOwner);
    const char* ClassName() const override { return "TStyPopupMenu"; }

    // Nothing without items. The point moves right so that the drop-down, whose right part the
    // styled look leaves out, still meets it (see PopupPosition), then the menu pops up there.
    void Popup(int X, int Y) override;
    virtual void PopupAtPoint(TPoint P) { Popup(P.X, P.Y); }
    // Where Popup shows the menu for (X, Y), its first item FirstWidth wide, on a desktop
    // DesktopWidth pixels wide.
    TPoint PopupPosition(int X, int Y, int FirstWidth, int DesktopWidth) const;

protected:
    void MenuChanged() override;
};

}  // namespace StyMenus

using StyMenus::TCustomStyMenuStyler;
using StyMenus::TStyMainMenu;
using StyMenus::TStyMenuStyler;
using StyMenus::TStyPopupMenu;
