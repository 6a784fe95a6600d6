/*
 * Takes a new height and width and resizes the main window's picture, or its selected area when
 * there is one. Each showing loads both fields with the present size; a change in one goes through
 * FollowAspect, which may rewrite the other, with SpinGuard breaking the circle between them. The
 * OK button and the Enter key share one handler, which checks the numbers, calls the engine and
 * reports through the modal result: mrOk after a resize, mrAbort after a failure. Whether an area
 * is selected is asked of Image1 each time and not stored.
 */
#include "app/ReSize.h"

#include "app/ColorScheme.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/PictureSize.h"
#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixResize.h"
#include "platform/win/Input.h"
#include "rtl/ExceptionText.h"
#include "rtl/Math.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>

TReSize1* ReSize1 = nullptr;

namespace ReSizeImpl {

// The upper limit of both fields, and also the cap on a size computed from the aspect ratio.
inline constexpr int SpinMax = 999999;

// What is resized: the selected area of the main window's picture, or the whole picture.
bool AreaSelected() { return Lumivex1->Image1->HasRgn(); }

// The size the aspect ratio is kept to: the selected area's, or the picture's.
TSize OriginalSize() {
    // Both sizes are read from Image1, also when an area is selected and the resize itself goes to
    // Image2.
    TPixImage* Image = Lumivex1->Image1;
    if (AreaSelected()) return TSize(Image->RgnWidth(), Image->RgnHeight());
    return TSize(Image->BitmapWidth(), Image->BitmapHeight());
}

}  // namespace ReSizeImpl

TReSize1::TReSize1(TComponent* AOwner) : TForm(AOwner) {
    SetName("ReSize1");
    SetCaption("ReSize Picture or Image");
    SetClientWidth(260);
    SetClientHeight(170);
    AddLabel("Label1", "Height", 12);
    SpinHeight1 = NewControl<TSpinEdit>(this, "SpinHeight1", this, 90, 10, 150, 24);
    SpinHeight1->SetHint("Enter or Select Picture Height");
    AddLabel("Label2", "Width", 42);
    SpinWidth1 = NewControl<TSpinEdit>(this, "SpinWidth1", this, 90, 40, 150, 24);
    SpinWidth1->SetHint("Enter or Select Picture Width");
    for (TSpinEdit* Spin : {SpinHeight1, SpinWidth1}) Spin->SetMaxValue(ReSizeImpl::SpinMax);
    CHKASPECT = NewControl<TSSCheck>(this, "CHKASPECT", this, 12, 74, 236, 20);
    CHKASPECT->SetCaption("Maintain Aspect Ratio");
    CHKASPECT->SetHint("Maintain Aspect Ratio when Resizing");
    CHKRESAMPLE = NewControl<TSSCheck>(this, "CHKRESAMPLE", this, 12, 100, 236, 20);
    CHKRESAMPLE->SetCaption("Resample");
    CHKRESAMPLE->SetHint("Resample Picture or Image when Resizing");
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 12, 136, 70, 25);
    OKBtn1->SetCaption("OK");
    OKBtn1->SetHint("ReSize Picture or Image");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 95, 136, 70, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetHint("Close ReSize Picture Window");
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 178, 136, 70, 25);
    HelpBtn->SetCaption("Help");
    for (TControl* Control : std::initializer_list<TControl*>{SpinHeight1, SpinWidth1, CHKASPECT, CHKRESAMPLE,
                                                              OKBtn1, CancelBtn, HelpBtn})
        Control->SetShowHint(true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1IBCHCButtonEvents_Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnIBCHCButtonEvents_Click(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnIBCHCButtonEvents_Click(Sender); };
    SpinHeight1->OnChange = [this](TObject* Sender) { SpinHeight1Change(Sender); };
    SpinWidth1->OnChange = [this](TObject* Sender) { SpinWidth1Change(Sender); };
    // One handler serves the two fields and the two check boxes, so Enter resizes from any of
    // them. The buttons are left out, so Enter on Cancel or Help does not start a resize here.
    const TKeyEvent KeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) {
        SpinHeight1KeyDown(Sender, Key, Shift);
    };
    for (TWinControl* Control : std::initializer_list<TWinControl*>{SpinHeight1, SpinWidth1, CHKASPECT, CHKRESAMPLE})
        Control->OnKeyDown = KeyDown;
}

TLabel* TReSize1::AddLabel(const char* Name, const char* Caption, int Top) {
    auto* Label = NewControl<TLabel>(this, Name, this, 12, Top, 74, 18);
    Label->SetCaption(Caption);
    return Label;
}

