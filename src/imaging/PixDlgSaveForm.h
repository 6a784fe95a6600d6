// TPixDlgSaveForm: the window of the imaging save dialog: the file dialog's folder and file lists,
// file name and preview (of the page to save), with the save options in place of the file types:
// the format (those the engine writes), the bits per pixel the engine writes that format in, the
// JPEG quality (only for JPEG) and the page number. Choosing a format gives the file name its
// extension and offers that format's depths, keeping the chosen one when the format has it.
#pragma once

#include "imaging/PixDlgFileForm.h"

class TSpinEdit;

class TPixDlgSaveForm : public TPixDlgFileForm {
public:
    TPixDlgSaveForm(TComponent* AOwner, const std::string& Caption, bool ShowHelp);
    const char* ClassName() const override { return "TPixDlgSaveForm"; }

    // Chooses Format (the first offered when it is not) and BitsPerPixel (the page's depth, or
    // the deepest the format has up to 24, when the format lacks it).
    void SetFormat(int32_t Format, int32_t BitsPerPixel);
    int32_t Format() const;
    // The file to write: the name given, with the chosen format's extension added when its own
    // names no picture format (a bare "holiday", "my.photo"), so that the file is known for a
    // picture, and written back in its format, when it is opened or saved again.
    std::string SaveFileName() const;
    int32_t BitsPerPixel() const;
    // The depths offered for the chosen format.
    const std::vector<int32_t>& BitsPerPixelChoices() const { return FDepths; }
    void SetQFactor(int32_t QFactor);
    int32_t QFactor() const { return FQFactor; }
    bool QualityEnabled() const;
    // 0-based.
    void SetPageNumber(int32_t Page);
    int32_t PageNumber() const;

    TComboBox* FormatCombo;
    TComboBox* DepthCombo;
    TSpinEdit* QualitySpin;
    TSpinEdit* PageSpin;

private:
    void FormatChanged(int32_t WantedBitsPerPixel);
    std::vector<int32_t> FDepths;
    int32_t FQFactor = 2;
};
