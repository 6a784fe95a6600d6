#include "app/AddShape.h"

TAddShape1* AddShape1 = nullptr;

TAddShape1::TAddShape1(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddShape1");
    SetCaption("Add Shapes to Picture or Image");
}
