/*
 * Gives controls their common behaviour: bounds, properties inherited from the parent, messages,
 * mouse events, dragging and mouse capture. A message enters through WindowProc, passes WndProc,
 * where a running drag may consume it, and reaches Dispatch, which turns it into virtual calls
 * such as MouseDown and Click that fire the events. Many property setters store the value and then
 * Perform a CM_ message along that same path. All controls share one drag record and one capture
 * pointer, neither of which owns its control, so the destructor clears them. TGraphicControl adds
 * painting on a DC that arrives with WM_PAINT.
 */
#include "ui/Control.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/ActnList.h"
#include "ui/ControlCanvas.h"
#include "ui/Form.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"
#include "ui/Screen.h"
#include "ui/WinControl.h"

#include <algorithm>
#include <cstdlib>

namespace ControlImpl {

// The drag in progress between controls (one at a time).
struct TDragInfo {
    // Null means that no drag is in progress; BeginDrag and WndProc test this field for it.
    TControl* Source = nullptr;
    // Not owned. A control that is destroyed while it is the target resets this field in its
    // destructor.
    TControl* Target = nullptr;
    // Stays false between the button press and the moment the mouse has moved far enough; a drag
    // that ends in that phase fires no drag events.
    bool Started = false;
    // The target's latest answer from DragOver. EndDrag drops only when it is true.
    bool Accepted = false;
    int Threshold = 5;
    // Both positions are in screen coordinates, so they stay comparable whichever control's client
    // area the mouse is over.
    TPoint StartPos;
    TPoint Pos;
};

TDragInfo& Drag() {
    static TDragInfo D;
    return D;
}

// The GET_ macros sign-extend each half, so a captured mouse left of or above the window gives
// negative coordinates instead of values near 65535.
TPoint MessagePoint(const TMessage& M) { return {GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)}; }

// One row per mouse button message.
struct TMouseMsgInfo {
    UINT Msg;
    TMouseButton Button;
    enum TKind : uint8_t { Down, Up, DblClick } Kind;
};

constexpr TMouseMsgInfo MouseMessages[] = {
    {WM_LBUTTONDOWN, mbLeft, TMouseMsgInfo::Down},   {WM_LBUTTONUP, mbLeft, TMouseMsgInfo::Up},
    {WM_LBUTTONDBLCLK, mbLeft, TMouseMsgInfo::DblClick}, {WM_RBUTTONDOWN, mbRight, TMouseMsgInfo::Down},
    {WM_RBUTTONUP, mbRight, TMouseMsgInfo::Up},      {WM_RBUTTONDBLCLK, mbRight, TMouseMsgInfo::DblClick},
    {WM_MBUTTONDOWN, mbMiddle, TMouseMsgInfo::Down}, {WM_MBUTTONUP, mbMiddle, TMouseMsgInfo::Up},
    {WM_MBUTTONDBLCLK, mbMiddle, TMouseMsgInfo::DblClick},
};

// Returns null for a message outside the table, WM_MOUSEMOVE included, so callers must deal with
// moves first.
const TMouseMsgInfo* FindMouseMessage(UINT Msg) {
    for (const TMouseMsgInfo& I : MouseMessages)
        if (I.Msg == Msg) return &I;
    return nullptr;
}

// The raw pointer can be out of date when another window has taken the capture. Read it through
// GetCaptureControl, which checks it against Windows.
TControl*& CaptureControlRef() {
    static TControl* C = nullptr;
    return C;
}

}  // namespace ControlImpl

// ---- TSizeConstraints ----

void TSizeConstraints::SetMinWidth(int Value) {
    if (FMinWidth == Value) return;
    FMinWidth = Value;
    Changed();
}
void TSizeConstraints::SetMinHeight(int Value) {
    if (FMinHeight == Value) return;
    FMinHeight = Value;
    Changed();
}
void TSizeConstraints::SetMaxWidth(int Value) {
    if (FMaxWidth == Value) return;
    FMaxWidth = Value;
    Changed();
}
void TSizeConstraints::SetMaxHeight(int Value) {
    if (FMaxHeight == Value) return;
    FMaxHeight = Value;
    Changed();
}

// The maximum is applied before the minimum, so the minimum wins when the two conflict: with a
// maximum of 50 and a minimum of 80, a width of 100 becomes 50 and then 80. A limit of 0 is
// skipped.
void TSizeConstraints::Constrain(int& Width, int& Height) const {
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
}

