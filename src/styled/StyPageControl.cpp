/*
 * Keeps an ordered list of pages in step with the platform tab control's tabs and decides which
 * page is shown. FPages and each page's FTabShowing flag are the shared state: tab indexes are
 * counted from them, so they have to match the platform's tabs whenever an index is passed across.
 * A click reaches CanChange for the veto and then Change, which goes through UpdateActivePage and
 * SelectPage to ChangeActivePage, where pages are shown, hidden and given the focus. Keyboard
 * changes set the tab index first and join the same path at Change. The platform sizes its tabs
 * from texts and an image list prepared here, while hover and close button state only causes
 * single tabs to be repainted.
 */
#include "styled/StyPageControl.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Exceptions.h"
#include "styled/StyTabDraw.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

using namespace StyPages;

namespace {

constexpr const char* SInvalidPageIndex = "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";
constexpr const char* SDisableActiveTab = "Can not disable active tab.";
constexpr const char* SSplitLineStyle = "TabSplitLine must be false when TabStyle is tsDotNet/tsDelphi";

// Text without its last Count characters (UTF-8 sequences count as one).
std::string DropLastChars(const std::string& Text, int Count) {
    size_t End = Text.size();
    for (int I = 0; I < Count && End > 0; ++I) {
        // Steps back one byte, then the loop below skips UTF-8 continuation bytes. For "aé" (3
        // bytes) and Count 1, End goes from 3 to 2, then to 1 on the lead byte, leaving "a". A
        // text shorter than Count becomes empty.
        --End;
        while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80) --End;
    }
    return Text.substr(0, End);
}

}  // namespace

// ---- TTabMargin ----

void TTabMargin::Assign(TPersistent* Source) {
    // The fields are written directly, not through the setters, so the page control resizes its
    // tabs once instead of up to three times.
    if (auto* M = dynamic_cast<TTabMargin*>(Source)) {
        FLeftMargin = M->FLeftMargin;
        FTopMargin = M->FTopMargin;
        FRightMargin = M->FRightMargin;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TTabMargin::SetLeftMargin(int Value) {
    if (FLeftMargin == Value) return;
    FLeftMargin = Value;
    Changed();
}

void TTabMargin::SetTopMargin(int Value) {
    if (FTopMargin == Value) return;
    FTopMargin = Value;
    Changed();
}

void TTabMargin::SetRightMargin(int Value) {
    if (FRightMargin == Value) return;
    FRightMargin = Value;
    Changed();
}

void TTabMargin::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TStyTabSheet ----

TStyTabSheet::TStyTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    // A page starts hidden; ChangeActivePage makes it visible when it becomes the active one.
    FVisible = false;
    FColor = clBtnFace;
    FParentColor = false;
    SetAlign(alClient);
}

// RemovePage takes the page out of the control's list, so no dangling pointer stays there.
// FPageControl is null here if the control was destroyed first, because its destructor detaches
// the pages.
TStyTabSheet::~TStyTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

// The old control is left before the new parent is set, and RemovePage resets FPageControl.
// InsertPage comes last and sets it again, so with a null argument the page ends up without a
// control.
void TStyTabSheet::SetPageControl(TStyPageControl* APageControl) {
    if (FPageControl == APageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    SetParent(APageControl);
    if (APageControl) APageControl->InsertPage(this);
}

int TStyTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& P = FPageControl->FPages;
    return static_cast<int>(std::find(P.begin(), P.end(), this) - P.begin());
}

// Value is the position after the move: with pages A B C D, moving A to 2 erases it (B C D) and
// inserts it before D, giving B C A D. An index outside the list throws before anything changes.
void TStyTabSheet::SetPageIndex(int Value) {
    if (!FPageControl) return;
    auto& P = FPageControl->FPages;
    const int Last = static_cast<int>(P.size()) - 1;
    if (Value < 0 || Value > Last) throw EListError(SInvalidPageIndex, {Value, Last});
    // Taken before the list changes, because TabIndex counts the shown pages in FPages. MoveTab
    // needs the old and the new tab position, which differ from page indexes when pages are
    // hidden.
    const int OldTab = TabIndex();
    P.erase(std::find(P.begin(), P.end(), this));
    P.insert(P.begin() + Value, this);
    if (FTabShowing) FPageControl->MoveTab(OldTab, TabIndex());
}

// Counts the shown pages before this one. With A shown, B hidden and C shown, C has page index 2
// but tab index 1. FPageControl is not checked for null because FTabShowing is true only while the
// page belongs to a control.
int TStyTabSheet::TabIndex() const {
    if (!FTabShowing) return -1;
    int N = 0;
    for (TStyTabSheet* S : FPageControl->FPages) {
        if (S == this) return N;
        if (S->FTabShowing) ++N;
    }
    return -1;
}

// Without a close button the last two characters are dropped, so "Options" gives "Optio" and a
// caption of two characters gives an empty text. TabLength measures the full caption separately.
std::string TStyTabSheet::TabText() const {
    const std::string& C = Caption();
    return FShowClose ? C + " " : DropLastChars(C, 2);
}

void TStyTabSheet::SetImageIndex(int Value) {
    FImageIndex = Value;
    UpdateTabText();
}

void TStyTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    UpdateTabShowing();
}

