#include "collections/GetURL.h"

TGetURL1* GetURL1 = nullptr;

TGetURL1::TGetURL1(TComponent* AOwner) : TForm(AOwner) {
    SetName("GetURL1");
    SetCaption("Get Pictures and Multimedia Files on the Internet");
}

void TGetURL1::SaveURLList() {}
