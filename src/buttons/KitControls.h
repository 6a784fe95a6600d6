// The bases of the library's windowless controls: TKitControl (mouse enter and exit events,
// theme-change handling, a bounds-change event, the theme switch and the background interface)
// and TKitBaseControl (binding to an image list, and a bitmap-effect object).
#pragma once

#include "buttons/KitBackground.h"
#include "buttons/KitEffects.h"
#include "buttons/KitImageBinding.h"
#include "ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TKitCustomImageList;

// Bits of a bounds change.
inline constexpr uint8_t KitBoundsSized = 0x01;
inline constexpr uint8_t KitBoundsMoved = 0x02;
using TKitBoundsChangeEvent = std::function<void(TObject* Sender, uint8_t Changes)>;

// What a control offers for themed drawing.
class IKitThemeSwitch {
public:
    virtual ~IKitThemeSwitch() = default;
    virtual bool GetCtlXP() const = 0;
    virtual void SetCtlXP(bool Value) = 0;
    virtual bool SupportsThemes() const = 0;
};

// Copies the piece of Control's background under the point P (mapped by BackgroundOrigin) into
// Rect of Canvas, when there is a background; answers true.
bool KitPaintBackground(IKitBackground& Control, TCanvas* Canvas, const TRect& Rect, const TPoint& P);

class TKitControl : public TGraphicControl, public IKitBackground, public IKitThemeSwitch {
public:
    explicit TKitControl(TComponent* AOwner);
    const char* ClassName() const override { return "TKitControl"; }

    std::string About;
    // Fired only while the control is enabled.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TKitBoundsChangeEvent OnBoundsChange;

    bool GetCtlXP() const override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool CtlXP() const { return FCtlXP; }
    bool SupportsThemes() const override { return false; }
    // Themed drawing is in use: supported, the application's themes on and CtlXP.
    bool UseThemes() const;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

    // IKitBackground
    TBitmap* BackgroundBitmap() override;
    bool HasBackground() override;
    bool PaintBackground(TCanvas* ACanvas, const TRect& R, const TPoint& P) override;
    bool IsTransparent() override { return false; }
    TPoint BackgroundOrigin(const TPoint& P) override;
    HPALETTE BackgroundPalette() override { return 0; }
    void BackgroundChanged() override {}

protected:
    virtual void DoThemeChanged();
    virtual void DoBoundsChange(uint8_t Changes);
    virtual void MouseEnter();
    virtual void MouseExit();
    // The change target of the owned property objects: repaints unless loading or going.
    virtual void PropertyChanged(TObject* Sender);

    bool FCtlXP = false;
};

class TKitBaseControl : public TKitControl {
public:
    explicit TKitBaseControl(TComponent* AOwner);
    ~TKitBaseControl() override;
    const char* ClassName() const override { return "TKitBaseControl"; }

    TKitCustomImageList* ImageList() const { return FImages.ImageList(); }
    void SetImageList(TKitCustomImageList* Value) { FImages.SetImageList(Value); }
    int32_t ImageIndex() const { return FImages.ImageIndex(); }
    // Negative or unchanged values are ignored.
    void SetImageIndex(int32_t Value) { FImages.SetImageIndex(Value); }
    int32_t ListIndex() const { return FImages.ListIndex(); }
    void SetListIndex(int32_t Value) { FImages.SetListIndex(Value); }
    // Both corners from client to screen coordinates.
    TRect ClientRectToScreen(const TRect& R) const;

    void BackgroundChanged() override;

protected:
    virtual bool BackgroundAvailable() { return false; }
    virtual void ImageListChanged();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TKitImageBinding FImages;
    // Kept at its defaults by the buttons.
    std::unique_ptr<TKitBitmapEffectObject> FEffect;
};
