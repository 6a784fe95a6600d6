// TQuikTips1: the quick tips window.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TQuikTips1 : public TForm {
public:
    explicit TQuikTips1(TComponent* AOwner);
    const char* ClassName() const override { return "TQuikTips1"; }
};

extern TQuikTips1* QuikTips1;
