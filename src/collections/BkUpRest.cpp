#include "collections/BkUpRest.h"

TBkUpRest1* BkUpRest1 = nullptr;

TBkUpRest1::TBkUpRest1(TComponent* AOwner) : TForm(AOwner) {
    SetName("BkUpRest1");
    SetCaption("BackUp and Restore Organizer");
}
