#include "app/SetFolder.h"

TSetFolder1* SetFolder1 = nullptr;

TSetFolder1::TSetFolder1(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetFolder1");
    SetCaption("Select List of Folders for Quick Viewing");
}
