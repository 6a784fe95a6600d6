/*
 * Lays out, paints and runs a cascading popup menu over a tree of plain items. ArrangeItems turns
 * captions and images into row rectangles, and painting, hit testing and the placing of sub-menus
 * all work from those. Mouse moves set the hot row, which opens a child window for a row with
 * sub-items; that window is created on first use and then reused. Two callbacks lead back from the
 * child: one when it hides, one when it closed itself, and the second passes the dismissal on to
 * its opener. A panel needs its root item and styler before its final arranging, and its window
 * must be fitted before it is shown.
 */
#include "toolbars/StyToolBarPopup.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/WindowSurface.h"
#include "styled/GDIPicture.h"
#include "styled/StyGlowButton.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarDraw.h"
#include "ui/ActnList.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <algorithm>

namespace {

constexpr int SubMenuExtra = 30;
constexpr int MinContentWidth = 70;
constexpr int CheckSteps = 16;

// The action's image list and index when Control's action is a listed action.
const TCustomAction* ListedAction(TControl* Control) {
    // An action outside any action list counts as none, so callers may go through ActionList()
    // without a null test of their own. A control without an action ends here too, as the cast of
    // null gives null.
    auto* A = dynamic_cast<const TCustomAction*>(Control->Action());
    return A && A->ActionList() ? A : nullptr;
}

// Decides for ArrangeItems whether the rows get an image column. Control types other than these
// two report no image, just as DrawImage draws nothing for them.
bool ShowsImage(TControl* Control) {
    if (auto* B = dynamic_cast<TStyCustomToolBarButton*>(Control)) return !B->Glyph()->Empty();
    if (auto* G = dynamic_cast<TStyCustomGlowButton*>(Control)) {
        const TCustomAction* A = ListedAction(Control);
        return G->ImageIndex() >= 0 || !G->Picture()->Empty() || (A && A->ImageIndex() >= 0);
    }
    return false;
}

// Draws Graphic centred in E, or stretched into it when it is larger.
void DrawInCell(TCanvas* C, const TRect& E, TGraphic* Graphic, int W, int H) {
    // A 16 by 16 graphic in a cell 20 wide and 24 high is drawn 2 pixels in and 4 down. One of 32
    // by 32 fails the test and is squeezed to 20 by 24, whatever its proportions.
    if (E.Width() >= W && E.Height() >= H) C->Draw(E.Left + (E.Width() - W) / 2, E.Top + (E.Height() - H) / 2, Graphic);
    else C->StretchDraw(E, Graphic);
}

}  // namespace

// ---- TATBMenuItem ----

TATBMenuItem* TATBMenuItem::AddItem() { return FItems.emplace_back(std::make_unique<TATBMenuItem>()).get(); }

// ---- TATBCustomPopupPanel ----

TATBCustomPopupPanel::TATBCustomPopupPanel(TComponent* AOwner) : TOptionSelectorPanel(AOwner) {
    VertMargin = 2;
    HorzMargin = 2;
}

// ---- TATBPopupPanel ----

TATBPopupPanel::TATBPopupPanel(TComponent* AOwner) : TATBCustomPopupPanel(AOwner) {}

// Null when the panel's parent is not a popup window; the callers test for that and then skip the
// window's part.
TATBPopupWindow* TATBPopupPanel::OwnWindow() const { return dynamic_cast<TATBPopupWindow*>(Parent()); }

// The item is borrowed, not owned: it must outlive its use here or be replaced by another call.
void TATBPopupPanel::SetRootItem(TATBMenuItem* Item) {
    FRootMenuItem = Item;
    ArrangeItems();
}

