/*
 * Paints an owner-drawn push button and turns mouse, timer and theme messages into clicks,
 * repaints and a drop-down menu. Dispatch is the entry point: a draw request goes to DrawItem,
 * which works out the draw state and then paints background, face and content in that order.
 * Changes to the glyph, layout, font or caption effects come back through ChangeNotify, which asks
 * for a repaint. The theme handle follows the window: it is opened after the window is created,
 * closed before it is destroyed and reopened when the style or theme changes.
 */
#include "buttons/KitButton.h"

#include "buttons/KitApplication.h"
#include "buttons/KitDrawFace.h"
#include "buttons/KitImageList.h"
#include "buttons/KitTimer.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"

TKitCustomButton::TKitCustomButton(TComponent* AOwner)
    : TButton(AOwner),
      FButtonLayout(std::make_unique<TKitButtonLayout>()),
      FDrawCanvas(std::make_unique<TCanvas>()),
      FFontFX(std::make_unique<TKitFxCaption>()),
      FImages(this, [this] { ImageListChanged(); }),
      FGlyph(std::make_unique<TKitGlyph>()) {
    SetControlStyle(ControlStyle() | csReplicatable);
    // Glyph changes pass a null sender, which skips the font handling in ChangeNotify; the caption
    // effects pass themselves so that they are recognised there.
    FGlyph->OnChange = [this](TObject*) { ChangeNotify(nullptr); };
    FButtonLayout->OnChange = [this](TObject* Sender) { ChangeNotify(Sender); };
    FFontFX->OnChange = [this](TObject* Sender) { ChangeNotify(Sender); };
    SetBounds(Left(), Top(), 75, 25);
}

TKitCustomButton::~TKitCustomButton() {
    StopRepeatTimer();
    // The handlers capture this button, so they are detached before its members go away.
    FGlyph->OnChange = nullptr;
    FButtonLayout->OnChange = nullptr;
    FFontFX->OnChange = nullptr;
    CloseTheme();
}

// ---- Themes and background ----

bool TKitCustomButton::UseThemes() const { return KitApplication()->ThemesEnabled() && FCtlXP; }

void TKitCustomButton::OpenTheme() {
    // Overwrites FTheme without closing it, so a caller holding an open handle must call
    // CloseTheme first. The result is 0 while themes are off or no window exists.
    FTheme = UseThemes() && HandleAllocated() ? OpenThemeData(Handle(), KitStyleInfo(FButtonStyle).ThemeClass) : 0;
}

void TKitCustomButton::CloseTheme() {
    if (FTheme != 0) CloseThemeData(FTheme);
    FTheme = 0;
}

void TKitCustomButton::DoThemeChanged() {
    // Invalidate only queues the repaint, so the paint that follows uses the handle opened below.
    Invalidate();
    CloseTheme();
    OpenTheme();
}

void TKitCustomButton::SetCtlXP(bool Value) {
    if (Value == FCtlXP) return;
    FCtlXP = Value;
    DoThemeChanged();
}

// Any style counts as transparent while themes are in use. DrawItem then fills the background
// itself, and WM_ERASEBKGND is answered without erasing.
bool TKitCustomButton::IsTransparent() {
    return FButtonStyle == ubsExplorer || FButtonStyle == ubsExplorerColored || FButtonStyle == ubsOfficeTransp ||
           UseThemes();
}

HPALETTE TKitCustomButton::BackgroundPalette() {
    TBitmap* Background = BackgroundBitmap();
    return Background ? Background->Palette() : 0;
}

// ---- Window ----

void TKitCustomButton::CreateParams(TCreateParams& Params) {
    TButton::CreateParams(Params);
    // With this style Windows asks for each paint by a draw request, which Dispatch receives as
    // CN_DRAWITEM.
    Params.Style |= BS_OWNERDRAW;
}

void TKitCustomButton::CreateWnd() {
    TButton::CreateWnd();
    // Needs the window handle that the base call has just created.
    OpenTheme();
}

