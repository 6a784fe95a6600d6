// Filling the selected area (or the whole picture) with a colour chosen in the colour dialog, and
// red-eye removal: an ellipse drawn over the eye and filled with the chosen colour.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"

void TLumivex1::FillAreawithSelectedColor1Click(TObject*) {
    FillWithChosenColor(Image1->HasRgn() ? "Colour to Fill the Selected Area with"
                                         : "Colour to Fill the Picture with");
}

void TLumivex1::FillWithChosenColor(const std::string& Title) {
    if (!Image1->ImageAllocated()) return;
    ColorDialog1->SetTitle(Title);
    if (!ColorDialog1->Execute()) return;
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

void TLumivex1::EndRedEye() {
    if (RedEyePending) CancelArea();
}

void TLumivex1::EndRedEyeWithOtherCommands() {
    TMenuItem* RedEye = MenuItem(this, "RemoveRedEye1");
    // An item that only opens its sub-menu is no command.
    StyMainMenu1->OnItemClick = [this, RedEye](TMenuItem* Item) {
        if (Item != RedEye && Item->Count() == 0) EndRedEye();
    };
    for (int I = 0; I < ComponentCount(); ++I) {
        auto* Button = dynamic_cast<TStyCustomToolBarButton*>(Components(I));
        if (!Button || Button == TRedEyeBtn) continue;
        Button->OnClick = [this, Own = Button->OnClick](TObject* Sender) {
            EndRedEye();
            if (Own) Own(Sender);
        };
    }
}
