// "Crop Image" and "Count Number of Unique Colors": the two Image menu commands outside the
// command table, since neither takes a dialog nor passes the area through the work image.
#include "app/LumivexMEdit.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixErrors.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <string>

void TLumivex1::CropImage1Click(TObject* Sender) {
    if (!PictureToEdit()) return;
    if (!Image1->HasRgn()) {
        SelectRectangularArea1Click(Sender);
        return;
    }
    RunOnPicture([this] {
        if (!Image1->Floater()) Image1->SetFloater(Image1->Bitmap());
        // The area's bounding rectangle becomes the picture.
        Image1->SetBitmap(Image1->Floater());
        CancelArea();
        CommitEdit();
    });
}

void TLumivex1::CountNumberofUniqueColors1Click(TObject*) {
    if (!PictureToEdit()) return;
    Screen->SetCursor(crHourGlass);
    // With an area, only its pixels count; nothing of the picture changes either way.
    const bool Area = Image1->HasRgn();
    uint32_t Count = 0;
    const int32_t Code = Pix_GetBitmapRgnColorCount(Image1->Bitmap(), &Count);
    Screen->SetCursor(crDefault);
    if (Code != PIX_SUCCESS) {
        Application->MessageBox(std::string(EditErrorApplication) + PixErrorText(Code), "Error", MB_OK | MB_ICONERROR);
        return;
    }
    Application->MessageBox((Area ? "Region contains " : "Bitmap contains ") + std::to_string(Count) + " unique colors",
                            "Unique Colors", MB_OK);
}
