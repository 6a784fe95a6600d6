// TORPrint1: printing the organizer's albums and play lists.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TORPrint1 : public TForm {
public:
    explicit TORPrint1(TComponent* AOwner);
    const char* ClassName() const override { return "TORPrint1"; }
};

extern TORPrint1* ORPrint1;
