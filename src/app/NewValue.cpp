/*
 * Lets the user pick the pen width on a track bar. FormShow copies Lumivex1->PenWidth into the bar
 * and OKBtnClick copies the bar back, so the width stays as it was unless OK is clicked. Both go
 * through Lumivex1, so the main window must exist by then.
 */
#include "app/NewValue.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "ui/ComCtrlsRange.h"
#include "ui/StdCtrlsPushButton.h"

TNewValue1* NewValue1 = nullptr;

TNewValue1::TNewValue1(TComponent* AOwner) : TForm(AOwner) {
    SetName("NewValue1");
    SetCaption("Thickness of Line to Draw");
    SetClientWidth(270);
    SetClientHeight(90);
    TrackBar1 = NewControl<TTrackBar>(this, "TrackBar1", this, 8, 8, 254, 36);
    TrackBar1->SetMin(1);
    TrackBar1->SetMax(15);
    TrackBar1->SetHint("Select ThickNess of Line to Draw");
    TrackBar1->SetShowHint(true);
    const TDialogButtons Buttons = PlaceDialogButtons(this, 16, 56, "editing pictures and images.htm");
    OKBtn = Buttons.OKBtn;
    CancelBtn = Buttons.CancelBtn;
    HelpBtn = Buttons.HelpBtn;
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TNewValue1::~TNewValue1() {
    // Another instance may have taken the global over, so it is cleared only when it points here.
    if (NewValue1 == this) NewValue1 = nullptr;
}

void TNewValue1::FormShow(TObject*) {
    TColorRoles Roles;
    Roles.Buttons = {"OKBtn", "CancelBtn", "HelpBtn"};
    Roles.Bold = Roles.Buttons;
    ApplyDialogColors(this, Globals(), Roles);
    TrackBar1->SetPosition(Lumivex1->PenWidth);
    // Every showing starts in the width, so that the arrow keys and Enter set it.
    SetActiveControl(TrackBar1);
}

void TNewValue1::OKBtnClick(TObject*) {
    // Stored before the modal result ends the showing, so the caller finds the new width.
    Lumivex1->PenWidth = TrackBar1->Position();
    SetModalResult(mrOk);
}
