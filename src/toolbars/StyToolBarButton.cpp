/*
 * Turns mouse input into the states, clicks and menus of a toolbar button, and keeps its glyphs,
 * hover shadow and group in step with its properties. MouseDown only records what a press means;
 * Dispatch opens a menu after the inherited handling has returned, while an ordinary press sets
 * FDragging and is followed by MouseMove and settled by MouseUp, which then clicks. FDown is the
 * lasting state and FState the one of the moment. Event handlers and menu loops may free the
 * button, so code that continues after them holds a copy of FAlive and tests it before touching a
 * member.
 */
#include "toolbars/StyToolBarButton.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "styled/StyHintInfo.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Graphics.h"
#include "ui/ImgList.h"
#include "ui/Timer.h"

TStyCustomToolBarButton::TStyCustomToolBarButton(TComponent* AOwner)
    : TStyCustomToolBarControl(AOwner),
      FGlyph(std::make_unique<TBitmap>()),
      FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphHot(std::make_unique<TBitmap>()),
      FGlyphDown(std::make_unique<TBitmap>()),
      FGlyphChecked(std::make_unique<TBitmap>()),
      FShadow(std::make_unique<TBitmap>()),
      FAppearance(std::make_unique<TButtonAppearance>()),
      FPicture(std::make_unique<TPicture>()),
      FPictureDisabled(std::make_unique<TPicture>()),
      FLeaveTimer(std::make_unique<TTimer>(nullptr)),
      FOfficeHint(std::make_unique<TStyHintInfo>()),
      FDrawPosition(std::make_unique<TStyToolBarButtonDrawPosition>()) {
    // Changes to these three can alter the button's size, so they go through GlyphChanged, which
    // measures again; the appearance and the draw position below only repaint. The handlers
    // capture this, which is sound because the button owns the objects.
    FGlyph->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
    FPicture->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
    FPictureDisabled->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
    FAppearance->OnChange = [this](TObject*) { Invalidate(); };
    FDrawPosition->OnChange = [this](TObject*) { Invalidate(); };
    SetBounds(0, 0, 23, 22);
    // No click events: the button decides its clicks itself.
    SetControlStyle(csCaptureMouse | csDoubleClicks);
    SetParentFont(true);
    SetAutoSize(true);
    Font()->SetName("Tahoma");
    // The timer is idle until MouseEntered starts it, and it stops when the hover ends.
    FLeaveTimer->SetEnabled(false);
    FLeaveTimer->SetInterval(1);
    FLeaveTimer->OnTimer = [this](TObject* Sender) { LeaveTimerTick(Sender); };
}

// Callers further up the stack hold their own copy of the shared flag, so they can still read
// false from it once the button's memory is gone.
TStyCustomToolBarButton::~TStyCustomToolBarButton() {
    *FAlive = false;
    FLeaveTimer->SetEnabled(false);
}

void TStyCustomToolBarButton::Loaded() {
    TStyCustomToolBarControl::Loaded();
    // While loading, SetDown may have refused the value because GroupIndex or the style had not
    // been read yet. FLoadedDown kept the request, and it is applied here with the properties
    // complete.
    if (FDown != FLoadedDown) SetDown(FLoadedDown);
    if (FShaded) BuildShadow();
    AdjustSize();
}

// Drops references to objects that are being destroyed, so that no later press or paint follows a
// dangling pointer. When the toolbar's image list goes, the index into it is reset as well.
void TStyCustomToolBarButton::Notification(TComponent* AComponent, TOperation Operation) {
    TStyCustomToolBarControl::Notification(AComponent, Operation);
    if (Operation != opRemove || HasState(csDestroying)) return;
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
    else if (AComponent == FMenuItem) SetMenuItem(nullptr);
    if (FStyToolBar && AComponent == FStyToolBar->Images()) SetImageIndex(-1);
}

// ---- Properties ----

void TStyCustomToolBarButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    // Sent even when this button is up: ButtonPressed copies AllowAllUp from the sender, which
    // keeps the whole group on one setting.
    UpdateExclusive();
}

void TStyCustomToolBarButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // If this button is down when it joins a group, the broadcast raises the group's other down
    // button. Index 0 means no group and sends nothing.
    UpdateExclusive();
}

void TStyCustomToolBarButton::SetDropDownButton(bool Value) {
    if (Value == FDropDownButton) return;
    FDropDownButton = Value;
    AdjustSize();
    Invalidate();
}

void TStyCustomToolBarButton::SetDropDownMenu(TStyPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    FDropDownMenu = Value;
    // Asks the menu to report its destruction, which Notification answers by clearing
    // FDropDownMenu.
    if (Value) Value->FreeNotification(this);
}