void TReSize1::FormShow(TObject*) {
    const TSize Size = ReSizeImpl::OriginalSize();
    // Height is cy and width is cx; the fields stand in the opposite order to the usual width by
    // height.
    SpinHeight1->SetValue(Size.cy);
    SpinWidth1->SetValue(Size.cx);
    TColorRoles Roles;
    Roles.Entries = {"SpinHeight1", "SpinWidth1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "Label2", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
    // Opens the guard for this showing; while it is set, FollowAspect ignores every change.
    SpinGuard = false;
    // Every showing starts in the height, selected, so that a number typed and Enter resize.
    SetActiveControl(SpinHeight1);
    SpinHeight1->SelectAll();
}

// Sets Other to Changed times Num / Den, where Num is the original size along Other and Den the
// one along Changed. For a picture 400 wide and 300 high, a height of 150 gives a width of 150 *
// 400 / 300 = 200.
void TReSize1::FollowAspect(const TSpinEdit* Changed, TSpinEdit* Other, int64_t Num, int64_t Den) {
    // Without a picture there is no ratio to keep.
    if (SpinGuard || !CHKASPECT->IsOn() || Num <= 0 || Den <= 0) return;
    // Setting the other field can raise its own change event, which would compute back from a
    // rounded number. For a picture 3 wide and 1000 high, a typed height of 400 gives width 1, and
    // the way back would replace the 400 with 333.
    SpinGuard = true;
    // Computed in floating point, since the product of two large sizes can exceed 32 bits.
    const double Follow = static_cast<double>(Changed->Value()) * static_cast<double>(Num) / static_cast<double>(Den);
    // The cap is applied before the conversion to int, as a double outside the range of int has no
    // defined result. A height of 999999 at a ratio of 2 to 1 would give 1999998 and is held at
    // 999999.
    Other->SetValue(static_cast<int>(Round(std::min(Follow, static_cast<double>(ReSizeImpl::SpinMax)))));
    SpinGuard = false;
}

void TReSize1::SpinHeight1Change(TObject*) {
    // The original size is read again at each change, so the ratio does not come from numbers
    // already rounded in the fields.
    const TSize Size = ReSizeImpl::OriginalSize();
    FollowAspect(SpinHeight1, SpinWidth1, Size.cx, Size.cy);
}

void TReSize1::SpinWidth1Change(TObject*) {
    const TSize Size = ReSizeImpl::OriginalSize();
    FollowAspect(SpinWidth1, SpinHeight1, Size.cy, Size.cx);
}

void TReSize1::SpinHeight1KeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // Clearing the key marks it as handled, so the control does not act on Enter as well.
    Key = 0;
    OKBtn1IBCHCButtonEvents_Click(Sender);
}

// The result is the engine's code, which the caller compares with PIX_SUCCESS; the error text is
// then read from the same Image2.
int32_t TReSize1::ReSizeArea(int32_t Width, int32_t Height, uint32_t Flags) {
    return Lumivex1->Image2->Size(Width, Height, Flags);
}

void TReSize1::OKBtn1IBCHCButtonEvents_Click(TObject*) {
    const int32_t Width = SpinWidth1->Value(), Height = SpinHeight1->Value();
    // The fields' own limit is not enough, so the size is checked before the engine is called. No
    // modal result is set here, which leaves the window open for another number.
    if (const std::string Problem = PictureSizeProblem(Width, Height); !Problem.empty()) {
        Application->MessageBox(Problem, Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const uint32_t Flags = CHKRESAMPLE->IsOn() ? SIZE_RESAMPLE : 0;
    const bool Area = ReSizeImpl::AreaSelected();
    TPixImage* Target = Area ? Lumivex1->Image2 : Lumivex1->Image1;
    // The engine replaces the page only when the resize succeeded, so a failure leaves it as it was.
    std::string Failure;
    // The engine can fail by a returned code or by an exception. Both end as text in Failure, so
    // there is a single place that reports: engine errors use the text held by the image, other
    // exceptions their own.
    try {
        if ((Area ? ReSizeArea(Width, Height, Flags) : Target->Size(Width, Height, Flags)) != PIX_SUCCESS)
            Failure = Target->ErrorText();
    } catch (const EPixImageError&) {
        Failure = Target->ErrorText();
    } catch (const std::exception& E) {
        Failure = ExceptionText(E);
    }
    if (!Failure.empty()) {
        Application->MessageBox(Failure, "Error", MB_OK | MB_ICONSTOP);
        // Unlike a refused size, an engine failure ends the dialog, with a result that differs
        // from both success and Cancel.
        SetModalResult(mrAbort);
        return;
    }
    SetModalResult(mrOk);
}

// Nothing has been changed before OK, so closing has nothing to undo.
void TReSize1::CancelBtnIBCHCButtonEvents_Click(TObject*) { Close(); }

void TReSize1::HelpBtnIBCHCButtonEvents_Click(TObject*) {
    Lumivex1->ShowHelpTopic("editing pictures and images.htm");
}
