/*
 * Drives a button that draws on its parent's surface: mouse, accelerator and group messages are
 * turned into one value, FState, which decides how the face is painted. Mouse handling goes
 * through SetState, which skips needless repaints and runs the hot-tracking timer, while
 * SetPressed and Dispatch also write FState directly and invalidate. A press starts in MouseDown,
 * which sets FTracking, is followed by MouseMove and ends in MouseUp, where a group button latches
 * and the click fires. Buttons of a group share no object; they agree by a broadcast through the
 * parent.
 */
#include "buttons/KitGraphicButton.h"

#include "buttons/KitDrawFace.h"
#include "buttons/KitTimer.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/WinControl.h"

TKitBaseGraphicButton::TKitBaseGraphicButton(TComponent* AOwner)
    : TKitBaseControl(AOwner),
      FGlyph(std::make_unique<TKitGlyph>()),
      FButtonLayout(std::make_unique<TKitButtonLayout>()),
      FFontFX(std::make_unique<TKitFxCaption>()) {
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
    FFontFX->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    FGlyph->OnChange = [this](TObject* Sender) { PropertyChanged(Sender); };
    FButtonLayout->OnChange = [this](TObject* Sender) { PropertyChanged(Sender); };
    SetBounds(Left(), Top(), 25, 25);
}

TKitBaseGraphicButton::~TKitBaseGraphicButton() {
    // The timer and OnChange handlers capture this, so they are cut off before the members they
    // would reach are destroyed.
    FHotTimer.reset();
    FRepeatTimer.reset();
    FRetiredTimer.reset();
    FFontFX->OnChange = nullptr;
    FGlyph->OnChange = nullptr;
    FButtonLayout->OnChange = nullptr;
}

// ---- State ----

void TKitBaseGraphicButton::RepaintNow() {
    if (!Visible()) return;
    // A transparent button whose background is not available cannot paint itself at once, so it
    // only invalidates and waits for the next paint.
    if (!FTransparent || BackgroundAvailable()) Repaint();
    else Invalidate();
}

void TKitBaseGraphicButton::SetState(uint8_t NewState, bool Force) {
    // In an MDI form of an inactive application state changes are dropped. The exception is the
    // hot state requested by PostClickCheck, which is turned into normal so that the button does
    // not stay pressed.
    if (auto* Form = dynamic_cast<TCustomForm*>(Owner());
        Form && (Form->FormStyle() == fsMDIChild || Form->FormStyle() == fsMDIForm) && !Application->Active()) {
        if (!(FInCheck && NewState == KitStateHot)) return;
        NewState = KitStateNormal;
    }
    if (NewState == FState && !Force) return;
    bool Repaint = true;
    // Some changes look the same on screen and need no repaint, such as normal to hot without any
    // hot effect, or hot to down with fewer than three glyphs. FState is still updated. A forced
    // call with an unchanged state matches neither pair and so does repaint.
    const auto Between = [&](uint8_t A, uint8_t B) {
        return (FState == A && NewState == B) || (FState == B && NewState == A);
    };
    if (Between(KitStateNormal, KitStateHot) && !FGlyph->Uncoloured() && !HasHotFace() && NumGlyphs() <= 2 &&
        !(FHotTrack && FEnterColorChange) && !AlwaysRepaintHot())
        Repaint = false;
    if (Between(KitStateHot, KitStateDown) && NumGlyphs() < 3) Repaint = false;
    // MouseExit returns to this state when the hot look ends. Down to hot records down, so a
    // latched button gets its look back; pressed to hot records normal, as a finished press must
    // not return.
    FPreviousState = NewState == KitStateHot && FState != KitStateDown ? KitStateNormal : FState;
    FState = NewState;
    if (Repaint) RepaintNow();
    if (!FHotTrack) return;
    // The 100 ms poll lives only while the button is hot and not latched; any other state ends it.
    if (FState != KitStateHot) {
        StopHotTimer();
    } else if (!FPressed && !FHotTimer) {
        FHotTimer = std::make_unique<TKitTimer>(100, FUseGlobalTimer, true, [this](TObject*) { HotPollTick(); });
    }
}

