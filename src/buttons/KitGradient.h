// TKitGradient: a colour ramp for gradient fills, from two colours or from a list of colours,
// with an optional palette of the ramp.
#pragma once

#include "buttons/KitObject.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <vector>

enum TKitGradientStyle : uint8_t {
    gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft, gstBottomRight,
    gstTopLeftDiagonal, gstTopRightDiagonal
};

class TKitGradient : public TKitObject {
public:
    TKitGradient();
    ~TKitGradient() override;
    const char* ClassName() const override { return "TKitGradient"; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // 2..236.
    int ColorCount() const { return FColorCount; }
    void SetColorCount(int Value) { SetAndNotify(FColorCount, Value); }
    TKitGradientStyle Style() const { return FStyle; }
    void SetStyle(TKitGradientStyle Value) { SetAndNotify(FStyle, Value); }
    TColor EndColor() const { return FEndColor; }
    void SetEndColor(TColor Value) { SetAndNotify(FEndColor, Value); }
    bool PaletteRealize() const { return FPaletteRealize; }
    void SetPaletteRealize(bool Value) { SetAndNotify(FPaletteRealize, Value); }
    bool TwoColors() const { return FTwoColors; }
    void SetTwoColors(bool Value) { SetAndNotify(FTwoColors, Value); }
    // The colours of the multi-colour mode.
    const std::vector<TColor>& ColorList() const { return FColorList; }
    void SetColorList(const std::vector<TColor>& Value);

    const std::vector<TColor>& RampColors() const { return FRampColors; }
    HPALETTE Palette() const { return FPalette; }

    // Rebuilds the ramp, then notifies.
    void NotifyChange() override;
    void Assign(TPersistent* Source) override;
    // "<style>, Col: <count>, 2 col mode" or ", mult. col mode".
    std::string DescriptionText() const override;

protected:
    void DefineProperties(TFiler& Filer) override;

private:
    void RebuildRamp();
    void FreePalette();

    TColor FColor = clBlue;
    int FColorCount = 16;
    TKitGradientStyle FStyle = gstVertical;
    TColor FEndColor = clBlack;
    bool FPaletteRealize = false;
    bool FTwoColors = true;
    std::vector<TColor> FColorList;
    std::vector<TColor> FRampColors;
    HPALETTE FPalette = 0;
};
