#include "app/AddText.h"

TAddText1* AddText1 = nullptr;

TAddText1::TAddText1(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddText1");
    SetCaption("Add Text to Image or Picture");
}
