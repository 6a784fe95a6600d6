/*
 * Lays out, paints and runs the contents of the option drop-down. Controls and separator copies
 * enter FShownControls through AddItem, and ArrangeItems turns that list into rows and computes
 * the two entry rectangles that painting and hit testing rely on, so it has to run after the
 * contents change. MouseMove opens an entry's popup or menu on hover. While one is open, the
 * drop-down window's HideOnDeActivate is off to keep the window from closing when it loses
 * activation, and the closing paths turn it on again or hide the window. A timer lets the mouse go
 * from the open option menu to the other entry.
 */
#include "toolbars/StyToolBarControlSelector.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "styled/StyGlowButton.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarPopup.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <algorithm>

namespace {

constexpr int MinEntryWidth = 130;
constexpr TColor EntryFrame = 0x000000;
constexpr TColor SeparatorLine = 0x808080;

// Shared by measuring and painting, so that the measured widths fit the drawn text.
void SetEntryFont(TCanvas* C) {
    C->Font()->SetName("Tahoma");
    C->Font()->SetSize(8);
}

}  // namespace

TControlSelectorPanel::TControlSelectorPanel(TComponent* AOwner)
    : TOptionSelectorPanel(AOwner), FOptionsTimer(new TTimer(this)) {
    FAddRemoveItem.Caption = "Add or Remove Buttons";
    FAddRemoveItem.Width = MinEntryWidth;
    FOptionsItem.Caption = "Options";
    FOptionsItem.Width = MinEntryWidth;
    // Runs only while ShowOptionsMenu has its menu open and the other entry is shown.
    FOptionsTimer->SetEnabled(false);
    FOptionsTimer->SetInterval(1);
    FOptionsTimer->OnTimer = [this](TObject* S) { OptionsTimerTick(S); };
}

int TControlSelectorPanel::AddItem(TControl* Control) {
    if (!Control) return -1;
    Control->SetParent(this);
    // Asks to be told when the control is freed elsewhere; Notification then drops the pointer
    // from the lists.
    Control->FreeNotification(this);
    // A control already listed keeps its index, though it has still been made a child of the panel
    // again.
    if (const int I = FShownControls.IndexOf(Control); I >= 0) return I;
    return FShownControls.Add(Control);
}

void TControlSelectorPanel::AddSeparatorCopy(TControl* Separator) {
    auto* Copy = new TStyToolBarSeparator(this);
    Copy->Assign(Separator);
    // The copy goes into two lists: this one marks what ClearItems has to free, while
    // FShownControls gives it a place in the layout.
    FSeparatorCopies.Add(Copy);
    AddItem(Copy);
}

void TControlSelectorPanel::ClearItems() {
    while (FSeparatorCopies.Count() > 0) {
        auto* Copy = static_cast<TStyToolBarSeparator*>(FSeparatorCopies.Items(FSeparatorCopies.Count() - 1));
        // Both lists drop the copy before it is freed, so neither holds a dangling pointer. Moved
        // toolbar controls are not freed here and stay listed until ClearShownControls.
        FSeparatorCopies.Delete(FSeparatorCopies.Count() - 1);
        FShownControls.Remove(Copy);
        Copy->Free();
    }
}

void TControlSelectorPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TOptionSelectorPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FShownControls.Remove(AComponent);
    FSeparatorCopies.Remove(AComponent);
    if (AComponent == FAddRemovePopup) FAddRemovePopup = nullptr;
    if (AComponent == static_cast<TComponent*>(FOptionPopupMenu)) FOptionPopupMenu = nullptr;
}

bool TControlSelectorPanel::IsEmpty() const {
    return FShownControls.Count() == 0 && !FShowAddRemoveItem && !HasOptionsItem();
}

void TControlSelectorPanel::SetAddRemoveCaption(const std::string& Text) {
    FAddRemoveItem.Caption = Text;
    UpdateItemWidths();
}

void TControlSelectorPanel::SetOptionsCaption(const std::string& Text) {
    if (Text == FOptionsItem.Caption) return;
    FOptionsItem.Caption = Text;
    UpdateItemWidths();
}

// Gives both entries one common width, the widest caption plus 15 but at least MinEntryWidth: a
// caption of 140 gives 155, one of 100 stays at 130. Only entries shown at the time are measured,
// and the setters that show or hide them do not call this.
void TControlSelectorPanel::UpdateItemWidths() {
    int W = MinEntryWidth;
    auto Measure = [&](const std::string& Caption) {
        const int Right = MeasureWith(Font(), [&Caption](TCanvas* C) {
            SetEntryFont(C);
            // The rectangle starts at 0, so the Right that DT_CALCRECT leaves is the text's width.
            TRect R(0, 0, 1000, 100);
            DrawText(C->Handle(), Caption, &R, DT_CALCRECT | DT_SINGLELINE);
            return R.Right;
        });
        W = std::max(W, Right + 15);
    };
    if (FShowAddRemoveItem) Measure(FAddRemoveItem.Caption);
    if (HasOptionsItem()) Measure(FOptionsItem.Caption);
    FAddRemoveItem.Width = W;
    FOptionsItem.Width = W;
}

