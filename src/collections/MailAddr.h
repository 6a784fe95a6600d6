// TMailAddr1: the address book.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TMailAddr1 : public TForm {
public:
    explicit TMailAddr1(TComponent* AOwner);
    const char* ClassName() const override { return "TMailAddr1"; }
};

extern TMailAddr1* MailAddr1;