// The active page is refused before the flag changes, so a failed call leaves the page as it was.
// ChangeActivePage turns down pages whose flag is false.
void TStyTabSheet::SetTabEnable(bool Value) {
    if (!Value && FPageControl && FPageControl->FActivePage == this) throw Exception(SDisableActiveTab);
    FTabEnable = Value;
    RepaintControl();
}

void TStyTabSheet::SetShowClose(bool Value) {
    FShowClose = Value;
    UpdateTabText();
    RepaintControl();
}

void TStyTabSheet::SetTextColor(TColor Value) {
    FTextColor = Value;
    RepaintControl();
}

void TStyTabSheet::SetTabColor(TColor Value) {
    FTabColor = Value;
    RepaintControl();
}

void TStyTabSheet::SetTabColorTo(TColor Value) {
    FTabColorTo = Value;
    RepaintControl();
}

void TStyTabSheet::SetTabGradientDirection(TGradientDirection Value) {
    if (FTabGradientDirection == Value) return;
    FTabGradientDirection = Value;
    RepaintControl();
}

// Two windows are repainted: the page, whose background uses the colour, and the page control
// around it.
void TStyTabSheet::SetColorTo(TColor Value) {
    FColorTo = Value;
    Invalidate();
    RepaintControl();
}

void TStyTabSheet::RepaintControl() {
    if (FPageControl) FPageControl->Invalidate();
}

// Brings the platform's tab in line with whether the page has a control and is meant to be
// visible. Calling it again without a change does nothing.
void TStyTabSheet::UpdateTabShowing() {
    const bool Show = FPageControl && FTabVisible;
    if (Show == FTabShowing) return;
    TStyPageControl* PC = FPageControl;
    if (Show) {
        // Set before TabIndex is called, which returns -1 for a page whose tab is not showing.
        FTabShowing = true;
        PC->InsertTab(TabIndex(), TabText());
        SendHighlight();
        return;
    }
    // The index and the active state are read while the tab still exists. After the deletion,
    // UpdateActivePage follows whatever tab index the platform then reports.
    const int Index = TabIndex();
    const bool WasActive = PC->TabIndex() == Index;
    FTabShowing = false;
    PC->DeleteTab(Index);
    if (WasActive) PC->UpdateActivePage();
}

// While the page is being read from a stream only the flag is stored; TStyPageControl::Loaded
// sends it to the platform later.
void TStyTabSheet::SetHighlighted(bool Value) {
    FHighlighted = Value;
    if (!HasState(csReading)) SendHighlight();
}

void TStyTabSheet::SendHighlight() {
    if (FTabShowing) FPageControl->TCustomTabControl::SetHighlighted(TabIndex(), FHighlighted);
}

// Called after changes to the caption, close button, active page or active font. The active page's
// text also gets padding blanks, and the platform is only written to when the text really differs.
void TStyTabSheet::UpdateTabText() {
    if (!FTabShowing) return;
    std::string Text = TabText();
    if (FPageControl->FActivePage == this) Text += FPageControl->ActivePadding(Caption());
    const int Index = TabIndex();
    if (FPageControl->Tab(Index) != Text) FPageControl->SetTab(Index, Text);
}

