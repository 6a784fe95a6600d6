#include "app/QuikTips.h"

TQuikTips1* QuikTips1 = nullptr;

TQuikTips1::TQuikTips1(TComponent* AOwner) : TForm(AOwner) {
    SetName("QuikTips1");
    SetCaption("Getting Started with Lumivex");
}