// With margins of 2 and rows of 24, two items lie at 2 to 26 and 28 to 52, and the panel becomes
// 54 high. Captions 40 and 60 wide without sub-items give 67; an image column makes that 87,
// already above the minimum of 70, and the two side margins bring the panel to 91, before any icon
// bar.
void TATBPopupPanel::ArrangeItems() {
    int W = 0;
    for (int I = 0; I < ItemCount(); ++I) {
        TATBMenuItem* It = Item(I);
        // Of the 7 extra pixels, 4 are the gap Paint leaves before the caption; the other 3 stay
        // free after it.
        W = std::max(W, MeasureWith(Font(), [It](TCanvas* C) { return C->TextWidth(It->Caption); }) + 7);
        if (It->HasSubItems()) W += SubMenuExtra;
        if (!FHasImages && It->Control) FHasImages = ShowsImage(It->Control);
    }
    if (FMenuStyler) W += FMenuStyler->IconBar()->Size();
    if (FHasImages) W += ImageWidth;
    W = std::max(W, MinContentWidth);
    int Y = VertMargin;
    for (int I = 0; I < ItemCount(); ++I) {
        Item(I)->Rect = TRect(HorzMargin, Y, HorzMargin + W, Y + ItemHeight);
        Y += ItemHeight + VertMargin;
    }
    SetBounds(Left(), Top(), W + 2 * HorzMargin, Y);
}

int TATBPopupPanel::ItemAt(int X, int Y) const {
    for (int I = 0; I < ItemCount(); ++I)
        if (Item(I)->Rect.Contains(TPoint(X, Y))) return I;
    return -1;
}

void TATBPopupPanel::InvalidateItem(int Index) {
    // Takes any index, so callers can pass -1 or an old one. Without a window handle nothing is on
    // screen to repaint.
    if (Index < 0 || Index >= ItemCount() || !HandleAllocated()) return;
    const TRect R = Item(Index)->Rect;
    InvalidateRect(Handle(), &R, 1);
}

void TATBPopupPanel::SetHot(int Index) {
    if (Index == FHotIndex) return;
    if (FHotIndex >= 0) {
        // An open sub-menu belongs to the row that is losing the highlight, so it goes first,
        // while FHotIndex still names that row.
        CloseSubMenu();
        const int Old = FHotIndex;
        FHotIndex = -1;
        InvalidateItem(Old);
    }
    FHotIndex = Index;
    if (Index >= 0) InvalidateItem(Index);
}

void TATBPopupPanel::ToggleItem(int Index) {
    if (Index < 0 || Index >= ItemCount()) return;
    TATBMenuItem* It = Item(Index);
    if (!It->ShowCheck || !It->Control) return;
    It->Control->SetVisible(!It->Control->Visible());
    // Read back from the control instead of flipped, so the mark shows the state the control
    // really ended in.
    It->Checked = It->Control->Visible();
    InvalidateItem(Index);
}

void TATBPopupPanel::OpenSubMenu() {
    // Leaves an already open sub-menu alone when the hot row has not changed, and does nothing
    // without a hot row.
    if (FSubMenuIndex == FHotIndex || FHotIndex < 0) return;
    CloseSubMenu();
    TATBMenuItem* Hot = Item(FHotIndex);
    if (!Hot->HasSubItems()) return;
    TATBPopupWindow* Own = OwnWindow();
    if (!FSubMenuWindow) {
        FSubMenuWindow = new TATBPopupWindow(this);
        FSubMenuWindow->Configure(Own ? Own->StyToolBar() : nullptr, [this](TObject* S) { SubMenuHide(S); },
                                  [this](TObject* S) { SubMenuDismiss(S); });
    }
    TATBPopupPanel* Sub = FSubMenuWindow->PopupPanel();
    Sub->SetRootItem(Hot);
    // SetRootItem has already arranged the rows, but the icon column's width comes from the
    // styler, so ArrangeItems has to run again once it is set. UpdateSize follows because it fits
    // the window to the panel, and ShowBeside comes last because it places the window by that
    // size.
    Sub->SetMenuStyler(FMenuStyler);
    // Must come after CloseSubMenu above, whose hide callback sets the index back to -1.
    FSubMenuIndex = FHotIndex;
    Sub->ArrangeItems();
    FSubMenuWindow->UpdateSize();
    // Showing the child can take activation away from this window, which would then hide itself
    // under its own sub-menu. SubMenuHide turns the behaviour on again.
    if (Own) Own->HideOnDeActivate = false;
    FSubMenuWindow->ShowBeside(this, TPoint(Hot->Rect.Right + 2, Hot->Rect.Top), Hot->Rect.Left);
}