void TStyTabSheet::DoShowing(bool Shown) {
    TNotifyEvent& Event = Shown ? OnShow : OnHide;
    // The events are held back while the page is being destroyed.
    if (!Event || HasState(csDestroying)) return;
    // A failing handler is reported to the application and goes no further. Otherwise it would
    // break off ChangeActivePage halfway, with both pages visible and FActivePage still the old
    // one.
    try {
        Event(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TStyTabSheet::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetColor(FColor);
    C->FillRect(R);
    if (FColorTo != clNone) DrawGradient(C, FColor, FColorTo, false, R, 64);
}

// Caption, colour and enabled changes also affect the tab, which the page control paints, so they
// are passed on there before the normal handling.
void TStyTabSheet::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_TEXTCHANGED: UpdateTabText(); break;
        case CM_COLORCHANGED: RepaintControl(); break;
        case CM_ENABLEDCHANGED: RepaintControl(); break;
        default: break;
    }
    TCustomControl::Dispatch(Message);
}

// ---- TStyPageControl ----

TStyPageControl::TStyPageControl(TComponent* AOwner)
    : TCustomTabControl(AOwner),
      FActiveFont(std::make_unique<TFont>()),
      FCloseGlyph(std::make_unique<TBitmap>()),
      FTabBackGround(std::make_unique<TBitmap>()),
      FTabBackGroundActive(std::make_unique<TBitmap>()),
      FTabMargin(std::make_unique<TTabMargin>()) {
    // An image list used only for its size, which makes the platform leave room for pictures and
    // margins. UpdateSizingImages sets the real size.
    FSizingImages = new TCustomImageList(1, 1, this);
    TCustomTabControl::SetImages(FSizingImages);
    FActiveFont->SetName("Tahoma");
    // Hooked up after the name is set, so the constructor's own change does not run FontChanged.
    FActiveFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    FTabMargin->OnChange = [this](TObject*) {
        UpdateSizingImages();
        Invalidate();
    };
    // Matches the initial FTabBorder3D of false; SetTabBorder3D keeps the two opposite.
    SetOwnerDraw(true);
}

// Pages can outlive the control. Clearing their link keeps ~TStyTabSheet from calling RemovePage
// on a destroyed control, and closed pages must no longer notify it.
TStyPageControl::~TStyPageControl() {
    for (TStyTabSheet* S : FPages) {
        S->FPageControl = nullptr;
        S->FTabShowing = false;
    }
    for (auto& Closed : FClosedPages) Closed.second->RemoveFreeNotification(this);
}

void TStyPageControl::Loaded() {
    TCustomTabControl::Loaded();
    // Delivers the highlights that SetHighlighted held back while the pages were being read.
    for (TStyTabSheet* S : FPages) S->SendHighlight();
    UpdateSizingImages();
    FLoaded = true;
    UpdateTabTexts();
}

TStyTabSheet* TStyPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) throw EListError(SListIndexError, {Index});
    return FPages[static_cast<size_t>(Index)];
}

// The page has to be in FPages and know its control before UpdateTabShowing runs, since the new
// tab's index is counted from the list.
void TStyPageControl::InsertPage(TStyTabSheet* Page) {
    FPages.push_back(Page);
    Page->FPageControl = this;
    Page->UpdateTabShowing();
    // A text colour of 0 and tab colours of clNone count as not set and take the control's
    // defaults; other values stay.
    if (Page->FTextColor == 0) Page->FTextColor = FDefaultTextColor;
    if (Page->FTabColor == clNone) Page->FTabColor = FDefaultTabColor;
    if (Page->FTabColorTo == clNone) Page->FTabColorTo = FDefaultTabColorTo;
    Invalidate();
}

// Used both when a page moves away and when it is destroyed. The tab is deleted directly, not
// through UpdateTabShowing, so the active page is dealt with once, at the end.
void TStyPageControl::RemovePage(TStyTabSheet* Page) {
    // Looked up while Page is still in the list, because the search starts from its position.
    TStyTabSheet* Next = FActivePage == Page ? FindNextPage(Page, true) : nullptr;
    if (Page->FTabShowing) {
        const int Index = Page->TabIndex();
        Page->FTabShowing = false;
        DeleteTab(Index);
    }
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    if (FActivePage == Page) {
        if (Next) SelectPage(Next);
        else ClearActivePage();
    }
    Invalidate();
}

