/*
 * Gives windowless controls their reactions to messages, bounds changes, background and image
 * list. Messages enter through Dispatch and end in virtual hooks, which fire the events or ask for
 * a repaint. In TKitBaseControl, changes of the effect object, the image list and the background
 * meet in PropertyChanged, which stays quiet while the control is loading, being read or being
 * destroyed.
 */
#include "buttons/KitControls.h"

#include "buttons/KitApplication.h"
#include "buttons/KitImageList.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/WinControl.h"

// ---- TKitControl ----

TKitControl::TKitControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TKitControl::SetCtlXP(bool Value) {
    if (Value == FCtlXP) return;
    FCtlXP = Value;
    DoThemeChanged();
}

bool TKitControl::UseThemes() const {
    return SupportsThemes() && KitApplication()->ThemesEnabled() && FCtlXP;
}

void TKitControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Taken before the base call and compared with the values in force after it, so a request that
    // changes nothing fires no event. A move with a resize gives one event with both bits, 0x03.
    const TRect Old = BoundsRect();
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HasState(csLoading)) return;
    uint8_t Changes = 0;
    if (Old.Left != Left() || Old.Top != Top()) Changes |= KitBoundsMoved;
    if (Old.Width() != Width() || Old.Height() != Height()) Changes |= KitBoundsSized;
    if (Changes) DoBoundsChange(Changes);
}

void TKitControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(Message);
        MouseEnter();
        break;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(Message);
        MouseExit();
        break;
    case WM_THEMECHANGED:
    case CM_LIBTHEMECHANGED: DoThemeChanged(); break;
    default: TGraphicControl::Dispatch(Message);
    }
}

void TKitControl::DoThemeChanged() {
    if (SupportsThemes()) Invalidate();
}

void TKitControl::DoBoundsChange(uint8_t Changes) {
    if (OnBoundsChange) OnBoundsChange(this, Changes);
}

void TKitControl::MouseEnter() {
    if (Enabled() && OnMouseEnter) OnMouseEnter(this);
}

void TKitControl::MouseExit() {
    if (Enabled() && OnMouseExit) OnMouseExit(this);
}

void TKitControl::PropertyChanged(TObject* Sender) {
    (void)Sender;
    if (HasState(csLoading) || HasState(csReading) || HasState(csDestroying)) return;
    Invalidate();
}

TBitmap* TKitControl::BackgroundBitmap() { return ParentBackgroundBitmap(this); }

bool TKitControl::HasBackground() { return BackgroundBitmap() != nullptr; }

bool KitPaintBackground(IKitBackground& Control, TCanvas* Canvas, const TRect& Rect, const TPoint& P) {
    TBitmap* Background = Control.BackgroundBitmap();
    if (!Background) return true;
    const TPoint At = Control.BackgroundOrigin(P);
    // The source rectangle takes its size from Rect, so the background is copied unscaled.
    Canvas->CopyRect(Rect, Background->Canvas(), Bounds(At.X, At.Y, Rect.Width(), Rect.Height()));
    return true;
}

bool TKitControl::PaintBackground(TCanvas* ACanvas, const TRect& R, const TPoint& P) {
    return KitPaintBackground(*this, ACanvas, R, P);
}

TPoint TKitControl::BackgroundOrigin(const TPoint& P) { return ParentBackgroundOrigin(this, P); }

// ---- TKitBaseControl ----

TKitBaseControl::TKitBaseControl(TComponent* AOwner)
    : TKitControl(AOwner),
      FImages(this, [this] { ImageListChanged(); }),
      FEffect(std::make_unique<TKitBitmapEffectObject>()) {
    FEffect->OnChange = [this](TObject* Sender) { PropertyChanged(Sender); };
}

// The handler captures this, and FEffect is destroyed only after this body has run; clearing it
// keeps a late change from calling into a half-destroyed control.
TKitBaseControl::~TKitBaseControl() { FEffect->OnChange = nullptr; }

TRect TKitBaseControl::ClientRectToScreen(const TRect& R) const {
    return {ClientToScreen(R.TopLeft()), ClientToScreen(R.BottomRight())};
}

void TKitBaseControl::BackgroundChanged() {
    if (!Visible() || HasState(csLoading)) return;
    if (BackgroundAvailable()) PropertyChanged(this);
    // Done even when BackgroundAvailable answers false and no repaint was asked for.
    FEffect->InvalidateBuffer();
}

void TKitBaseControl::ImageListChanged() { PropertyChanged(this); }

void TKitBaseControl::Loaded() {
    TKitControl::Loaded();
    // PropertyChanged ignores changes during loading, so a list set in that time is announced
    // here, once the base has ended the loading state.
    if (ImageList()) ImageListChanged();
}

void TKitBaseControl::Notification(TComponent* AComponent, TOperation Operation) {
    TKitControl::Notification(AComponent, Operation);
    // The null test matters: without a list, ImageList() is null and would equal a null
    // AComponent.
    if (Operation == opRemove && AComponent && AComponent == ImageList()) {
        FImages.ListFreed();
        if (!HasState(csDestroying)) ImageListChanged();
    }
}
