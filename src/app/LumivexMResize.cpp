// Resizing the picture, or only its selected area, through the resize dialog.
#include "app/LumivexM.h"
#include "app/ReSize.h"

#include "imaging/PixMain.h"
#include "rtl/Format.h"
#include "ui/Application.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/MessageDialogs.h"

void TLumivex1::ResizeImage1Click(TObject*) {
    if (!Image1->ImageAllocated()) {
        Application->MessageBox("There is no picture to resize.", Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A selected area is resized in the work image and put back centred on its old place; a
    // failure on the way puts the picture back as it was.
    const bool Area = Image1->HasRgn();
    bool Resized = false;
    const bool Ran = RunOnPicture([&] {
        if (Area) PrepareRgnProcessing();
        Resized = ReSize1->ShowModal() == mrOk;
        if (Area) FinishRgnProcessing();
    });
    if (!Ran || !Resized) return;
    CommitEdit();
    ShowPictureSize();
}

void TLumivex1::ShowPictureSize() {
    TStatusPanels* P = StatusBar1->Panels();
    P->Items(1)->SetText(Format("%d x %d", {Image1->BitmapHeight(), Image1->BitmapWidth()}));
    P->Items(2)->SetText(Format("%d Bytes", {Image1->BitmapSize()}));
}