TStyTabSheet* TStyPageControl::FindNextPage(TStyTabSheet* CurPage, bool GoForward) const {
    const int N = PageCount();
    if (N == 0) return nullptr;
    const auto It = std::find(FPages.begin(), FPages.end(), CurPage);
    // A page not in the list, or null, starts just outside the range: forward from N - 1, so the
    // first step gives 0, and backward from 0, so it gives N - 1. The loop ends after one round or
    // on reaching CurPage.
    int I = It == FPages.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - FPages.begin());
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I + N - 1) % N;
        TStyTabSheet* S = FPages[static_cast<size_t>(I)];
        if (S == CurPage) break;
        if (S->FTabShowing) return S;
    }
    return nullptr;
}

// The reverse of TStyTabSheet::TabIndex. The countdown moves only on shown pages: with A shown, B
// hidden and C shown, index 1 drops to 0 at A, skips B and matches C.
TStyTabSheet* TStyPageControl::PageOfTab(int TabIndex) const {
    if (TabIndex < 0) return nullptr;
    for (TStyTabSheet* S : FPages)
        if (S->FTabShowing && TabIndex-- == 0) return S;
    return nullptr;
}

bool TStyPageControl::FocusInside() const {
    TWinControl* Focus = FindControl(GetFocus());
    return Focus && (Focus == this || ContainsControl(Focus));
}

bool TStyPageControl::ChangeActivePage(TStyTabSheet* Page) {
    // Null, the page already active and a disabled tab are refused here, before anything has
    // changed.
    if (!Page || Page == FActivePage || !Page->FTabEnable) return false;
    TStyTabSheet* Old = FActivePage;
    const bool HadFocus = Old && Old->ContainsControl(FindControl(GetFocus()));
    Page->BringToFront();
    Page->SetVisible(true);
    // OnShow, and OnHide below, run while ActivePage still returns the old page.
    Page->DoShowing(true);
    // The focus leaves the old page before that page is hidden. If the new page cannot take it,
    // the page control does.
    if (HadFocus) {
        if (TCustomForm* Form = ::GetParentForm(this))
            Form->SetActiveControl(Page->CanFocus() ? static_cast<TWinControl*>(Page) : this);
    }
    if (Old) {
        Old->SetVisible(false);
        Old->DoShowing(false);
    }
    // Has to change before the two UpdateTabText calls, which pad only the active page's text: the
    // old tab loses its blanks and the new one gains them.
    FActivePage = Page;
    if (Old) Old->UpdateTabText();
    Page->UpdateTabText();
    if (HadFocus && Page->CanFocus()) Page->SelectNext(nullptr, true, true);
    InvalidateStrip();
    return true;
}

// The tab index is set even when the change was refused. After a click on a disabled tab the
// platform has already moved, and this puts it back on the active page's tab.
bool TStyPageControl::SelectPage(TStyTabSheet* Page) {
    const bool Changed = ChangeActivePage(Page);
    if (FActivePage) SetTabIndex(FActivePage->TabIndex());
    return Changed;
}

void TStyPageControl::ClearActivePage() {
    TStyTabSheet* Old = FActivePage;
    // Cleared first, so that UpdateTabText below no longer pads the old page's text.
    FActivePage = nullptr;
    SetTabIndex(-1);
    if (Old) {
        Old->SetVisible(false);
        Old->DoShowing(false);
        Old->UpdateTabText();
    }
    Invalidate();
}

// A change made by code does not ask OnCanChange. The inherited Change is called directly because
// the page is already selected and UpdateActivePage need not run again.
void TStyPageControl::SetActivePage(TStyTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    if (!Page) {
        ClearActivePage();
        return;
    }
    if (SelectPage(Page)) TCustomTabControl::Change();
}

void TStyPageControl::UpdateActivePage() {
    if (TStyTabSheet* Page = PageOfTab(TabIndex())) SelectPage(Page);
    else ClearActivePage();
}

// OnCanChange receives page indexes, not tab indexes. The inherited CanChange is asked only if the
// handler allows the change; calling it by its qualified name avoids a loop, since the override
// below calls this method.
bool TStyPageControl::CanChangeTo(int Target) {
    bool Allow = true;
    if (OnCanChange) OnCanChange(this, ActivePageIndex(), Target, Allow);
    return Allow && TCustomTabControl::CanChange();
}

bool TStyPageControl::CanChange() {
    // The platform does not say where it is going. For a click MouseDown has stored the page;
    // otherwise the neighbour is worked out, backward with Shift. With 3 pages, 2 wraps forward to
    // 0 and 0 wraps back to 2.
    int Target = FMouseTarget;
    if (Target < 0) {
        const int N = PageCount();
        Target = ActivePageIndex() + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        if (Target >= N) Target = 0;
        if (Target < 0) Target = N - 1;
    }
    return CanChangeTo(Target);
}