// Copies all four limits before the single Changed call, so a listener sees the complete set and
// not a mixture of old and new. Other source types go to the inherited Assign.
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinWidth = S->FMinWidth;
        FMinHeight = S->FMinHeight;
        FMaxWidth = S->FMaxWidth;
        FMaxHeight = S->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TSizeConstraints::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont) {
    // The lambda calls the virtual WndProc, so overrides in descendants are reached through the
    // default entry too.
    WindowProc = [this](TMessage& M) { WndProc(M); };
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FConstraints.OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl() {
    ControlImpl::TDragInfo& D = ControlImpl::Drag();
    // Clears the shared record without calling EndDrag, so a source destroyed during its drag
    // fires no OnEndDrag.
    if (D.Source == this) D = ControlImpl::TDragInfo{};
    if (D.Target == this) D.Target = nullptr;
    if (ControlImpl::CaptureControlRef() == this) SetCaptureControl(nullptr);
    // Leaves the parent's list while the TControl fields still exist; the font is freed only
    // afterwards.
    if (FParent) FParent->RemoveControl(this);
    delete FFont;
}

// FParent is not assigned here: RemoveControl and InsertControl do the bookkeeping. The old parent
// lets go before the new one takes the control, so it is not in two lists at once. A null AParent
// only detaches.
void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        if (FParentShowHint) FShowHint = AParent->FShowHint;
    }
}

void TControl::UpdateBoundsFields(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

// The handler may change the proposed sizes through the references as well as refuse them. Without
// a handler every size is accepted.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool Resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, Resize);
    return Resize;
}

bool TControl::CanAutoSize(int&, int&) { return false; }

// Settles the final size first, then stores it, and only then notifies. The order is
// BoundsChanged, the parent's alignment, and Resize last, so an OnResize handler runs after the
// parent was asked to align.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    if (AWidth != FWidth || AHeight != FHeight) {
        int W = AWidth, H = AHeight;
        // A refusal keeps the current size but does not stop a move: the new left and top are
        // still applied below.
        if (!CanResize(W, H)) {
            W = FWidth;
            H = FHeight;
        }
        FConstraints.Constrain(W, H);
        if (OnConstrainedResize) {
            // The handler gets copies of the limits, so what it changes holds for this resize only
            // and FConstraints stays as it is. As in Constrain, the minimum is applied last and
            // wins.
            int MinW = FConstraints.MinWidth(), MinH = FConstraints.MinHeight();
            int MaxW = FConstraints.MaxWidth(), MaxH = FConstraints.MaxHeight();
            OnConstrainedResize(this, MinW, MinH, MaxW, MaxH);
            if (MaxW > 0 && W > MaxW) W = MaxW;
            if (MinW > 0 && W < MinW) W = MinW;
            if (MaxH > 0 && H > MaxH) H = MaxH;
            if (MinH > 0 && H < MinH) H = MinH;
        }
        AWidth = W;
        AHeight = H;
    }
    // Compared after the adjustments, because a refused or limited size may turn out equal to the
    // current one. Stopping here also ends repeated calls from alignment that change nothing.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Must be worked out before UpdateBoundsFields overwrites the old size.
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    // A control without a window is part of its parent's surface, so the old area is invalidated
    // here and the new area after the fields change. Leaving out the first call would leave the
    // old image behind.
    if (FParent && FVisible && dynamic_cast<TWinControl*>(this) == nullptr) Invalidate();
    UpdateBoundsFields(ALeft, ATop, AWidth, AHeight);
    BoundsChanged();
    if (FParent && FVisible && dynamic_cast<TWinControl*>(this) == nullptr) Invalidate();
    RequestAlign();
    if (Sized) Resize();
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// The difference between the outer and the client width is the frame, which is kept. With a width
// of 100 and a client width of 96, asking for 50 gives 100 - 96 + 50 = 54.
void TControl::SetClientWidth(int Value) { SetWidth(FWidth - ClientWidth() + Value); }
void TControl::SetClientHeight(int Value) { SetHeight(FHeight - ClientHeight() + Value); }

