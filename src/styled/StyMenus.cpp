/*
 * Carries the look of the styled menus and links it to the menus that are drawn with it. The
 * styler's setters copy into appearance objects it owns, then refresh the menu it is bound to.
 * Each styled menu holds a link whose current styler is either a linked one or an internal
 * default. When a linked styler is freed, the menu's notification reaches the link, which falls
 * back to a new internal one. Loading and item changes attach the drawing handlers to the items,
 * and a popup is measured and shifted sideways before it opens.
 */
#include "styled/StyMenus.h"

#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "styled/StyMenuHooks.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/ImgList.h"
#include "ui/Screen.h"

#include <algorithm>

namespace StyMenus {

// ---- TCustomStyMenuStyler ----

TCustomStyMenuStyler::TCustomStyMenuStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FSideBar(std::make_unique<TSideBar>()),
      FBackground(std::make_unique<TBackground>()),
      FIconBar(std::make_unique<TIconBar>()),
      FSelectedItem(std::make_unique<TSelectedItem>()),
      FRootItem(std::make_unique<TRootItem>()),
      FGlyphs(std::make_unique<TMenuGlyphs>()),
      FSeparator(std::make_unique<TSeparator>()),
      FFont(std::make_unique<TFont>()),
      FBackgroundCache(std::make_unique<TBitmap>()),
      FNotesFont(std::make_unique<TFont>()),
      FButtonAppearance(std::make_unique<TButtonAppearance>()) {
    FFont->Assign(Screen->MenuFont());
    FNotesFont->Assign(Screen->MenuFont());
    // The size is derived from the copy just taken, so the order matters: a 9 point menu font
    // gives 7 point notes.
    FNotesFont->SetSize(FNotesFont->Size() - 2);
    FNotesFont->SetColor(0x808080);
}

TCustomStyMenuStyler::~TCustomStyMenuStyler() = default;

// The binding to a menu is left as it is, so this styler goes on refreshing its own menu and not
// the source's. A source of another type goes to the base class.
void TCustomStyMenuStyler::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCustomStyMenuStyler*>(Source);
    if (!S) {
        TComponent::Assign(Source);
        return;
    }
    SetBackground(S->Background());
    SetIconBar(S->IconBar());
    SetSelectedItem(S->SelectedItem());
    SetRootItem(S->RootItem());
    SetGlyphs(S->Glyphs());
    SetSideBar(S->SideBar());
    SetSeparator(S->Separator());
    // Assigned directly, without a refresh of its own. The SetUseSystemFont call after it rebuilds
    // the menu, and by then both font settings are in place.
    FFont->Assign(S->Font());
    SetUseSystemFont(S->UseSystemFont());
}

// The owned object is filled and never replaced, so a pointer obtained from SideBar() stays valid
// for the styler's lifetime. The other appearance setters work the same way.
void TCustomStyMenuStyler::SetSideBar(TSideBar* Value) {
    FSideBar->Assign(Value);
    RefreshMenu(true);
}

