#include "app/SetConf.h"

TSetConf1* SetConf1 = nullptr;

TSetConf1::TSetConf1(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetConf1");
    SetCaption("Set Lumivex Program Colors and Options");
}
