#include "collections/WindowCommands.h"

#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "collections/EMail.h"
#include "collections/GetURL.h"
#include "collections/MailAddr.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

void ConnectCollectionWindows(TLumivex1& Form) {
    const auto Mail = [](const char* Mode) {
        return [Mode](TObject*) {
            Globals().EMailMode = Mode;
            if (EMail1) EMail1->Show();
        };
    };
    MenuItem(&Form, "SendPicturesetc1")->OnClick = Mail("S");
    MenuItem(&Form, "ReceiveEMail1")->OnClick = Mail("R");
    Form.TEMailBtn->OnClick = Mail("R");
    MenuItem(&Form, "EMailAddressBook1")->OnClick = [](TObject*) {
        if (MailAddr1) MailAddr1->Show();
    };
    MenuItem(&Form, "GetPicturesandMediaontheInternet1")->OnClick = [](TObject*) {
        if (GetURL1) GetURL1->Show();
    };
    // The internet window remembers the address whose picture it asked for, or tells why not.
    Form.Features.AddressPictureLoaded = [](const std::string& Address, const std::string& Error) {
        if (GetURL1) GetURL1->PictureLoaded(Address, Error);
    };
    // A message being prepared in the mail window is not lost without a question.
    Form.Features.MayClose = [] { return !EMail1 || EMail1->MayEndProgram(); };
    Form.Features.Close = [] {
        if (Globals().URLWindowOpen && GetURL1) GetURL1->SaveChangedURLList();
    };
}
