// A picture arriving from an internet address: Image1 loads it in the background; these
// handlers time the loading label and take the finished picture in.
#include "app/Globals.h"
#include "app/KeptPage.h"
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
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

std::string TLumivex1::LoadAddressPicture(const std::string& Address) {
    // The picture shown gives way at once, but keeps its name and file until the address's
    // picture arrives. A download still running ends first, putting back the picture before it.
    Image1->CancelDownload();
    PictureBeforeAddress = std::make_unique<TKeptPage>(*Image1);
    PictureModified = false;
    std::string Refused;
    try {
        Image1->SetBitmapDataPath(Address);
        if (Image1->LastError() == PIX_SUCCESS) return {};
        Refused = Image1->DownloadErrorText();
    } catch (const Exception& E) {
        // A download that could not start says why; anything else failing before it, by itself.
        Refused = Image1->BitmapDataPath() == Address ? Image1->DownloadErrorText() : E.Message();
    } catch (...) {
        PutBackPictureBeforeAddress();
        throw;
    }
    PutBackPictureBeforeAddress();
    return Refused;
}

void TLumivex1::PutBackPictureBeforeAddress() {
    const std::unique_ptr<TKeptPage> Kept = std::move(PictureBeforeAddress);
    if (Kept) Kept->PutBack(*Image1);
}

void TLumivex1::Image1ReadyStateChanged(TObject*, TReadyState ReadyState) {
    if (ReadyState == rsLoading) {
        UrlLoadStart = TimeStamp();
        UrlLabelTiming = true;
        return;
    }
    const bool Arrived = Image1->LastError() == PIX_SUCCESS && Image1->Bitmap();
    const std::string Error = Arrived ? std::string() : Image1->DownloadErrorText();
    // The load is over: the status bar describes the picture in the control again.
    Globals().URLPictureLoading = false;
    if (Arrived) {
        PictureBeforeAddress.reset();
        Image1->SetAutoSetRects(true);
        Image1->SetPaintSizeMode(smFit);
        Image1->DeletePage();
        Image1->SetPaintSizeMode(smNormal);
        // A picture that arrived is as it was sent: only an edit makes it one to save. It has no
        // file of its own and is called by the last part of its address's path; the title and
        // the status bar name it, not the picture shown before it.
        PictureModified = false;
        const std::string& Address = Image1->BitmapDataPath();
        SetPictureFile({}, QUrl(QString::fromStdString(Address)).fileName().toStdString());
        Image1->SetVisible(true);
        SetPageCaption(TabSheet1, Address);
        SetStatusBarImage();
    } else {
        // The picture shown before, if any, is the picture again, painted as it was.
        PutBackPictureBeforeAddress();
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
