// Joining video clips into one: the media toolbar's button opens the clip-joining window.
#include "app/LumivexM.h"

#include "app/AddVidClps.h"
#include "toolbars/StyToolBarButton.h"

void TLumivex1::ConnectClipJoining() {
    AddVideoBtn->OnClick = [this](TObject* Sender) { AddVideoBtnClick(Sender); };
}

void TLumivex1::AddVideoBtnClick(TObject*) {
    AddVidClps1->Show();
}
