#include "app/NewValue.h"

TNewValue1* NewValue1 = nullptr;

TNewValue1::TNewValue1(TComponent* AOwner) : TForm(AOwner) {
    SetName("NewValue1");
}
