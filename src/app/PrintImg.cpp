#include "app/PrintImg.h"

TPrintImg1* PrintImg1 = nullptr;

TPrintImg1::TPrintImg1(TComponent* AOwner) : TForm(AOwner) {
    SetName("PrintImg1");
    SetCaption("Print Pictures and Images");
}
