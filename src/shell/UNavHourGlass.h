// The hourglass cursor of the shell controls' long calls.
#pragma once

#include "ui/Screen.h"

// Shows the hourglass for its lifetime and puts back the cursor that was shown before.
class TNavHourGlass {
public:
    TNavHourGlass() : FSaved(Screen ? Screen->Cursor() : crDefault) {
        if (Screen) Screen->SetCursor(crHourGlass);
    }
    ~TNavHourGlass() {
        if (Screen) Screen->SetCursor(FSaved);
    }
    TNavHourGlass(const TNavHourGlass&) = delete;
    TNavHourGlass& operator=(const TNavHourGlass&) = delete;

private:
    TCursor FSaved;
};
