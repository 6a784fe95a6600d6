// A picture arriving from an internet address: Image1 loads it in the background; these
// handlers time the loading label and take the finished picture in.
#include "app/Globals.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "rtl/DateTime.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/StdCtrlsLabel.h"

#include <QUrl>

#include <cmath>

namespace {

// The time of day to the second, in days times 10000.
double TimeStamp() {
    return std::floor(Time() * SecsPerDay) / SecsPerDay * 10000;
}

}  // namespace

void TLumivex1::LoadAddressPicture(const std::string& Address) {
    // The picture shown gives way at once; the address's picture has no file of its own and is
    // called by the last part of the address's path.
    SetPictureFile({}, QUrl(QString::fromStdString(Address)).fileName().toStdString());
    PictureModified = false;
    Image1->SetBitmapDataPath(Address);
}

void TLumivex1::Image1ReadyStateChanged(TObject*, TReadyState ReadyState) {
    if (ReadyState == rsLoading) {
        UrlLoadStart = TimeStamp();
        UrlLabelTiming = true;
        return;
    }
    const bool Arrived = Image1->LastError() == PIX_SUCCESS && Image1->Bitmap();
    const std::string Error = Arrived ? std::string() : Image1->DownloadErrorText();
    Image1->SetAutoSetRects(true);
    Image1->SetPaintSizeMode(smFit);
    Image1->DeletePage();
    // A picture that arrived is as it was sent: only an edit makes it one to save. The title and
    // status bar name its address, not the file shown before it.
    PictureModified = false;
    Image1->SetPaintSizeMode(smNormal);
    if (Arrived) {
        SetCaption(Image1->BitmapDataPath());
        SetStatusBarImage();
    }
    ShowViewModeChecks();
    ImgLabel1->SetVisible(false);
    UrlLabelTiming = false;
    // The internet window remembers the address whose picture it asked for, or tells why not.
    Features.AddressPictureLoaded(Image1->BitmapDataPath(), Error);
}

void TLumivex1::ImgLabel1MouseMove(TObject*, TShiftState, int, int) {
    if (UrlLabelTiming && TimeStamp() - UrlLoadStart > 60) {
        ImgLabel1->SetVisible(false);
        UrlLabelTiming = false;
    }
}

void TLumivex1::Image1PaintNotify(TObject*, uint32_t, uint32_t) {
    if (Globals().URLPictureLoading) Globals().URLPictureLoading = false;
}
