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

bool TKitControl::PaintBackground(TCanvas* ACanvas, const TRect& R, const TPoint& P) {
    TBitmap* Background = BackgroundBitmap();
    if (!Background) return true;
    const TPoint At = BackgroundOrigin(P);
    ACanvas->CopyRect(R, Background->Canvas(), Bounds(At.X, At.Y, R.Width(), R.Height()));
    return true;
}

TPoint TKitControl::BackgroundOrigin(const TPoint& P) { return ParentBackgroundOrigin(this, P); }

// ---- TKitBaseControl ----

TKitBaseControl::TKitBaseControl(TComponent* AOwner)
    : TKitControl(AOwner),
      FChangeLink(std::make_unique<TKitChangeLink>()),
      FEffect(std::make_unique<TKitBitmapEffectObject>()) {
    FChangeLink->OnChange = [this](TObject*) { ImageListChanged(); };
    FEffect->OnChange = [this](TObject* Sender) { PropertyChanged(Sender); };
}

TKitBaseControl::~TKitBaseControl() {
    FChangeLink->OnChange = nullptr;
    FEffect->OnChange = nullptr;
    FChangeLink.reset();
}

void TKitBaseControl::SetImageList(TKitCustomImageList* Value) {
    if (FImageList) FImageList->UnregisterLink(FChangeLink.get());
    FImageList = Value;
    if (Value) {
        Value->RegisterLink(FChangeLink.get());
        Value->FreeNotification(this);
    }
    ImageListChanged();
}

void TKitBaseControl::SetImageIndex(int32_t Value) {
    if (Value < 0 || Value == FImageIndex) return;
    FImageIndex = Value;
    if (FImageList) ImageListChanged();
}

void TKitBaseControl::SetListIndex(int32_t Value) {
    if (Value < 0 || Value == FListIndex) return;
    FListIndex = Value;
    if (FImageList) ImageListChanged();
}

TRect TKitBaseControl::ClientRectToScreen(const TRect& R) const {
    return {ClientToScreen(R.TopLeft()), ClientToScreen(R.BottomRight())};
}

void TKitBaseControl::BackgroundChanged() {
    if (!Visible() || HasState(csLoading)) return;
    if (BackgroundAvailable()) PropertyChanged(this);
    FEffect->InvalidateBuffer();
}

void TKitBaseControl::ImageListChanged() { PropertyChanged(this); }

void TKitBaseControl::Loaded() {
    TKitControl::Loaded();
    if (FImageList) ImageListChanged();
}

void TKitBaseControl::Notification(TComponent* AComponent, TOperation Operation) {
    TKitControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImageList) {
        FImageList = nullptr;
        if (!HasState(csDestroying)) ImageListChanged();
    }
}
