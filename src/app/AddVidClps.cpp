#include "app/AddVidClps.h"

TAddVidClps1* AddVidClps1 = nullptr;

TAddVidClps1::TAddVidClps1(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddVidClps1");
    SetCaption("Concatenate Video Clips");
}