void TKitBaseGraphicButton::StopHotTimer() {
    if (!FHotTimer) return;
    FHotTimer->OnTimer = nullptr;
    FHotTimer->Stop();
    // The poll may stop its own timer: it is freed once the tick is over.
    if (FInHotTick) FRetiredTimer = std::move(FHotTimer);
    else FHotTimer.reset();
}

void TKitBaseGraphicButton::StopRepeatTimer() {
    if (!FRepeatTimer) return;
    FRepeatTimer->OnTimer = nullptr;
    FRepeatTimer.reset();
}

bool TKitBaseGraphicButton::CursorInside() const {
    TPoint P;
    GetCursorPos(P);
    P = ScreenToClient(P);
    if (FShapedHitTest) return PointInButton(P.X, P.Y);
    return P.X >= 0 && P.X < ClientWidth() && P.Y >= 0 && P.Y <= ClientHeight();
}

void TKitBaseGraphicButton::HotPollTick() {
    FInHotTick = true;
    // Catches a pointer that has left without MouseExit being called, which would otherwise leave
    // the button hot.
    if (Enabled() && !FPressed && !CursorInside()) SetState(KitStateNormal, false);
    FInHotTick = false;
    FRetiredTimer.reset();
}

// ---- Pressed and groups ----

void TKitBaseGraphicButton::SetPressed(bool Value) {
    // Without a group a button cannot latch.
    if (FGroupIndex == 0) Value = false;
    // A latched button refuses to be released unless FAllowAllUp is set; a sibling taking over
    // releases it through CM_BUTTONPRESSED instead.
    if (Value == FPressed || (FPressed && !FAllowAllUp)) return;
    FPressed = Value;
    if (Value) {
        FState = KitStateDown;
        Invalidate();
        // Must follow the assignment of FPressed, because the siblings read it from the sender to
        // decide whether to give way.
        NotifyGroup();
    } else {
        FState = KitStateNormal;
        Invalidate();
    }
}

void TKitBaseGraphicButton::SetGroupIndex(int32_t Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    NotifyGroup();
}

void TKitBaseGraphicButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    NotifyGroup();
}

void TKitBaseGraphicButton::NotifyGroup() {
    if (FGroupIndex == 0 || !Parent()) return;
    Parent()->BroadcastButtonPressed(FGroupIndex, this);
}

// ---- Property writers ----