void TATBPopupPanel::CloseSubMenu() {
    if (FSubMenuWindow && FSubMenuWindow->Visible()) TATBPopupWindow::HidePopupWindow(FSubMenuWindow);
}

void TATBPopupPanel::CloseSubMenus() {
    CloseSubMenu();
    // No repaint is asked for the row that was hot: HidePopupWindow calls this just before the
    // window disappears.
    FHotIndex = -1;
    FSubMenuIndex = -1;
}

void TATBPopupPanel::SubMenuHide(TObject*) {
    if (TATBPopupWindow* Own = OwnWindow()) Own->HideOnDeActivate = true;
    FSubMenuIndex = -1;
}

// Carries a dismissal up one level: hides this panel's window, then raises that window's own
// event. With three levels open, the deepest one closing itself thus takes the second and then the
// first with it.
void TATBPopupPanel::SubMenuDismiss(TObject*) {
    TATBPopupWindow* Own = OwnWindow();
    if (!Own) return;
    TATBPopupWindow::HidePopupWindow(Own);
    if (Own->OnDeActivateHide) Own->OnDeActivateHide(Own);
}

void TATBPopupPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TATBCustomPopupPanel::MouseMove(Shift, X, Y);
    const int I = ItemAt(X, Y);
    // A move within the hot row changes nothing, and in a gap between rows the last row stays hot.
    // With the left button held the highlight does not follow the pointer.
    if (I >= 0 && I != FHotIndex && !Shift.Contains(ssLeft)) {
        SetHot(I);
        OpenSubMenu();
    }
}

void TATBPopupPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TATBCustomPopupPanel::MouseUp(Button, Shift, X, Y);
    if (const int I = ItemAt(X, Y); I >= 0) ToggleItem(I);
}

void TATBPopupPanel::Dispatch(TMessage& Message) {
    TATBCustomPopupPanel::Dispatch(Message);
    // While a sub-menu is open its row stays hot, since the pointer may have left only to enter
    // that sub-menu; clearing it would close the window the user is heading for.
    if (Message.Msg == CM_MOUSELEAVE && FSubMenuIndex < 0) SetHot(-1);
}

void TATBPopupPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TATBCustomPopupPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSubMenuWindow) FSubMenuWindow = nullptr;
    if (AComponent == FMenuStyler) FMenuStyler = nullptr;
}

// ---- Painting ----

