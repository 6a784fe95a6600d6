#include "app/CopyImg.h"

TCopyImg1* CopyImg1 = nullptr;

TCopyImg1::TCopyImg1(TComponent* AOwner) : TForm(AOwner) {
    SetName("CopyImg1");
    SetCaption("Capture Image to Copy");
}

TCopyImg1::~TCopyImg1() {
    if (CopyImg1 == this) CopyImg1 = nullptr;
}