void TKitBaseGraphicButton::SetGlyph(TBitmap* Value) {
    // A bitmap set at run time replaces the image list as glyph source; while loading, the list is
    // kept.
    if (!HasState(csLoading) && ImageList()) SetImageList(nullptr);
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TKitBaseGraphicButton::SetNumGlyphs(uint8_t Value) {
    if (Value == 0 || Value == NumGlyphs()) return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TKitBaseGraphicButton::SetDropDownMenu(TPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    FDropDownMenu = Value;
    // Asks for the opRemove call in which Notification clears the pointer, so a destroyed menu is
    // not used later.
    if (Value) Value->FreeNotification(this);
    RecomputeComboActive();
    if (FDropDownCombo) PropertyChanged(this);
}

void TKitBaseGraphicButton::SetDropDownCombo(bool Value) {
    if (Value == FDropDownCombo) return;
    // The drop-down strip is added outside the existing face: with a strip of 12, a width of 25
    // becomes 37 and goes back to 25 when switched off. While loading the width is left as it is.
    if (!HasState(csLoading)) SetWidth(Width() + (Value ? FDropDownComboWidth : -FDropDownComboWidth));
    FDropDownCombo = Value;
    RecomputeComboActive();
    PropertyChanged(this);
}

void TKitBaseGraphicButton::SetDropDownComboWidth(int32_t Value) {
    if (Value == FDropDownComboWidth) return;
    // Only the difference is applied: going from 12 to 15 widens the button by 3.
    if (!HasState(csLoading) && FDropDownCombo) SetWidth(Width() + Value - FDropDownComboWidth);
    FDropDownComboWidth = Value;
    RecomputeComboActive();
    PropertyChanged(this);
}

void TKitBaseGraphicButton::FontChanged(TObject* Sender) {
    if (Sender == Font()) SetParentFont(false);
    if (HasState(csLoading)) return;
    Canvas()->SetFont(Font());
    // Rotated text needs a TrueType font, and the latest change wins: a newly chosen font that
    // cannot rotate resets the angle to 0, while a changed caption effect switches the font to
    // Arial.
    if (FFontFX->Angle() != 0 && !KitIsTrueTypeFont(Canvas())) {
        if (Sender == Font()) FFontFX->SetAngle(0);
        else Font()->SetName("Arial");
    }
    PropertyChanged(this);
}

// ---- Painting helpers ----

void TKitBaseGraphicButton::DrawContent(TCanvas* ACanvas, const TRect& R) {
    ACanvas->SetFont(Font());
    // The range test relies on the states from KitStateHot to KitStateDropped being numbered
    // without a foreign state between them.
    if (FState >= KitStateHot && FState <= KitStateDropped && FHotTrack && FEnterColorChange)
        ACanvas->Font()->SetColor(FEnterColor);
    TRect Content = R;
    const uint32_t Options = (Enabled() ? KitLayEnabled : KitLayDisabled) | KitLayAuto3D;
    FGlyph->Draw(ACanvas, GetCaptionText(), 0, FMultiLine, Options, FButtonLayout.get(), FState, Content,
                 FFontFX.get());
}

TRect TKitBaseGraphicButton::CalcContentRect(const TRect& R) {
    TRect Result = R;
    TKitLayoutResult Layout;
    // In measure mode nothing is drawn: Result goes in as the available area and comes back as the
    // rectangle around glyph and caption.
    KitDrawGlyphAndText(Canvas(), GetCaptionText(), FFontFX.get(), Layout, 0, KitLayMeasure, false, true, FMultiLine,
                        FButtonLayout.get(), Glyph(), nullptr, Result);
    return Result;
}

void TKitBaseGraphicButton::ImageListChanged() {
    FImages.CopyInto(*FGlyph);
    Invalidate();
}

void TKitBaseGraphicButton::Loaded() {
    TKitBaseControl::Loaded();
    // Repeated here because the setters ran during loading, when the other properties may not have
    // been read yet.
    RecomputeComboActive();
}

void TKitBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation) {
    TKitBaseControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// ---- Input ----

void TKitBaseGraphicButton::Click() {
    if (OnClick) OnClick(this);
}

void TKitBaseGraphicButton::DblClick() {
    // A double click is passed on only while the button is latched.
    if (FPressed) TKitBaseControl::DblClick();
}

void TKitBaseGraphicButton::RepeatClick() {
    // The timer starts with FRepeatingDelay; its first tick switches it to the shorter or longer
    // FRepeatingInterval. The call from MouseDown normally comes before a timer exists, hence the
    // test.
    if (FRepeatTimer) FRepeatTimer->SetInterval(FRepeatingInterval);
    Click();
}

void TKitBaseGraphicButton::MouseEnter() {
    // Entering the bounding rectangle does not mean being over the shape, so MouseMove does the
    // hot tracking for shaped buttons.
    if (FShapedHitTest) return;
    TKitBaseControl::MouseEnter();
    const bool Latched = FState == KitStateDown && LatchedHotLook();
    if ((FState == KitStateNormal || Latched) && FHotTrack && Enabled()) {
        // The state stays down and only the look changes, so SetState must be forced or it would
        // return without repainting.
        if (Latched) SetState(KitStateDown, true);
        else SetState(KitStateHot, false);
    }
}

void TKitBaseGraphicButton::MouseExit() {
    TKitBaseControl::MouseExit();
    if (FState == KitStateHot) SetState(FPreviousState, false);
    else if (FState == KitStateDown && LatchedHotLook()) SetState(KitStateDown, true);
    if (FHideHint) Application->CancelHint();
}

void TKitBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKitBaseControl::MouseDown(Button, Shift, X, Y);
    if (FShapedHitTest && !PointInButton(X, Y)) return;
    uint8_t NewState = FState;
    // Applies NewState on every way out of the method, early returns included. NewState starts as
    // FState, so a path that leaves it alone changes nothing.
    struct TFinally {
        TKitBaseGraphicButton* Self;
        uint8_t& State;
        ~TFinally() { Self->SetState(State, false); }
    } Finally{this, NewState};
    if (!Enabled() || Button != mbLeft) return;
    if (FDropDownMenu) {
        if (FState == KitStateDropped) {
            NewState = KitStateHot;
            return;
        }
        if (!FComboActive) {
            DropDown();
            // DropDown has changed FState meanwhile; without reading it again the destructor above
            // would put the old state back.
            NewState = FState;
            return;
        }
        // Only the strip at the right opens the menu: with a client width of 60 and a strip of 12,
        // X from 48 on does, and smaller values press the button.
        if (X >= ClientWidth() - FDropDownComboWidth) {
            DropDown();
            NewState = FState;
            return;
        }
    }
    FTracking = true;
    // A latched group button showing its hot look goes back to down instead of starting a new
    // press.
    if (FPreviousState == KitStateDown && FState == KitStateHot && FGroupIndex != 0) {
        NewState = KitStateDown;
    } else if (!FPressed) {
        NewState = KitStatePressed;
        if (FRepeatedClick) {
            RepeatClick();
            StopRepeatTimer();
            FRepeatTimer = std::make_unique<TKitTimer>(FRepeatingDelay, FUseGlobalTimer, true, [this](TObject*) {
                // Dragging the pointer off the button changes the state, so the repeats pause
                // until it returns.
                if (FState == KitStatePressed) RepeatClick();
            });
        }
    }
}

void TKitBaseGraphicButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (FState == KitStateDropped) return;
    TKitBaseControl::MouseMove(Shift, X, Y);
    if (!Enabled()) return;
    uint8_t NewState = FState;
    bool Inside;
    if (FShapedHitTest) {
        Inside = PointInButton(X, Y);
        if (FHotTrack && Inside) {
            // A latched group button keeps its down look instead of turning hot.
            if (!(FGroupIndex != 0 && FState == KitStateDown)) NewState = KitStateHot;
        } else if (FState == KitStateHot) {
            NewState = FPreviousState;
        }
    } else {
        Inside = X >= 0 && X <= ClientWidth() && Y >= 0 && Y <= ClientHeight();
    }
    // During a press this overrides the hot result above. Outside, a pressed button pops up to
    // normal, but a latched group button stays down.
    if (FTracking) {
        if (Inside) NewState = FPressed ? KitStateDown : KitStatePressed;
        else if (FGroupIndex == 0 || FState == KitStatePressed) NewState = KitStateNormal;
    }
    SetState(NewState, false);
    // Handles a pointer found inside without the hot state being set. The base method is called by
    // name, since this class's MouseEnter ignores shaped buttons.
    if (Inside && FState != KitStateHot) {
        TKitBaseControl::MouseEnter();
        if (FState == KitStateNormal && FHotTrack) SetState(KitStateHot, false);
    }
}

void TKitBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FState == KitStateDropped) return;
    TKitBaseControl::MouseUp(Button, Shift, X, Y);
    // False when the press opened the menu or did not start on this button, so no click follows.
    if (!FTracking) return;
    FTracking = false;
    bool Toggled = false;
    if (FRepeatedClick) StopRepeatTimer();
    const bool Inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    const bool Disabled = FState == KitStateDisabled || FState == KitStateDisabledDown;
    uint8_t NewState = Disabled ? FState : KitStateNormal;
    if (FGroupIndex != 0) {
        // The latched button of a group that must keep one down ignores the click altogether.
        if (Inside && FState == KitStateDown && !FAllowAllUp) return;
        if (Inside) {
            // SetPressed already sets FState and invalidates. Toggled therefore keeps the code
            // below from overwriting that state when there is no hot tracking.
            SetPressed(!FPressed);
            if (FHotTrack) NewState = FPressed ? FState : KitStateNormal;
            else Toggled = true;
        } else if (FPressed) {
            NewState = KitStateDown;
        }
    } else if (Inside && FHotTrack && !Disabled) {
        NewState = KitStateHot;
    }
    if (!Inside) {
        if (!Toggled) SetState(NewState, false);
        return;
    }
    // With few glyphs the released look is set before the click handler runs; with more than two
    // glyphs, PostClickCheck settles it afterwards.
    if (NumGlyphs() < 3 && !FGlyph->Uncoloured() && !Toggled) SetState(NewState, false);
    // With FRepeatedClick the click has already fired in MouseDown.
    if (!FRepeatedClick) Click();
    PostClickCheck(NewState, Toggled);
}