void TStyCustomToolBarButton::SetGlyphPosition(TGlyphPosition Value) {
    if (Value == FGlyphPosition) return;
    FGlyphPosition = Value;
    AdjustSize();
    Invalidate();
}

void TStyCustomToolBarButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    AdjustSize();
    Invalidate();
}

void TStyCustomToolBarButton::SetParentStyler(bool Value) {
    if (Value == FParentStyler) return;
    FParentStyler = Value;
    Invalidate();
}

void TStyCustomToolBarButton::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    if (FShaded) BuildShadow();
    AdjustSize();
    Invalidate();
}

void TStyCustomToolBarButton::SetOfficeHint(TStyHintInfo* Value) { FOfficeHint->Assign(Value); }

void TStyCustomToolBarButton::SetShaded(bool Value) {
    FShaded = Value;
    // During loading the image may not be there yet, so Loaded builds the shadow instead.
    // Switching off leaves the old bitmap in place.
    if (Value && !HasState(csLoading)) BuildShadow();
}

// An image from the toolbar's list takes precedence over the glyph; with neither, the shadow stays
// as it was.
void TStyCustomToolBarButton::BuildShadow() {
    TCustomImageList* List = FStyToolBar ? FStyToolBar->Images() : nullptr;
    if (FImageIndex >= 0 && List) {
        FShadow->SetSize(List->Width(), List->Height());
        FShadow->SetPixelFormat(pf32bit);
        // White fills the places the list image leaves unpainted, so they share one colour that
        // the bottom-left pixel can stand for.
        FShadow->Canvas()->Brush()->SetColor(clWhite);
        FShadow->Canvas()->FillRect({0, 0, List->Width(), List->Height()});
        List->Draw(FShadow->Canvas(), 0, 0, FImageIndex);
        FShadowFromGlyph = false;
    } else if (!FGlyph->Empty()) {
        FShadow->Assign(FGlyph.get());
        FShadow->SetPixelFormat(pf32bit);
        FShadowFromGlyph = true;
    } else {
        return;
    }
    // The image's transparent colour (its bottom-left pixel) stays; every other pixel turns grey.
    const int H = FShadow->Height();
    // The mask compares the three colour bytes only, and the top byte of a greyed pixel is kept.
    // With a white corner, 0x00FF0000 becomes 0x00808080 and 0x00FFFFFF stays.
    const uint32_t Transparent = *static_cast<uint32_t*>(FShadow->ScanLine(H - 1)) & 0xFFFFFF;
    for (int Y = 0; Y < H; ++Y) {
        auto* Row = static_cast<uint32_t*>(FShadow->ScanLine(Y));
        for (int X = 0; X < FShadow->Width(); ++X)
            if ((Row[X] & 0xFFFFFF) != Transparent) Row[X] = (Row[X] & 0xFF000000) | 0x808080;
    }
}

void TStyCustomToolBarButton::GlyphChanged(TObject*) {
    AdjustSize();
    Invalidate();
}

void TStyCustomToolBarButton::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    // A disabled glyph supplied through SetGlyphDisabled is kept; an empty or generated one is
    // replaced so that it matches the new glyph.
    if (FGlyphDisabled->Empty() || FDisabledGenerated) {
        // Each pixel becomes grey: half its mean brightness above 96.
        FGlyphDisabled->Assign(Value);
        FGlyphDisabled->SetPixelFormat(pf32bit);
        for (int Y = 0; Y < FGlyphDisabled->Height(); ++Y) {
            auto* Row = static_cast<uint8_t*>(FGlyphDisabled->ScanLine(Y));
            for (int X = 0; X < FGlyphDisabled->Width(); ++X) {
                uint8_t* P = Row + 4 * X;
                // The result lies between 96 for black and 223 for white, so it cannot overflow
                // the byte. Channels 200, 100 and 60 have the mean 120, which gives 60 + 96 = 156.
                const uint8_t Grey = static_cast<uint8_t>((P[0] + P[1] + P[2]) / 3 / 2 + 96);
                P[0] = P[1] = P[2] = Grey;
            }
        }
        FDisabledGenerated = true;
    }
    Invalidate();
}

void TStyCustomToolBarButton::SetGlyphDisabled(TBitmap* Value) {
    FGlyphDisabled->Assign(Value);
    FDisabledGenerated = false;
}

// ---- Down, check and groups ----

