#include "collections/ORPrint.h"

TORPrint1* ORPrint1 = nullptr;

TORPrint1::TORPrint1(TComponent* AOwner) : TForm(AOwner) {
    SetName("ORPrint1");
    SetCaption("Print Photo Albums and Play Lists");
}