void TKitBaseGraphicButton::PostClickCheck(uint8_t NewState, bool Toggled) {
    if (!(NumGlyphs() > 2 || HasHotGlyph())) return;
    if (Toggled || FState == KitStateDisabled || FState == KitStateDisabledDown) return;
    // The pointer is looked up again because the click handler may have run for long or moved
    // things. FInCheck lets SetState accept the request in an inactive MDI application.
    if (CursorInside()) {
        FInCheck = true;
        SetState(NewState == KitStateNormal ? KitStateHot : NewState, false);
        FInCheck = false;
    } else {
        SetState(NewState, false);
    }
}

void TKitBaseGraphicButton::DropDown() {
    if (!FDropDownMenu || FState == KitStateDropped) return;
    // Set before the menu opens: it blocks a second DropDown and makes MouseMove and MouseUp
    // ignore the mouse meanwhile.
    SetState(KitStateDropped, false);
    // Runs before Popup, so the handler can still fill the menu.
    if (OnDropDown) OnDropDown(this);
    // To the right the menu starts at the button's right edge, otherwise at its bottom: a height
    // of 25 and an indent of 0 give the client point (0, 25).
    const TPoint At = FDropDownRight ? TPoint{Width(), FDropDownIndent} : TPoint{FDropDownIndent, Height()};
    const TPoint Screen = ClientToScreen(At);
    FDropDownMenu->Popup(Screen.X, Screen.Y);
    // Discards mouse messages left over from the menu, so that the click that closed it does not
    // open it again.
    RemovePendingMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    if (const HWND Capture = GetCapture()) SendMessage(Capture, WM_CANCELMODE);
    SetState(KitStateHot, false);
}

// ---- Messages ----

void TKitBaseGraphicButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED: {
        auto* Sender = PressedButton<TKitBaseGraphicButton>(Message);
        if (static_cast<int32_t>(Message.WParam) != FGroupIndex || !Sender || Sender == this) return;
        // Two buttons of the group are down, so this one gives way. FPressed is written directly
        // because SetPressed would refuse when FAllowAllUp is off.
        if (Sender->FPressed && FPressed) {
            FPressed = false;
            const bool Hot = FState == KitStateHot || (ControlState() & csMouseInControl);
            FState = Hot && HasHotGlyph() ? KitStateHot : Enabled() ? KitStateNormal : KitStateDisabled;
            Invalidate();
        }
        // The sender's setting spreads over the group; using the setter here would broadcast
        // again.
        FAllowAllUp = Sender->FAllowAllUp;
        return;
    }
    case CM_DIALOGCHAR: {
        const TWinControl* P = Parent();
        if (!IsAccel(static_cast<WORD>(Message.WParam), Caption()) || !Enabled() || !Visible() || !P ||
            !P->Enabled() || !P->Showing()) {
            TKitBaseControl::Dispatch(Message);
            return;
        }
        Message.Result = 1;
        if (FDropDownMenu) {
            if (FState == KitStateDropped) SetState(KitStateHot, false);
            else DropDown();
        } else if (FGroupIndex != 0) {
            // A latched button that may not be released stays as it is, yet the key counts as
            // handled.
            if (FAllowAllUp || FState != KitStateDown) {
                SetPressed(!FPressed);
                if (FHotTrack) {
                    if (FPressed) {
                        SetState(KitStateDown, false);
                        Click();
                    } else {
                        SetState(KitStateNormal, false);
                    }
                }
            }
        } else {
            Click();
        }
        return;
    }
    case CM_ENABLEDCHANGED:
        TKitBaseControl::Dispatch(Message);
        // FPressed survives disabling: a latched button goes to KitStateDisabledDown and returns
        // to KitStateDown when enabled again.
        FState = Enabled() ? (FPressed ? KitStateDown : KitStateNormal) : (FPressed ? KitStateDisabledDown : KitStateDisabled);
        Invalidate();
        return;
    case CM_FONTCHANGED: FontChanged(Font()); return;
    case CM_TEXTCHANGED:
        if (FTransparent || !BackgroundAvailable()) Invalidate();
        else if (Visible() && Parent() && Parent()->HandleAllocated()) Repaint();
        return;
    default: TKitBaseControl::Dispatch(Message);
    }
}
