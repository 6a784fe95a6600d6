// The shell list's columns (file-system columns or the folder's details columns), their
// widths shared across lists, and sorting by column in the namespace's order.
#include "shell/UNavShellControlsList.h"

#include "shell/UNavShConsts.h"
#include "shell/UNavFillSorter.h"
#include "shell/UNavShellColumns.h"
#include "shell/UNavShellUtils.h"

#include <cstdlib>

// Rebuilds the columns for the current folder and keeps sort key, sort marks and item order in
// step. RebuildColumns stores the old widths while those columns still exist, picks a builder by
// whether FDetails is set, then reapplies the sort key. Each builder leaves FSaveWidths telling
// the next rebuild whether its widths may go into the shared store. A non-zero sort key orders
// items through ShellCompare.
void TNavCustomShellList::SaveColumnWidths() { TNavColumnWidths::Shared().Save(*Columns()); }

void TNavCustomShellList::RebuildColumns() {
    if (Columns()->Count() > 0 && FSaveWidths) SaveColumnWidths();
    if (FDetails)
        BuildDetailsColumns();
    else
        BuildFileSystemColumns();
    UpdateSortMarks();
    // A key whose column the new set lacks falls back to 1: with four columns, -5 becomes 1 while
    // -4 stays.
    SetSortKey(Columns()->Count() < std::abs(FSortKey) ? 1 : FSortKey);
}

void TNavCustomShellList::BuildFileSystemColumns() {
    TNavColumnWidths& Shared = TNavColumnWidths::Shared();
    const TNavDirectoryCols Data = NavReadDirectoryCols();
    TListColumns& Cols = *Columns();
    Cols.BeginUpdate();
    Cols.Clear();
    const char* Captions[] = {SNavColName, SNavColSize, SNavColType, SNavColModified};
    for (const char* Caption : Captions) Cols.Add()->SetCaption(Caption);
    Cols.Items(1)->SetAlignment(taRightJustify);
    // Shared widths apply only while Data equals what the last build remembered; otherwise the
    // widths just read win.
    if (Shared.MatchesRemembered(Data) && !Shared.Empty())
        Shared.Apply(Cols);
    else
        for (int I = 0; I < 4; ++I) Cols.Items(I)->SetWidth(Data.Word(I));
    Shared.Remember(Data);
    Cols.EndUpdate();
    FColumnMode = 2;
    FSaveWidths = true;
}

void TNavCustomShellList::BuildDetailsColumns() {
    TNavColumnWidths& Shared = TNavColumnWidths::Shared();
    const bool FileSystem = !FFolder->GetPathName().empty();
    const bool Saved = FileSystem && !Shared.Empty();
    TListColumns& Cols = *Columns();
    Cols.BeginUpdate();
    Cols.Clear();
    TShellDetails Header;
    for (int I = 0; SUCCEEDED(FDetails->GetDetailsOf(nullptr, I, Header)); ++I) {
        TListColumn* C = Cols.Add();
        C->SetCaption(Header.Text);
        C->SetAlignment(Header.Fmt == LVCFMT_RIGHT    ? taRightJustify
                        : Header.Fmt == LVCFMT_CENTER ? taCenter
                                                      : taLeftJustify);
        if (!Saved) C->SetWidth(Header.CxChar * 7);
        Header = TShellDetails();
    }
    if (Saved) Shared.Apply(Cols);
    // Widths set in a folder without a path stay out of the shared store, so they cannot overwrite
    // those of file-system folders.
    FSaveWidths = FileSystem;
    Cols.EndUpdate();
    FColumnMode = 1;
}

void TNavCustomShellList::SetSortKey(int Value) {
    // For example, -3 marks column index 2 as descending. The marks are set even when the key is
    // unchanged, because rebuilt columns need them again.
    SetSortColumn(std::abs(Value) - 1);
    SetSortAscending(Value >= 0);
    FSortSet = true;
    if (Value == FSortKey) return;
    FSortKey = Value;
    Resort();
}

void TNavCustomShellList::Resort() {
    if (FSortKey != 0)
        CustomSort([this](TListItem* A, TListItem* B, intptr_t) { return ShellCompare(A, B); }, 0);
    else
        AlphaSort();
}

int TNavCustomShellList::ShellCompare(TListItem* Item1, TListItem* Item2) {
    auto* A = NavShListDataOf(Item1);
    auto* B = NavShListDataOf(Item2);
    if (!A || !B || !FShellFolder) return 0;
    return NavCompareBySortKey(FShellFolder.get(), FSortKey, A->RelativeIdList(), B->RelativeIdList());
}

void TNavCustomShellList::ColClick(TListColumn* Column) {
    FSortSet = false;
    TNavCustomListView::ColClick(Column);
    // FSortSet is true here if SetSortKey ran during the inherited click handling; toggling as
    // well would undo that choice. Otherwise, with key 2, clicking the second column gives -2, and
    // clicking again gives 2.
    if (FSortSet) return;
    const int Number = Column->Index() + 1;
    SetSortKey(Number == FSortKey ? -Number : Number);
}
