// A new picture from a gradient background: the command that opens the new image window, and
// the main window's side of the picture it makes.
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/NewImage.h"

#include "imaging/PixDlgFile.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

void TLumivex1::ConnectNewImageAndResize() {
    MenuItem(this, "CreateNewImageBackground1")->OnClick = [this](TObject* Sender) {
        CreateNewImageBackground1Click(Sender);
    };
    const TNotifyEvent Resize = [this](TObject* Sender) { ResizeImage1Click(Sender); };
    MenuItem(this, "ResizeImage1")->OnClick = Resize;
    TResizeBtn->OnClick = Resize;
}

void TLumivex1::CreateNewImageBackground1Click(TObject*) {
    if (PictureModified && !AskSavePicture()) return;
    if (NewImage1) NewImage1->Show();
}

bool TLumivex1::ShowNewImage(TPixImage* Source, const std::string& FileName) {
    // The window stays open for more pictures: each that would replace a modified one asks.
    if (PictureModified && !AskSavePicture()) return false;
    CancelArea();
    Image1->SetBitmap(Source->Bitmap());
    Image1->SetVisible(true);
    PixDialog1->SetPixImage(Image1);
    PixDialog1->FileName = FileName;
    if (PixDialog1->SaveFormat == 0) PixDialog1->SaveFormat = SetFileType("JPG");
    // Not on disk yet: FileName is only proposed when it is saved.
    SetPictureFile({}, FileName);
    SetPageCaption(TabSheet1, FileName);
    PictureModified = true;
    // The new picture is the first step of its own undo series, so undo never brings back the
    // picture it replaced.
    IsAnimated = false;
    UndoBaseName = UndoBaseNameOf(FileName);
    UndoCount = 0;
    SaveOpenedImage({});
    ShowPictureSize();
    return true;
}