void TATBPopupPanel::Paint() {
    TATBCustomPopupPanel::Paint();
    if (!FMenuStyler) return;
    TCanvas* C = Canvas();
    StyMenus::TIconBar* Bar = FMenuStyler->IconBar();
    StyMenus::TSelectedItem* Selected = FMenuStyler->SelectedItem();
    const int IconSize = Bar->Size();
    const TRect Client(HorzMargin, VertMargin, Width() - HorzMargin, Height() - VertMargin);
    // With an icon bar of 24 and images of 20 the column runs from 2 to 46.
    const TRect Column(Client.Left, Client.Top, Client.Left + IconSize + (FHasImages ? ImageWidth : 0), Client.Bottom);
    if (Bar->Color() == clNone || Bar->ColorTo() == clNone) {
        C->Brush()->SetColor(Bar->Color());
        C->Pen()->SetColor(Bar->Color());
        C->Rectangle(Column);
    } else {
        DrawBarGradient(C, Bar->Color(), Bar->ColorTo(), OptionGradientSteps, Column, true);
    }
    for (int I = 0; I < ItemCount(); ++I) {
        TATBMenuItem* It = Item(I);
        const TRect R = It->Rect;
        // T is what is left for the caption; its left edge moves past each column as that is
        // drawn.
        TRect T = R;
        const bool Hot = I == FHotIndex;
        if (Hot) {
            if (Selected->Color() == clNone || Selected->ColorTo() == clNone) {
                C->Brush()->SetColor(Selected->Color());
                C->Pen()->SetColor(Selected->Color());
                C->Rectangle(R);
            } else {
                DrawBarGradient(C, Selected->Color(), Selected->ColorTo(), OptionGradientSteps, R,
                                Selected->GradientDirection() == StyMenus::gdHorizontal);
            }
            if (Selected->BorderColor() != clNone) {
                C->Brush()->SetStyle(bsClear);
                C->Pen()->SetColor(Selected->BorderColor());
                C->Rectangle(R);
            }
        }
        const TRect Q(R.Left, R.Top, R.Left + IconSize, R.Bottom);
        T.Left = Q.Right;
        // The icon cell holds the mark of a check entry, or the control's image for other entries
        // when no separate image column exists.
        if (It->ShowCheck) {
            if (It->Checked) DrawCheck(TRect(Q.Left + 1, Q.Top + 1, Q.Right - 2, Q.Bottom - 1), Hot);
        } else if (!FHasImages && It->Control) {
            DrawImage(It->Control, Q);
        }
        if (FHasImages) {
            const TRect E(Q.Right, R.Top, Q.Right + ImageWidth, R.Bottom);
            if (It->Control) DrawImage(It->Control, E);
            T.Left = E.Right;
        }
        T.Left += 4;
        C->Brush()->SetStyle(bsClear);
        DrawText(C->Handle(), It->Caption, &T, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (It->HasSubItems()) {
            TBitmap* Arrow = FMenuStyler->Glyphs()->SubMenu();
            // For a row from 2 to 26 Mid is 11, so the box spans 11 to 17, around the row's middle
            // at 14.
            const int Mid = (R.Top + R.Bottom - 5) / 2;
            TRect Box(R.Right - 8, Mid, R.Right - 5, Mid + 6);
            CenterRect(Box, Arrow->Width(), Arrow->Height());
            Arrow->SetTransparent(true);
            C->Draw(Box.Left, Box.Top, Arrow);
        }
    }
}

// Relies on Paint having returned early without a styler. A second check colour gives a gradient,
// a first one alone a plain fill, and with neither the mark stands on the row's own face.
void TATBPopupPanel::DrawCheck(const TRect& K, bool Hot) {
    TCanvas* C = Canvas();
    StyMenus::TCheckRadioBar* Source = Hot ? static_cast<StyMenus::TCheckRadioBar*>(FMenuStyler->SelectedItem())
                                           : FMenuStyler->IconBar();
    if (Source->CheckColorTo() != clNone) {
        DrawBarGradient(C, Source->CheckColor(), Source->CheckColorTo(), CheckSteps, K, true);
    } else if (Source->CheckColor() != clNone) {
        C->Brush()->SetColor(Source->CheckColor());
        C->Pen()->SetColor(Source->CheckColor());
        C->Rectangle(K);
    }
    const TColor Frame = Hot ? FMenuStyler->SelectedItem()->BorderColor() : FMenuStyler->IconBar()->CheckBorder();
    if (Frame != clNone) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Frame);
        C->FrameRect(K);
    }
    TBitmap* Mark = FMenuStyler->Glyphs()->Check();
    Mark->SetTransparent(true);
    C->Draw(K.Left + (K.Width() - Mark->Width()) / 2, K.Top + (K.Height() - Mark->Height()) / 2, Mark);
}

void TATBPopupPanel::DrawImage(TControl* Control, const TRect& E) {
    TCanvas* C = Canvas();
    auto* Button = dynamic_cast<TStyCustomToolBarButton*>(Control);
    auto* Glow = dynamic_cast<TStyCustomGlowButton*>(Control);
    if (!Button && !Glow) return;
    // A listed action's image first.
    if (const TCustomAction* A = ListedAction(Control); A && A->ImageIndex() >= 0 && A->ActionList()->Images()) {
        TCustomImageList* List = A->ActionList()->Images();
        // The list image goes through a bitmap of its own so that DrawInCell can centre or stretch
        // it like any other graphic.
        TBitmap Image;
        Image.SetSize(List->Width(), List->Height());
        List->Draw(Image.Canvas(), 0, 0, A->ImageIndex(), true);
        Image.SetTransparent(true);
        DrawInCell(C, E, &Image, Image.Width(), Image.Height());
        return;
    }
    if (Button) {
        if (TBitmap* Glyph = Button->Glyph(); !Glyph->Empty()) DrawInCell(C, E, Glyph, Glyph->Width(), Glyph->Height());
        return;
    }
    TGDIPPicture* Picture = Glow->Picture();
    // The picture's width and height are used only once GetImageSizes has succeeded.
    if (Picture->Empty() || !Picture->GetImageSizes()) return;
    DrawInCell(C, E, Picture, Picture->Width(), Picture->Height());
}

