#include "collections/EMail.h"

TEMail1* EMail1 = nullptr;

TEMail1::TEMail1(TComponent* AOwner) : TForm(AOwner) {
    SetName("EMail1");
    SetCaption("Send and Receive EMail with Documents or Database Files");
}
