// TNewValue1: the pen width dialog of drawing mode.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TNewValue1 : public TForm {
public:
    explicit TNewValue1(TComponent* AOwner);
    const char* ClassName() const override { return "TNewValue1"; }
};

extern TNewValue1* NewValue1;
