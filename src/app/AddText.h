// TAddText1: the text dialog of drawing mode: the text and its style.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TAddText1 : public TForm {
public:
    explicit TAddText1(TComponent* AOwner);
    const char* ClassName() const override { return "TAddText1"; }
};

extern TAddText1* AddText1;
