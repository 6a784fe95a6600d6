// TReSize1: the resize dialog. The user gives a new height and width in pixels, optionally
// keeping the aspect ratio and resampling; OK resizes the main window's picture, or, with an area
// selected, the area carried in the work image Image2. Its modal result is mrOk only when the
// picture was resized: a size outside the allowed ones is refused and the dialog stays open; a
// resize the imaging engine cannot do is reported and ends the dialog with mrAbort.
// Made hidden at start, owned by the application; the check boxes keep their states between uses.
#pragma once

#include "ui/Events.h"
#include "ui/Form.h"

#include <cstdint>

class TButton;
class TLabel;
class TSpinEdit;
class TSSCheck;

class TReSize1 : public TForm {
public:
    explicit TReSize1(TComponent* AOwner);
    const char* ClassName() const override { return "TReSize1"; }

    TSpinEdit* SpinHeight1 = nullptr;
    TSpinEdit* SpinWidth1 = nullptr;
    TSSCheck* CHKASPECT = nullptr;
    TSSCheck* CHKRESAMPLE = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    void FormShow(TObject* Sender);
    void OKBtn1IBCHCButtonEvents_Click(TObject* Sender);
    void CancelBtnIBCHCButtonEvents_Click(TObject* Sender);
    void HelpBtnIBCHCButtonEvents_Click(TObject* Sender);
    void SpinHeight1Change(TObject* Sender);
    void SpinWidth1Change(TObject* Sender);
    // Shared by both spin edits and both check boxes: Enter acts as OK.
    void SpinHeight1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // Resizes the selected area carried in the main window's work image; the engine's code.
    int32_t ReSizeArea(int32_t Width, int32_t Height, uint32_t Flags);

private:
    TLabel* AddLabel(const char* Name, const char* Caption, int Top);
    // With CHKASPECT checked, Other follows Changed in the ratio Num : Den of the original size.
    void FollowAspect(const TSpinEdit* Changed, TSpinEdit* Other, int64_t Num, int64_t Den);
    // Stops the two spin edits from updating each other in a loop.
    bool SpinGuard = false;
};

extern TReSize1* ReSize1;
