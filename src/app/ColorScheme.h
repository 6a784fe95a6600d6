// The colour scheme on the main form's controls, and the thumbnail size in pixels. The
// controls are found by name on the form given; a name the form does not hold is passed over.
#pragma once

#include <cstdint>

class TForm;
class TGlobals;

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
