// TBkUpRest1: backing up and restoring the organizer.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TBkUpRest1 : public TForm {
public:
    explicit TBkUpRest1(TComponent* AOwner);
    const char* ClassName() const override { return "TBkUpRest1"; }
};

extern TBkUpRest1* BkUpRest1;
