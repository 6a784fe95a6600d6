/*
 * Builds one pop-up menu whose three entries are made from a small table, then attaches it to a
 * set of entry fields that share it.
 */
#include "app/EditPopupMenu.h"

#include "app/LumivexMParts.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsEdit.h"

#include <functional>

TPopupMenu* AddEditPopupMenu(TComponent* Owner, const std::vector<TCustomEdit*>& Edits, bool ShortCuts) {
    auto* Menu = NewComponent<TPopupMenu>(Owner, "PopupMenu1");
    const struct {
        const char* Name;
        const char* Caption;
        const char* ShortCut;
        std::function<void(TCustomEdit&)> Edit;
    } Entries[] = {{"Copy1", "Copy", "Ctrl+C", [](TCustomEdit& E) { E.CopyToClipboard(); }},
                   {"Cut1", "Cut", "Ctrl+X", [](TCustomEdit& E) { E.CutToClipboard(); }},
                   {"Paste1", "Paste", "Ctrl+V", [](TCustomEdit& E) { E.PasteFromClipboard(); }}};
    for (const auto& Entry : Entries) {
        auto* Item = NewComponent<TMenuItem>(Owner, Entry.Name);
        Item->SetCaption(Entry.Caption);
        if (ShortCuts) Item->SetShortCut(TextToShortCut(Entry.ShortCut));
        // The handler keeps its own copy of the list and of the action, but only pointers to the
        // fields, so these must live as long as the menu can be used. With none of them focused, a
        // click does nothing.
        Item->OnClick = [Edits, Edit = Entry.Edit](TObject*) {
            for (TCustomEdit* E : Edits)
                if (E->Focused()) Edit(*E);
        };
        Menu->Items()->Add(Item);
    }
    for (TCustomEdit* E : Edits) E->SetPopupMenu(Menu);
    return Menu;
}
