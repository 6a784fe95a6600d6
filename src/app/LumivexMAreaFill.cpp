// Filling the selected area (or the whole picture) with a colour chosen in the colour dialog, and
// red-eye removal: an ellipse drawn over the eye and filled with the chosen colour.
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "ui/CommonDialogs.h"

void TLumivex1::FillAreawithSelectedColor1Click(TObject*) {
    if (!Image1->ImageAllocated() || !ColorDialog1->Execute()) return;
    const TColor Color = ColorDialog1->Color();
    CommitPictureChange([this, Color] {
        if (Image1->HasRgn()) {
            PrepareRgnProcessing();
            Image2->Fill(Color);
            FinishRgnProcessing();
        } else {
            Image1->Fill(Color);
        }
    });
}

void TLumivex1::RemoveRedEye1Click(TObject* Sender) {
    // The release that ends the ellipse fills it (Image1MouseUp).
    if (!Image1->ImageAllocated()) return;
    RedEyePending = true;
    SelectCircularArea1Click(Sender);
}
