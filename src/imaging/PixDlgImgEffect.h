// TPixDlgImgEffect: the filter dialogs over the attached image's page: average, median, noise,
// sharpen, emboss, oilify, mosaic and the six edge and line filters (gradient, Laplacian, Sobel,
// Prewitt, shift difference, line segment), each with a preview of the engine's filter. The
// neighbourhood filters share FilterSize and the edge and line filters SpatialFilter. With
// PIX_DLG_CHANGE_PAGE in DialogFlags the dialog also changes the page.
#pragma once

#include "imaging/PixDlgBase.h"
#include "platform/win/WinTypes.h"

class TPixDlgImgEffect : public TPixDlgBase {
public:
    using TPixDlgBase::TPixDlgBase;
    const char* ClassName() const override { return "TPixDlgImgEffect"; }

    int32_t ShowAverageDlg(HWND Owner);
    int32_t ShowMedianDlg(HWND Owner);
    int32_t ShowAddNoiseDlg(HWND Owner);
    int32_t ShowSharpenDlg(HWND Owner);
    int32_t ShowShiftDifferenceFilterDlg(HWND Owner);
    int32_t ShowEmbossDlg(HWND Owner);
    int32_t ShowOilifyDlg(HWND Owner);
    int32_t ShowMosaicDlg(HWND Owner);
    int32_t ShowGradientFilterDlg(HWND Owner);
    int32_t ShowLaplacianFilterDlg(HWND Owner);
    int32_t ShowSobelFilterDlg(HWND Owner);
    int32_t ShowPrewittFilterDlg(HWND Owner);
    int32_t ShowLineSegmentFilterDlg(HWND Owner);

    bool DlgOption = false;
    int32_t FilterSize = 0;
    int32_t NoiseRange = 0, NoiseChannel = 0;
    int32_t Sharpness = 0;
    int32_t EmbossDepth = 0, EmbossDirection = 0;
    int32_t SpatialFilter = 0;

protected:
    [[noreturn]] void ThrowError(const std::string& Message) const override;
    bool* DlgOptionField() override { return &DlgOption; }

private:
    int32_t RunSizeFilter(const std::string& Operation, uint32_t DialogID, const std::string& Caption, int32_t Max,
                          int32_t (*Filter)(TBitmapHandleRecord*, int32_t));
    int32_t RunSpatialFilter(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                             const TPixDlgChoices& Filters);
};
