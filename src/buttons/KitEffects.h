// Alpha blending and bitmap effects of a control's picture. In this system every setting of
// theirs keeps its off value whatever is written, so buttons are drawn without effects.
#pragma once

#include "buttons/KitFill.h"

#include <cstdint>
#include <memory>

class TKitChangeLink;
class TKitCustomImageList;

class TKitAlphaObject : public TKitObject {
public:
    TKitAlphaObject();
    ~TKitAlphaObject() override;
    const char* ClassName() const override { return "TKitAlphaObject"; }

    TKitCustomImageList* ImageList() const { return FImageList; }
    // Leaves the current list and keeps none.
    void SetImageList(TKitCustomImageList* Value);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t ListIndex() const { return FListIndex; }
    void SetListIndex(int32_t Value);
    float Strength() const { return FStrength; }
    void SetStrength(float Value);
    TKitFillObject* FillObject() const { return FFillObject.get(); }
    void SetFillObject(TKitFillObject* Value) { FFillObject->Assign(Value); }

    bool HasImage() const;
    // The list image into the fill object's list bitmap (emptied without one).
    void UpdateFillBitmap();
    void Assign(TPersistent* Source) override;
    // "{Disabled}", or "{Enabled (<fill>), strength: <n.nnn>}".
    std::string DescriptionText() const override;

private:
    TKitCustomImageList* FImageList = nullptr;
    int32_t FImageIndex = 0;
    int32_t FListIndex = 0;
    float FStrength = 0.6f;
    std::unique_ptr<TKitFillObject> FFillObject;
    std::unique_ptr<TKitChangeLink> FChangeLink;
};

class TKitBitmapEffectObject : public TKitObject {
public:
    TKitBitmapEffectObject();
    ~TKitBitmapEffectObject() override;
    const char* ClassName() const override { return "TKitBitmapEffectObject"; }

    TKitAlphaObject* AlphaBlend() const { return FAlphaBlend.get(); }
    void SetAlphaBlend(TKitAlphaObject* Value) { FAlphaBlend->Assign(Value); }
    bool FlipVertical() const { return FFlipVertical; }
    void SetFlipVertical(bool) { SwitchOff(FFlipVertical); }
    bool FlipHorizontal() const { return FFlipHorizontal; }
    void SetFlipHorizontal(bool) { SwitchOff(FFlipHorizontal); }
    bool GrayScale() const { return FGrayScale; }
    void SetGrayScale(bool) { SwitchOff(FGrayScale); }
    bool Invert() const { return FInvert; }
    void SetInvert(bool) { SwitchOff(FInvert); }
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool) { SwitchOff(FMonochrome); }
    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool Value);
    int Brightness() const { return FBrightness; }
    void SetBrightness(int Value);
    TBitmap* BufferBitmap() const { return FBufferBitmap.get(); }
    bool BufferValid() const { return FBufferValid; }
    void InvalidateBuffer() { FBufferValid = false; }

    // Notifies, then the buffer no longer holds the picture.
    void SubObjectChanged(TObject* Sender) override;
    void Assign(TPersistent* Source) override;
    // The active effects joined by ",", or "Disabled", in braces.
    std::string DescriptionText() const override;

private:
    // Stores false; a flag that was on goes off and notifies.
    void SwitchOff(bool& Flag);

    std::unique_ptr<TKitAlphaObject> FAlphaBlend;
    bool FFlipVertical = false;
    bool FFlipHorizontal = false;
    bool FGrayScale = false;
    bool FInvert = false;
    bool FMonochrome = false;
    bool FBuffered = false;
    int FBrightness = 0;
    std::unique_ptr<TBitmap> FBufferBitmap;
    bool FBufferValid = false;
};