void TKitCustomButton::DestroyWnd() {
    // Also zeroes FTheme, so a recreated window opens a handle of its own.
    CloseTheme();
    TButton::DestroyWnd();
}

void TKitCustomButton::SetButtonStyle(bool ADefault) {
    TButton::SetButtonStyle(ADefault);
    if (ADefault == FActiveDefault) return;
    FActiveDefault = ADefault;
    // DrawItem turns the flag into KitFaceActive, so the face has to be redrawn when it flips.
    Refresh();
}

// ---- Writers ----

void TKitCustomButton::SetButtonStyle(TKitUserButtonStyle Value) {
    FGlyph->SetUncoloured(KitStyleInfo(Value).Uncoloured);
    FButtonStyle = Value;
    // The theme class depends on the style: going from ubsFlat to ubsCombo changes it from TOOLBAR
    // to COMBOBOX. The handle is therefore reopened after FButtonStyle is set.
    CloseTheme();
    OpenTheme();
    Invalidate();
}

void TKitCustomButton::SetGlyph(TBitmap* Value) {
    // A glyph set at run time replaces the image list, which is dropped first because its change
    // callback writes into the same FGlyph. During loading both are kept, and Loaded lets the list
    // win.
    if (!HasState(csLoading) && ImageList()) SetImageList(nullptr);
    FGlyph->SetGlyph(Value);
    Invalidate();
}

void TKitCustomButton::SetNumGlyphs(uint8_t Value) {
    if (Value == NumGlyphs()) return;
    FGlyph->SetNumGlyphs(Value);
    Invalidate();
}

void TKitCustomButton::SetMultiLine(bool Value) {
    FMultiLine = Value;
    ChangeNotify(nullptr);
}

void TKitCustomButton::SetUseCaption(bool Value) {
    FUseCaption = Value;
    ChangeNotify(nullptr);
}

void TKitCustomButton::SetDropDownMenu(TPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    FDropDownMenu = Value;
    // Asks for a Notification when the menu is destroyed, which is where FDropDownMenu is cleared.
    if (Value) Value->FreeNotification(this);
}

void TKitCustomButton::SetVisible(bool Value) {
    // A hidden button may see neither the mouse leaving nor the button release, so hover and
    // repeating end here.
    if (!Value) {
        FMouseOver = false;
        StopRepeatTimer();
    }
    TButton::SetVisible(Value);
}

void TKitCustomButton::ImageListChanged() {
    FImages.CopyInto(*FGlyph);
    Invalidate();
}

void TKitCustomButton::ChangeNotify(TObject* Sender) {
    if (HasState(csLoading)) return;
    if (Sender == Font() || Sender == FFontFX.get()) {
        SetParentFont(false);
        // Rotated text needs a TrueType font, and the latest change wins. If the effects changed,
        // the font becomes Arial; if the font changed, the angle goes back to 0.
        if (FFontFX->Angle() != 0 && !KitIsTrueTypeFont(Font())) {
            if (Sender == FFontFX.get()) {
                Font()->SetName("Arial");
                return;
            }
            FFontFX->SetAngle(0);
        }
    }
    Invalidate();
}

void TKitCustomButton::Loaded() {
    TButton::Loaded();
    // ChangeNotify is silent while loading, so the list's image is copied into the glyph once the
    // stored properties are in place.
    if (ImageList()) ImageListChanged();
}

void TKitCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
    TButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
    if (AComponent && AComponent == ImageList()) {
        FImages.ListFreed();
        // A button being destroyed only forgets the list and neither copies an image nor repaints.
        if (!HasState(csDestroying)) ImageListChanged();
    }
}

// ---- Clicks ----

void TKitCustomButton::Click() {
    // With a menu attached, a click fires OnClick and then opens the menu, bypassing the base
    // click. While the menu is already open, the base click runs instead.
    if (!FDropDownMenu || FDropping) {
        TButton::Click();
        return;
    }
    if (OnClick) OnClick(this);
    DropDown();
}

