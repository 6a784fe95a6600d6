// TGetURL1: the internet address window and its address history.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TGetURL1 : public TForm {
public:
    explicit TGetURL1(TComponent* AOwner);
    const char* ClassName() const override { return "TGetURL1"; }
    // Writes the address list (the main window's close calls it while the window is open).
    void SaveURLList();
};

extern TGetURL1* GetURL1;
