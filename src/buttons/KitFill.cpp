/*
 * Describes how an area is filled: with a brush, a bitmap, a list bitmap or a gradient. The
 * setters copy into objects owned here, so callers keep their own. Changes to the bitmap, gradient
 * and brush come back through OnChange to SubObjectChanged, and the Assign methods copy between
 * BeginChange and EndChange.
 */
#include "buttons/KitFill.h"

#include "ui/ClassRegistry.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"

#include <array>

TKitShapeFill::TKitShapeFill()
    : FBitmap(std::make_unique<TBitmap>()), FGradient(std::make_unique<TKitGradient>()),
      FListBitmap(std::make_unique<TBitmap>()) {
    // FListBitmap gets no handler, so whoever sets it must report the change itself.
    FBitmap->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
    FGradient->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
}

TKitShapeFill::~TKitShapeFill() = default;

void TKitShapeFill::SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

void TKitShapeFill::SetGradient(TKitGradient* Value) { FGradient->Assign(Value); }

void TKitShapeFill::SetListBitmap(TBitmap* Value) { FListBitmap->Assign(Value); }

void TKitShapeFill::Assign(TPersistent* Source) {
    if (Source == this) return;
    auto* Other = dynamic_cast<TKitShapeFill*>(Source);
    if (!Other) {
        TKitObject::Assign(Source);
        return;
    }
    BeginChange();
    SetBitmap(Other->FBitmap.get());
    SetListBitmap(Other->FListBitmap.get());
    SetGradient(Other->FGradient.get());
    FStyle = Other->FStyle;
    FTileMode = Other->FTileMode;
    EndChange(true);
}

std::string TKitShapeFill::DescriptionText() const {
    // Indexed by FStyle, so the names must stay in the order of the enum, and a new style needs an
    // entry here.
    static constexpr std::array<const char*, 6> Names = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
    return std::string("{") + Names[FStyle] + "}";
}

TKitFillObject::TKitFillObject() : FBrush(std::make_unique<TBrush>()) {
    FBrush->OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
    BeginChange();
    FStyle = sfNone;
    FAlignment = agTopLeft;
    EndChange(false);
}

TKitFillObject::~TKitFillObject() = default;

template <class T>
void TKitFillObject::SetPlacement(T& Field, T Value) {
    // The value is stored in any case, but a notification follows only where placement shows: with
    // a bitmap style that is not tiled. A new offset under a gradient is kept silently.
    if (Field == Value) return;
    Field = Value;
    if ((FStyle == sfBitmap || FStyle == sfBitmapList) && TileMode() == tmNone) NotifyChange();
}

void TKitFillObject::SetAlignment(TKitAlignment Value) { SetPlacement(FAlignment, Value); }
void TKitFillObject::SetOffsetX(int32_t Value) { SetPlacement(FOffsetX, Value); }
void TKitFillObject::SetOffsetY(int32_t Value) { SetPlacement(FOffsetY, Value); }

void TKitFillObject::SetBrush(TBrush* Value) { FBrush->Assign(Value); }

void TKitFillObject::Assign(TPersistent* Source) {
    if (Source == this) return;
    auto* Other = dynamic_cast<TKitFillObject*>(Source);
    if (!Other) {
        // A source that is only a TKitShapeFill still gives its bitmaps, gradient, style and tile
        // mode; the brush here stays as it was.
        TKitShapeFill::Assign(Source);
        return;
    }
    BeginChange();
    SetBrush(Other->FBrush.get());
    FOptions = Other->FOptions;
    SetBitmap(Other->Bitmap());
    SetListBitmap(Other->ListBitmap());
    SetGradient(Other->Gradient());
    SetStyle(Other->Style());
    SetTileMode(Other->TileMode());
    EndChange(true);
}

namespace {

// Registers the class by name while the program's static objects are initialised.
const bool FillObjectRegistered = [] {
    RegisterClass<TKitFillObject>("TKitFillObject");
    return true;
}();

} // namespace
