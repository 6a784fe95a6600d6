#include "app/Propert1.h"

TProperties1* Properties1 = nullptr;

TProperties1::TProperties1(TComponent* AOwner) : TForm(AOwner) {
    SetName("Properties1");
    SetCaption("File Properties");
}