// The tab index has already moved. The active page is updated before the inherited Change, so an
// OnChange handler sees the new page.
void TStyPageControl::Change() {
    UpdateActivePage();
    TCustomTabControl::Change();
    InvalidateStrip();
}

void TStyPageControl::SelectNextPageByKey(bool GoForward) {
    TStyTabSheet* Next = FindNextPage(FActivePage, GoForward);
    if (!Next || !CanChangeTo(Next->PageIndex())) return;
    SetTabIndex(Next->TabIndex());
    Change();
}

int TStyPageControl::TabLength(int Index) {
    const int Platform = TCustomTabControl::TabLength(Index);
    const TStyTabSheet* Sheet = PageOfTab(Index);
    // Tabs painted by the platform or given a fixed width keep the platform's length.
    if (FTabBorder3D || TabWidth() > 0 || !Sheet) return Platform;
    TFont* Shown = Sheet == FActivePage ? FActiveFont.get() : Font();
    // With a close button, a caption 50 wide, a picture 16 wide and side margins of 3 each, the
    // length is 18 + 50 + 6 + 16 + 6 = 96. The platform's length wins if it is larger.
    int Length = (Sheet->FShowClose ? 18 : 4) + TextWidthIn(Shown, Sheet->Caption()) + 6;
    // On the left and right sides a tab's length runs vertically, so the picture's height counts
    // there.
    if (FImages && Sheet->FImageIndex >= 0)
        Length += TabPosition() == tpLeft || TabPosition() == tpRight ? FImages->Height() : FImages->Width();
    Length += FTabMargin->LeftMargin() + FTabMargin->RightMargin();
    return std::max(Platform, Length);
}

int TStyPageControl::GetImageIndex(int TabIndex) {
    if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(TabIndex);
    const TStyTabSheet* Page = PageOfTab(TabIndex);
    // A page without a picture has a negative index and reports 0 to the platform instead.
    return Page && Page->FImageIndex >= 0 ? Page->FImageIndex : 0;
}

void TStyPageControl::ClosePage(TStyTabSheet* Page) {
    if (!Page || Page->FPageControl != this) return;
    // Found before the handlers run and while Page is still in the list, which gives the search
    // its starting point.
    TStyTabSheet* Next = FindNextPage(Page, true);
    bool CanClose = true;
    if (Page->OnCanClose) Page->OnCanClose(Page, CanClose);
    if (!CanClose) return;
    if (Page->OnClose) Page->OnClose(Page);
    if (Next) SelectPage(Next);
    TCustomTabControl::Change();
    Invalidate();
    // MouseUp reads FCloseDown, so it must not keep pointing to a page that may be deleted next.
    if (FCloseDown == Page) FCloseDown = nullptr;
    // Deleting the page removes it from the list through its destructor. Otherwise it is detached
    // but stays alive, listed in FClosedPages under its current name until Notification reports
    // that it was freed.
    if (FFreeOnClose) {
        delete Page;
        return;
    }
    FClosedPages.emplace_back(Page->Name(), Page);
    Page->FreeNotification(this);
    Page->SetPageControl(nullptr);
}

// ---- Tab texts and sizes ----

std::string TStyPageControl::ActivePadding(const std::string& Text) {
    const TFontStyles Style = FActiveFont->Style();
    if (FTabBorder3D || !(Style.Contains(fsBold) || Style.Contains(fsItalic))) return {};
    // If the caption is 60 wide in the active font and 50 in the normal one, and a blank is 4
    // wide, three blanks (12) cover the difference of 10. A zero or negative difference adds none.
    const int Difference = TextWidthIn(FActiveFont.get(), Text) - TextWidthIn(Font(), Text);
    std::string Blanks;
    while (TextWidthIn(Font(), Blanks) < Difference) Blanks += ' ';
    return Blanks;
}

// With TabBorder3D the platform paints the text itself and needs the plain caption; otherwise the
// text only serves for sizing.
void TStyPageControl::UpdateTabTexts() {
    for (TStyTabSheet* S : FPages) {
        if (!S->FTabShowing) continue;
        if (FTabBorder3D) SetTab(S->TabIndex(), S->Caption());
        else S->UpdateTabText();
    }
}

