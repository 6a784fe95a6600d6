// TAddVidClps1: joining video clips into one file.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TAddVidClps1 : public TForm {
public:
    explicit TAddVidClps1(TComponent* AOwner);
    const char* ClassName() const override { return "TAddVidClps1"; }
};

extern TAddVidClps1* AddVidClps1;
