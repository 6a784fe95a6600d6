// TNewImage1: the new image window: a gradient background of a given size.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TNewImage1 : public TForm {
public:
    explicit TNewImage1(TComponent* AOwner);
    const char* ClassName() const override { return "TNewImage1"; }
};

extern TNewImage1* NewImage1;