void TStyCustomToolBarButton::SetDown(bool Value) {
    if (HasState(csLoading)) FLoadedDown = Value;
    // A plain button without a group cannot stay down, so a request for it becomes a request for
    // up.
    if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
    if (FStyle == tasCheck) {
        FDown = Value;
        FState = Value ? tbsDown : tbsUp;
        Repaint();
        return;
    }
    // A down button in a group is not released from here unless AllowAllUp is on. ButtonPressed
    // gets round this by writing the fields directly when another button takes over.
    if (Value == FDown || (FDown && !FAllowAllUp)) return;
    // FDown must be set before UpdateExclusive runs, because the other buttons go up only if they
    // see the sender down.
    FDown = Value;
    if (Value) {
        if (FState == tbsUp) Invalidate();
        FState = tbsExclusive;
        UpdateExclusive();
    } else {
        FState = tbsUp;
        Repaint();
    }
}

void TStyCustomToolBarButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    Parent()->BroadcastButtonPressed(FGroupIndex, this);
    // A button whose parent is not a toolbar has group members in two places, so the toolbar is
    // told separately.
    if (FStyToolBar && !dynamic_cast<TStyCustomToolBar*>(Parent())) FStyToolBar->BroadcastButtonPressed(FGroupIndex, this);
}

void TStyCustomToolBarButton::ButtonPressed(int Group, TStyCustomToolBarButton* Sender) {
    if (Group != FGroupIndex || !Sender || Sender == this) return;
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = tbsUp;
        // Unchecks the linked action too, so that it agrees with the raised button.
        if (auto* A = dynamic_cast<TCustomAction*>(Action())) A->SetChecked(false);
        Invalidate();
    }
    FAllowAllUp = Sender->FAllowAllUp;
}

// ---- Mouse ----

bool TStyCustomToolBarButton::Inside(int X, int Y) const {
    return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

bool TStyCustomToolBarButton::InDropZone(int X, int Y) const {
    // Covers the last 12 pixels: at a width of 40, X from 28 to 39 is in the zone.
    return IsHorizontal() ? X > Width() - 13 : Y > Height() - 13;
}

void TStyCustomToolBarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TStyCustomToolBarControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    FMouseDown = true;
    // The menu and drop-down cases return before FDragging is set, so the release that follows
    // does not click.
    if (IsMenuPress()) {
        // Dropped once the framework is done with the press, as the drop-down part's menu.
        FMenuPressed = true;
        Invalidate();
        return;
    }
    // Without the split, a press anywhere on the button opens the menu.
    if (FDropDownButton && (InDropZone(X, Y) || !FDropDownSplit)) {
        // Shown once the framework is done with the press (Dispatch): the menu's loop may free
        // the button, and nothing may touch it afterwards.
        FDropDownPressed = true;
        return;
    }
    if (!FDown) {
        FState = tbsDown;
        Invalidate();
    }
    if (FStyle == tasCheck) {
        FState = tbsDown;
        Repaint();
    }
    FDragging = true;
}

bool TStyCustomToolBarButton::PressDropDown() {
    FState = tbsUp;
    FMouseInControl = false;
    FMouseDown = false;
    const std::shared_ptr<bool> Alive = FAlive;
    DoDropDown();
    // OnDropDown has just run and may have freed the button or changed its menu. The order of the
    // tests matters: FDropDownMenu is read only if the button is still alive.
    if (!*Alive || !FDropDownMenu) return *Alive;
    if (FStyle == tasButton) FDown = false;
    FMenuShown = true;
    Repaint();
    // Left and Top are relative to the parent, so the parent converts the point below the button
    // to screen coordinates.
    TPoint At{Left(), Top() + Height()};
    if (Parent()) At = Parent()->ClientToScreen(At);
    if (FStyToolBar) FDropDownMenu->SetMenuStyler(FStyToolBar->CurrentStyler()->CurrentMenuStyler());
    FDropDownMenu->Popup(At.X, At.Y);
    // The menu's loop ran anything: the button may be gone.
    if (!*Alive) return false;
    FMenuShown = false;
    Repaint();
    return true;
}

void TStyCustomToolBarButton::DoDropDown() {
    Invalidate();
    if (OnDropDown) OnDropDown(this);
}

