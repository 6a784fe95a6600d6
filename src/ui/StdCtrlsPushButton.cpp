/*
 * Implements a push button that paints its own face and turns mouse, keyboard and dialog messages
 * into a pushed look and clicks. Input handlers change FPushed through SetPushed, which repaints,
 * and PaintWindow then draws the face or asks the parent to. FDefault is the lasting setting,
 * while FActive says whether the button is the default right now and is worked out again at each
 * CM_FOCUSCHANGED. Space, Enter, Escape, the accelerator and BM_CLICK all end in Click.
 */
#include "ui/StdCtrlsPushButton.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "ui/Form.h"
#include "ui/GraphicsCanvas.h"

TCustomButton::TCustomButton(TComponent* AOwner) : TWinControl(AOwner), FFaceCanvas(std::make_unique<TCanvas>()) {
    FControlStyle = (FControlStyle | csSetCaption) & ~csDoubleClicks;
    FTabStop = true;
    FWidth = 75;
    FHeight = 25;
    FColor = clBtnFace;
}

TCustomButton::~TCustomButton() = default;

void TCustomButton::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Read only when the window is created; the drawn face follows FActive instead.
    Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    Params.WinClassName = "BUTTON";
}

void TCustomButton::SetDefault(bool Value) {
    FDefault = Value;
    // The form works out the active default button again.
    if (TCustomForm* F = GetParentForm())
        F->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(F->ActiveControl()));
    else
        SetButtonStyle(Value);
}

void TCustomButton::SetButtonStyle(bool ADefault) {
    if (FActive == ADefault) return;
    FActive = ADefault;
    Invalidate();
}

