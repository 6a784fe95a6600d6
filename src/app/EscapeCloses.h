#pragma once

class TForm;

// Escape (with no Shift, Ctrl or Alt) closes Form wherever in it the keyboard is: for a window
// without a Cancel button. Sets the form's KeyPreview and OnKeyDown.
void CloseOnEscape(TForm* Form);
