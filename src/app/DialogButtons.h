// The OK, Cancel and Help row the drawing dialogs share. Cancel (or Escape) closes the dialog with
// mrCancel; OK does what the dialog's OK handler does, which closes the dialog by setting its
// ModalResult to mrOk once the entries are accepted; Help shows the dialog's help page.
#pragma once

class TButton;
class TForm;

struct TDialogButtons {
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
};

// The three buttons side by side on Dialog from (Left, Top), OK the default button.
TDialogButtons PlaceDialogButtons(TForm* Dialog, int Left, int Top, const char* HelpPage);