// Must run after any change to the pictures, margins or tab side. Pictures of 16 x 16 with left
// and right margins of 4 give 24 x 16 for tabs at the top; at the sides the right and top margins
// add to the height. A size below 1 is raised to 1.
void TStyPageControl::UpdateSizingImages() {
    const int ImagesWidth = FImages ? FImages->Width() : 0;
    const int ImagesHeight = FImages ? FImages->Height() : 0;
    const TTabMargin& M = *FTabMargin;
    if (TabPosition() == tpTop || TabPosition() == tpBottom)
        FSizingImages->SetSize(std::max(1, ImagesWidth + M.RightMargin() + M.LeftMargin()), std::max(1, ImagesHeight));
    else
        FSizingImages->SetSize(std::max(1, ImagesWidth), std::max(1, ImagesHeight + M.RightMargin() + M.TopMargin()));
    // Handed over again so the platform takes up the new size. With TabBorder3D it keeps the real
    // pictures.
    if (!FTabBorder3D) TCustomTabControl::SetImages(FSizingImages);
}

// A new font can change how many blanks the active tab needs, so its text is worked out again.
void TStyPageControl::FontChanged(TObject*) {
    if (FActivePage) FActivePage->UpdateTabText();
    Invalidate();
}

// ---- Property writers ----

void TStyPageControl::SetActiveFont(TFont* Value) {
    // Assigned into the control's own font object, which keeps the OnChange hook from the
    // constructor.
    FActiveFont->Assign(Value);
    Invalidate();
}

void TStyPageControl::SetCloseGlyph(TBitmap* Value) {
    FCloseGlyph->Assign(Value);
    Invalidate();
}

void TStyPageControl::SetDefaultTextColor(TColor Value) {
    // Pages still showing the old default follow the new one, and others keep their colour. The
    // loop must run before the default is overwritten, or the old value to compare with is lost.
    for (TStyTabSheet* S : FPages)
        if (S->FTextColor == FDefaultTextColor) S->FTextColor = Value;
    FDefaultTextColor = Value;
    Invalidate();
}

void TStyPageControl::SetDefaultTabColor(TColor Value) {
    // Same rule as for the text colour: only pages whose colour equals the old default change.
    for (TStyTabSheet* S : FPages)
        if (S->FTabColor == FDefaultTabColor) S->FTabColor = Value;
    FDefaultTabColor = Value;
    Invalidate();
}

void TStyPageControl::SetDefaultTabColorTo(TColor Value) {
    for (TStyTabSheet* S : FPages)
        if (S->FTabColorTo == FDefaultTabColorTo) S->FTabColorTo = Value;
    FDefaultTabColorTo = Value;
    Invalidate();
}

void TStyPageControl::SetActiveColor(TColor Value) {
    FActiveColor = Value;
    Invalidate();
}

void TStyPageControl::SetActiveColorTo(TColor Value) {
    FActiveColorTo = Value;
    Invalidate();
}

// Hands the painting to the platform, with the real pictures, or takes it back, with the sizing
// list. The flag is set first because UpdateTabTexts chooses the texts by it.
void TStyPageControl::SetTabBorder3D(bool Value) {
    FTabBorder3D = Value;
    TCustomTabControl::SetImages(Value ? FImages : FSizingImages);
    SetOwnerDraw(!Value);
    UpdateTabTexts();
    Invalidate();
}

void TStyPageControl::SetTabBorderColor(TColor Value) {
    FTabBorderColor = Value;
    Invalidate();
}

void TStyPageControl::SetTabSheet3D(bool Value) {
    if (FTabSheet3D == Value) return;
    FTabSheet3D = Value;
    Invalidate();
}

void TStyPageControl::SetTabSheetBorderColor(TColor Value) {
    if (FTabSheetBorderColor == Value) return;
    FTabSheetBorderColor = Value;
    Invalidate();
}

void TStyPageControl::SetTabBackGroundColor(TColor Value) {
    if (FTabBackGroundColor == Value) return;
    FTabBackGroundColor = Value;
    Invalidate();
}

void TStyPageControl::SetTabBackGround(TBitmap* Value) {
    FTabBackGround->Assign(Value);
    Invalidate();
}

void TStyPageControl::SetTabBackGroundActive(TBitmap* Value) {
    FTabBackGroundActive->Assign(Value);
    Invalidate();
}