// Adds up the offsets along the parent chain. A control without a parent takes its own position as
// the screen position.
TPoint TControl::ClientOrigin() const {
    if (!FParent) return {FLeft, FTop};
    TPoint P = FParent->ClientOrigin();
    return {P.X + FLeft, P.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint O = ClientOrigin();
    return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint O = ClientOrigin();
    return {P.X - O.X, P.Y - O.Y};
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    const TAlign Old = FAlign;
    FAlign = Value;
    if (FParent && (Old != alNone || Value != alNone)) FParent->AlignControl(this);
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

// CanAutoSize starts from the current size and may change either value. The result goes through
// SetBounds, so the size limits apply to it as well.
void TControl::AdjustSize() {
    if (!FAutoSize) return;
    int W = FWidth, H = FHeight;
    if (CanAutoSize(W, H)) SetBounds(FLeft, FTop, W, H);
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // Invalidate ignores hidden controls, so the area must be invalidated before the flag is
    // cleared when hiding, and after it is set when showing.
    if (!Value) Invalidate();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    if (Value) Invalidate();
    RequestAlign();
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value) {
    // An equal colour still goes on when ParentColor is set, since choosing a colour explicitly
    // must also cut the link to the parent.
    if (FColor == Value && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (Value && FParent) Perform(CM_PARENTCOLORCHANGED);
}

// Stores the colour directly instead of calling SetColor, which would clear the ParentColor flag
// that brought the control here.
void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent) return;
    FColor = FParent->FColor;
    Perform(CM_COLORCHANGED);
}

void TControl::SetFont(TFont* Value) { FFont->Assign(Value); }

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (Value && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Assigning the font can call FontChanged through OnChange. The flag tells it that the change
    // comes from the parent, so ParentFont stays set.
    FUpdatingFromParent = true;
    try {
        FFont->Assign(FParent->FFont);
    } catch (...) {
        // The flag must be reset on failure too; left set, later changes made directly to the font
        // would no longer clear ParentFont.
        FUpdatingFromParent = false;
        throw;
    }
    FUpdatingFromParent = false;
}

void TControl::FontChanged() {
    if (!FUpdatingFromParent) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

// Reads and writes through the virtual GetText and SetTextValue, so a descendant that keeps its
// text elsewhere gets the same comparison and notification.
void TControl::SetText(const std::string& Value) {
    if (GetText() == Value) return;
    SetTextValue(Value);
    Perform(CM_TEXTCHANGED);
}

void TControl::SetShowHint(bool Value) {
    // Cleared before the comparison, so setting the value the control already has still detaches
    // it from the parent's setting.
    FParentShowHint = false;
    if (FShowHint == Value) return;
    FShowHint = Value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (Value && FParent && FShowHint != FParent->FShowHint) {
        FShowHint = FParent->FShowHint;
        Perform(CM_SHOWHINTCHANGED);
    }
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

// Marks the control's rectangle in the parent's window. An opaque control passes 0 for the erase
// flag, because it covers its whole area and erasing first would only flicker.
void TControl::Invalidate() {
    if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
    const TRect R = BoundsRect();
    InvalidateRect(FParent->FHandle, &R, (FControlStyle & csOpaque) ? 0 : 1);
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

// The end of the parent's list is the top of the Z-order and its beginning the bottom. The control
// is taken out first, so it appears in the list once.
void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    auto& List = FParent->FControls;
    auto It = std::find(List.begin(), List.end(), this);
    if (It == List.end()) return;
    List.erase(It);
    if (TopMost)
        List.push_back(this);
    else
        List.insert(List.begin(), this);
    ZOrderChanged();
    Invalidate();
}

// Calls the handler directly and returns its result, without going through the message queue. If
// WindowProc was set to an empty function, WndProc takes over.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage M{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(M);
    else
        WndProc(M);
    return M.Result;
}

// While this control is the drag source, moves, the left button's release, a right button press
// and a loss of capture steer the drag and do not reach Dispatch. Other messages pass through as
// usual.
void TControl::WndProc(TMessage& Message) {
    ControlImpl::TDragInfo& D = ControlImpl::Drag();
    if (D.Source == this) {
        if (Message.Msg == WM_MOUSEMOVE) {
            TPoint P = ClientToScreen(ControlImpl::MessagePoint(Message));
            // Either axis alone is enough. With a threshold of 5, a move of 4 pixels both ways
            // does not start the drag, while 5 pixels sideways does.
            if (!D.Started && (std::abs(P.X - D.StartPos.X) >= D.Threshold || std::abs(P.Y - D.StartPos.Y) >= D.Threshold)) {
                D.Started = true;
                DoStartDrag();
            }
            // The source is tested again because an OnStartDrag handler may have called EndDrag,
            // which empties the record.
            if (D.Started && D.Source == this) {
                D.Pos = P;
                TControl* NewTarget = FindDragTarget(P, false);
                if (NewTarget != D.Target) {
                    if (D.Target) {
                        TPoint T = D.Target->ScreenToClient(P);
                        // The answer to a leave notification does not matter, so it goes into a
                        // throwaway variable and not into Accepted.
                        bool Ignore = false;
                        D.Target->DragOver(this, T.X, T.Y, dsDragLeave, Ignore);
                    }
                    D.Target = NewTarget;
                    D.Accepted = false;
                    if (D.Target) {
                        TPoint T = D.Target->ScreenToClient(P);
                        D.Target->DragOver(this, T.X, T.Y, dsDragEnter, D.Accepted);
                    }
                } else if (D.Target) {
                    TPoint T = D.Target->ScreenToClient(P);
                    // Reset before each question, so an override of DragOver that leaves the flag
                    // alone counts as a refusal.
                    D.Accepted = false;
                    D.Target->DragOver(this, T.X, T.Y, dsDragMove, D.Accepted);
                }
                const TCursor Shape = D.Accepted && D.Target ? D.Target->FDragCursor : crNoDrop;
                ::SetCursor(GetCursorForId(Shape));
            }
            return;
        }
        if (Message.Msg == WM_LBUTTONUP) {
            // Only the position is refreshed here. The target and its acceptance stay those of the
            // last mouse move.
            D.Pos = ClientToScreen(ControlImpl::MessagePoint(Message));
            EndDrag(true);
            return;
        }
        // A right click or the loss of the capture cancels the drag without a drop.
        if (Message.Msg == WM_RBUTTONDOWN || Message.Msg == WM_CAPTURECHANGED) {
            EndDrag(false);
            return;
        }
    }
    // In automatic mode the press arms a drag instead of going to Dispatch. The test for an empty
    // source leaves a drag of another control undisturbed.
    if (Message.Msg == WM_LBUTTONDOWN && FDragMode == dmAutomatic && D.Source == nullptr) {
        BeginDrag(false);
        return;
    }
    Dispatch(Message);
}

// Expects WM_MOUSEMOVE or a message from the MouseMessages table, since the lookup result is used
// without a null test. Dispatch calls it for exactly those.
void TControl::HandleMouseMessage(TMessage& Message) {
    const TPoint P = ControlImpl::MessagePoint(Message);
    TShiftState Shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
    if (Message.Msg == WM_MOUSEMOVE) {
        MouseMove(Shift, P.X, P.Y);
        return;
    }
    const ControlImpl::TMouseMsgInfo* Info = ControlImpl::FindMouseMessage(Message.Msg);
    switch (Info->Kind) {
        case ControlImpl::TMouseMsgInfo::Down:
        case ControlImpl::TMouseMsgInfo::DblClick:
            if (FControlStyle & csCaptureMouse) SetCaptureControl(this);
            // Remembers that the press began here; the release turns it into a Click only if this
            // bit is still set.
            if (Info->Button == mbLeft && (FControlStyle & csClickEvents)) FControlState |= csClicked;
            // Windows sends the double click message in place of the second button press, so this
            // branch also does the work of a normal press. DblClick runs before MouseDown.
            if (Info->Kind == ControlImpl::TMouseMsgInfo::DblClick) {
                Shift.Include(ssDouble);
                if (FControlStyle & csDoubleClicks) DblClick();
            }
            if (Info->Button == mbLeft) FControlState |= csLButtonDown;
            MouseDown(Info->Button, Shift, P.X, P.Y);
            break;
        case ControlImpl::TMouseMsgInfo::Up: {
            if (GetCaptureControl() == this) SetCaptureControl(nullptr);
            // Read before the next line clears the bits. The state is reset and the capture
            // released before Click runs, so a handler that opens another window does not start
            // with a press still pending.
            const bool Clicked = Info->Button == mbLeft && (FControlState & csClicked);
            if (Info->Button == mbLeft) FControlState &= ~(csClicked | csLButtonDown);
            // Releasing the button outside the client area cancels the click, but MouseUp is still
            // called. Click comes before MouseUp.
            if (Clicked && ClientRect().Contains(P)) Click();
            MouseUp(Info->Button, Shift, P.X, P.Y);
            break;
        }
    }
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            // csNoStdEvents suppresses the button events but not the moves.
            if (!(FControlStyle & csNoStdEvents) || Message.Msg == WM_MOUSEMOVE) HandleMouseMessage(Message);
            // The default processing follows (a right button release asks for a context menu).
            DefaultHandler(Message);
            break;
        case WM_CONTEXTMENU: {
            // The point is on the screen; (-1, -1) comes from the keyboard: the control's centre.
            TPoint Pos{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
            const bool FromKeyboard = Pos.X == -1 && Pos.Y == -1;
            // The event gets client coordinates and the menu screen coordinates. From the
            // keyboard, a control of 80 by 20 uses its centre (40, 10), converted back to the
            // screen for the menu.
            const TPoint ClientPos = FromKeyboard ? TPoint(FWidth / 2, FHeight / 2) : ScreenToClient(Pos);
            bool Handled = false;
            if (OnContextPopup) OnContextPopup(this, ClientPos, Handled);
            // The popup menu is tried only when the OnContextPopup handler left the request
            // unhandled.
            if (!Handled) Handled = DoPopupMenu(FromKeyboard ? ClientToScreen(ClientPos) : Pos);
            Message.Result = Handled ? 1 : 0;
            if (!Handled) DefaultHandler(Message);
            break;
        }
        case WM_MOUSEWHEEL:
            // The high word must be read as signed: turning the wheel towards the user gives a
            // negative delta, such as -120 for one notch.
            if (DoMouseWheel(KeysToShiftState(LOWORD(Message.WParam)), static_cast<int16_t>(HIWORD(Message.WParam)),
                             {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)}))
                Message.Result = 1;
            else
                DefaultHandler(Message);
            break;
        case CM_MOUSEENTER:
            FControlState |= csMouseInControl;
            if (OnMouseEnter) OnMouseEnter(this);
            break;
        case CM_MOUSELEAVE:
            FControlState &= ~csMouseInControl;
            if (OnMouseLeave) OnMouseLeave(this);
            break;
        case CM_PARENTCOLORCHANGED: ParentColorChanged(); break;
        case CM_PARENTFONTCHANGED: ParentFontChanged(); break;
        case CM_PARENTSHOWHINTCHANGED:
            // Only a real difference is passed on, so the notification stops at controls whose
            // setting does not change.
            if (FParentShowHint && FParent && FShowHint != FParent->FShowHint) {
                FShowHint = FParent->FShowHint;
                Perform(CM_SHOWHINTCHANGED);
            }
            break;
        case CM_COLORCHANGED:
        case CM_FONTCHANGED:
        case CM_ENABLEDCHANGED:
        case CM_TEXTCHANGED:
            Invalidate();
            break;
        case CM_HITTEST: Message.Result = HTCLIENT; break;
        default: DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

// The general event comes first. The Down and Up events follow only if it left the message
// unhandled, chosen by the sign of the delta; a delta of 0 calls neither.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    if (!Handled && WheelDelta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
    if (!Handled && WheelDelta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
    return Handled;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

// ---- Drag and drop ----

void TControl::BeginDrag(bool Immediate, int Threshold) {
    ControlImpl::TDragInfo& D = ControlImpl::Drag();
    // A second drag cannot begin while one is in progress; the call is then ignored.
    if (D.Source) return;
    D = ControlImpl::TDragInfo{};
    D.Source = this;
    // A negative threshold, which is the default argument, becomes 5 pixels. Zero is kept and
    // starts the drag at the first mouse move.
    D.Threshold = Threshold < 0 ? 5 : Threshold;
    GetCursorPos(D.StartPos);
    D.Pos = D.StartPos;
    SetCaptureControl(this);
    if (Immediate) {
        D.Started = true;
        DoStartDrag();
    }
}

void TControl::EndDrag(bool Drop) {
    ControlImpl::TDragInfo& D = ControlImpl::Drag();
    if (D.Source != this) return;
    // The record is copied and emptied before anything else runs. Releasing the capture can send
    // WM_CAPTURECHANGED back into WndProc, which would otherwise end the same drag again, and
    // handlers called below may begin a new drag.
    const ControlImpl::TDragInfo Done = D;
    D = ControlImpl::TDragInfo{};
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    ::SetCursor(GetCursorForId(crDefault));
    // The button was released before the threshold was reached, so no start was announced and no
    // end is either.
    if (!Done.Started) return;
    TControl* Target = nullptr;
    TPoint T;
    if (Done.Target) {
        T = Done.Target->ScreenToClient(Done.Pos);
        bool Ignore = false;
        // The target gets its leave notification in every case, before a possible drop, so it can
        // remove any highlighting first.
        Done.Target->DragOver(this, T.X, T.Y, dsDragLeave, Ignore);
        if (Drop && Done.Accepted) {
            Target = Done.Target;
            Target->DragDrop(this, T.X, T.Y);
        }
    }
    // Target is null when the drag was cancelled or refused, which is how an OnEndDrag handler
    // tells failure from success. The coordinates are relative to the last target if there was
    // one, even without a drop.
    DoEndDrag(Target, T.X, T.Y);
}

bool TControl::Dragging() const { return ControlImpl::Drag().Source == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // Without a handler the control refuses the drop. With one, acceptance starts as true and the
    // handler must clear it to refuse.
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag() {
    if (OnStartDrag) OnStartDrag(this);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

TCustomForm* TControl::GetParentForm() const { return ::GetParentForm(this); }

// ---- Capture ----

TControl* GetCaptureControl() {
    TControl* C = ControlImpl::CaptureControlRef();
    if (!C) return nullptr;
    // The capture went elsewhere (another window took it).
    HWND Owner = 0;
    if (auto* W = dynamic_cast<TWinControl*>(C))
        Owner = W->HandleAllocated() ? W->Handle() : 0;
    else if (C->Parent() && C->Parent()->HandleAllocated())
        Owner = C->Parent()->Handle();
    // The pointer counts only while Windows reports the capture on the window that serves the
    // control: its own, or the parent's for a control without one. Otherwise the stale pointer is
    // dropped.
    if (Owner == 0 || GetCapture() != Owner) {
        ControlImpl::CaptureControlRef() = nullptr;
        return nullptr;
    }
    return C;
}

void SetCaptureControl(TControl* Control) {
    // Cleared first, because changing the capture can send WM_CAPTURECHANGED at once, and code
    // running then must not see the previous control as captured.
    ControlImpl::CaptureControlRef() = nullptr;
    if (!Control) {
        if (GetCapture()) ReleaseCapture();
        return;
    }
    HWND Wnd = 0;
    if (auto* W = dynamic_cast<TWinControl*>(Control))
        Wnd = W->Handle();
    else if (Control->Parent())
        Wnd = Control->Parent()->Handle();
    // With neither a window nor a parent there is nothing to capture on, so the call leaves no
    // control captured.
    if (!Wnd) return;
    if (GetCapture() != Wnd) SetCapture(Wnd);
    ControlImpl::CaptureControlRef() = Control;
}

// ---- TGraphicControl ----

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TControlCanvas(this)) {}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg != WM_PAINT) {
        TControl::Dispatch(Message);
        return;
    }
    // WParam: the parent's DC, with its origin moved to this control's top-left corner.
    PaintOnCanvas(this, FCanvas, static_cast<HDC>(Message.WParam), [this] { Paint(); });
}

// ---- Helpers ----

std::string GetShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

// "Open|Opens a file" gives "Opens a file", and "Open|" gives an empty string. Only the first bar
// separates; later ones stay in the result.
std::string GetLongHint(const std::string& Hint) {
    const size_t Bar = Hint.find('|');
    return Bar == std::string::npos ? Hint : Hint.substr(Bar + 1);
}

// The first single "&" decides, and later ones are not looked at. In "Save && E&xit" the pair is
// skipped and X matches, while S does not. A trailing "&" has no letter after it and is ignored.
bool IsAccel(WORD VK, const std::string& Text) {
    // Folds only the letters a to z, so other characters must match exactly.
    auto Upper = [](unsigned char C) { return (C >= 'a' && C <= 'z') ? static_cast<unsigned>(C - 'a' + 'A') : C; };
    for (size_t I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != '&') continue;
        if (Text[I + 1] == '&') {
            ++I;
            continue;
        }
        return Upper(static_cast<unsigned char>(Text[I + 1])) == Upper(static_cast<unsigned char>(VK & 0xFF));
    }
    return false;
}

// Climbs from the given window to the nearest one that carries a control pointer, so a handle
// inside a control's window finds that control.
TWinControl* FindControl(HWND Handle) {
    for (HWND W = Handle; W; W = GetParent(W)) {
        if (uintptr_t P = GetProp(W, TWinControl::ControlProp)) return reinterpret_cast<TWinControl*>(P);
        // The climb stops at a window that is not a child, because GetParent can return the owner
        // of a popup, which does not contain it.
        if (!(GetWindowLong(W, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
    TWinControl* W = FindControl(WindowFromPoint(ScreenPos));
    if (!W) return nullptr;
    if (TControl* C = W->ControlAtPos(W->ScreenToClient(ScreenPos), AllowDisabled)) return C;
    // No child control was found at the point, so the windowed control itself is the target.
    return W;
}