void TCustomStyMenuStyler::SetBackground(TBackground* Value) {
    FBackground->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetIconBar(TIconBar* Value) {
    FIconBar->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetSelectedItem(TSelectedItem* Value) {
    FSelectedItem->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetRootItem(TRootItem* Value) {
    FRootItem->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetGlyphs(TMenuGlyphs* Value) {
    FGlyphs->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetSeparator(TSeparator* Value) {
    FSeparator->Assign(Value);
    RefreshMenu(false);
}

void TCustomStyMenuStyler::SetFont(TFont* Value) {
    FFont->Assign(Value);
    RefreshMenu(true);
}

void TCustomStyMenuStyler::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    RefreshMenu(true);
}

void TCustomStyMenuStyler::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    RefreshMenu(true);
}

void TCustomStyMenuStyler::SetAntiAlias(TAntiAlias Value) {
    FAntiAlias = Value;
    RefreshMenu(true);
}

void TCustomStyMenuStyler::SetButtonAppearance(TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }

// Only sets references, null included; refreshing is left to the caller, as TStyMenuLink::Bind
// does. A new appearance object has to join this list, or it will not know its menu.
void TCustomStyMenuStyler::SetMenu(TMenu* Value) {
    FMenu = Value;
    TMenuPart* Parts[] = {FSideBar.get(), FBackground.get(),   FIconBar.get(),        FSelectedItem.get(),
                          FRootItem.get(), FGlyphs.get(),      FSeparator.get(),      FButtonAppearance.get()};
    for (TMenuPart* Part : Parts) Part->SetMenu(Value);
}

void TCustomStyMenuStyler::RefreshMenu(bool Rebuild) { RefreshMenuOf(FMenu, Rebuild); }

}  // namespace StyMenus

// ---- The styled menus ----

namespace StyMenus {

// Null for a plain menu and also for a null one, since dynamic_cast passes null through.
IStyledMenu* StyledMenu(TMenu* Menu) { return dynamic_cast<IStyledMenu*>(Menu); }

IStyledMenu* StyledMenuOf(const TMenuItem* Item) { return Item ? StyledMenu(Item->GetParentMenu()) : nullptr; }

std::string VersionText(uint32_t Version) {
    std::string Text;
    // For 0x02050200 the shifts 24, 16, 8 and 0 give 2, 5, 2 and 0. A zero byte is still written,
    // so there are always four numbers.
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        if (!Text.empty()) Text += '.';
        Text += std::to_string((Version >> Shift) & 0xFF);
    }
    return Text;
}

// ---- TStyMenuLink ----

TStyMenuLink::TStyMenuLink(TMenu* AMenu, bool PublishedInternal) : FMenu(AMenu), FPublishedInternal(PublishedInternal) {
    SwitchMenuAnimationOff();
    MakeInternal();
    FCurrent = FInternal;
    // Binds without Bind(), because OnBound cannot be set yet while the link is being constructed.
    FCurrent->SetMenu(FMenu);
}

TStyMenuLink::~TStyMenuLink() {
    // Set before anything is released, so that a removal notice arriving during the teardown makes
    // Removed return at once and no new internal styler is created.
    FClosing = true;
    if (FLinked) {
        FLinked->RemoveFreeNotification(FMenu);
        // A shared styler may have been bound to another menu since; that menu's reference must
        // survive.
        if (FLinked->Menu() == FMenu) FLinked->SetMenu(nullptr);
    }
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(FMenu);
    FreeInternal();
}

void TStyMenuLink::MakeInternal() {
    // An existing internal styler is kept, so callers need not check first.
    if (FInternal) return;
    FInternal = FPublishedInternal ? new TStyMenuStyler(FMenu) : new TCustomStyMenuStyler(FMenu);
    FInternal->SetName("InternalMenuStyler");
}

void TStyMenuLink::FreeInternal() {
    TCustomStyMenuStyler* Old = FInternal;
    // Cleared before Free(), so code reached while the styler is being destroyed finds no internal
    // styler here.
    FInternal = nullptr;
    if (Old) Old->Free();
}

// FCurrent must already be the new styler. The menu reference is set before the refresh and the
// callback, since both may draw on it.
void TStyMenuLink::Bind() {
    FCurrent->SetMenu(FMenu);
    RefreshMenuOf(FMenu, false);
    if (OnBound) OnBound(FCurrent);
}

void TStyMenuLink::SetMenuStyler(TCustomStyMenuStyler* Value) {
    if (Value == FLinked) return;
    if (FLinked) {
        FLinked->RemoveFreeNotification(FMenu);
        // A styler shared with other menus keeps no reference to a menu that let it go.
        if (FLinked->Menu() == FMenu) FLinked->SetMenu(nullptr);
    }
    if (Value) {
        // An internal styler that is still loading is kept alive here; Loaded() frees it once
        // loading is over.
        if (FInternal && !FInternal->HasState(csLoading)) FreeInternal();
        FLinked = Value;
        FCurrent = Value;
        // Asks for word of the styler's end, which arrives through TStyledMenu::Notification in
        // Removed.
        Value->FreeNotification(FMenu);
    } else {
        FLinked = nullptr;
        MakeInternal();
        FCurrent = FInternal;
    }
    Bind();
}

void TStyMenuLink::Removed(TComponent* AComponent) {
    if (FClosing || !AComponent) return;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    // No replacement is made for a component other than the linked styler, for a styler the menu
    // itself owns, or while the menu is being destroyed.
    if (AComponent != FLinked || FLinked->Owner() == FMenu || FMenu->HasState(csDestroying)) return;
    FLinked = nullptr;
    MakeInternal();
    FCurrent = FInternal;
    Bind();
}

void TStyMenuLink::Loaded() {
    if (FLinked && FInternal) FreeInternal();
}

void TStyMenuLink::SetDisabledImages(TCustomImageList* Value) {
    if (FDisabledImages == Value) return;
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(FMenu);
    FDisabledImages = Value;
    if (FDisabledImages) FDisabledImages->FreeNotification(FMenu);
}

// ---- TStyledMenu ----

template <class TBaseMenu>
TStyledMenu<TBaseMenu>::TStyledMenu(TComponent* AOwner, bool PublishedInternal)
    : TBaseMenu(AOwner), FLink(this, PublishedInternal) {
    this->SetOwnerDraw(true);
}

template <class TBaseMenu>
void TStyledMenu<TBaseMenu>::Notification(TComponent* AComponent, TOperation Operation) {
    TBaseMenu::Notification(AComponent, Operation);
    if (Operation == opRemove) FLink.Removed(AComponent);
}

template <class TBaseMenu>
void TStyledMenu<TBaseMenu>::Loaded() {
    TBaseMenu::Loaded();
    // Set again after the base class has loaded, so the constructor's setting holds whatever was
    // loaded.
    this->SetOwnerDraw(true);
    AttachMenuHandlers(this, nullptr);
    FLink.Loaded();
}

// The template's member functions are defined in this source file, so each base menu needs an
// instantiation here; another base would otherwise fail to link.
template class TStyledMenu<TMainMenu>;
template class TStyledMenu<TPopupMenu>;

// ---- TStyMainMenu ----

TStyMainMenu::TStyMainMenu(TComponent* AOwner) : TStyledMenu(AOwner, true) {
    // The current styler's font change re-measures the bar.
    FLink.OnBound = [](TCustomStyMenuStyler* Styler) {
        // The menu is looked up when the font changes, not when the handler is set, so a shared
        // styler refreshes the menu it was bound to last.
        Styler->Font()->OnChange = [Styler](TObject*) { RefreshMenuOf(Styler->Menu(), false); };
    };
    // The link bound its first styler before OnBound existed, so the handler is applied to that
    // one by hand.
    FLink.OnBound(FLink.CurrentStyler());
}

TStyMainMenu::~TStyMainMenu() { ReleaseMDIClient(this); }

void TStyMainMenu::Loaded() {
    TStyledMenu::Loaded();
    if (Items()->Count() > 0) {
        // The menu bar is made again with owner-drawn items.
        TMenuItem* First = Items()->Items(0);
        const bool Shown = First->Visible();
        // Flipped and then restored, so the item ends as it began: true, false, true, or the
        // reverse for a hidden one.
        First->SetVisible(!Shown);
        First->SetVisible(Shown);
        RefreshMenuOf(this, false);
    }
}

void TStyMainMenu::MenuChanged() {
    // Every item gets the drawing handlers, also one added outside a window-list rebuild.
    AttachMenuHandlers(this, nullptr);
    // Inside an update bracket the refresh is skipped, as EndMenuUpdate redraws the bar once for
    // all changes.
    if (!FUpdating) RefreshMenuOf(this, false);
    TMainMenu::MenuChanged();
}

void TStyMainMenu::AddExtraEntries(TMenuItem* Item, HMENU Menu) {
    // Once an item carrying the window-list mark exists, the framework's list is left out, so
    // windows are not listed twice.
    if (!FindItem(WindowListMark, fkShortCut)) TMainMenu::AddExtraEntries(Item, Menu);
}

// Brackets may nest: two begins count to 2, the first end leaves 1 and does nothing more, the
// second reaches 0 and finishes.
void TStyMainMenu::BeginMenuUpdate() {
    FUpdating = true;
    ++FUpdateCount;
}

void TStyMainMenu::EndMenuUpdate() {
    // The floor of 0 keeps an unmatched end from making the next bracket close too late.
    FUpdateCount = std::max(FUpdateCount - 1, 0);
    if (FUpdateCount > 0) return;
    AttachMenuHandlers(this, nullptr);
    if (TCustomForm* F = Form(); F && F->HandleAllocated()) DrawMenuBar(F->Handle());
    // Cleared last, so item changes raised while the handlers are attached do not trigger a
    // refresh of their own.
    FUpdating = false;
}

// ---- TStyPopupMenu ----

TStyPopupMenu::TStyPopupMenu(TComponent* AOwner) : TStyledMenu(AOwner, false) {}

void TStyPopupMenu::MenuChanged() { AttachMenuHandlers(this, nullptr); }

TPoint TStyPopupMenu::PopupPosition(int X, int Y, int FirstWidth, int DesktopWidth) const {
    constexpr int Strip = 17, Margin = 34;
    // With a desktop 1920 wide, a left-aligned menu at 1800 with an item 80 wide gives 1800 + 80 +
    // 17 + 34 = 1931, so X becomes 1817. Right-aligned at 200 with width 100, 66 pixels remain on
    // the left, so X becomes 217. Otherwise these two alignments keep X.
    if ((Alignment() == paRight && X - FirstWidth - Margin >= 0) ||
        (Alignment() == paLeft && X + FirstWidth + Strip + Margin >= DesktopWidth))
        X += Strip;
    else if (Alignment() == paCenter)
        X += 8;
    // The shift can pass the right edge: 1910 + 17 = 1927 is brought back to 1919 on that desktop.
    return {std::min(X, DesktopWidth - 1), Y};
}

void TStyPopupMenu::Popup(int X, int Y) {
    // The measuring below reads item 0, so an empty menu has to leave here.
    if (Items()->Count() == 0) return;
    MEASUREITEMSTRUCT Measure;
    Measure.CtlType = ODT_MENU;
    Measure.itemID = Items()->Items(0)->Command();
    // Starting values, which remain in force if nobody answers the measure message.
    Measure.itemWidth = 10;
    Measure.itemHeight = 10;
    SendMessage(PopupList().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
    const TPoint At = PopupPosition(X, Y, static_cast<int>(Measure.itemWidth), Screen->DesktopRect().Right);
    TPopupMenu::Popup(At.X, At.Y);
}

}  // namespace StyMenus
