// TSetConf1: the options and colours dialog.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TSetConf1 : public TForm {
public:
    explicit TSetConf1(TComponent* AOwner);
    const char* ClassName() const override { return "TSetConf1"; }
};

extern TSetConf1* SetConf1;
