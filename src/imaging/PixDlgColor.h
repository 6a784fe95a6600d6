// TPixDlgColor: the colour dialogs over the attached image's page: intensity detection,
// posterize, brightness, contrast, hue, saturation, gamma and colour resolution. Each dialog
// starts from the component's values, previews the engine's operation on the picture as the
// values change and, after OK, keeps the chosen values (brightness, contrast and saturation
// share Change). With PIX_DLG_CHANGE_PAGE in DialogFlags the dialog also changes the page.
#pragma once

#include "imaging/PixDlgBase.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

#include <array>

class TPixDlgColor : public TPixDlgBase {
public:
    using TPixDlgBase::TPixDlgBase;
    const char* ClassName() const override { return "TPixDlgColor"; }

    int32_t ShowIntensityDetectDlg(HWND Owner);
    int32_t ShowPosterizeDlg(HWND Owner);
    int32_t ShowBrightnessDlg(HWND Owner);
    int32_t ShowContrastDlg(HWND Owner);
    int32_t ShowHueDlg(HWND Owner);
    int32_t ShowSaturationDlg(HWND Owner);
    int32_t ShowGammaAdjustmentDlg(HWND Owner);
    int32_t ShowColorResDlg(HWND Owner);

    bool DlgOption = false;
    int32_t Change = 0;  // brightness, contrast and saturation, in tenths of a percent
    int32_t GammaValue1 = 0, GammaValue2 = 0, GammaValue3 = 0;
    bool GammaOption = false;
    int32_t HueAngle = 0;
    int32_t Levels = 2;
    int32_t IntensityLow = 0, IntensityHigh = 0, IntensityChannel = 0;
    TColor IntensityInColor = clBlack, IntensityOutColor = clWhite;
    int32_t ColorResBits = 0, ColorResPaletteFlags = 0, ColorResDitherFlags = 0, ColorResFlags = 0;

    // The palette the colour resolution dialog offers as the user's palette (when it holds entries).
    int32_t UserPaletteCount() const { return FUserPaletteCount; }
    void SetUserPaletteCount(int32_t Value);
    // Entry Index (0 … 255) as an RGB colour; other indexes raise ERangeError.
    TColor UserPalette(int32_t Index) const;
    void SetUserPalette(int32_t Index, TColor Color);

protected:
    std::string_view ErrorFormat() const override;
    [[noreturn]] void ThrowError(const std::string& Message) const override;
    bool* DlgOptionField() override { return &DlgOption; }

private:
    // Brightness, contrast and saturation: one Change value through Adjust.
    int32_t RunChangeDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                            int32_t (*Adjust)(TBitmapHandleRecord*, int32_t));
    void CheckPaletteIndex(int32_t Index) const;
    std::array<TRGBQuad, 256> FUserPalette{};
    int32_t FUserPaletteCount = 0;
};
