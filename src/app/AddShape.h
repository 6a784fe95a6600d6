// TAddShape1: the shape dialog of drawing mode: the shape, its size and colours.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TAddShape1 : public TForm {
public:
    explicit TAddShape1(TComponent* AOwner);
    const char* ClassName() const override { return "TAddShape1"; }
};

extern TAddShape1* AddShape1;