void TStyPageControl::SetTabOverlap(int Value) {
    // Kept within 0 to 15: 20 becomes 15 and -3 becomes 0.
    FTabOverlap = std::clamp(Value, 0, 15);
    Invalidate();
}

void TStyPageControl::SetTabSplitLine(bool Value) {
    // Checked before the field is written, so a refused call changes nothing. Switching the line
    // off is allowed in every style.
    if (Value && FTabStyle != tsClassic) throw Exception(SSplitLineStyle);
    FTabSplitLine = Value;
    Invalidate();
}

void TStyPageControl::SetRoundEdges(bool Value) {
    if (FRoundEdges == Value) return;
    FRoundEdges = Value;
    Invalidate();
}

void TStyPageControl::SetTabStyle(TTabStyle Value) {
    if (FTabStyle == Value) return;
    FTabStyle = Value;
    Invalidate();
}

void TStyPageControl::SetLowerActive(int Value) {
    if (FLowerActive == Value) return;
    FLowerActive = Value;
    Invalidate();
}

void TStyPageControl::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    // The free notification moves from the old list to the new one, so that Notification can clear
    // FImages when the list is destroyed.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    if (FTabBorder3D) TCustomTabControl::SetImages(FImages);
    UpdateSizingImages();
    Invalidate();
}

void TStyPageControl::SetTabPosition(TTabPosition Value) {
    if (TabPosition() == Value) return;
    TCustomTabControl::SetTabPosition(Value);
    UpdateSizingImages();
}

// Keeps FImages and FClosedPages free of pointers to destroyed components.
void TStyPageControl::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomTabControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == static_cast<TComponent*>(FImages)) {
        FImages = nullptr;
        UpdateSizingImages();
    }
    std::erase_if(FClosedPages, [&](const auto& Closed) { return Closed.second == AComponent; });
}

// ---- Mouse and keys ----

TRect TStyPageControl::CloseButtonRect() {
    // Only the active tab has a close button. The empty result makes the hit tests in the mouse
    // methods fail.
    if (!FActivePage || !FActivePage->FShowClose || FTabBorder3D || !FActivePage->FTabShowing) return {};
    TRect R = TabRect(FActivePage->TabIndex());
    R.Left += FTabMargin->LeftMargin();
    R.Top += FTabMargin->TopMargin();
    // On the left side the box is measured from the bottom of the tab: with a bottom of 80, no
    // margin and no active background bitmap, it spans 67 to 78. Elsewhere it starts 2 pixels from
    // the top left corner. Both boxes are 12 wide and 11 high.
    if (TabPosition() == tpLeft) {
        R.Bottom -= FTabMargin->TopMargin();
        int Left = R.Left + 2;
        int Bottom = R.Bottom;
        if (!FTabBackGroundActive->Empty()) {
            Left += 2;
            Bottom += FTabOverlap;
        }
        return TRect(Left, Bottom - 13, Left + 12, Bottom - 2);
    }
    return TRect(R.Left + 2, R.Top + 2, R.Left + 14, R.Top + 13);
}

void TStyPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && CloseButtonRect().Contains(TPoint(X, Y))) {
        // Skips the tab control's own MouseDown, so pressing the close button does not start a tab
        // change.
        TCustomControl::MouseDown(Button, Shift, X, Y);
        // The page closes when the button is released over the same page's close button.
        FCloseDown = FActivePage;
        if (!FDockSite) InvalidateTabOf(FActivePage->PageIndex());
        return;
    }
    const int Tab = IndexOfTabAt(X, Y);
    const TStyTabSheet* Target = PageOfTab(Tab);
    // Valid only during the inherited call, in which CanChange may ask for the target. Resetting
    // it to -1 afterwards keeps a later keyboard change from being taken for a click.
    FMouseTarget = Target ? Target->PageIndex() : -1;
    TCustomTabControl::MouseDown(Button, Shift, X, Y);
    FMouseTarget = -1;
}

void TStyPageControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomTabControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FCloseDown) return;
    TStyTabSheet* Down = FCloseDown;
    // Cleared before ClosePage, which may delete the page. If another page became active
    // meanwhile, or the mouse has left the box, nothing closes and the tab is only repainted.
    FCloseDown = nullptr;
    if (Down == FActivePage && CloseButtonRect().Contains(TPoint(X, Y))) ClosePage(Down);
    else InvalidateTabOf(Down->PageIndex());
}