// ---- TATBPopupWindow ----

TATBPopupWindow::TATBPopupWindow(TComponent* AOwner) : TDropDownWindow(AOwner), FPopupPanel(new TATBPopupPanel(this)) {
    FPopupPanel->SetParent(this);
}

TATBPopupWindow::~TATBPopupWindow() = default;

// The panel keeps a plain pointer to the tree, so it is handed the new root at once; the
// assignment has just destroyed any earlier one. Windows opened as sub-menus do not need this, as
// they list an item of their opener's tree.
void TATBPopupWindow::CreateRootItem() {
    FRootMenuItem = std::make_unique<TATBMenuItem>();
    FPopupPanel->SetRootItem(FRootMenuItem.get());
}

void TATBPopupWindow::UpdateSize() {
    if (FPopupPanel) FitTo(FPopupPanel, FPopupPanel->GetPanelHeight());
}

void TATBPopupWindow::HidePopupWindow(TATBPopupWindow* Window) {
    // Runs before the window is hidden so that no child stays on screen alone, and the next
    // showing starts without a hot row.
    if (Window->FPopupPanel) Window->FPopupPanel->CloseSubMenus();
    Window->SetVisible(false);
}

void TATBPopupWindow::Configure(TStyCustomToolBar* ToolBar, TNotifyEvent Hide, TNotifyEvent DeActivateHide) {
    SetBorderIcons(0);
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetVisible(false);
    // A placeholder size; UpdateSize gives the real one before the window is shown.
    SetBounds(Left(), Top(), 10, 10);
    FStyToolBar = ToolBar;
    OnHide = std::move(Hide);
    OnDeActivateHide = std::move(DeActivateHide);
}

void TATBPopupWindow::ShowBeside(TControl* Panel, TPoint At, int LeftX) {
    TPoint P = Panel->ClientToScreen(At);
    const TRect Area = NearestWorkArea(P);
    // With a work area ending at 1040, a window 100 high wanted at 980 would reach 1082, so it
    // moves up to 938 and ends at 1038. Likewise, with the right edge at 1920, one 150 wide at
    // 1800 is instead placed to end at LeftX.
    if (P.Y + Height() + 2 > Area.Bottom) P.Y = Area.Bottom - Height() - 2;
    if (P.X + Width() > Area.Right) P.X = Panel->ClientToScreen(TPoint(LeftX, At.Y)).X - Width();
    SetBounds(P.X, P.Y, Width(), Height());
    SetVisible(true);
}

void TATBPopupWindow::Activated() {
    if (FPopupPanel && FPopupPanel->HandleAllocated()) ::SetFocus(FPopupPanel->Handle());
    if (FStyToolBar) KeepCaptionActive(FStyToolBar);
    else if (auto* Owner = dynamic_cast<TWinControl*>(this->Owner())) KeepCaptionActive(Owner);
}

void TATBPopupWindow::HideTimerTick() {
    // The window is hidden before the event is raised, so an opener that closes its sub-menus in
    // reply finds this one already gone.
    HidePopupWindow(this);
    FHideTimer->SetEnabled(false);
    if (OnDeActivateHide) OnDeActivateHide(this);
}

void TATBPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TDropDownWindow::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Activated, UpdateSize and HidePopupWindow test these pointers, so a component that is
    // removed first must be cleared here.
    if (AComponent == FPopupPanel) FPopupPanel = nullptr;
    if (AComponent == FStyToolBar) FStyToolBar = nullptr;
}
