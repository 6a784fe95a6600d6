// TReSize1: the resize dialog.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TReSize1 : public TForm {
public:
    explicit TReSize1(TComponent* AOwner);
    const char* ClassName() const override { return "TReSize1"; }
};

extern TReSize1* ReSize1;
