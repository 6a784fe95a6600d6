// The shell list: linked controls, navigation, opening items, keys, rename and custom drawing.
#include "shell/UNavShellControlsList.h"

#include "rtl/SysUtils.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShellMenus.h"
#include "shell/UNavShellUtils.h"
#include "ui/Timer.h"

#include <filesystem>
#include <system_error>

void TNavCustomShellList::SetShellTree(TNavCustomShellTree* Value) {
    // The tree and the list link each other, and this return ends the mutual calls. Setting tree T
    // stores T here, T's SetShellList stores this list and finds ShellTree() already equal to T,
    // so no further call follows.
    if (Value == FShellTree) return;
    TNavCustomShellTree* Old = FShellTree;
    // The field must change before either partner is called, since each reads ShellTree() back to
    // decide whether to call here again.
    FShellTree = Value;
    if (Old) {
        Old->RemoveFreeNotification(this);
        if (Old->ShellList() == this) Old->SetShellList(nullptr);
    }
    if (Value) {
        Value->FreeNotification(this);
        if (Value->ShellList() != this) Value->SetShellList(this);
    }
}

void TNavCustomShellList::SetShellCombo(TNavCustomShellCombo* Value) {
    if (Value == FShellCombo) return;
    TNavCustomShellCombo* Old = FShellCombo;
    // Same order as in SetShellTree: store the new partner, unhook the old one, then hook the new
    // one.
    FShellCombo = Value;
    if (Old) {
        Old->RemoveFreeNotification(this);
        if (Old->ShellList() == this) Old->SetShellList(nullptr);
    }
    if (Value) {
        Value->FreeNotification(this);
        if (Value->ShellList() != this) Value->SetShellList(this);
    }
}

void TNavCustomShellList::TakeTreeNodeFolder(PCItemIDList AbsoluteList) { FFolder->SetIdList(AbsoluteList); }

void TNavCustomShellList::FlushPendingRefresh(bool Propagate) {
    if (Propagate) {
        // The false keeps a partner from flushing this list in turn, which would go round without
        // end.
        if (FShellCombo) FShellCombo->FlushPendingRefresh(false);
        if (FShellTree) FShellTree->FlushPendingRefresh(false);
    }
    // A pending job takes precedence over a held-back refill, so a call does one or the other. The
    // refill has to wait while a label is being edited; Edit makes up for it afterwards.
    if (FRefreshJob.Pending())
        RefreshTimerTimer(); // the refresh a change notice asked for, now
    else if (FRefillPending && !IsEditing())
        RefreshItems();
}

// ---- Navigation -----------------------------------------------------------------------------

void TNavCustomShellList::NavigateTo(PCItemIDList AbsoluteList) {
    if (HasOption(navsloDontChangeFolder)) return;
    // The linked control moves and normally hands its folder back at once. It does not when it
    // showed that folder already (its last hand-over was lost) or while the list holds back its
    // fills: the list takes the folder itself then.
    TNavShellLocator* Leader = FShellTree ? FShellTree->Folder() : FShellCombo ? FShellCombo->Folder() : nullptr;
    if (Leader) Leader->SetIdList(AbsoluteList);
    // The folder is read back from the leader instead of being taken from the argument, so the
    // list ends up where the leader really went, even if that differs from what was asked.
    FFolder->SetIdList(Leader ? Leader->GetIdList() : AbsoluteList);
    if (!ShowsFolder()) Fill();
}

// A linked tree, or failing that a linked combo, does the climbing. An unlinked list works out the
// ancestor itself and stays where it is when GetAncestorIdList has none for that many levels.
void TNavCustomShellList::GoUp(int Levels) {
    if (HasOption(navsloDontChangeFolder)) return;
    if (FShellTree) {
        FShellTree->GoUp(Levels);
    } else if (FShellCombo) {
        FShellCombo->GoUpLevels(Levels);
    } else if (ILGetCount(FFolder->GetIdList()) >= 1) {
        TNavIdListArray Array(FFolder->GetIdList());
        if (PCItemIDList Up = Array.GetAncestorIdList(Levels)) {
            PItemIDList Copy = ILClone(Up);
            FFolder->SetIdList(Copy);
            ILFree(Copy);
        }
    }
}

// Answers whether the default action should still run: true without a handler, or when the handler
// left Handled false.
bool TNavCustomShellList::DoDblClickOpen() {
    bool Handled = false;
    if (OnDblClickOpen) OnDblClickOpen(this, Handled);
    return !Handled;
}

void TNavCustomShellList::OpenItem(TListItem* Item) {
    FlushPendingRefresh(false);
    TNavShListData* Data = NavShListDataOf(Item);
    // An item without shell data has nothing to open, so the handler is told and its answer does
    // not matter.
    if (!Data) {
        DoDblClickOpen();
        return;
    }
    if (Data->IsFolder()) {
        // Navigating can refill the list and free Data along with its id list, so the target has
        // to be a copy of its own.
        PItemIDList Target = ILClone(Data->AbsoluteIdList());
        NavigateTo(Target);
        ILFree(Target);
        return;
    }
    if (Data->IsLink()) {
        // A link to a folder opens the folder it points at (by its real path, so a link inside
        // the folder it points to cannot lead round in a loop).
        std::error_code Ec;
        const auto Target = std::filesystem::canonical(Data->GetPathName(), Ec);
        // Both calls report through Ec instead of throwing. A broken link, or one to a file, falls
        // through to the default command below.
        if (!Ec && std::filesystem::is_directory(Target, Ec)) {
            PItemIDList List = nullptr;
            if (SUCCEEDED(SHParseDisplayName(Target.string(), List))) {
                NavigateTo(List);
                ILFree(List);
                return;
            }
        }
    }
    if (DoDblClickOpen()) {
        TNavHourGlass Cursor;
        PCItemIDList List = Data->RelativeIdList();
        NavDefaultCommand(FShellFolder.get(), 1, &List);
    }
}

