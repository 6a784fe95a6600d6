/*
 * Holds the alpha-blend and effect settings of a picture and passes on their changes. The fill
 * object and the image-list link report to the alpha object, which reports to the effect object,
 * whose SubObjectChanged also marks the buffered picture as out of date. The plain setters ignore
 * their argument and store the off value, whereas Assign copies most values straight from the
 * other object's fields.
 */
#include "buttons/KitEffects.h"

#include "buttons/KitChangeLink.h"
#include "buttons/KitContainer.h"
#include "ui/ClassRegistry.h"
#include "ui/GraphicsBitmap.h"

#include <cstdio>

TKitAlphaObject::TKitAlphaObject()
    : FFillObject(std::make_unique<TKitFillObject>()), FChangeLink(std::make_unique<TKitChangeLink>()) {
    FFillObject->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
    FChangeLink->OnChange = [this](TObject*) { UpdateFillBitmap(); };
}

TKitAlphaObject::~TKitAlphaObject() = default;

void TKitAlphaObject::SetImageList(TKitCustomImageList*) {
    // The link must leave the old list before the pointer is dropped, because the list is reached
    // through the link's controller.
    if (FChangeLink->Controller()) FChangeLink->Controller()->UnregisterLink(FChangeLink.get());
    FImageList = nullptr;
    UpdateFillBitmap();
}

void TKitAlphaObject::SetImageIndex(int32_t) {
    FImageIndex = 0;
    UpdateFillBitmap();
}

void TKitAlphaObject::SetListIndex(int32_t) {
    FListIndex = 0;
    UpdateFillBitmap();
}

// Strength starts at 0.6, so the first call stores 0 and notifies; later calls find 0 and stay
// silent.
void TKitAlphaObject::SetStrength(float) {
    const bool WasOn = FStrength != 0.0f;
    FStrength = 0.0f;
    if (WasOn) NotifyChange();
}

bool TKitAlphaObject::HasImage() const { return FImageList && FImageList->IsValidImage(FListIndex, FImageIndex); }

void TKitAlphaObject::UpdateFillBitmap() {
    if (HasImage()) {
        TBitmap Image;
        FImageList->CopyImage(FListIndex, FImageIndex, &Image);
        // SetListBitmap assigns into the fill object's own bitmap, so the local Image can go at
        // the end of this block.
        FFillObject->SetListBitmap(&Image);
    } else {
        FFillObject->SetListBitmap(nullptr);
    }
    // The fill object attaches no change handler to its list bitmap, so the change has to be
    // reported by hand.
    SubObjectChanged(FFillObject.get());
}

void TKitAlphaObject::Assign(TPersistent* Source) {
    if (Source == this) return;
    auto* Other = dynamic_cast<TKitAlphaObject*>(Source);
    if (!Other) {
        TKitObject::Assign(Source);
        return;
    }
    // The values below are copied to the fields directly, because the setters would store 0 or no
    // list.
    FFillObject->Assign(Other->FFillObject.get());
    FStrength = Other->FStrength;
    FImageIndex = Other->FImageIndex;
    FListIndex = Other->FListIndex;
    FImageList = Other->FImageList;
}

// A brush fill at the starting strength gives "{Enabled (brush), strength: 0.600}".
std::string TKitAlphaObject::DescriptionText() const {
    if (FFillObject->Style() == sfNone) return "{Disabled}";
    const char* Fill = "";
    switch (FFillObject->Style()) {
    case sfBrush: Fill = "brush"; break;
    case sfBitmap:
    case sfBitmapList: Fill = "bmp"; break;
    case sfGradient: Fill = "grad"; break;
    default: break;
    }
    char Strength[32];
    std::snprintf(Strength, sizeof Strength, "%.3f", static_cast<double>(FStrength));
    return std::string("{Enabled (") + Fill + "), strength: " + Strength + "}";
}

TKitBitmapEffectObject::TKitBitmapEffectObject() : FAlphaBlend(std::make_unique<TKitAlphaObject>()) {
    FAlphaBlend->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
}

TKitBitmapEffectObject::~TKitBitmapEffectObject() = default;

void TKitBitmapEffectObject::SwitchOff(bool& Flag) {
    if (!Flag) return;
    Flag = false;
    SubObjectChanged(this);
}

// Does nothing when buffering is already off. Otherwise the buffer bitmap is freed before the
// notification, so listeners find BufferBitmap() null.
void TKitBitmapEffectObject::SetBuffered(bool) {
    if (!FBuffered) return;
    FBuffered = false;
    FBufferValid = false;
    FBufferBitmap.reset();
    SubObjectChanged(this);
}

void TKitBitmapEffectObject::SetBrightness(int) {
    const bool WasOn = FBrightness != 0;
    FBrightness = 0;
    if (WasOn) SubObjectChanged(this);
}

void TKitBitmapEffectObject::SubObjectChanged(TObject* Sender) {
    TKitObject::SubObjectChanged(Sender);
    // Cleared after the notification, so a buffer that a listener marks valid during it is invalid
    // again on return.
    FBufferValid = false;
}

void TKitBitmapEffectObject::Assign(TPersistent* Source) {
    if (Source == this) return;
    auto* Other = dynamic_cast<TKitBitmapEffectObject*>(Source);
    if (!Other) {
        TKitObject::Assign(Source);
        return;
    }
    // The flags are copied directly, since their setters can only switch off. SetBuffered, by
    // contrast, ends this object's buffering whatever value it is given.
    FFlipVertical = Other->FFlipVertical;
    FFlipHorizontal = Other->FFlipHorizontal;
    FGrayScale = Other->FGrayScale;
    FInvert = Other->FInvert;
    FBrightness = Other->FBrightness;
    SetBuffered(Other->FBuffered);
    FAlphaBlend->Assign(Other->FAlphaBlend.get());
}

// The order of the names is fixed by the calls below: vertical flip with inversion gives
// "{FV,INV}".
std::string TKitBitmapEffectObject::DescriptionText() const {
    std::string Text;
    auto Add = [&](bool On, const char* Name) {
        if (!On) return;
        if (!Text.empty()) Text += ",";
        Text += Name;
    };
    Add(FAlphaBlend->FillObject()->Style() != sfNone, "alpha");
    Add(FFlipVertical, "FV");
    Add(FFlipHorizontal, "FH");
    Add(FGrayScale, "GS");
    Add(FInvert, "INV");
    Add(FBrightness != 0, "B");
    return "{" + (Text.empty() ? std::string("Disabled") : Text) + "}";
}

namespace {

// Initialising this constant runs the registration at program start, before any code looks the
// class up by name.
const bool EffectObjectRegistered = [] {
    RegisterClass<TKitBitmapEffectObject>("TKitBitmapEffectObject");
    return true;
}();

} // namespace
