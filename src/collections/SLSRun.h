// TSLSRun1: the full-screen window that plays a slide show.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TSLSRun1 : public TForm {
public:
    explicit TSLSRun1(TComponent* AOwner);
    const char* ClassName() const override { return "TSLSRun1"; }
};

extern TSLSRun1* SLSRun1;
