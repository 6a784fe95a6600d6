// The three bulb buttons share one behaviour.
#include "collections/AutoAdd.h"

#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"
#include "ui/GraphicsBitmap.h"

void SwitchAutoAdd(TLumivex1& Form, bool& Flag, TKitSpeedButton* Bulb) {
    Flag = !Flag;
    Bulb->SetGlyph(LoadBmpsFile(Flag ? "BulbOn.Bmp" : "BulbOff.Bmp").get());
    // Adding takes every file the user selects, several at a time. The list is made selecting
    // several files (for dragging them), so switching adding off leaves it so rather than
    // taking that away until the next start.
    Form.NavShList1->SetMultiSelect(true);
}
