// A toolbar's floating state in its store (whether it floats, where, in how many rows, which of
// its named controls show), and the floating window following the toolbar's and its owner
// form's visibility.
#include "toolbars/StyToolBar.h"

#include "rtl/SysUtils.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBarFloat.h"
#include "ui/Form.h"

namespace {

// The stored name is this toolbar's and its stored state says it floated.
bool FloatedAtLastSave(const TCustomIniFile& Store, const std::string& Section, const std::string& Name) {
    // A missing or empty name fails the test, so a section without this toolbar's entry never
    // counts as floated. Only the low byte of the state is compared: a stored 257 still reads as
    // 1.
    const std::string Stored = Store.ReadString(Section, Name + ".Name", "");
    return !Stored.empty() && SameText(Stored, Name) && (Store.ReadInteger(Section, Name + ".State", 0) & 0xFF) == 1;
}

}  // namespace

// Placement is written only while a floating window exists, but the visibility of the named
// controls is written for docked and floating toolbars alike.
void TStyCustomToolBar::SaveFloatingState() {
    const std::unique_ptr<TCustomIniFile> Store = OpenLayoutStore(*FPersistence);
    if (!Store) return;
    const std::string& S = FPersistence->Section();
    const std::string& N = Name();
    if (FToolBarState == tsFloating && FFloatingWindow) {
        // FloatedAtLastSave looks for this name first; without it a later load would ignore the
        // state and the placement.
        Store->WriteString(S, N + ".Name", N);
        Store->WriteInteger(S, N + ".State", FToolBarState);
        Store->WriteInteger(S, N + ".FloatingRows", FFloatingRows);
        Store->WriteInteger(S, N + ".Left", FFloatingWindow->Left());
        Store->WriteInteger(S, N + ".Top", FFloatingWindow->Top());
        Store->WriteInteger(S, N + ".Width", Width());
        Store->WriteInteger(S, N + ".Height", Height());
        Store->WriteInteger(S, N + ".Visible", Visible() ? 1 : 0);
    } else if (FloatedAtLastSave(*Store, S, N)) {
        // A toolbar that has docked since the last save replaces its old state here, otherwise the
        // next load would float it again. The old coordinates stay in the store.
        Store->WriteInteger(S, N + ".State", FToolBarState);
    }
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        const TControl* C = ToolBarControl(I);
        if (!C->Name().empty()) Store->WriteInteger(S, N + "." + C->Name(), C->Visible() ? 1 : 0);
    }
    Store->UpdateFile();
}

void TStyCustomToolBar::LoadFloatingState() {
    const std::unique_ptr<TCustomIniFile> Store = OpenLayoutStore(*FPersistence);
    if (!Store) return;
    const std::string& S = FPersistence->Section();
    const std::string& N = Name();
    if (FloatedAtLastSave(*Store, S, N)) {
        const int Rows = Store->ReadInteger(S, N + ".FloatingRows", FFloatingRows);
        const int X = ReadStoredCoordinate(*Store, S, N + ".Left", Left());
        const int Y = ReadStoredCoordinate(*Store, S, N + ".Top", Top());
        // Floating places the window whole on the monitor nearest to the point.
        MakeFloating(X, Y, true);
        // The stored count can only raise the number of rows: with 1 row now, a stored 3 is
        // applied, but with 2 rows now, a stored 1 is not. SetFloatingRows in turn ignores a count
        // above GetMaxFloatingRows.
        if (Rows > FFloatingRows) SetFloatingRows(Rows);
        const bool Shown = (Store->ReadInteger(S, N + ".Visible", Visible() ? 1 : 0) & 0xFF) != 0;
        if (Shown != Visible()) SetVisible(Shown);
    }
    bool Changed = false;
    for (int I = 0; I < FToolBarControls.Count(); ++I) {
        TControl* C = ToolBarControl(I);
        if (C->Name().empty()) continue;
        // A control without a stored key defaults to its present visibility and is left alone.
        const bool Shown = Store->ReadInteger(S, N + "." + C->Name(), C->Visible() ? 1 : 0) != 0;
        if (Shown == C->Visible()) continue;
        C->SetVisible(Shown);
        Changed = true;
    }
    // The toolbar is sized once after the loop, and only if some control really changed.
    if (Changed) SetToolBarSize(true);
    FFloatingStateLoaded = true;
}

void TStyCustomToolBar::SaveFloatingStateOnGoing() {
    SaveOnGoing(*FPersistence, FFloatingStateSaved, [this] { SaveFloatingState(); });
}

void TStyCustomToolBar::CMVisibleChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    if (IsDockedInPanel()) {
        FDockPanel->ToolBarVisibilityChanged(this);
    } else if (FToolBarState == tsFloating && FFloatingWindow) {
        // Hiding the toolbar also clears the restore flag, so WMTimer does not bring the window
        // back while the owner form is visible.
        FRestoreFloatingWindow = Visible();
        FFloatingWindow->SetVisible(Visible());
    }
}

void TStyCustomToolBar::WMTimer(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    if (!FOwnerForm || !FFloatingWindow) return;
    // Each tick compares the two windows. Hiding the form hides the floating window and sets the
    // flag; the first tick after the form returns clears the flag and shows the window again.
    if (!FOwnerForm->Visible() && FFloatingWindow->Visible()) {
        FFloatingWindow->Hide();
        FRestoreFloatingWindow = true;
    } else if (FOwnerForm->Visible() && !FFloatingWindow->Visible() && FRestoreFloatingWindow) {
        FRestoreFloatingWindow = false;
        FFloatingWindow->Show();
    }
}
