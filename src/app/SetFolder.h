// TSetFolder1: the quick folder list dialog.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TSetFolder1 : public TForm {
public:
    explicit TSetFolder1(TComponent* AOwner);
    const char* ClassName() const override { return "TSetFolder1"; }
};

extern TSetFolder1* SetFolder1;
