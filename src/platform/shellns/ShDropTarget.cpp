/*
 * Lets one folder take dropped files. DragEnter reads the files and the allowed effects and keeps
 * both, DragOver answers from them as the keys change, and Drop reads everything afresh before it
 * hands the work to ShRunFileOperation. Choose makes the decision for all three, so the effect
 * shown while dragging follows the same rules as the drop. GetUIObjectOf gives out a target for
 * exactly one folder.
 */
#include "platform/shellns/ShContextMenu.h"

#include "platform/shellns/ShFileOperation.h"
#include "platform/shellns/ShUIObjects.h"

#include <QMimeData>

#include <sys/stat.h>

namespace ShDropTargetImpl {

// Whether Path is Folder or lies below it.
bool IsSameOrBelow(const std::string& Path, const std::string& Folder) {
    if (Path == Folder) return true;
    // The added slash keeps /ab from counting as below /a; the root already ends in one.
    const std::string Prefix = Folder == "/" ? Folder : Folder + "/";
    return Path.compare(0, Prefix.size(), Prefix) == 0;
}

std::string ParentOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    return Slash == 0 || Slash == std::string::npos ? "/" : Path.substr(0, Slash);
}

bool SameFileSystem(const std::string& A, const std::string& B) {
    struct stat SA {}, SB {};
    // A link that is dropped counts where the link itself lies, while a linked folder counts where
    // it leads. If either call fails the answer is false, so Choose prefers copying.
    return lstat(A.c_str(), &SA) == 0 && stat(B.c_str(), &SB) == 0 && SA.st_dev == SB.st_dev;
}

// A folder that takes dropped files.
class TShFolderDropTarget final : public IDropTarget {
public:
    explicit TShFolderDropTarget(std::string Folder) : FFolder(std::move(Folder)) {}

    HRESULT DragEnter(const QMimeData& Data, uint32_t KeyState, uint32_t& Effect) override {
        FFiles = ShDataFiles(Data);
        FAllowed = Effect;
        Effect = Choose(KeyState);
        return S_OK;
    }
    HRESULT DragOver(uint32_t KeyState, uint32_t& Effect) override {
        Effect = Choose(KeyState);
        return S_OK;
    }
    HRESULT DragLeave() override {
        FFiles.clear();
        return S_OK;
    }
    HRESULT Drop(const QMimeData& Data, uint32_t KeyState, uint32_t& Effect) override {
        FFiles = ShDataFiles(Data);
        FAllowed = Effect;
        Effect = Choose(KeyState);
        const TShFileOpKind Kind = Effect == DROPEFFECT_LINK   ? TShFileOpKind::Link
                                   : Effect == DROPEFFECT_MOVE ? TShFileOpKind::Move
                                                               : TShFileOpKind::Copy;
        if (Effect == DROPEFFECT_NONE) return S_OK;
        const TShFileOpResult Done = ShRunFileOperation({Kind, FFiles, FFolder});
        FFiles.clear();
        // A cancelled or failed operation reports no effect; cancelling still answers S_OK, as it
        // is no error.
        if (FAILED(Done.Result)) Effect = DROPEFFECT_NONE;
        return Done.Result == E_ABORT ? S_OK : Done.Result;
    }

private:
    // The effect the key state asks for, narrowed to the allowed ones; none when the drop
    // makes no sense (no local files, a folder dropped into itself, a move to where it is).
    uint32_t Choose(uint32_t KeyState) const {
        if (FFiles.empty()) return DROPEFFECT_NONE;
        bool AllHere = true;
        for (const std::string& F : FFiles) {
            // The order of the arguments matters: this asks whether the target lies in a dropped
            // item, as with /a dropped on /a/b.
            if (IsSameOrBelow(FFolder, F)) return DROPEFFECT_NONE;
            AllHere = AllHere && ParentOf(F) == FFolder;
        }
        uint32_t Wanted;
        const bool Ctrl = KeyState & MK_CONTROL, Shift = KeyState & MK_SHIFT;
        if ((Ctrl && Shift) || (KeyState & MK_ALT))
            Wanted = DROPEFFECT_LINK;
        else if (Ctrl)
            Wanted = DROPEFFECT_COPY;
        else if (Shift)
            Wanted = DROPEFFECT_MOVE;
        else
            Wanted = SameFileSystem(FFiles[0], FFolder) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        // When the wanted effect is not allowed, the first allowed of copy, move and link replaces
        // it: Shift with only copy and link allowed gives copy.
        if (!(FAllowed & Wanted))
            for (const uint32_t E : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
                if (FAllowed & E) {
                    Wanted = E;
                    break;
                }
        if (!(FAllowed & Wanted)) return DROPEFFECT_NONE;
        // Moving files to the folder they are all in changes nothing, so it is refused; one file
        // from elsewhere is enough to allow the move.
        return Wanted == DROPEFFECT_MOVE && AllHere ? DROPEFFECT_NONE : Wanted;
    }

    std::string FFolder;
    std::vector<std::string> FFiles;
    uint32_t FAllowed = 0;
};

} // namespace ShDropTargetImpl

HRESULT IShellFolder::GetUIObjectOf(int Count, const PCItemIDList* Lists, std::unique_ptr<IDropTarget>& Target) {
    Target.reset();
    if (Count != 1) return E_INVALIDARG;
    std::vector<TShUIItem> Items;
    if (const HRESULT Hr = ShResolveUIItems(*this, Count, Lists, Items); FAILED(Hr)) return Hr;
    if (!(Items[0].Attributes & SFGAO_FOLDER)) return E_NOINTERFACE;
    Target = std::make_unique<ShDropTargetImpl::TShFolderDropTarget>(Items[0].Path);
    return S_OK;
}
