#include "collections/SLSRun.h"

TSLSRun1* SLSRun1 = nullptr;

TSLSRun1::TSLSRun1(TComponent* AOwner) : TForm(AOwner) {
    SetName("SLSRun1");
    SetCaption("Run Slide Show");
}
