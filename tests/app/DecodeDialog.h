// The dialog a drawing's decode shows while it runs behind it, for tests that answer it.
#pragma once

#include "ui/Form.h"
#include "ui/Screen.h"

// The decode's dialog while it is up (null when none is).
inline TForm* DecodeDialog() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* F = dynamic_cast<TForm*>(Screen->Forms(I)); F && F->Name() == "DecodeProgress") return F;
    return nullptr;
}
