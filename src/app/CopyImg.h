// TCopyImg1: the copied-area window.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TCopyImg1 : public TForm {
public:
    explicit TCopyImg1(TComponent* AOwner);
    ~TCopyImg1() override;
    const char* ClassName() const override { return "TCopyImg1"; }
};

extern TCopyImg1* CopyImg1;
