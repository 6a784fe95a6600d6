/*
 * Lays out the whole about box in the constructor and leaves what can change between showings to
 * the show handler. FormShow, wired to OnShow as the constructor's last step, colours the controls
 * from the current globals, moves the calendar to the present date and gives OK the focus. The
 * click handlers keep no state: they close the box or pass a page or a help topic on.
 */
#include "app/About.h"

#include "app/ColorScheme.h"
#include "app/DesktopOpen.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "rtl/DateTime.h"
#include "styled/StyCalendar.h"
#include "styled/StyCalendarNames.h"
#include "ui/ExtCtrlsImage.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

TAbout1* About1 = nullptr;

namespace {

// The maker's web page, opened from the name line.
const char* const MakerPage = "https://lumivex.org/";

const char* const ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TAbout1::TAbout1(TComponent* AOwner) : TForm(AOwner) {
    SetName("About1");
    SetCaption("About Lumivex");
    SetFormStyle(fsStayOnTop);
    SetClientWidth(400);
    SetClientHeight(330);
    // The panel takes the top 290 of the 330 client rows, and its children are placed relative to
    // it. The buttons sit on the form itself, below the panel, 7 apart: OK ends at 80 + 75 = 155
    // and Cancel starts at 162.
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 400, 290);
    Image1 = NewControl<TImage>(this, "Image1", Frame1, 12, 12, 32, 32);
    Image1->SetStretch(true);
    Label2 = NewControl<TLabel>(this, "Label2", Frame1, 56, 12, 330, 18);
    Label2->SetCaption("Lumivex 3.0 by the Lumivex developers");
    Label2->SetCursor(crHandPoint);
    Label1 = NewControl<TLabel>(this, "Label1", Frame1, 56, 36, 330, 80);
    Label1->SetWordWrap(true);
    Label1->SetCaption(
        "Lumivex finds many types of Images, Pictures, Sounds, Videos, and Music Files on your system, and displays "
        "them for you. You can change pictures adding Text and Shapes, and send them over the Internet. Videos and "
        "MP3 Music files can be Played.");
    StyCalendar1 = NewControl<TStyCalendar>(this, "StyCalendar1", Frame1, 100, 122, 200, 160);
    StyCalendar1->SetTodayStyle(tsFlat);
    StyCalendar1->SetShowWeeks(true);
    StyCalendar1->SetWeekName("Wk");
    StyCalendar1->SetShowGotoToday(true);
    StyCalendar1->SetTodayFormat("\"Today\" ddddd");
    StyCalendar1->SetHintPrevYear("Previous Year");
    StyCalendar1->SetHintPrevMonth("Previous Month");
    StyCalendar1->SetHintNextMonth("Next Month");
    StyCalendar1->SetHintNextYear("Next Year");
    StyCalendar1->NameOfMonths()->SetUseIntlNames(false);
    // Months count from 1 and the array from 0, so month 1 takes entry 0, "Jan", and month 12
    // entry 11, "Dec".
    for (int Month = 1; Month <= 12; ++Month) StyCalendar1->NameOfMonths()->SetName(Month, ShortMonthNames[Month - 1]);
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 80, 298, 75, 25);
    OKBtn1->SetCaption("OK");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 162, 298, 75, 25);
    CancelBtn->SetCaption("Cancel");
    // Makes Escape act as a click on this button.
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 244, 298, 75, 25);
    HelpBtn->SetCaption("Help");
    HelpBtn->SetHint("Help for About Window");
    for (TButton* Button : {OKBtn1, CancelBtn}) Button->SetHint("Close About Window");
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    Label2->OnClick = [this](TObject* Sender) { Label2Click(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TAbout1::FormShow(TObject*) {
    InitColors();
    // The box is made at start and may be shown days later: the calendar opens on today.
    StyCalendar1->SetDateTime(Now());
    // Asked first, because a control that cannot take the focus at this moment must not be given
    // it.
    if (OKBtn1->CanFocus()) OKBtn1->SetFocus();
}

// The roles refer to controls by the name strings given in the constructor, so a control renamed
// there has to be renamed here as well. Label1 and Label2 stand in two lists, one for their
// colouring and one for bold type.
void TAbout1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Frame1", "Label1", "Label2"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "Label2", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
}

void TAbout1::Label2Click(TObject*) { OpenWithDesktop(MakerPage); }

// OK and Cancel do the same, since the box holds no choices to keep or drop.
void TAbout1::OKBtn1Click(TObject*) { Close(); }

void TAbout1::CancelBtnClick(TObject*) { Close(); }

// Goes through the main window, so Lumivex1 must be set before this button can be clicked.
void TAbout1::HelpBtnClick(TObject*) { Lumivex1->ShowHelpTopic("about Lumivex.htm"); }
