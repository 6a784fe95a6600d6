#include "app/ReSize.h"

TReSize1* ReSize1 = nullptr;

TReSize1::TReSize1(TComponent* AOwner) : TForm(AOwner) {
    SetName("ReSize1");
    SetCaption("ReSize Picture or Image");
}
