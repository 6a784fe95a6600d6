#include "collections/MailAddr.h"

TMailAddr1* MailAddr1 = nullptr;

TMailAddr1::TMailAddr1(TComponent* AOwner) : TForm(AOwner) {
    SetName("MailAddr1");
    SetCaption("EMail Address Book");
}
