// The three bulb buttons that add each file selected in the file list to the slide show, the
// organizer's list or the distribution list while the user browses. One behaviour for all three.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"
#include "ui/GraphicsBitmap.h"

void TLumivex1::SwitchAutoAdd(bool& Flag, TKitSpeedButton* Bulb) {
    Flag = !Flag;
    Bulb->SetGlyph(LoadBmpsFile(Flag ? "BulbOn.Bmp" : "BulbOff.Bmp").get());
    // Adding takes every file the user selects, several at a time. The list is made selecting
    // several files (for dragging them), so switching adding off leaves it so rather than
    // taking that away until the next start.
    NavShList1->SetMultiSelect(true);
}
