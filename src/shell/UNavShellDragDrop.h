// Drag and drop of shell items, shared by the shell list and tree: the data a drag of items
// carries (their "Shell IDList Array" and their paths), the effects items allow, the
// namespace's drop targets of items and folders, the drop target a control registers (every
// call goes to the control), and the auto-scroll step at the edges of a control during a drag.
#pragma once

#include "platform/shellns/ShContextMenu.h"
#include "ui/DragDrop.h"

#include <cstdint>
#include <memory>
#include <vector>

class TWinControl;

// The clipboard format of "Shell IDList Array".
UINT NavShellIdListFormat();
// The data of a drag of Items, relative lists of Folder whose absolute list is Parent: the
// "Shell IDList Array" and the items' paths, in the order given.
TDragData NavShellDragData(IShellFolder* Folder, PCItemIDList Parent, const std::vector<PCItemIDList>& Items);
// The effects (DROPEFFECT_COPY, _MOVE, _LINK: the values of SFGAO_CANCOPY, _CANMOVE, _CANLINK)
// that every item of the data's "Shell IDList Array" allows; all three when it cannot be read.
DWORD NavAllowedDropEffects(const TDragData& Data);
// The effects Count items of Folder allow; a failed question gives its result code.
HRESULT NavItemDropEffects(IShellFolder* Folder, int Count, const PCItemIDList* Lists, DWORD& Effects);

// The namespace's drop target of an item of Folder, or of the folder of an absolute list; null
// when it has none (a file, a virtual folder).
std::unique_ptr<IDropTarget> NavItemDropTarget(IShellFolder* Folder, PCItemIDList Item);
std::unique_ptr<IDropTarget> NavFolderDropTarget(PCItemIDList AbsoluteList);
// Asks Target what dropping Data would do: DragEnter, with Over also DragOver, then DragLeave.
HRESULT NavAskDropTarget(IDropTarget& Target, const TDragData& Data, DWORD KeyState, DWORD& Effect, bool Over);
// Drops Data on Target (DragEnter and DragOver with KeyState first, then Drop) under the
// hourglass, with Effect narrowed to what the dragged items allow.
HRESULT NavDropOn(IDropTarget& Target, const TDragData& Data, DWORD KeyState, DWORD& Effect);

// What a shell list or tree does with the calls of its registered drop target.
class INavOleDropOwner {
public:
    virtual ~INavOleDropOwner() = default;
    virtual HRESULT OleDragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
    virtual HRESULT OleDragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
    virtual HRESULT OleDragLeave() = 0;
    virtual HRESULT OleDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) = 0;
};

// The drop target of a shell list (TDropTarget_shlv) or tree (TDropTarget_shtv). It is the
// drop target of at most one window at a time and leaves it when it goes.
class TNavShellDropTarget : public TDropTarget {
public:
    explicit TNavShellDropTarget(INavOleDropOwner& Owner) : FOwner(Owner) {}
    ~TNavShellDropTarget() override { Revoke(); }
    TNavShellDropTarget(const TNavShellDropTarget&) = delete;
    TNavShellDropTarget& operator=(const TNavShellDropTarget&) = delete;

    // Makes this the drop target of Wnd when Wanted, else of no window.
    void Register(HWND Wnd, bool Wanted);
    void Revoke();
    void DragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        FOwner.OleDragEnter(Data, KeyState, Pt, Effect);
    }
    void DragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) override { FOwner.OleDragOver(KeyState, Pt, Effect); }
    void DragLeave() override { FOwner.OleDragLeave(); }
    void Drop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        FOwner.OleDrop(Data, KeyState, Pt, Effect);
    }

private:
    INavOleDropOwner& FOwner;
    HWND FWnd = 0;
};

// During a drag over Control at the client point: at most one scroll step every 100 ms
// towards an edge the point is near (26 pixels left and right, 20 top and bottom). True when
// the view moved.
bool NavDragAutoScroll(TWinControl* Control, TPoint Client, uint64_t& LastStep);
