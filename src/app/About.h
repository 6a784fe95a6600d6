// TAbout1: the about box.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TAbout1 : public TForm {
public:
    explicit TAbout1(TComponent* AOwner);
    const char* ClassName() const override { return "TAbout1"; }
};

extern TAbout1* About1;
