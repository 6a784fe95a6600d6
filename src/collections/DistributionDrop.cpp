// Files dropped on the distribution list: from the main window's file list (whose drags carry
// the selected items' paths in list order) or from another program. Only a drop that carries
// local files is taken, as a copy; the files go through the list's adding rules.
#include "app/LumivexM.h"

#include "collections/DistributionState.h"
#include "ui/ComCtrls.h"
#include "ui/DragDrop.h"

namespace DistributionDropImpl {

class TListDropTarget : public TDropTarget {
public:
    explicit TListDropTarget(TLumivex1& Form) : FForm(Form) {}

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
        FForm.TreeView3DropFiles(Data.Files());
    }

private:
    DWORD Answer(DWORD Allowed) const { return FHasFiles ? Allowed & DROPEFFECT_COPY : DROPEFFECT_NONE; }
    TLumivex1& FForm;
    bool FHasFiles = false;
};

}  // namespace DistributionDropImpl

void TLumivex1::ConnectDistributionDrops() {
    TDistributionState& State = *Distribution;
    State.DropTarget = std::make_unique<DistributionDropImpl::TListDropTarget>(*this);
    State.DropWnd = TreeView3->Handle();
    RegisterDragDrop(State.DropWnd, State.DropTarget.get());
}
