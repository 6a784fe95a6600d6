// TLoadForm1: the splash form shown while the program starts: borderless, on top of the other
// windows, centred on the desktop, a gradient panel with a picture and "Loading Lumivex". The
// program entry makes and shows it; the main form's first showing frees it.
#pragma once

#include "ui/Form.h"

class TGradientPanel;
class TImage;
class TLabel;

class TLoadForm1 : public TForm {
public:
    explicit TLoadForm1(TComponent* AOwner);
    const char* ClassName() const override { return "TLoadForm1"; }

    TGradientPanel* Frame1;
    TImage* Image1;
    TLabel* Label1;
};

extern TLoadForm1* LoadForm1;
