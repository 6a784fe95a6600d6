// MDI forms: the children in the client window (in the order they were made), the active one
// (the topmost in the client window: activating a child brings it to the top) and the client
// window's MDI messages.
#include "ui/Form.h"

#include "ui/Screen.h"

// The list is built anew on each call, so an index is only good until a child is made or freed. An
// index below 0 or past the end raises EListError.
TCustomForm* TCustomForm::MDIChildren(int Index) const {
    const std::vector<TCustomForm*> List = MDIChildList();
    if (Index < 0 || Index >= static_cast<int>(List.size())) throw EListError(SListIndexError, {Index});
    return List[static_cast<size_t>(Index)];
}

int TCustomForm::MDIChildCount() const { return static_cast<int>(MDIChildList().size()); }

std::vector<TCustomForm*> TCustomForm::MDIChildList() const {
    std::vector<TCustomForm*> List;
    if (!FClientHandle || !Screen) return List;
    // Hidden children are listed too, since only the style, the window and its parent are tested.
    for (TCustomForm* F : Screen->FForms)
        if (F->FFormStyle == fsMDIChild && F->FHandle && GetParent(F->FHandle) == FClientHandle) List.push_back(F);
    return List;
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
    if (!FClientHandle) return nullptr;
    // The first match wins, so the search relies on the windows coming topmost first. Hidden
    // children and those being destroyed are passed over.
    for (HWND W : GetChildWindows(FClientHandle))
        if (auto* F = dynamic_cast<TCustomForm*>(FindControl(W)); F && F->FFormStyle == fsMDIChild && F->FVisible &&
            !F->HasState(csDestroying))
            return F;
    return nullptr;
}

void TCustomForm::ActivateMDIChild(TCustomForm* Child) {
    // A null Child, as a failed cast in the WM_MDIACTIVATE handler gives, or a child of another
    // client window is ignored.
    if (!Child || Child->FFormStyle != fsMDIChild || !Child->FHandle || GetParent(Child->FHandle) != FClientHandle)
        return;
    if (!Child->FVisible) Child->SetVisible(true);
    BringWindowToTop(Child->FHandle);
    if (FMenu) RefreshMenuBar();
}

TCustomForm* TCustomForm::MDIParentForm() const {
    if (FFormStyle != fsMDIChild || !FHandle) return nullptr;
    // Two steps up: the child's parent is the client window, whose parent is the main form.
    return dynamic_cast<TCustomForm*>(FindControl(GetParent(GetParent(FHandle))));
}

void TCustomForm::HookMDIClient() {
    // Fetched before subclassing, so that the default branch can pass other messages on to the
    // former procedure. The handler holds this, so the form must outlive its use.
    TWndProc Previous = GetWindowProc(FClientHandle);
    SubclassWindow(FClientHandle, [this, Previous](TMessage& Message) {
        switch (Message.Msg) {
            case WM_MDIGETACTIVE: {
                TCustomForm* Active = ActiveMDIChild();
                Message.Result = Active ? static_cast<LRESULT>(Active->FHandle) : 0;
                break;
            }
            case WM_MDIACTIVATE:
                ActivateMDIChild(dynamic_cast<TCustomForm*>(FindControl(static_cast<HWND>(Message.WParam))));
                Message.Result = 0;
                break;
            default:
                if (Previous) Previous(Message);
        }
    });
}
