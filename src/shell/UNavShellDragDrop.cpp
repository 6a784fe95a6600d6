/*
 * Carries shell items through a drag, from packing them to dropping them on a namespace target.
 * NavShellDragData writes the ID list array that NavAllowedDropEffects later reads back to ask the
 * items' folder what they permit. NavDropOn uses that answer to narrow the effect before the drop,
 * after leading the target through DragEnter and DragOver. The remaining code ties a drop target
 * to a window and scrolls a control while the pointer rests near its edge.
 */
#include "shell/UNavShellDragDrop.h"

#include "platform/shellns/ShIdListArray.h"
#include "rtl/Clock.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellUtils.h"
#include "ui/Clipbrd.h"
#include "ui/WinControl.h"

#include <QAbstractScrollArea>
#include <QMimeData>
#include <QScrollBar>

UINT NavShellIdListFormat() {
    static const UINT Format = RegisterClipboardFormat(CFSTR_SHELLIDLIST);
    return Format;
}

TDragData NavShellDragData(IShellFolder* Folder, PCItemIDList Parent, const std::vector<PCItemIDList>& Items) {
    TDragData Data;
    if (Items.empty()) return Data;
    Data.SetFormat(NavShellIdListFormat(), ShMakeIdListArray(Parent, Items));
    std::vector<std::string> Paths;
    for (PCItemIDList Item : Items) {
        const std::string Path = NavGetInFolderNameFlags(Folder, Item, SHGDN_FORPARSING);
        // Only names that are absolute paths join the file list. Virtual items travel in the ID
        // list array alone, so there may be fewer paths than items.
        if (!Path.empty() && Path[0] == '/') Paths.push_back(Path);
    }
    Data.SetFiles(Paths);
    return Data;
}

HRESULT NavItemDropEffects(IShellFolder* Folder, int Count, const PCItemIDList* Lists, DWORD& Effects) {
    uint32_t Attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    const HRESULT Hr = Folder ? Folder->GetAttributesOf(Count, Lists, Attributes) : E_INVALIDARG;
    // Effects is written on success only. NavAllowedDropEffects relies on this: it starts with all
    // three effects and keeps them when the question fails.
    if (SUCCEEDED(Hr)) Effects = Attributes;
    return Hr;
}

DWORD NavAllowedDropEffects(const TDragData& Data) {
    constexpr DWORD All = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    const std::string Bytes = Data.GetFormat(NavShellIdListFormat());
    PItemIDList Parent = nullptr;
    std::vector<PItemIDList> Items;
    if (!ShParseIdListArray(Bytes.data(), Bytes.size(), Parent, Items)) return All;
    // These owners free the parsed lists at return, while Items keeps the plain pointers for the
    // call below.
    TItemIdListPtr OwnedParent(Parent);
    std::vector<TItemIdListPtr> Owned(Items.begin(), Items.end());
    TShellFolderPtr Folder;
    DWORD Effects = All;
    if (SUCCEEDED(NavBindToIdList(Parent, Folder)))
        NavItemDropEffects(Folder.get(), static_cast<int>(Items.size()),
                           const_cast<const PCItemIDList*>(Items.data()), Effects);
    return Effects;
}

std::unique_ptr<IDropTarget> NavItemDropTarget(IShellFolder* Folder, PCItemIDList Item) {
    std::unique_ptr<IDropTarget> Target;
    if (Folder) Folder->GetUIObjectOf(1, &Item, Target);
    return Target;
}

std::unique_ptr<IDropTarget> NavFolderDropTarget(PCItemIDList AbsoluteList) {
    TShellFolderPtr Parent;
    PItemIDList ParentList = nullptr, Last = nullptr;
    if (FAILED(NavSplitIdList(AbsoluteList, Parent, ParentList, Last))) return nullptr;
    TItemIdListPtr OwnedParent(ParentList), OwnedLast(Last);
    return NavItemDropTarget(Parent.get(), Last);
}