void TKitCustomButton::RepeatClick() {
    // The timer starts with the longer delay and changes to the interval at its first tick: with
    // the defaults, 500 and then 100. This comes before Click, whose handlers might end the timer.
    if (FRepeatTimer) FRepeatTimer->SetInterval(FRepeatingInterval);
    Click();
}

void TKitCustomButton::StopRepeatTimer() {
    if (!FRepeatTimer) return;
    FRepeatTimer->OnTimer = nullptr;
    FRepeatTimer.reset();
}

void TKitCustomButton::DropDown() {
    if (!FDropDownMenu || FDropping) return;
    if (!FActiveDefault && CanFocus()) SetFocus();
    // Keeps the button looking pressed while its menu is open; the matching call with 0 at the end
    // releases it.
    Perform(BM_SETSTATE, 1);
    Refresh();
    // Set before any handler or the menu runs, so a nested Click or DropDown cannot open the menu
    // again.
    FDropping = true;
    if (OnDropDown) OnDropDown(this);
    // For a 75 by 25 button with indent 3, the menu opens at {3, 25} below it, or at {75, 3} to
    // its right.
    const TPoint At = FDropDownRight ? TPoint{Width(), FDropDownIndent} : TPoint{FDropDownIndent, Height()};
    const TPoint Screen = ClientToScreen(At);
    FDropDownMenu->Popup(Screen.X, Screen.Y);
    // Throws away mouse messages queued while the menu was open, so the click that closed it does
    // not press the button again.
    RemovePendingMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    if (const HWND Capture = GetCapture()) SendMessage(Capture, WM_CANCELMODE);
    FDropping = false;
    FDrawState = KitStateNormal;
    Perform(BM_SETSTATE, 0);
}

// ---- Drawing ----

void TKitCustomButton::DrawContent(TCanvas* ACanvas, const TRect& R, uint32_t TextFlags) {
    TRect Content = R;
    const uint32_t Options = (Enabled() ? KitLayEnabled : KitLayDisabled) | KitLayAuto3D;
    FGlyph->Draw(ACanvas, FUseCaption ? Caption() : std::string(), TextFlags, FMultiLine, Options, FButtonLayout.get(),
                 FDrawState, Content, FFontFX.get());
}

void TKitCustomButton::DrawItem(const DRAWITEMSTRUCT& Item) {
    FDrawCanvas->SetHandle(Item.hDC);
    // Releases the device context on every way out, exceptions included, because it belongs to the
    // draw request and not to the canvas.
    struct TUnbind {
        TCanvas* Canvas;
        ~TUnbind() { Canvas->SetHandle(0); }
    } Unbind{FDrawCanvas.get()};
    TRect R = ClientRect();
    // The first match wins: a disabled button never looks hot, and a pressed one under the mouse
    // is drawn pressed.
    if (!Enabled()) FDrawState = KitStateDisabled;
    else if (Item.itemState & ODS_SELECTED) FDrawState = KitStatePressed;
    else if (FMouseOver) FDrawState = KitStateHot;
    else FDrawState = KitStateNormal;
    const bool Themed = UseThemes() && FTheme != 0;
    uint32_t Options = FActiveDefault && Enabled() ? KitFaceClearCorners | KitFaceActive : KitFaceClearCorners;
    if (Item.itemState & ODS_FOCUS) Options |= KitFaceFocused;
    if (FMouseOver) Options |= KitFaceHot;
    if (Themed) Options |= KitFaceThemed;
    // The background goes down before the face, which may leave parts of it visible. Without a
    // parent background the button's own colour fills the area.
    if (IsTransparent()) {
        if (HasBackground()) {
            PaintBackground(FDrawCanvas.get(), R, {0, 0});
        } else {
            FDrawCanvas->Brush()->SetColor(Color());
            FDrawCanvas->FillRect(R);
        }
    }
    KitDrawButtonFace(Handle(), FDrawCanvas.get(), FMouseOver, FTheme, Color(), Options, FDrawState, FButtonStyle, R);
    // ubsCombo shows no glyph or caption. Its arrow is drawn here only when unthemed, by a
    // temporary layout that holds nothing but the arrow.
    if (FButtonStyle != ubsCombo) {
        FDrawCanvas->SetFont(Font());
        DrawContent(FDrawCanvas.get(), R, 0);
    } else if (!Themed) {
        TKitButtonLayout Arrow;
        Arrow.SetArrow(true);
        Arrow.SetArrowSize(4);
        Arrow.SetArrowIndent(-1);
        Arrow.SetArrowColor(FDrawState == KitStateHot ? clHighlight : clBlack);
        TKitLayoutResult Result;
        KitDrawGlyphAndText(FDrawCanvas.get(), std::string(), nullptr, Result, 0,
                            (Enabled() ? KitLayEnabled : KitLayDisabled) | KitLayAuto3D, false, true, false, &Arrow,
                            nullptr, nullptr, R);
    }
}

