#include "app/NewImage.h"

TNewImage1* NewImage1 = nullptr;

TNewImage1::TNewImage1(TComponent* AOwner) : TForm(AOwner) {
    SetName("NewImage1");
    SetCaption("Create New Image");
}
