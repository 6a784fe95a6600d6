/*
 * Makes a form see keys before its focused control and close on a plain Escape.
 */
#include "app/EscapeCloses.h"

#include "platform/win/Input.h"
#include "ui/Form.h"

void CloseOnEscape(TForm* Form) {
    Form->SetKeyPreview(true);
    Form->OnKeyDown = [Form](TObject*, WORD& Key, TShiftState Shift) {
        if (Key != VK_ESCAPE || !Shift.Empty()) return;
        Key = 0;
        Form->Close();
    };
}
