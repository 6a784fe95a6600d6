// Filling the selected area (or the whole picture) with a colour chosen in the colour dialog, and
// red-eye removal: an ellipse drawn over the eye and filled with the chosen colour.
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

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
    if (!PictureToEdit()) return;
    RedEyePending = true;
    SelectCircularArea1Click(Sender);
    Application->MessageBox("Drag a circle around the red eye on the picture: the red is taken out when you release "
                            "the mouse button.",
                            Application->Title(), MB_OK | MB_ICONINFORMATION);
}
