/*
 * Turns the gradient's settings into a list of interpolated colours and, when FPaletteRealize is
 * set, a palette handle made from that list. NotifyChange rebuilds both before passing the
 * notification on, so a listener reading them sees the new settings. The object owns the handle
 * and frees it before each rebuild and on destruction.
 */
#include "buttons/KitGradient.h"

#include "buttons/KitDraw.h"
#include "platform/win/Gdi.h"
#include "ui/Filer.h"

#include <array>

TKitGradient::TKitGradient() { RebuildRamp(); }

TKitGradient::~TKitGradient() { FreePalette(); }

void TKitGradient::FreePalette() {
    if (FPalette && DeleteObject(FPalette)) FPalette = 0;
}

void TKitGradient::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    NotifyChange();
}

void TKitGradient::SetColorList(const std::vector<TColor>& Value) {
    FColorList = Value;
    NotifyChange();
}

void TKitGradient::RebuildRamp() {
    FreePalette();
    FRampColors.clear();
    // In list mode fewer than two colours leave the ramp empty.
    if (FTwoColors) {
        KitGradientColors(FColor, FEndColor, FColorCount, true, &FRampColors);
    } else if (FColorList.size() >= 2) {
        // Integer division: an FColorCount of 16 with three listed colours gives a Segment of 5,
        // used for the first-to-second and the second-to-third run.
        const int Segment = FColorCount / static_cast<int>(FColorList.size());
        KitGradientColors(FColorList[0], FColorList[1], Segment, true, &FRampColors);
        for (size_t I = 1; I + 1 < FColorList.size(); ++I)
            KitGradientColors(FColorList[I], FColorList[I + 1], Segment, false, &FRampColors);
    }
    if (FPaletteRealize) FPalette = KitCreateGradientPalette(&FRampColors);
}

void TKitGradient::NotifyChange() {
    RebuildRamp();
    TKitObject::NotifyChange();
}

void TKitGradient::Assign(TPersistent* Source) {
    if (Source == this) return;
    auto* Other = dynamic_cast<TKitGradient*>(Source);
    if (!Other) {
        TKitObject::Assign(Source);
        return;
    }
    // Only settings are copied. The palette handle belongs to the object that made it; sharing it
    // would have two destructors delete it.
    BeginChange();
    FColorCount = Other->FColorCount;
    FColor = Other->FColor;
    FStyle = Other->FStyle;
    FEndColor = Other->FEndColor;
    FPaletteRealize = Other->FPaletteRealize;
    FTwoColors = Other->FTwoColors;
    FColorList = Other->FColorList;
    EndChange(true);
}

std::string TKitGradient::DescriptionText() const {
    // Indexed by FStyle, so the order must follow TKitGradientStyle.
    static constexpr std::array<const char*, 10> Names = {
        "horizontal", "vertical", "square", "elliptic", "top left", "top right", "bottom left", "bottom right",
        "top left diag", "top right diag"};
    return std::string(Names[FStyle]) + ", Col: " + std::to_string(FColorCount) +
           (FTwoColors ? ", 2 col mode" : ", mult. col mode");
}

void TKitGradient::DefineProperties(TFiler& Filer) {
    TKitObject::DefineProperties(Filer);
    Filer.DefineProperty(
        "ColorList",
        [this](TReader& Reader) {
            // Cleared first, because the loop below appends to the list.
            FColorList.clear();
            BeginChange();
            Reader.ReadListBegin();
            while (!Reader.EndOfList()) FColorList.push_back(Reader.ReadInteger());
            Reader.ReadListEnd();
            EndChange(true);
        },
        [this](TWriter& Writer) {
            Writer.WriteListBegin();
            for (TColor Color : FColorList) Writer.WriteInteger(Color);
            Writer.WriteListEnd();
        },
        !FColorList.empty());
}
