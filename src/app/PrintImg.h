// TPrintImg1: the picture printing window: a page with a title, the picture and a description.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TPrintImg1 : public TForm {
public:
    explicit TPrintImg1(TComponent* AOwner);
    const char* ClassName() const override { return "TPrintImg1"; }
};

extern TPrintImg1* PrintImg1;
