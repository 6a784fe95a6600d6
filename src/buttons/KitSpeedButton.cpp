/*
 * Keeps the theme handle in step with the style and the parent, and paints the button in layers:
 * background, one face or a split pair, then glyph and text. Changes of style, parent or theme
 * close the handle and try to open another; Paint tries again if themes are in use and none is
 * held. FState drives the painting, and a split button maps it separately for each half.
 */
#include "buttons/KitSpeedButton.h"

#include "buttons/KitDrawFace.h"
#include "buttons/KitGlyphLayout.h"
#include "buttons/KitRects.h"
#include "ui/GraphicsCanvas.h"
#include "ui/WinControl.h"

TKitCustomSpeedButton::TKitCustomSpeedButton(TComponent* AOwner) : TKitBaseGraphicButton(AOwner) {
    FCtlXP = true;
    FHotTrack = true;
    FShapedHitTest = false;
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks | csReplicatable);
    SetBounds(Left(), Top(), 23, 22);
}

TKitCustomSpeedButton::~TKitCustomSpeedButton() { CloseTheme(); }

void TKitCustomSpeedButton::SetButtonStyle(TKitUserButtonStyle Value) {
    if (Value == FButtonStyle) return;
    FGlyph->SetUncoloured(KitStyleInfo(Value).Uncoloured);
    if (KitStyleInfo(Value).Transparent || UseThemes()) {
        FTransparent = true;
        SetControlStyle(ControlStyle() & ~csOpaque);
    } else if (KitStyleInfo(FButtonStyle).Transparent) {
        FTransparent = false;
        SetControlStyle(ControlStyle() | csOpaque);
    }
    // Stored before the theme is reopened, because OpenTheme gets the theme class from
    // FButtonStyle.
    FButtonStyle = Value;
    CloseTheme();
    OpenTheme();
    PropertyChanged(this);
}

void TKitCustomSpeedButton::OpenTheme() {
    // The handle is opened against the parent's window, so without an allocated one FTheme stays 0
    // and Paint retries later.
    if (UseThemes() && Parent() && Parent()->HandleAllocated())
        FTheme = OpenThemeData(Parent()->Handle(), GetThemeClassName());
    else
        FTheme = 0;
}

void TKitCustomSpeedButton::CloseTheme() {
    if (FTheme != 0) CloseThemeData(FTheme);
    FTheme = 0;
}

void TKitCustomSpeedButton::DoThemeChanged() {
    TKitBaseGraphicButton::DoThemeChanged();
    CloseTheme();
    OpenTheme();
    Invalidate();
}

void TKitCustomSpeedButton::SetParent(TWinControl* AParent) {
    TKitBaseGraphicButton::SetParent(AParent);
    // The held handle was opened for the previous parent's window, so it is replaced once the base
    // class has set the new one.
    CloseTheme();
    OpenTheme();
}

bool TKitCustomSpeedButton::LatchedHotLook() const {
    return FState == KitStateDown && (FButtonStyle == ubsOffice || FButtonStyle == ubsOfficeTransp || UseThemes());
}

void TKitCustomSpeedButton::Paint() {
    if (HasState(csLoading) || !Visible()) return;
    TCanvas* C = Canvas();
    const int32_t Inset = KitStyleInfo(FButtonStyle).ContentInset;
    const TRect Client = ClientRect();
    if (FTransparent) {
        if (BackgroundAvailable()) PaintBackground(C, Client, {0, 0});
    } else {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(Client);
    }
    TRect Main = Client, Drop;
    if (FComboActive) {
        Drop = TRect(Client.Right - DropDownComboWidth(), Client.Top, Client.Right, Client.Bottom);
        // With an inset above 1 the main part runs one pixel into the drop part. For a client
        // width of 35 and a drop width of 12, Drop starts at 23 and Main ends at 24.
        Main.Right = Drop.Left + (Inset > 1 ? 1 : 0);
    }
    uint32_t Options = KitFaceClearCorners | KitFaceSpeedFrame;
    if (FState == KitStateHot) Options |= KitFaceHot;
    const bool Themed = UseThemes();
    if (Themed) {
        if (FTheme == 0) OpenTheme();
        Options |= KitFaceThemed;
    }
    const HWND ParentWnd = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : 0;
    const bool Flat = KitIsFlatStyle(FButtonStyle);
    TRect Face = Main;
    if (FComboActive) {
        // While the drop part is open, the main half is drawn hot in flat styles and normal in
        // others, so it does not look pressed too. DropState below mirrors this when the main half
        // is pressed.
        const uint8_t MainState = FState == KitStateDropped ? (Flat ? KitStateHot : KitStateNormal) : FState;
        KitDrawButtonFace(ParentWnd, C, MainState == KitStateHot || FState == KitStateHot, FTheme, Color(),
                          Options | KitFaceSplit, MainState, FButtonStyle, Face);
        const uint8_t DropState = FState == KitStatePressed ? (Flat ? KitStateHot : KitStateNormal) : FState;
        TRect DropFace = Drop;
        KitDrawButtonFace(ParentWnd, C, DropState == KitStateHot, FTheme, Color(),
                          Options | KitFaceSplit | KitFaceSplitDrop, DropState, FButtonStyle, DropFace);
        if (FButtonStyle != ubsCombo && !(Themed && Flat))
            KitDrawArrow(C, Drop.Left + (DropDownComboWidth() - 3) / 2, (Height() - 3) / 2, Enabled(), true, clBlack, 3);
    } else {
        // A latched button counts as hot while the mouse is over it, although its state is Down
        // and not Hot.
        const bool Hot = LatchedHotLook() && (ControlState() & csMouseInControl) ? true : FState == KitStateHot;
        KitDrawButtonFace(ParentWnd, C, Hot, FTheme, Color(), Options, FState, FButtonStyle, Face);
    }
    // Negative amounts shrink the rectangle: an inset of 2 turns (0, 0, 23, 22) into (2, 2, 21,
    // 20).
    TRect Content = KitInflated(Main, -Inset, -Inset);
    // Content moves one pixel right and down with a pressed face. An open drop part is excluded,
    // since the main half is then drawn unpressed.
    if ((FState == KitStateDown || FState == KitStatePressed || FState == KitStateDropped) &&
        !(FComboActive && FState == KitStateDropped))
        Content = KitOffset(Content, 1, 1);
    if (FButtonStyle == ubsCombo) {
        if (Themed) return;
        TKitButtonLayout Arrow;
        Arrow.SetArrow(true);
        Arrow.SetArrowSize(4);
        Arrow.SetArrowIndent(-1);
        TKitLayoutResult Result;
        KitDrawGlyphAndText(C, std::string(), nullptr, Result, 0,
                            (Enabled() ? KitLayEnabled : KitLayDisabled) | KitLayAuto3D, false, true, false, &Arrow,
                            nullptr, nullptr, Content);
        return;
    }
    DrawContent(C, Content);
}
