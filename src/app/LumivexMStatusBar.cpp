// The main form's status bar: five panels (the clock in the last) filled for the picture, the
// text file or the media file in front.
#include "app/LumivexM.h"

#include "app/FileSizeText.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrls.h"
#include "ui/Menus.h"

#include <initializer_list>

namespace {

constexpr int PanelCount = 5;

void SetWidths(TStatusBar* Bar, std::initializer_list<int> Widths) {
    int I = 0;
    for (int W : Widths) Bar->Panels()->Items(I++)->SetWidth(W);
}

}  // namespace

void TLumivex1::CreateStatusBar() {
    StatusBar1 = NewControl<TStatusBar>(this, "StatusBar1", this, 0, 0, Width(), 19);
    StatusBar1->SetAlign(alBottom);
    // The clock's text (nine blanks, the date and the long time) needs up to 141 pixels in the
    // form's face; in the narrow face it fits the clock panel's 125.
    StatusBar1->Font()->SetName("Arial Narrow");
    for (int I = 0; I < PanelCount; ++I) StatusBar1->Panels()->Add();
    SetWidths(StatusBar1, {200, 100, 100, 200, 125});
}

void TLumivex1::SetStatusBarImage() {
    TStatusPanels* P = StatusBar1->Panels();
    // The picture shown by its name: a picture from an internet address or a new one has no file.
    P->Items(0)->SetText(ExtractFileName(PictureName));
    SetWidths(StatusBar1, {200, 100, 100, 200});
    if (EnableDraw1->Checked()) P->Items(3)->SetWidth(250);
    else P->Items(3)->SetText("");
    if (Globals().URLPictureLoading) return;
    try {
        P->Items(1)->SetText(Format("%d x %d", {Image1->BitmapHeight(), Image1->BitmapWidth()}));
        // The file's size while the picture is as it was read, the edited picture's own after.
        const int32_t Bytes = Image1->BitmapSize();
        P->Items(2)->SetText(Bytes > 0 ? Format("%d Bytes", {PictureModified ? Bytes : Image1->FileInfoSizeDisk()}) : "");
    } catch (const std::exception&) {
        // Without a picture there is nothing more to show.
    }
}

void TLumivex1::ClearStatusBarPicture() {
    for (int Panel = 0; Panel < 3; ++Panel) StatusBar1->Panels()->Items(Panel)->SetText("");
}

void TLumivex1::SetStatusBarText() {
    TStatusPanels* P = StatusBar1->Panels();
    SetWidths(StatusBar1, {200, 0, 0, 400});
    P->Items(3)->SetText("");
    P->Items(0)->SetText(ExtractFileName(TextFile));
    // Never another file's size or picture size: what this file has no value for is empty.
    P->Items(1)->SetText("");
    P->Items(2)->SetText("");
    if (CurrentFileSize > 0) {
        P->Items(2)->SetText(SizeBytesText(CurrentFileSize));
        P->Items(2)->SetWidth(100);
    }
}

void TLumivex1::SetStatusBarMedia() {
    TStatusPanels* P = StatusBar1->Panels();
    P->Items(0)->SetText(ExtractFileName(MediaFile));
    SetWidths(StatusBar1, {200, 100, 100, 200, 125});
    TSaveBtn->SetEnabled(true);
    P->Items(1)->SetText("");
    P->Items(2)->SetText(CurrentFileSize > 0 ? GroupedSizeBytesText(CurrentFileSize) : "");
    P->Items(3)->SetText("");
}
