#include "app/About.h"

TAbout1* About1 = nullptr;

TAbout1::TAbout1(TComponent* AOwner) : TForm(AOwner) {
    SetName("About1");
    SetCaption("About Lumivex");
}
