// TFindFile1: the find dialog: the file patterns and kind a search looks for.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TFindFile1 : public TForm {
public:
    explicit TFindFile1(TComponent* AOwner);
    const char* ClassName() const override { return "TFindFile1"; }
};

extern TFindFile1* FindFile1;
