/*
 * Builds a row of three buttons, each 75 wide and starting 82 after the last, so the row spans
 * 239. OK gets no handler here; the dialog must attach one.
 */
#include "app/DialogButtons.h"

#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "ui/StdCtrlsPushButton.h"

#include <string>

TDialogButtons PlaceDialogButtons(TForm* Dialog, int Left, int Top, const char* HelpPage) {
    TDialogButtons B;
    B.OKBtn = NewControl<TButton>(Dialog, "OKBtn", Dialog, Left, Top, 75, 25);
    B.OKBtn->SetCaption("OK");
    B.OKBtn->SetDefault(true);
    B.CancelBtn = NewControl<TButton>(Dialog, "CancelBtn", Dialog, Left + 82, Top, 75, 25);
    B.CancelBtn->SetCaption("Cancel");
    B.CancelBtn->SetCancel(true);
    B.CancelBtn->SetModalResult(mrCancel);
    B.HelpBtn = NewControl<TButton>(Dialog, "HelpBtn", Dialog, Left + 164, Top, 75, 25);
    B.HelpBtn->SetCaption("Help");
    // The page name is copied, so HelpPage need not outlive this call.
    B.HelpBtn->OnClick = [Page = std::string(HelpPage)](TObject*) { Lumivex1->ShowHelpTopic(Page); };
    return B;
}
