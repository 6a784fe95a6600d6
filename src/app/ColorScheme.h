// The colour scheme on the main form's controls, and the thumbnail size in pixels. The
// controls are found by name on the form given; a name the form does not hold is passed over.
#pragma once

#include <cstdint>
#include <vector>

class TForm;
class TGlobals;

// A form's controls by name, by the part of the colour scheme they take.
struct TColorRoles {
    std::vector<const char*> Washes;      // gradient panels and labels: wash and caption colours
    std::vector<const char*> Lists;       // list boxes, trees, combo boxes, shell controls
    std::vector<const char*> ShellLists;  // also take the grid-lines option
    std::vector<const char*> Entries;     // entry fields
    std::vector<const char*> Buttons;     // push buttons: caption colour
    std::vector<const char*> Bold;        // bold type when BoldText is set, plain otherwise
};

// The dialog colouring rule, applied by each dialog when it is shown: the form in the dialog
// colours (SelWindowColor, SelWindowTextColor), its gradient controls washed from
// SelWindowColor to SelWindowEndColor, lists, entry fields and buttons as on the main form.
void ApplyDialogColors(TForm* Dialog, const TGlobals& G, const TColorRoles& Roles);

// Pushes the 25-colour scheme and the bold-type switch of G into the form, its page control and
// tab sheets, toolbar and menu stylers, panels, gradient panels and labels, lists, entry and
// display fields, buttons and the picture, thumbnail list and thumbnail browser controls.
void ApplyColors(TForm* Form, const TGlobals& G);

// The thumbnail list's item size (40 pixels per centimetre whatever the screen) and the
// thumbnail browser's bits per pixel.
void SetThumbSize(TForm* Form, const TGlobals& G);
// Cm x 40 rounded to the nearest integer, halves to even; beyond the 32-bit range, its nearest
// end.
int32_t ThumbPixels(double Cm);
