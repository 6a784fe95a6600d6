// TPixDlgSaveForm: the window of the imaging save dialog: the file dialog's folder and file lists,
// file name and preview (of the page to save), with the save options in place of the file types:
// the format (those the engine writes), the bits per pixel the engine writes that format in, the
// JPEG quality (only for JPEG) and the page number. Choosing a format gives the file name its
// extension and offers that format's depths, keeping the chosen one when the format has it; a
// name typed or picked with the extension of another format offered chooses that format, and
// OK refuses a name with the extension of a picture format the engine does not write.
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
    // The file to write: the name given, with the chosen format's extension added when it has
    // none (a bare "holiday"), so that the file is known for a picture, and written back in its
    // format, when it is opened or saved again.
    std::string SaveFileName() const;
    // False, after telling the user why and which formats are written, when the name has an
    // extension of no format the dialog offers ("x.webp", "scan.pcd"): the file would hold
    // another format under its name, or a second extension the user never typed.
    bool AcceptsName() override;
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
    // The file name's extension, upper case, without the dot.
    std::string TypedExtension() const;
    // The depths and quality of the chosen format.
    void FormatChanged(int32_t WantedBitsPerPixel);
    void GiveNameFormatExtension();
    // The format whose extension the name has, when the dialog offers it; the name stays as typed.
    void FollowTypedExtension();
    std::vector<int32_t> FDepths;
    int32_t FQFactor = 2;
};
