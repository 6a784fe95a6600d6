// The options and colours dialog, the quick folder list and quick tips.
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/QuikTips.h"
#include "app/SetConf.h"
#include "app/SetFolder.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

namespace {

// Shows the options dialog on Page ("C" colours, "O" options).
void ShowSetConf(const char* Page) {
    Globals().SetConfPage = Page;
    SetConf1->ShowModal();
}

}  // namespace

void TLumivex1::ConnectOptions() {
    MenuItem(this, "SetStartUpFolders1")->OnClick = [this](TObject* Sender) { SetStartUpFolders1Click(Sender); };
    const TNotifyEvent Colors = [this](TObject* Sender) { SetApplicationColors1Click(Sender); };
    const TNotifyEvent Options = [this](TObject* Sender) { SetApplicationOptions1Click(Sender); };
    MenuItem(this, "SetApplicationColors1")->OnClick = Colors;
    TClrBtn->OnClick = Colors;
    MenuItem(this, "SetApplicationOptions1")->OnClick = Options;
    TOptnBtn->OnClick = Options;
    MenuItem(this, "QuickTips1")->OnClick = [this](TObject* Sender) { QuickTips1Click(Sender); };
}

void TLumivex1::SetStartUpFolders1Click(TObject*) { SetFolder1->ShowModal(); }

void TLumivex1::SetApplicationColors1Click(TObject*) { ShowSetConf("C"); }

void TLumivex1::SetApplicationOptions1Click(TObject*) { ShowSetConf("O"); }

void TLumivex1::QuickTips1Click(TObject*) {
    // Already open, the window turns to the tips of the page now in front.
    if (QuikTips1->Visible()) QuikTips1->FormShow(QuikTips1);
    QuikTips1->Show();
}