void TControlSelectorPanel::ArrangeItems() {
    // Children that are not listed still have the panel as parent, so they are parked above its
    // top edge, out of sight.
    for (int I = 0; I < ControlCount(); ++I)
        if (TControl* C = Controls(I); FShownControls.IndexOf(C) < 0) C->SetTop(-C->Height() - 2);
    // The panel is as wide as its widest control or entry; rows wrap within that width.
    int Content = FAddRemoveItem.Width;
    for (int I = 0; I < FShownControls.Count(); ++I) Content = std::max(Content, ShownControl(I)->Width());
    int X = HorzMargin, Y = VertMargin, RowHeight = 0;
    for (int I = 0; I < FShownControls.Count(); ++I) {
        TControl* C = ShownControl(I);
        // With Content 130 and X at 100, a control 24 wide fits into the remaining 30. X is then
        // 124, and the next one starts a new row. If the first control of all wraps, RowHeight is
        // still 0 and Y does not move.
        if (Content - X < C->Width()) {
            Y += RowHeight;
            X = HorzMargin;
            RowHeight = 0;
        }
        C->SetBounds(X, Y, C->Width(), C->Height());
        X += C->Width();
        RowHeight = std::max(RowHeight, C->Height());
    }
    const bool Options = HasOptionsItem();
    int Total = Y + RowHeight;
    if (FShowAddRemoveItem) Total += FAddRemoveItem.Height;
    if (Options) Total += FOptionsItem.Height;
    // The gap is added only when there are both controls and entries to keep apart.
    if (FShownControls.Count() > 0 && (FShowAddRemoveItem || Options)) Total += ItemGap;
    SetBounds(Left(), Top(), Content + 2 * HorzMargin, Total + VertMargin);
    FAddRemoveItem.Rect = TRect();
    FOptionsItem.Rect = TRect();
    // The entries are stacked upwards from the new bottom edge, so this must follow SetBounds. The
    // add or remove entry comes lowest and the options entry directly above it.
    int Bottom = Height() - VertMargin;
    if (FShowAddRemoveItem) {
        FAddRemoveItem.Rect = TRect(HorzMargin, Bottom - FAddRemoveItem.Height, Width() - HorzMargin, Bottom);
        Bottom = FAddRemoveItem.Rect.Top;
    }
    if (Options) FOptionsItem.Rect = TRect(HorzMargin, Bottom - FOptionsItem.Height, Width() - HorzMargin, Bottom);
}

// ---- Painting ----

