// TEMail1: the mail window: sending pictures and files, reading incoming mail.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TEMail1 : public TForm {
public:
    explicit TEMail1(TComponent* AOwner);
    const char* ClassName() const override { return "TEMail1"; }
};

extern TEMail1* EMail1;
