// TAbout1: the about box: what the program is, its version line, a month calendar on today's
// date and the way to the maker's web page.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TButton;
class TGradientPanel;
class TImage;
class TLabel;
class TStyCalendar;

class TAbout1 : public TForm {
public:
    explicit TAbout1(TComponent* AOwner);
    const char* ClassName() const override { return "TAbout1"; }

    TGradientPanel* Frame1 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TStyCalendar* StyCalendar1 = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    void FormShow(TObject* Sender);
    void InitColors();
    // Opens the maker's web page in the desktop's browser.
    void Label2Click(TObject* Sender);
    void OKBtn1Click(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
};

extern TAbout1* About1;
