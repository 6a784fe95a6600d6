/*
 * Shows the main window's floater in a small window of its own. The picture is fetched afresh at
 * every showing, so the constructor only lays out the control.
 */
#include "app/CopyImg.h"

#include "app/EscapeCloses.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"

TCopyImg1* CopyImg1 = nullptr;

TCopyImg1::TCopyImg1(TComponent* AOwner) : TForm(AOwner) {
    SetName("CopyImg1");
    SetCaption("Capture Image to Copy");
    SetFormStyle(fsStayOnTop);
    SetClientWidth(320);
    SetClientHeight(240);
    Image1 = NewControl<TPixImage>(this, "Image1", this, 0, 0, 320, 240);
    Image1->SetAlign(alClient);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    CloseOnEscape(this);
}

TCopyImg1::~TCopyImg1() {
    // Clears the global only if it points to this form, so no dangling pointer remains.
    if (CopyImg1 == this) CopyImg1 = nullptr;
}

void TCopyImg1::FormShow(TObject*) {
    if (!Lumivex1) return;
    Image1->SetBitmap(Lumivex1->Image1->Floater());
    const bool Fits =
        Image1->Height() >= Image1->BitmapHeight() && Image1->Width() >= Image1->BitmapWidth();
    Image1->SetPaintSizeMode(Fits ? smFit : smStretch);
}