HRESULT NavAskDropTarget(IDropTarget& Target, const TDragData& Data, DWORD KeyState, DWORD& Effect, bool Over) {
    const std::unique_ptr<QMimeData> Mime = Data.ToMimeData();
    // A failed DragEnter skips DragOver and its code is returned, but DragLeave is still called so
    // that the target ends the visit.
    HRESULT Hr = Target.DragEnter(*Mime, KeyState, Effect);
    if (Over && SUCCEEDED(Hr)) Hr = Target.DragOver(KeyState, Effect);
    Target.DragLeave();
    return Hr;
}

HRESULT NavDropOn(IDropTarget& Target, const TDragData& Data, DWORD KeyState, DWORD& Effect) {
    const std::unique_ptr<QMimeData> Mime = Data.ToMimeData();
    // The target writes its choice into Scratch, so Effect still holds the caller's permitted set
    // when it is narrowed: 7 with items that allow 5 passes 5 to Drop.
    DWORD Scratch = Effect;
    Target.DragEnter(*Mime, KeyState, Scratch);
    Target.DragOver(KeyState, Scratch);
    Effect &= NavAllowedDropEffects(Data);
    TNavHourGlass Cursor;
    return Target.Drop(*Mime, KeyState, Effect);
}

void TNavShellDropTarget::Register(HWND Wnd, bool Wanted) {
    // An unwanted registration is treated as window 0, so the lines below revoke the old window
    // and register nothing.
    if (!Wanted) Wnd = 0;
    if (Wnd == FWnd) return;
    Revoke();
    // FWnd is set only when registration succeeds, so a refused window is tried again on the next
    // call.
    if (Wnd && RegisterDragDrop(Wnd, this)) FWnd = Wnd;
}

void TNavShellDropTarget::Revoke() {
    if (FWnd) RevokeDragDrop(FWnd);
    FWnd = 0;
}

namespace UNavShellDragDropImpl {
// One step of a scroll bar (Forward: down or right); true when it moved.
bool ScrollOneStep(QScrollBar* Bar, bool Forward) {
    if (!Bar || Bar->maximum() <= Bar->minimum()) return false;
    const int Before = Bar->value();
    Bar->triggerAction(Forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    // At the end of its range the bar keeps its value, and the step counts as no movement.
    return Bar->value() != Before;
}
} // namespace UNavShellDragDropImpl

bool NavDragAutoScroll(TWinControl* Control, TPoint Client, uint64_t& LastStep) {
    using namespace UNavShellDragDropImpl;
    const uint64_t Now = GetTickCount64();
    if (Now - LastStep < NavDragScrollInterval) return false;
    // The time is stamped before looking for something to scroll, so a call that moves nothing
    // also starts a new interval. With 100 ms and a step at 5000, a call at 5060 is refused and
    // one at 5100 goes on.
    LastStep = Now;
    QWidget* Host = Control->Widget();
    auto* Area = qobject_cast<QAbstractScrollArea*>(Host);
    if (!Area && Host) Area = Host->findChild<QAbstractScrollArea*>();
    if (!Area) return false;
    bool Moved = false;
    // With a zone of 26 and a width of 300, x = 25 scrolls left, 274 does nothing and 275 scrolls
    // right. The axes are tested separately, so a corner can move both.
    if (Client.X < NavDragScrollZoneX)
        Moved |= ScrollOneStep(Area->horizontalScrollBar(), false);
    else if (Client.X > Control->ClientWidth() - NavDragScrollZoneX)
        Moved |= ScrollOneStep(Area->horizontalScrollBar(), true);
    if (Client.Y < NavDragScrollZoneY)
        Moved |= ScrollOneStep(Area->verticalScrollBar(), false);
    else if (Client.Y > Control->ClientHeight() - NavDragScrollZoneY)
        Moved |= ScrollOneStep(Area->verticalScrollBar(), true);
    return Moved;
}
