// Files dropped on the distribution list: from the main window's file list (its selected items'
// paths in list order) or from another program. Only a drop that carries local files is taken,
// as a copy; the files go through the list's adding rules.
#include "app/LumivexM.h"

#include "collections/DistributionFeature.h"
#include "collections/DistributionState.h"
#include "shell/UNavShellControlsList.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrls.h"
#include "ui/DragDrop.h"

namespace DistributionDropImpl {

class TListDropTarget : public TDropTarget {
public:
    explicit TListDropTarget(TDistributionFeature& Feature) : FFeature(Feature) {}

    void DragEnter(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        FHasFiles = !Data.Files().empty();
        Effect = Answer(Effect);
    }
    void DragOver(DWORD, TPoint, DWORD& Effect) override { Effect = Answer(Effect); }
    void DragLeave() override { FHasFiles = false; }
    void Drop(const TDragData& Data, DWORD, TPoint, DWORD& Effect) override {
        FHasFiles = false;
        if (Data.Files().empty() || !(Effect & DROPEFFECT_COPY)) {
            Effect = DROPEFFECT_NONE;
            return;
        }
        Effect = DROPEFFECT_COPY;
        FFeature.TreeView3DropFiles(Data.Files());
    }

private:
    DWORD Answer(DWORD Allowed) const { return FHasFiles ? Allowed & DROPEFFECT_COPY : DROPEFFECT_NONE; }
    TDistributionFeature& FFeature;
    bool FHasFiles = false;
};

}  // namespace DistributionDropImpl

void TDistributionFeature::ConnectDistributionDrops() {
    Form.TreeView3->OnDragOver = [this](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == Form.NavShList1;
    };
    Form.TreeView3->OnDragDrop = [this](TObject*, TObject* Source, int, int) {
        if (Source == Form.NavShList1) TreeView3DropFiles(Form.NavShList1->SelectionDragData().Files());
    };
    Distribution->DropTarget = std::make_unique<DistributionDropImpl::TListDropTarget>(*this);
    // The list's window is made when its page first shows (not at start); the target follows it.
    Form.TabSheet7->OnShow = [this](TObject*) {
        TDistributionState& State = *Distribution;
        const HWND Wnd = Form.TreeView3->Handle();
        if (Wnd == State.DropWnd) return;
        if (State.DropWnd) RevokeDragDrop(State.DropWnd);
        State.DropWnd = RegisterDragDrop(Wnd, State.DropTarget.get()) ? Wnd : 0;
    };
}