void TCustomButton::Click() {
    // The result is set before OnClick fires, so a handler can still read or change it.
    if (FModalResult != mrNone)
        if (TCustomForm* F = GetParentForm()) F->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TCustomButton::SetPushed(bool Value) {
    // MouseMove calls this for each movement while the button is held; the test avoids repainting
    // when nothing changed.
    if (FPushed == Value) return;
    FPushed = Value;
    Invalidate();
}

bool TCustomButton::IsOwnerDraw() {
    // The button type is a number in the low bits, not a set of flags. BS_DEFPUSHBUTTON (1) shares
    // a bit with BS_OWNERDRAW (11), so the whole masked value must be compared.
    return HandleAllocated() && (GetWindowLong(FHandle, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
}

UINT TCustomButton::ItemState() {
    UINT State = 0;
    if (FPushed) State |= ODS_SELECTED;
    if (Focused()) State |= ODS_FOCUS;
    if (!FEnabled) State |= ODS_DISABLED;
    return State;
}

void TCustomButton::PaintWindow(HDC DC) {
    if (!IsOwnerDraw()) {
        DrawFace(DC);
        return;
    }
    DRAWITEMSTRUCT Item;
    Item.CtlType = ODT_BUTTON;
    Item.CtlID = static_cast<UINT>(GetWindowLong(FHandle, GWL_ID));
    Item.itemAction = ODA_DRAWENTIRE;
    Item.itemState = ItemState();
    Item.hwndItem = FHandle;
    Item.hDC = DC;
    Item.rcItem = ClientRect();
    // SendMessage returns only after the parent has handled the message, so passing a local
    // structure is enough.
    SendMessage(GetParent(FHandle), WM_DRAWITEM, Item.CtlID, reinterpret_cast<LPARAM>(&Item));
}

// The classic face: raised (sunken while pushed), a black frame around the active default
// button, the caption centred (one pixel down and right while pushed, etched when disabled),
// and a dotted focus rectangle while focused.
void TCustomButton::DrawFace(HDC DC) {
    PaintOnCanvas(this, FFaceCanvas.get(), DC, [&] {
        TCanvas* C = FFaceCanvas.get();
        TRect R = ClientRect();
        C->Brush()->SetColor(FColor);
        C->FillRect(R);
        if (FActive) {
            C->Brush()->SetColor(clBlack);
            C->FrameRect(R);
            // The black frame takes one pixel on each side: a 75 by 25 button leaves 73 by 23 for
            // the rest of the face.
            R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        }
        // A pushed active button gets a flat shadow frame; otherwise the system draws the raised
        // or sunken edge.
        if (FPushed && FActive) {
            C->Brush()->SetColor(clBtnShadow);
            C->FrameRect(R);
        } else {
            TRect Face = R;
            DrawFrameControl(C->Handle(), &Face, DFC_BUTTON, DFCS_BUTTONPUSH | (FPushed ? DFCS_PUSHED : 0));
        }
        const int Shift = FPushed ? 1 : 0;
        // Starts from the client area and not from R, so the caption stays put when the black
        // frame comes or goes.
        TRect Text = ClientRect();
        Text = Rect(Text.Left + Shift, Text.Top + Shift, Text.Right + Shift, Text.Bottom + Shift);
        C->Brush()->SetStyle(bsClear);
        const UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (FEnabled) {
            DrawText(C->Handle(), FText, &Text, Flags);
        } else {
            TRect Etch = Rect(Text.Left + 1, Text.Top + 1, Text.Right + 1, Text.Bottom + 1);
            C->Font()->SetColor(clBtnHighlight);
            // The light copy, one pixel down and right, goes first; the shadow-coloured text must
            // lie on top of it for the etched look.
            DrawText(C->Handle(), FText, &Etch, Flags);
            C->Font()->SetColor(clBtnShadow);
            DrawText(C->Handle(), FText, &Text, Flags);
        }
        if (Focused()) {
            const TRect Client = ClientRect();
            const TRect Focus = Rect(Client.Left + 4, Client.Top + 4, Client.Right - 4, Client.Bottom - 4);
            C->Brush()->SetStyle(bsSolid);
            DrawFocusRect(C->Handle(), Focus);
        }
    });
}

void TCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        SetPushed(true);
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
    // Dragging off the button while holding it releases the look, and dragging back pushes it
    // again.
    if (FControlState & csLButtonDown) SetPushed(ClientRect().Contains(TPoint(X, Y)));
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only the look changes here; unlike KeyUp, this handler does not call Click itself.
    if (Button == mbLeft) SetPushed(false);
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomButton::KeyDown(WORD& Key, TShiftState Shift) {
    // The inherited handler runs first and gets Key by reference, so if it changes Key, Space does
    // nothing here.
    TWinControl::KeyDown(Key, Shift);
    // FSpaceDown ignores the repeated key-down messages of a held key.
    if (Key == VK_SPACE && !FSpaceDown) {
        FSpaceDown = true;
        SetPushed(true);
    }
}

void TCustomButton::KeyUp(WORD& Key, TShiftState Shift) {
    TWinControl::KeyUp(Key, Shift);
    // Clicks only if Space also went down here, so a key pressed in another control and released
    // over this one does nothing.
    if (Key == VK_SPACE && FSpaceDown) {
        FSpaceDown = false;
        // The button comes up before Click, so it does not stay pushed while the handler runs.
        SetPushed(false);
        Click();
    }
}

void TCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CN_DRAWITEM: break;  // an owner-drawn button whose owner drew nothing
        // Changes the look only; no click follows.
        case BM_SETSTATE: SetPushed(Message.WParam != 0); break;
        case BM_GETSTATE: Message.Result = (FPushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0); break;
        case BM_CLICK: Click(); break;
        case WM_GETDLGCODE: Message.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON); break;
        case WM_ERASEBKGND: Message.Result = 1; break;  // the face covers the window
        case WM_KILLFOCUS:
            // Drops a half-finished Space press, so releasing the key after the focus has left
            // does not click.
            FSpaceDown = false;
            SetPushed(false);
            TWinControl::Dispatch(Message);
            break;
        case CM_FOCUSCHANGED: {
            auto* Sender = reinterpret_cast<TWinControl*>(Message.LParam);
            // When a button has the focus, only that button is active. For another control, or
            // none, dynamic_cast gives null and FDefault decides.
            SetButtonStyle(dynamic_cast<TCustomButton*>(Sender) ? Sender == this : FDefault);
            TWinControl::Dispatch(Message);
            break;
        }
        case CM_DIALOGKEY: {
            // Enter tests FActive and not FDefault, so a focused button takes it from the Default
            // one. Escape depends on FCancel alone.
            const bool Mine = (Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel);
            // With Shift, Ctrl or Alt held the key is not taken and goes on to the inherited
            // handling.
            if (Mine && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
                Click();
                // A result of 1 marks the key as used.
                Message.Result = 1;
            } else {
                TWinControl::Dispatch(Message);
            }
            break;
        }
        case CM_DIALOGCHAR:
            // An "&Save" caption answers to S.
            if (IsAccel(static_cast<WORD>(Message.WParam), FText) && CanFocus()) {
                Click();
                Message.Result = 1;
            } else {
                TWinControl::Dispatch(Message);
            }
            break;
        case CM_ENABLEDCHANGED:
        case CM_TEXTCHANGED:
            // Both the caption and the etched disabled look are part of the drawn face, so it must
            // be painted again.
            Invalidate();
            TWinControl::Dispatch(Message);
            break;
        default: TWinControl::Dispatch(Message);
    }
}