void TNavCustomShellList::OpenSelection() {
    // The refresh comes before the selection is read, because it can remove items and the id lists
    // collected from them.
    FlushPendingRefresh(false);
    const std::vector<PCItemIDList> Chosen = SelectedIdLists();
    // A single item goes through OpenItem, which enters folders and links to folders. Two or more
    // are handed to the default command in one call, so folders among them do not move the list.
    if (Chosen.size() < 2) {
        if (TListItem* Item = Selected()) OpenItem(Item);
        return;
    }
    if (DoDblClickOpen()) NavDefaultCommand(FShellFolder.get(), static_cast<int>(Chosen.size()), Chosen.data());
}

// ---- Keys and mouse -------------------------------------------------------------------------

void TNavCustomShellList::KeyPress(char& Key) {
    if (HasOption(navsloDefaultKeyHandling) && !IsEditing()) {
        if (Key == '\b') {
            // The key is cleared before the base class gets it, so that it is not handled a second
            // time there.
            Key = 0;
            GoUp(1);
        } else if (Key == '\r') {
            Key = 0;
            OpenSelection();
        }
    }
    TNavCustomListView::KeyPress(Key);
}

void TNavCustomShellList::DblClick() {
    if (HasOption(navsloDefaultKeyHandling) && !IsEditing()) OpenSelection();
    TNavCustomListView::DblClick();
}

// ---- Rename ---------------------------------------------------------------------------------

bool TNavCustomShellList::CanEdit(TListItem* Item) {
    TNavShListData* Data = NavShListDataOf(Item);
    if (!Data) return TNavCustomListView::CanEdit(Item);
    const bool Allow = Data->CanRename() && TNavCustomListView::CanEdit(Item);
    // The editor starts from the name meant for editing, which may differ from the caption shown
    // in the list.
    if (Allow) SetEditorText(NavGetDisplayName(FShellFolder.get(), Data->RelativeIdList(), dnkInFolderForEditing));
    return Allow;
}

void TNavCustomShellList::Edit(TListItem* Item, std::string& S) {
    TNavShListData* Data = NavShListDataOf(Item);
    if (!Data) {
        TNavCustomListView::Edit(Item, S);
        return;
    }
    S = Trim(S);
    if (OnEdited) OnEdited(this, Item, S);
    PItemIDList NewList = nullptr;
    // The flag goes up before the rename, since the change notice caused by the rename must
    // already find it set.
    FIgnoreNotification = true;
    // The namespace never renames over an existing item and refuses names holding "/".
    if (FShellFolder && SUCCEEDED(FShellFolder->SetNameOf(Data->RelativeIdList(), S, SHGDN_INFOLDER, &NewList))) {
        if (NewList) Data->SetRelativeIdList(NewList);
        Item->SetCaption(NavGetDisplayName(FShellFolder.get(), Data->RelativeIdList(), dnkInFolder));
    } else {
        // Nothing changed on disk: the next notification is someone else's.
        FIgnoreNotification = false;
    }
    // Makes up for a refill that was held back while the label was being edited.
    if (FRefillPending) RefreshItems();
}

// ---- Custom drawing -------------------------------------------------------------------------

TNavCustomDraw* TNavCustomShellList::HandleCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result) {
    // This method owns the draw object until it returns: a throwing handler leads to the delete
    // below, otherwise the caller receives it.
    TNavCustomDraw* D = CreateCustomDraw(Info, Result);
    try {
        TListItem* Item = (Info->nmcd.dwDrawStage & CDDS_ITEM)
                              ? Items()->Item(static_cast<int>(Info->nmcd.dwItemSpec))
                              : nullptr;
        DoCustomDrawSh(D, Item);
        D->UpdateResult();
    } catch (...) {
        delete D;
        throw;
    }
    // Asks for a call per item. The flag is or'ed in, so the answer UpdateResult left in Result is
    // kept.
    if (Info->nmcd.dwDrawStage & CDDS_PREPAINT) *Result |= CDRF_NOTIFYITEMDRAW;
    return D;
}

void TNavCustomShellList::DoCustomDrawSh(TNavCustomDraw* CustomDraw, TListItem* Item) {
    TNavShListData* Data = NavShListDataOf(Item);
    if (OnCustomDrawShEx) OnCustomDrawShEx(this, CustomDraw, Item, Data);
    // The plain event fires just before an item is painted, while the Ex event above fires at
    // every stage, including those without an item.
    if (OnCustomDrawSh && CustomDraw->DrawStage() == cdsItemPrePaint) OnCustomDrawSh(this, CustomDraw, Item, Data);
}
