// TSetConf1: the options and colours dialog. The page "Set Window Options" edits the 25-colour
// scheme (one colour box per colour, a double-click choosing its colour) and the bold-type and
// grid-line switches; "Set Program Options" the thumbnail size and resolution, the JPEG quality,
// the mail addresses and the show-source switch. OK checks every entry first and stores nothing
// while one is refused; once all are good it copies them into TGlobals, applies the scheme to
// the main window, sizes its thumbnails and writes Colors.Ini (a failed write is reported). The
// options reach Options.INI when the program closes. Cancel stores nothing.
// Made hidden at start, owned by the application; shown modally on the page TGlobals.SetConfPage
// names ("C" colours, "O" options).
#pragma once

#include "ui/Form.h"

#include <array>
#include <string>

class TButton;
class TColorDialog;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TScrollBar;
class TSSCheck;
class TTabSheet;

// The number of colour boxes; box types run from 1 to ColorBoxCount.
inline constexpr int ColorBoxCount = 25;

// A thumbnail size typed in the dialog: true, with its value in Cm, when it is a number from 0.5
// to 5.0; false for anything else (nothing, text, NaN).
bool ThumbSizeAccepted(const std::string& Text, double& Cm);
// The bits per pixel a resolution text names (its first two characters: "8 Bits" is 8, "12" is
// 12); false for an empty text or one that names no number from 1 to 32.
bool ThumbBitsAccepted(const std::string& Text, int32_t& Bits);

class TSetConf1 : public TForm {
public:
    explicit TSetConf1(TComponent* AOwner);
    const char* ClassName() const override { return "TSetConf1"; }

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Set Window Options"
    TTabSheet* TabSheet2 = nullptr;  // "Set Program Options"
    TSSCheck* CHKBOLD = nullptr;
    TSSCheck* CHKGRID = nullptr;
    TEdit* THeight1 = nullptr;
    TEdit* TWidth1 = nullptr;
    TComboBox* CMBTRESL = nullptr;
    TScrollBar* SCJPGQLTY = nullptr;
    TLabel* Label21 = nullptr;  // the JPEG quality in figures
    TEdit* FREMail1 = nullptr;
    TEdit* TOEMail1 = nullptr;
    TEdit* TOEMail2 = nullptr;
    TEdit* TOEMail3 = nullptr;
    TSSCheck* CHKHTML = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TColorDialog* ColorDialog1 = nullptr;

    // The colour box of a type (1 to ColorBoxCount: BText1..BText11, EText1..EText4,
    // TText1..TText10), its background colour being the value.
    TEdit* ColorBox(int Type) const { return FBoxes.at(static_cast<size_t>(Type)); }

    void FormShow(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
    void SCJPGQLTYChange(TObject* Sender);
    // The colour dialog; on OK the box of Type takes the chosen colour.
    void GetColor(int Type);

private:
    void CreateColorPage();
    void CreateOptionsPage();
    TLabel* AddLabel(TTabSheet* Page, const char* Name, const char* Caption, int Left, int Top, int Width);
    TEdit* AddEdit(TTabSheet* Page, const char* Name, int Left, int Top, int Width);
    TSSCheck* AddCheck(TTabSheet* Page, const char* Name, const char* Caption, int Top);
    void GetTextColors();
    void SetTextColors();
    void GetOptions();
    // Copies the controls into the options; Cm and Bits are the checked size and resolution.
    void SetOptions(double HeightCm, double WidthCm, int32_t Bits);
    // Says Text and puts the focus on Control; returns false for the caller to stop.
    bool Refuse(const std::string& Text, TWinControl* Control);

    std::array<TEdit*, ColorBoxCount + 1> FBoxes{};
};

extern TSetConf1* SetConf1;
