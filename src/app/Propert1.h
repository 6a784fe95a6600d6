// TProperties1: the properties of the current file.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TProperties1 : public TForm {
public:
    explicit TProperties1(TComponent* AOwner);
    const char* ClassName() const override { return "TProperties1"; }
};

extern TProperties1* Properties1;