void TControlSelectorPanel::PaintEntry(const TSelectorItem& Item, bool Hot, bool Down) {
    TCanvas* C = Canvas();
    TColor C1 = clNone, C2 = clNone;
    // Pressed wins over hot, since hovering sets both flags.
    if (Down) {
        C1 = ItemColorDown;
        C2 = ItemColorDownTo;
        C->Pen()->SetColor(EntryFrame);
        C->Font()->SetColor(ItemTextColorDown);
    } else if (Hot) {
        C1 = ItemColorHot;
        C2 = ItemColorHotTo;
        C->Pen()->SetColor(EntryFrame);
        C->Font()->SetColor(ItemTextColorHot);
    } else {
        C->Font()->SetColor(ItemTextColor);
    }
    // A gradient needs both colours. With the second one at clNone the entry gets a solid fill,
    // and at rest it gets no background at all.
    if (C1 != clNone && C2 != clNone) {
        DrawBarGradient(C, C1, C2, OptionGradientSteps, Item.Rect, false);
        C->Pen()->SetColor(EntryFrame);
        // A clear brush lets Rectangle draw the frame without filling over the gradient.
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(Item.Rect);
    } else if (C1 != clNone) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(C1);
        C->Rectangle(Item.Rect);
    }
    TRect T = Item.Rect;
    // Keeps the caption clear of the arrow at the right end.
    T.Right -= 8;
    C->Brush()->SetStyle(bsClear);
    DrawText(C->Handle(), Item.Caption, &T, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TControlSelectorPanel::Paint() {
    TOptionSelectorPanel::Paint();
    TCanvas* C = Canvas();
    const bool Options = HasOptionsItem();
    if (!FShowAddRemoveItem && !Options) return;
    // The options entry is the upper one when shown. Four pixels above it is the middle of the
    // default ItemGap of 8.
    const int LineY = (Options ? FOptionsItem.Rect.Top : FAddRemoveItem.Rect.Top) - 4;
    C->Pen()->SetColor(SeparatorLine);
    C->MoveTo(0, LineY);
    C->LineTo(Width(), LineY);
    auto Line = [C](int X1, int Y1, int X2, int Y2) {
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    if (FShowAddRemoveItem) {
        SetEntryFont(C);
        PaintEntry(FAddRemoveItem, FAddRemoveHot, FAddRemoveDown);
        const int R = FAddRemoveItem.Rect.Right, B = FAddRemoveItem.Rect.Bottom;
        // PaintEntry has left the state's text colour in the font, and the arrow takes it over.
        // LineTo omits its end point, so the rows are 5, 3 and 1 pixels wide and the arrow points
        // down.
        C->Pen()->SetColor(C->Font()->Color());
        Line(R - 9, B - 10, R - 4, B - 10);
        Line(R - 8, B - 9, R - 5, B - 9);
        C->SetPixels(R - 7, B - 8, C->Font()->Color());
    }
    if (Options) {
        PaintEntry(FOptionsItem, FOptionsHot, FOptionsDown);
        const int R = FOptionsItem.Rect.Right, T = FOptionsItem.Rect.Top;
        C->Pen()->SetColor(C->Font()->Color());
        // The same arrow turned to the right: columns of 5, 3 and 1 pixels.
        Line(R - 8, T + 7, R - 8, T + 12);
        Line(R - 7, T + 8, R - 7, T + 11);
        C->SetPixels(R - 6, T + 9, C->Font()->Color());
    }
}

// ---- Mouse ----

void TControlSelectorPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TOptionSelectorPanel::MouseMove(Shift, X, Y);
    // An entry turns hot and pressed as the mouse comes over it (not while dragging with the
    // left button) and opens what it stands for; elsewhere it comes back to rest.
    auto Hover = [&](bool Shown, const TSelectorItem& Item, bool& Hot, bool& Down, void (TControlSelectorPanel::*Open)()) {
        if (Shown && Item.Rect.Contains(TPoint(X, Y))) {
            // An entry that is already hot returns here, so further moves over it do not open its
            // popup again.
            if (Hot || Shift.Contains(ssLeft)) return;
            // Set before opening, because ShowOptionsMenu returns only after its menu has closed
            // and resets its own flags then.
            Hot = Down = true;
            Invalidate();
            (this->*Open)();
        } else if (Hot) {
            Hot = Down = false;
            Invalidate();
        }
    };
    Hover(FShowAddRemoveItem, FAddRemoveItem, FAddRemoveHot, FAddRemoveDown, &TControlSelectorPanel::ShowAddRemovePopup);
    Hover(HasOptionsItem(), FOptionsItem, FOptionsHot, FOptionsDown, &TControlSelectorPanel::ShowOptionsMenu);
}

void TControlSelectorPanel::Dispatch(TMessage& Message) {
    TOptionSelectorPanel::Dispatch(Message);
    if (Message.Msg != CM_MOUSELEAVE) return;
    if (FAddRemoveHot || FAddRemoveDown) {
        FAddRemoveHot = false;
        // The entry stays pressed while its popup is visible; AddRemovePopupHide releases it.
        FAddRemoveDown = FAddRemovePopup && FAddRemovePopup->Visible();
        Invalidate();
    }
    if (FOptionsHot || FOptionsDown) {
        FOptionsHot = FOptionsDown = false;
        Invalidate();
    }
}

// ---- The "Add or Remove Buttons" popup ----

void TControlSelectorPanel::ShowAddRemovePopup() {
    if (!FShowAddRemoveItem || (FAddRemovePopup && FAddRemovePopup->Visible())) return;
    TOptionSelectorWindow* Window = DropDown();
    TStyCustomToolBar* ToolBar = Window ? Window->StyToolBar() : nullptr;
    // The popup window is created once and kept, while its items are rebuilt on each opening so
    // that the check marks match the controls' current visibility.
    if (!FAddRemovePopup) {
        FAddRemovePopup = new TATBPopupWindow(this);
        FAddRemovePopup->CreateRootItem();
        FAddRemovePopup->Configure(ToolBar, [this](TObject* S) { AddRemovePopupHide(S); },
                                   [this](TObject* S) { AddRemovePopupDismiss(S); });
    }
    TATBMenuItem* Root = FAddRemovePopup->RootMenuItem();
    Root->ClearItems();
    if (ToolBar) {
        FAddRemovePopup->PopupPanel()->SetMenuStyler(ToolBar->CurrentStyler()->CurrentMenuStyler());
        TATBMenuItem* Top = Root->AddItem();
        Top->Caption = ToolBar->Caption();
        for (int I = 0; I < ToolBar->ToolBarControlCount(); ++I) {
            TControl* C = ToolBar->ToolBarControl(I);
            if (dynamic_cast<TStyToolBarSeparator*>(C)) continue;
            TATBMenuItem* Entry = Top->AddItem();
            Entry->ShowCheck = true;
            Entry->Checked = C->Visible();
            Entry->Control = C;
            const bool Captioned = dynamic_cast<TStyCustomToolBarButton*>(C) || dynamic_cast<TStyCustomGlowButton*>(C);
            // Buttons are listed by their caption, other controls by their component name.
            Entry->Caption = Captioned ? C->Caption() : C->Name();
        }
    }
    FAddRemovePopup->PopupPanel()->ArrangeItems();
    FAddRemovePopup->UpdateSize();
    // Must come before the popup is shown, which may take activation from the drop-down.
    // AddRemovePopupHide turns it on again.
    if (Window) Window->HideOnDeActivate = false;
    const TRect& R = FAddRemoveItem.Rect;
    FAddRemovePopup->ShowBeside(this, TPoint(R.Right, R.Top), R.Left);
}

void TControlSelectorPanel::HideAddRemovePopup() {
    if (FAddRemovePopup && FAddRemovePopup->Visible()) TATBPopupWindow::HidePopupWindow(FAddRemovePopup);
}

void TControlSelectorPanel::AddRemovePopupHide(TObject*) {
    if (TOptionSelectorWindow* Window = DropDown()) Window->HideOnDeActivate = true;
    FAddRemoveDown = false;
    Invalidate();
}

// Unlike a plain hide, a dismissal closes the whole drop-down.
void TControlSelectorPanel::AddRemovePopupDismiss(TObject*) {
    if (TOptionSelectorWindow* Window = DropDown()) Window->SetVisible(false);
    FAddRemoveHot = FAddRemoveDown = false;
}

// ---- The option menu ----

bool TControlSelectorPanel::CursorOnAddRemove() const {
    TPoint P;
    GetCursorPos(P);
    return FAddRemoveItem.Rect.Contains(ScreenToClient(P));
}

void TControlSelectorPanel::ShowOptionsMenu() {
    TOptionSelectorWindow* Window = DropDown();
    if (!FStyToolBar || !FOptionPopupMenu) return;
    if (FShowAddRemoveItem) {
        HideAddRemovePopup();
        // The timer ticks while Popup blocks and watches for the cursor reaching the other entry.
        FOptionsTimer->SetEnabled(true);
    }
    int Estimate = 0;
    if (TMenuItem* Items = FOptionPopupMenu->Items(); Items->Count() > 0) {
        TMenuItem* Widest = MeasureWith(Font(), [Items](TCanvas* C) {
            TMenuItem* Found = Items->Items(0);
            for (int I = 1; I < Items->Count(); ++I)
                if (C->TextWidth(Items->Items(I)->Caption()) > C->TextWidth(Found->Caption())) Found = Items->Items(I);
            return Found;
        });
        MEASUREITEMSTRUCT Measure;
        // Asks the menu's owner window for the width of the item with the widest caption, to know
        // the menu's size before it opens. The presets of 10 stand if nothing fills them in, and
        // an empty menu leaves Estimate at 0.
        Measure.CtlType = ODT_MENU;
        Measure.itemID = Widest->Command();
        Measure.itemWidth = 10;
        Measure.itemHeight = 10;
        SendMessage(PopupList().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure));
        Estimate = static_cast<int>(Measure.itemWidth);
    }
    const TRect& R = FOptionsItem.Rect;
    TPoint P = ClientToScreen(TPoint(R.Right, R.Top));
    // With the entry's right edge at 1800, an estimate of 150 and a work area ending at 1920, 1950
    // is too far, so the menu opens to the left of the entry instead.
    if (P.X + Estimate > NearestWorkArea(P).Right) P = ClientToScreen(TPoint(R.Left - Estimate, R.Top));
    if (Window) Window->HideOnDeActivate = false;
    FOptionPopupMenu->Popup(P.X, P.Y);
    FOptionsHot = FOptionsDown = false;
    FOptionsTimer->SetEnabled(false);
    if (Window) {
        // If the cursor has moved to the add or remove entry the drop-down stays open, so that
        // entry can be used next.
        if (!(FShowAddRemoveItem && CursorOnAddRemove())) Window->SetVisible(false);
        Window->HideOnDeActivate = true;
    }
    Invalidate();
}

void TControlSelectorPanel::OptionsTimerTick(TObject*) {
    if (!CursorOnAddRemove()) return;
    // Stopped first, so that only one click is posted.
    FOptionsTimer->SetEnabled(false);
    TPoint P;
    GetCursorPos(P);
    P = ScreenToClient(P);
    const LPARAM At = MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y));
    // A left click on the panel lies outside the menu and ends it, letting ShowOptionsMenu carry
    // on after Popup.
    PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
    PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, At);
}
