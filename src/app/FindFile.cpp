#include "app/FindFile.h"

TFindFile1* FindFile1 = nullptr;

TFindFile1::TFindFile1(TComponent* AOwner) : TForm(AOwner) {
    SetName("FindFile1");
    SetCaption("Find Files or File Types");
}