void TStyCustomToolBarButton::MouseMove(TShiftState Shift, int X, int Y) {
    TStyCustomToolBarControl::MouseMove(Shift, X, Y);
    if (FDragging) {
        // While the mouse is held, the pressed look follows the cursor: off outside the button, on
        // again inside. A button that is already down keeps its look in both places.
        TStyToolButtonState NewState = FDown ? tbsExclusive : tbsUp;
        if (Inside(X, Y)) NewState = FDown ? tbsExclusive : tbsDown;
        if (FStyle == tasCheck && FDown) NewState = tbsDown;
        if (NewState != FState) {
            FState = NewState;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        SyncMouseOver();
    }
}

void TStyCustomToolBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TStyCustomToolBarControl::MouseUp(Button, Shift, X, Y);
    FMenuClosedByClick = false;
    FMenuDropped = false;
    FMouseDown = false;
    Invalidate();
    if (IsMenuPress() || !FDragging) return;
    FDragging = false;
    const bool In = Inside(X, Y);
    if (FGroupIndex == 0) {
        FState = tbsUp;
        FMouseInControl = false;
        // A check button toggles only on a release inside, where it also clicks: what it shows
        // and what OnClick reads agree.
        if (FStyle == tasCheck && In) {
            SetDown(!FDown);
            // SetDown has just made the state tbsDown. FDown alone carries the check from here,
            // and FState returns to tbsUp because SetHot allows the highlight only in that state.
            FState = tbsUp;
        }
        if (In) Invalidate();
    } else if (In) {
        SetDown(!FDown);
        if (FDown) Repaint();
    } else if (FDown) {
        FState = tbsExclusive;
        Repaint();
    }
    const std::shared_ptr<bool> Alive = FAlive;
    // Click comes after the state is settled, so OnClick reads the new Down.
    if (In) Click();
    if (*Alive) SyncMouseOver();
}

void TStyCustomToolBarButton::Click() {
    TStyCustomToolBar* ToolBar = FStyToolBar;
    if (ToolBar) ToolBar->HideOptionWindow();
    const std::shared_ptr<bool> Alive = FAlive;
    TStyCustomToolBarControl::Click();
    // The handler may have freed the button or moved it to another toolbar; only the toolbar it
    // was clicked on, if it is still there, promotes it.
    if (*Alive && ToolBar && FStyToolBar == ToolBar) ToolBar->PromoteControl(this);
}

// ---- Hover ----

void TStyCustomToolBarButton::SyncMouseOver() {
    if (!Enabled()) return;
    TPoint P;
    GetCursorPos(P);
    // The messages come back through Dispatch, so hover changes found here take the same path as
    // real ones.
    Perform(FindDragTarget(P, true) == this ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TStyCustomToolBarButton::SetHot(bool Value) {
    const bool Old = FHot;
    // The toolbar is told after FHot has changed, and a button without a toolbar never stays hot.
    FHot = Value && FState == tbsUp;
    if (FStyToolBar) FStyToolBar->HotButtonChanged(this);
    else FHot = false;
    if (FHot != Old) Invalidate();
}

void TStyCustomToolBarButton::MouseEntered() {
    FMouseInControl = true;
    if (Enabled()) {
        if (FStyToolBar) SetHot(true);
        Invalidate();
    }
    FLeaveTimer->SetEnabled(true);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TStyCustomToolBarButton::DropHot() {
    FMouseInControl = false;
    if (FStyToolBar && !FStyToolBar->MenuKeyMode()) SetHot(false);
    if (Enabled()) Invalidate();
}

void TStyCustomToolBarButton::MouseLeft() {
    FLeaveTimer->SetEnabled(false);
    DropHot();
    if (OnMouseLeave) OnMouseLeave(this);
}

// Ends the hover as soon as the cursor is found outside, without waiting for CM_MOUSELEAVE. It
// does not raise OnMouseLeave, which is left to MouseLeft.
void TStyCustomToolBarButton::LeaveTimerTick(TObject*) {
    TPoint P;
    GetCursorPos(P);
    // A menu button whose drop-down part has its menu open counts as left.
    const bool MenuOpen = IsMenuButton() && FDropDownButton && FMenuShown && (FDropDownMenu || FMenuItem);
    if (!MenuOpen && ClientRect().Contains(ScreenToClient(P))) return;
    FLeaveTimer->SetEnabled(false);
    DropHot();
}

void TStyCustomToolBarButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TStyCustomToolBarControl::Dispatch(Message);
        MouseEntered();
        break;
    case CM_MOUSELEAVE:
        TStyCustomToolBarControl::Dispatch(Message);
        MouseLeft();
        break;
    case CM_BUTTONPRESSED:
        ButtonPressed(static_cast<int>(Message.WParam), PressedButton<TStyCustomToolBarButton>(Message));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The inherited call runs MouseDown, which sets the flags tested next. Each flag is
        // cleared before its menu opens, since the button may not exist afterwards; PressDropDown
        // returns false in that case and nothing more is touched.
        TStyCustomToolBarControl::Dispatch(Message);
        if (FDropDownPressed) {
            FDropDownPressed = false;
            if (PressDropDown()) Invalidate();
        } else if (FMenuPressed) {
            FMenuPressed = false;
            MenuButtonDown();
        }
        break;
    case CM_TEXTCHANGED:
        TStyCustomToolBarControl::Dispatch(Message);
        AdjustSize();
        Invalidate();
        break;
    default:
        TStyCustomToolBarControl::Dispatch(Message);
    }
}