void TStyPageControl::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomTabControl::MouseMove(Shift, X, Y);
    if (FTabHoverColor == clNone || FTabBorder3D) return;
    const bool OverClose = CloseButtonRect().Contains(TPoint(X, Y));
    // MouseMove arrives very often, so the tab is repainted only when the state flips.
    if (OverClose != FCloseHot) {
        FCloseHot = OverClose;
        InvalidateTabOf(ActivePageIndex());
    }
    // With a background bitmap set, tabs are not tracked for hovering.
    if (!FTabBackGround->Empty()) return;
    const TStyTabSheet* Page = PageOfTab(IndexOfTabAt(X, Y));
    const int Hover = Page ? Page->PageIndex() : -1;
    if (Hover == FHoverTab) return;
    // Only the tab left and the tab entered are repainted; InvalidateTabOf ignores -1.
    // InvalidateRect merely marks the area, so storing the new index afterwards is early enough.
    InvalidateTabOf(FHoverTab);
    InvalidateTabOf(Hover);
    FHoverTab = Hover;
}

void TStyPageControl::InvalidateTabOf(int PageIndex) {
    if (PageIndex < 0 || PageIndex >= PageCount() || !HandleAllocated()) return;
    const TStyTabSheet* Page = FPages[static_cast<size_t>(PageIndex)];
    if (!Page->FTabShowing) return;
    TRect R = TabRect(Page->TabIndex());
    // Grown by 2 pixels, and by the overlap to the right and below. A tab at (10, 0, 60, 20) with
    // an overlap of 5 gives (8, -2, 67, 27).
    R = TRect(R.Left - 2, R.Top - 2, R.Right + 2 + FTabOverlap, R.Bottom + 2 + FTabOverlap);
    InvalidateRect(Handle(), &R, 0);
}

void TStyPageControl::InvalidateStrip() {
    // A switch changes the tabs, the split line and the frame around the page; the page itself
    // paints its own window.
    if (!HandleAllocated()) return;
    const TRect C = ClientRect();
    TRect In = DisplayRect();
    // Shrunk by 3 pixels on each side so the frame around the page falls into the strips repainted
    // below.
    In = TRect(In.Left + 3, In.Top + 3, In.Right - 3, In.Bottom - 3);
    // Four strips that surround the page without overlapping: above and below at full width, left
    // and right between them.
    const TRect Parts[] = {TRect(0, 0, C.Right, In.Top), TRect(0, In.Top, In.Left, In.Bottom),
                           TRect(In.Right, In.Top, C.Right, In.Bottom), TRect(0, In.Bottom, C.Right, C.Bottom)};
    for (const TRect& R : Parts) InvalidateRect(Handle(), &R, 0);
}

void TStyPageControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSELEAVE:
            // No further MouseMove comes once the mouse is outside, so the hover and close button
            // states are reset here.
            if (FHoverTab >= 0 && FTabBackGround->Empty()) InvalidateTabOf(FHoverTab);
            FHoverTab = -1;
            if (FCloseHot) {
                FCloseHot = false;
                InvalidateTabOf(ActivePageIndex());
            }
            break;
        case CM_DIALOGKEY:
            // Ctrl+Tab goes forward and Ctrl+Shift+Tab back, if the focus is on the control or
            // inside it. The result of 1 and the early return mark the key as handled, even when
            // no change follows.
            if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && FocusInside()) {
                SelectNextPageByKey(GetKeyState(VK_SHIFT) >= 0);
                Message.Result = 1;
                return;
            }
            break;
        case CM_DIALOGCHAR:
            if (CanFocus()) {
                // The first shown, enabled page whose caption has the typed accelerator wins. The
                // key counts as handled even if the change is vetoed, so later pages with the same
                // letter are not tried.
                for (TStyTabSheet* S : FPages) {
                    if (!S->FTabShowing || !S->Enabled() || !IsAccel(static_cast<WORD>(Message.WParam), S->Caption()))
                        continue;
                    if (CanChangeTo(S->PageIndex())) {
                        SetTabIndex(S->TabIndex());
                        Change();
                    }
                    Message.Result = 1;
                    return;
                }
            }
            break;
        default: break;
    }
    TCustomTabControl::Dispatch(Message);
}