void TKitCustomButton::RepaintForMouse() {
    // Invalidate waits for the next paint message, while Repaint draws at once.
    if (IsTransparent()) Invalidate();
    else Repaint();
}

void TKitCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_MEASUREITEM: {
        auto* Item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        Item->itemWidth = static_cast<UINT>(Width());
        Item->itemHeight = static_cast<UINT>(Height());
        return;
    }
    case CN_DRAWITEM: DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)); return;
    case CM_MOUSEENTER:
        TButton::Dispatch(Message);
        // Tests the state of the last paint, so entering a button last drawn disabled or pressed
        // does not fire the event.
        if (FDrawState == KitStateNormal && OnMouseEnter) OnMouseEnter(this);
        if (!FMouseOver) {
            FMouseOver = true;
            RepaintForMouse();
        }
        return;
    case CM_MOUSELEAVE:
        TButton::Dispatch(Message);
        if (OnMouseExit) OnMouseExit(this);
        if (FMouseOver) {
            FMouseOver = false;
            // Reset here and not left to the next paint, so that entering again passes the
            // normal-state test above.
            FDrawState = KitStateNormal;
            RepaintForMouse();
        }
        if (FHideHint) Application->CancelHint();
        return;
    case CM_ENABLEDCHANGED:
        TButton::Dispatch(Message);
        Invalidate();
        return;
    case CM_FONTCHANGED: ChangeNotify(Font()); return;
    case WM_LBUTTONDBLCLK: {
        // The second press of a double click is replayed as an ordinary press, so fast clicking
        // loses none and can start repeating too.
        TMessage Down{WM_LBUTTONDOWN, Message.WParam, Message.LParam, 0};
        WindowProc(Down);
        return;
    }
    case WM_LBUTTONDOWN:
        TButton::Dispatch(Message);
        if (FRepeatedClick && !FRepeatTimer)
            FRepeatTimer = std::make_unique<TKitTimer>(FRepeatingDelay, FUseGlobalTimer, true, [this](TObject*) {
                // Moving off the held button pauses the clicks but leaves the timer running, so
                // they resume when the mouse returns.
                if (FMouseOver) RepeatClick();
            });
        return;
    case WM_LBUTTONUP:
        TButton::Dispatch(Message);
        if (FRepeatedClick) StopRepeatTimer();
        return;
    case WM_ERASEBKGND:
        if (IsTransparent()) {
            // Tells Windows the background is done. DrawItem paints the whole area anyway, and
            // erasing first would flicker.
            Message.Result = 1;
            return;
        }
        TButton::Dispatch(Message);
        return;
    case WM_THEMECHANGED:
        TButton::Dispatch(Message);
        DoThemeChanged();
        return;
    case CM_LIBTHEMECHANGED: DoThemeChanged(); return;
    default: TButton::Dispatch(Message);
    }
}
