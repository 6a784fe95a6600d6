// The window registry: handles, creation and destruction, the parent/child tree and Z-order,
// styles, properties, texts and class names.
#include "platform/win/Window.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowSurface.h"
#include "platform/win/WindowWidget.h"

#include <QWidget>

#include <algorithm>
#include <map>

namespace WindowRegistryImpl {

// Keeps the record of each live window under its handle and changes the window tree together with
// the Qt widgets that show it. CreateWindowEx registers the record before sending the first
// message, and DestroyWindow removes it after the last, so a handle is valid for the whole
// exchange. Z-order lives in lists with the topmost window first: a parent's Children for child
// windows, one shared list for top-level ones. Many calls here send messages that can destroy the
// very window being worked on, so handles are checked again or records are held by shared pointer.
std::map<HWND, std::shared_ptr<TWindowRecord>>& Records() {
    static std::map<HWND, std::shared_ptr<TWindowRecord>> Map;
    return Map;
}

// Counts upwards from 2, skips handles still in use, and starts again at 2 on reaching the
// reserved values. A destroyed window's number therefore comes back only after a full round.
HWND NextHandle() {
    static HWND Last = 0;
    do {
        ++Last;
        // Keep clear of 0, HWND_BOTTOM and the HWND_TOPMOST / HWND_NOTOPMOST values.
        if (Last < 2 || Last >= HWND_NOTOPMOST)
            Last = 2;
    } while (Records().count(Last) != 0);
    return Last;
}

// An owned window is a dialog to the desktop: only then does it say whom it is transient for.
Qt::WindowFlags TopLevelFlags(DWORD Style, DWORD ExStyle, bool Owned) {
    // The tool window style wins over ownership.
    Qt::WindowFlags Flags = (ExStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Owned ? Qt::Dialog : Qt::Window;
    // WS_CAPTION consists of two bits and both must be set: a style with WS_BORDER alone gets no
    // title bar.
    if ((Style & WS_CAPTION) != WS_CAPTION) {
        Flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint switches off Qt's default title bar buttons, so the ones added below
        // are those the style names.
        Flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (Style & WS_SYSMENU)
            Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (Style & WS_MINIMIZEBOX)
            Flags |= Qt::WindowMinimizeButtonHint;
        if (Style & WS_MAXIMIZEBOX)
            Flags |= Qt::WindowMaximizeButtonHint;
    }
    if (ExStyle & WS_EX_TOPMOST)
        Flags |= Qt::WindowStaysOnTopHint;
    if (ExStyle & WS_EX_NOACTIVATE)
        Flags |= Qt::WindowDoesNotAcceptFocus;
    return Flags;
}

// The list a window's Z-order position lives in.
std::vector<HWND>* SiblingList(const TWindowRecord& Rec) {
    // The list is chosen by the present style and parent, so a window must be taken out of its
    // list before either changes. A child whose parent has no record has no list.
    if (Rec.IsChild()) {
        TWindowRecord* Parent = FindWindowRecord(Rec.Parent);
        return Parent ? &Parent->Children : nullptr;
    }
    return &TopLevelWindowList();
}

void RemoveFromList(std::vector<HWND>& List, HWND Wnd) {
    List.erase(std::remove(List.begin(), List.end(), Wnd), List.end());
}

// Makes the child widgets' stacking follow the Z-order list (topmost first).
void RestackChildWidgets(const std::vector<HWND>& List) {
    // Raises from the bottom up, so the first in the list is raised last and ends on top: for A,
    // B, C the order is C, B, A.
    for (auto It = List.rbegin(); It != List.rend(); ++It)
        if (TWindowRecord* Rec = FindWindowRecord(*It); Rec && Rec->Widget)
            Rec->Widget->raise();
    // The parent's scroll bars stay above its children.
    if (!List.empty())
        if (TWindowRecord* Child = FindWindowRecord(List.front()))
            if (TWindowRecord* Parent = FindWindowRecord(Child->Parent))
                LayoutWindowScrollBars(*Parent);
}

void ApplyTopLevelFlags(TWindowRecord& Rec) {
    if (Rec.IsChild() || !Rec.Widget)
        return;
    Qt::WindowFlags Flags = TopLevelFlags(Rec.Style, Rec.ExStyle, Rec.Parent != 0);
    // Setting the flags again would hide and show the window for nothing.
    if (Rec.Widget->windowFlags() == Flags)
        return;
    // Qt hides a widget when its window flags change and may place it anew, so the geometry is
    // saved and put back and a visible window is shown again.
    const QRect Geometry = Rec.Widget->geometry();
    Rec.Widget->setWindowFlags(Flags);
    Rec.Widget->setGeometry(Geometry);
    if (Rec.Style & WS_VISIBLE)
        Rec.Widget->show();
}

// Places the child widgets at their positions under the parent's client origin (after the
// parent's border changed).
void PlaceChildWidgets(TWindowRecord& Parent, QPoint OldOrigin) {
    // Child widgets are placed in widget coordinates. When the client origin goes from (0, 0) to
    // (2, 2), each child moves by 2 both ways and so keeps its client position.
    const QPoint Delta = WindowClientOrigin(Parent) - OldOrigin;
    if (Delta.isNull())
        return;
    for (HWND Child : Parent.Children)
        if (TWindowRecord* Rec = FindWindowRecord(Child); Rec && Rec->Widget)
            Rec->Widget->move(Rec->Widget->pos() + Delta);
}

// Applies a new style or extended style to the widget.
void ApplyStyleChange(TWindowRecord& Rec, DWORD OldStyle, DWORD OldExStyle) {
    const HWND Wnd = Rec.Handle;
    // Remembers the bits asked for, because the next statement puts the old visible and disabled
    // bits back. EnableWindow and ShowWindow below then still find the old state and carry out the
    // change.
    const DWORD NewStyle = Rec.Style;
    // Visibility and enabled state go through their own functions, which keep the bits.
    Rec.Style = (Rec.Style & ~(WS_VISIBLE | WS_DISABLED)) | (OldStyle & (WS_VISIBLE | WS_DISABLED));
    // A temporary record with just the old style bits, so that the margins before and after can be
    // compared.
    TWindowRecord Old;
    Old.Style = OldStyle;
    Old.ExStyle = OldExStyle;
    const bool FrameChanged = DefaultNonClientMargins(Old) != DefaultNonClientMargins(Rec);
    ApplyTopLevelFlags(Rec);
    // A new border or scroll bar: the window is asked for its client area again.
    if (FrameChanged) {
        // This runs the window's own code for WM_NCCALCSIZE, which may destroy the window; Rec
        // must not be used after that.
        UpdateNonClient(Wnd);
        if (!IsWindow(Wnd))
            return;
    }
    if ((NewStyle & WS_DISABLED) != (OldStyle & WS_DISABLED))
        EnableWindow(Wnd, (NewStyle & WS_DISABLED) == 0);
    if ((NewStyle & WS_VISIBLE) != (OldStyle & WS_VISIBLE))
        ShowWindow(Wnd, (NewStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

// Lifts the shown windows Owner owns (and theirs) just above it, as the desktop keeps them.
void RaiseOwnedWindows(HWND Owner) {
    std::vector<HWND>& List = TopLevelWindowList();
    // Goes through a copy, because the list is reordered on the way, and from the bottom up, so
    // the owned windows keep their order. With A owning B and C, the list A, B, C becomes C, A, B
    // and then B, C, A.
    for (HWND Top : std::vector<HWND>(List.rbegin(), List.rend())) {
        TWindowRecord* Rec = FindWindowRecord(Top);
        if (!Rec || Rec->Parent != Owner || !(Rec->Style & WS_VISIBLE))
            continue;
        RemoveFromList(List, Top);
        List.insert(List.begin(), Top);
        if (Rec->Widget)
            Rec->Widget->raise();
        // Windows owned by this one must in turn lie above it. SetWindowOwner refuses ownership
        // loops, which would make this recursion endless.
        RaiseOwnedWindows(Top);
    }
}

void DeleteWidget(TWindowWidget* Widget) {
    if (!Widget)
        return;
    Widget->Detach();
    Widget->hide();
    // A widget whose events are being handled further up the stack must outlive them.
    if (TWindowWidget::EventDepth() > 0)
        Widget->deleteLater();
    else
        delete Widget;
}

} // namespace WindowRegistryImpl

void UpdateNonClient(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return;
    // Taken before the margins are recalculated, since the children are moved by the difference.
    const QPoint OldOrigin = WindowClientOrigin(*Rec);
    // The record is looked up again because the window may have been destroyed while answering.
    if (RecalcNonClient(Wnd) && (Rec = FindWindowRecord(Wnd))) {
        WindowRegistryImpl::PlaceChildWidgets(*Rec, OldOrigin);
        if (Rec->Widget)
            Rec->Widget->update();
        LayoutWindowScrollBars(*Rec);
        ReportWindowBounds(Wnd);
    }
    // The frame is redrawn even when the margins stayed the same.
    RedrawNonClient(Wnd);
}

// The pointer is good as long as the window exists. After a call that can run window code, look
// the record up again or use LockWindowRecord.
TWindowRecord* FindWindowRecord(HWND Wnd) {
    auto& Map = WindowRegistryImpl::Records();
    auto It = Map.find(Wnd);
    return It == Map.end() ? nullptr : It->second.get();
}

std::shared_ptr<TWindowRecord> LockWindowRecord(HWND Wnd) {
    auto& Map = WindowRegistryImpl::Records();
    auto It = Map.find(Wnd);
    return It == Map.end() ? nullptr : It->second;
}

std::vector<HWND>& TopLevelWindowList() {
    static std::vector<HWND> List;
    return List;
}

HWND CreateWindowEx(const TCreateWindowParams& Params) {
    using namespace WindowRegistryImpl;
    TWindowRecord* ParentRec = nullptr;
    if (Params.Parent != 0) {
        ParentRec = FindWindowRecord(Params.Parent);
        // A parent being destroyed takes no new windows: its children may already have been gone
        // through, and the new one would be left behind.
        if (!ParentRec || ParentRec->Destroying)
            return 0;
    } else if (Params.Style & WS_CHILD) {
        return 0;
    }

    auto Rec = std::make_shared<TWindowRecord>();
    const HWND Wnd = NextHandle();
    Rec->Handle = Wnd;
    Rec->ClassName = Params.ClassName;
    Rec->Text = Params.WindowName;
    // Both bits are held back: disabling is applied once the widget exists, showing after the
    // creation messages.
    Rec->Style = Params.Style & ~(WS_VISIBLE | WS_DISABLED);
    Rec->ExStyle = Params.ExStyle;
    Rec->ClassStyle = Params.ClassStyle;
    Rec->Id = Params.Id;
    Rec->Parent = Params.Parent;
    // Without a procedure the window gets the default one. The lambda captures the handle, which
    // is why the handle is chosen before this.
    if (Params.WndProc)
        Rec->Proc = std::make_shared<TWndProc>(Params.WndProc);
    else
        Rec->Proc = std::make_shared<TWndProc>([Wnd](TMessage& Message) { DefWindowProc(Wnd, Message); });
    // Registered before any message is sent, since DispatchWindowMessage finds the window through
    // this map.
    Records()[Wnd] = Rec;

    if (Rec->IsChild()) {
        Rec->Widget = new TWindowWidget(Wnd, ParentRec->Widget, Qt::Widget);
        // A new child goes to the bottom of its siblings' Z-order.
        ParentRec->Children.push_back(Wnd);
        Rec->Widget->lower();
        Rec->Widget->setGeometry(QRect(WindowClientOrigin(*ParentRec) + QPoint(Params.X, Params.Y),
                                       QSize(std::max(0, Params.Width), std::max(0, Params.Height))));
    } else {
        Rec->Widget = new TWindowWidget(Wnd, ParentRec ? ParentRec->Widget : nullptr,
                                        TopLevelFlags(Rec->Style, Rec->ExStyle, ParentRec != nullptr));
        // A new top-level window starts on top, whereas a new child starts at the bottom.
        TopLevelWindowList().insert(TopLevelWindowList().begin(), Wnd);
        PlaceTopLevel(*Rec->Widget, Params.X, Params.Y, Params.Width, Params.Height);
    }
    Rec->Widget->setWindowTitle(QString::fromStdString(Params.WindowName));
    if (Params.Style & WS_DISABLED) {
        Rec->Style |= WS_DISABLED;
        Rec->Widget->setEnabled(false);
    }

    // Gives the creator the handle before the first creation message. The callback may destroy the
    // window, hence the check that follows.
    if (Params.HandleCreated)
        Params.HandleCreated(Wnd);
    if (!IsWindow(Wnd))
        return 0;
    // The address of the caller's parameters, good for as long as this call runs; a procedure must
    // copy what it wants to keep.
    const LPARAM CreateParam = reinterpret_cast<LPARAM>(&Params);
    bool Created = SendMessage(Wnd, WM_NCCREATE, 0, CreateParam) != 0;
    if (Created) {
        RecalcNonClient(Wnd);
        // WM_NCCREATE refuses with 0, WM_CREATE with -1. Either way the half-made window is
        // destroyed and the caller gets 0.
        Created = IsWindow(Wnd) && SendMessage(Wnd, WM_CREATE, 0, CreateParam) != -1;
    }
    if (!Created) {
        DestroyWindow(Wnd);
        return 0;
    }
    if (!IsWindow(Wnd))
        return 0;
    // Forgets bounds reported during creation, so that the finished window reports its position
    // and size afresh. Rec is a shared pointer and stays usable here.
    Rec->ReportedBounds.reset();
    ReportWindowBounds(Wnd);
    if ((Params.Style & WS_VISIBLE) && IsWindow(Wnd))
        ShowWindow(Wnd, SW_SHOW);
    // Showing the window runs its code too, so the handle is returned only if it is still alive.
    return IsWindow(Wnd) ? Wnd : 0;
}

HWND CreateWindowEx(DWORD ExStyle, const std::string& ClassName, const std::string& WindowName, DWORD Style,
                    int32_t X, int32_t Y, int32_t Width, int32_t Height, HWND Parent, uintptr_t Id) {
    TCreateWindowParams Params;
    Params.ExStyle = ExStyle;
    Params.ClassName = ClassName;
    Params.WindowName = WindowName;
    Params.Style = Style;
    Params.X = X;
    Params.Y = Y;
    Params.Width = Width;
    Params.Height = Height;
    Params.Parent = Parent;
    Params.Id = Id;
    return CreateWindowEx(Params);
}

// Works from the outside in: the window hears WM_DESTROY while its children still exist, then they
// and its owned windows go, then comes WM_NCDESTROY, and only then are the record and the widget
// removed. The shared pointer keeps the record usable to the end.
BOOL DestroyWindow(HWND Wnd) {
    using namespace WindowRegistryImpl;
    std::shared_ptr<TWindowRecord> Rec = LockWindowRecord(Wnd);
    if (!Rec || Rec->Destroying)
        return 0;
    // Makes a second DestroyWindow from one of the handlers below return 0 instead of starting
    // over.
    Rec->Destroying = true;
    if (Rec->Widget)
        Rec->Widget->hide();
    Rec->Style &= ~WS_VISIBLE;
    // Mouse capture and keyboard focus are given up while the window can still receive the
    // messages this causes.
    if (GetCapture() == Wnd)
        ReleaseCapture();
    if (GetFocus() == Wnd)
        ChangeWindowFocus(0, false);

    SendMessage(Wnd, WM_DESTROY);
    // Children, then the windows made owned by this one; those given to it later by
    // SetWindowOwner (their widgets are not its widget's) lose their owner instead.
    for (HWND Child : std::vector<HWND>(Rec->Children))
        DestroyWindow(Child);
    for (HWND Top : std::vector<HWND>(TopLevelWindowList()))
        if (TWindowRecord* TopRec = FindWindowRecord(Top); TopRec && TopRec->Parent == Wnd) {
            // Qt deletes child widgets along with their parent, so a window whose widget hangs
            // below this one must be destroyed properly first.
            if (TopRec->Widget && TopRec->Widget->parentWidget() == Rec->Widget) {
                DestroyWindow(Top);
            } else {
                TopRec->Parent = 0;
                ApplyTopLevelFlags(*TopRec);
            }
        }
    // The last message: the record is still registered, so the procedure can read its properties
    // and user data.
    SendMessage(Wnd, WM_NCDESTROY);

    ForgetWindowInput(Wnd);
    // DCs still open on the surface end with it.
    for (HDC DC : Rec->OpenDCs)
        DeleteDC(DC);
    Rec->OpenDCs.clear();
    if (std::vector<HWND>* List = SiblingList(*Rec))
        RemoveFromList(*List, Wnd);
    RemoveFromList(TopLevelWindowList(), Wnd);
    // From here on IsWindow is false. The widget goes after this, so handlers run by its removal
    // no longer find the window.
    Records().erase(Wnd);
    TWindowWidget* Widget = Rec->Widget;
    Rec->Widget = nullptr;
    DeleteWidget(Widget);
    return 1;
}

BOOL IsWindow(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec != nullptr ? 1 : 0;
}

// Searches the open DCs of all windows, those on the frame included. A DC that belongs to no
// window gives 0.
HWND WindowFromDC(HDC DC) {
    if (!DC)
        return 0;
    for (const auto& [Wnd, Rec] : WindowRegistryImpl::Records())
        if (std::find(Rec->OpenDCs.begin(), Rec->OpenDCs.end(), DC) != Rec->OpenDCs.end())
            return Wnd;
    return 0;
}

// Puts NewProc at the head of the chain and returns the former head, which NewProc should call for
// messages it does not handle itself. A procedure that is running finishes undisturbed, since the
// dispatcher holds its own reference.
TWndProc SubclassWindow(HWND Wnd, TWndProc NewProc) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return {};
    TWndProc Previous = *Rec->Proc;
    Rec->Proc = std::make_shared<TWndProc>(std::move(NewProc));
    return Previous;
}

TWndProc GetWindowProc(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? *Rec->Proc : TWndProc{};
}

// For a top-level window this is the owner, as both share one field.
HWND GetParent(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->Parent : 0;
}

HWND SetParent(HWND Wnd, HWND NewParent) {
    using namespace WindowRegistryImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    TWindowRecord* ParentRec = NewParent ? FindWindowRecord(NewParent) : nullptr;
    // A window must not end up below itself: the loops that climb from child to parent would never
    // finish.
    if (!Rec || (NewParent && !ParentRec) || NewParent == Wnd || (NewParent && IsChild(Wnd, NewParent)))
        return 0;
    const HWND OldParent = Rec->Parent;
    TRect Place;
    GetWindowRect(Wnd, Place);
    if (Rec->IsChild()) {
        TPoint P = Place.TopLeft();
        // Turns the screen position into one relative to the old parent, and the same numbers are
        // used under the new one. A child at (130, 90) on screen, with the old client origin at
        // (100, 50), lands at (30, 40).
        ScreenToClient(OldParent, P);
        Place = Bounds(P.X, P.Y, Place.Width(), Place.Height());
    }
    // Has to happen before the parent and the style change, because they decide which list the
    // window is found in.
    if (std::vector<HWND>* List = SiblingList(*Rec))
        RemoveFromList(*List, Wnd);
    Rec->Parent = NewParent;
    if (NewParent) {
        Rec->Style = (Rec->Style | WS_CHILD) & ~WS_POPUP;
        ParentRec->Children.insert(ParentRec->Children.begin(), Wnd);
        Rec->Widget->setParent(ParentRec->Widget, Qt::Widget);
        Rec->Widget->setGeometry(QRect(WindowClientOrigin(*ParentRec) + QPoint(Place.Left, Place.Top),
                                       QSize(Place.Width(), Place.Height())));
        Rec->Widget->raise();
    } else {
        Rec->Style = (Rec->Style & ~WS_CHILD) | WS_POPUP;
        TopLevelWindowList().insert(TopLevelWindowList().begin(), Wnd);
        Rec->Widget->setParent(nullptr, TopLevelFlags(Rec->Style, Rec->ExStyle, false));
        Rec->Widget->setGeometry(Place.Left, Place.Top, Place.Width(), Place.Height());
    }
    // Qt hides a widget when its parent is set, so a visible window has to be shown again.
    if (Rec->Style & WS_VISIBLE)
        Rec->Widget->show();
    ReportWindowBounds(Wnd);
    return OldParent;
}

// Next means further down in the Z-order and previous means further up. The ends of the list, a
// dead handle and an unknown command give 0.
HWND GetWindow(HWND Wnd, UINT Cmd) {
    using namespace WindowRegistryImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    if (Cmd == GW_CHILD)
        return Rec->Children.empty() ? 0 : Rec->Children.front();
    if (Cmd == GW_OWNER)
        return Rec->IsChild() ? 0 : Rec->Parent;
    const std::vector<HWND>* List = SiblingList(*Rec);
    if (!List || List->empty())
        return 0;
    auto It = std::find(List->begin(), List->end(), Wnd);
    switch (Cmd) {
    case GW_HWNDFIRST: return List->front();
    case GW_HWNDLAST: return List->back();
    case GW_HWNDNEXT: return (It == List->end() || It + 1 == List->end()) ? 0 : *(It + 1);
    case GW_HWNDPREV: return (It == List->end() || It == List->begin()) ? 0 : *(It - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND Parent) {
    if (Parent == 0)
        return TopLevelWindowList().empty() ? 0 : TopLevelWindowList().front();
    return GetWindow(Parent, GW_CHILD);
}

// Returns a copy, so a caller can send messages or destroy windows while going through it.
std::vector<HWND> GetChildWindows(HWND Parent) {
    TWindowRecord* Rec = FindWindowRecord(Parent);
    return Rec ? Rec->Children : std::vector<HWND>{};
}

std::vector<HWND> GetTopLevelWindows() {
    return TopLevelWindowList();
}

// Climbs as long as the window is a child, so indirect descendants count, but owned windows do
// not, nor is a window its own child.
BOOL IsChild(HWND Parent, HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    while (Rec && Rec->IsChild()) {
        if (Rec->Parent == Parent)
            return 1;
        Rec = FindWindowRecord(Rec->Parent);
    }
    return 0;
}

// A top-level window yields itself. Ownership is not followed, so a dialog is its own answer and
// not its owner.
HWND GetAncestorTopLevel(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    while (Rec && Rec->IsChild())
        Rec = FindWindowRecord(Rec->Parent);
    return Rec ? Rec->Handle : 0;
}

// Reorders the list first and then makes the widgets follow. For a top-level window the topmost
// values also switch the extended style bit, which changes the widget's flags.
void SetWindowZOrder(HWND Wnd, HWND InsertAfter) {
    using namespace WindowRegistryImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || InsertAfter == Wnd)
        return;
    std::vector<HWND>* List = SiblingList(*Rec);
    if (!List)
        return;
    if (!Rec->IsChild() && (InsertAfter == HWND_TOPMOST || InsertAfter == HWND_NOTOPMOST)) {
        const DWORD OldExStyle = Rec->ExStyle;
        if (InsertAfter == HWND_TOPMOST)
            Rec->ExStyle |= WS_EX_TOPMOST;
        else
            Rec->ExStyle &= ~WS_EX_TOPMOST;
        if (Rec->ExStyle != OldExStyle)
            ApplyTopLevelFlags(*Rec);
    }
    auto Position = List->end();
    if (InsertAfter != HWND_TOP && InsertAfter != HWND_BOTTOM && InsertAfter != HWND_TOPMOST &&
        InsertAfter != HWND_NOTOPMOST) {
        // Checked before the window is taken out, so a handle that is not a sibling leaves the
        // order unchanged.
        if (std::find(List->begin(), List->end(), InsertAfter) == List->end())
            return;
    }
    // Removing an element invalidates positions in the vector, so Position is worked out again
    // from here.
    RemoveFromList(*List, Wnd);
    if (InsertAfter == HWND_BOTTOM)
        Position = List->end();
    else if (InsertAfter == HWND_TOP || InsertAfter == HWND_TOPMOST || InsertAfter == HWND_NOTOPMOST)
        Position = List->begin();
    else
        Position = std::find(List->begin(), List->end(), InsertAfter) + 1;
    List->insert(Position, Wnd);
    if (Rec->IsChild()) {
        RestackChildWidgets(*List);
    } else if (Rec->Widget && (Rec->Style & WS_VISIBLE)) {
        if (InsertAfter == HWND_BOTTOM)
            Rec->Widget->lower();
        else
            Rec->Widget->raise();
    }
    // Raising an owner would otherwise cover the windows it owns.
    if (!Rec->IsChild() && InsertAfter != HWND_BOTTOM)
        RaiseOwnedWindows(Wnd);
}

void SetWindowOwner(HWND Wnd, HWND Owner) {
    using namespace WindowRegistryImpl;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // An owner that is itself a child stands for its top-level window. Passing 0 removes the
    // owner.
    const HWND Top = Owner ? GetAncestorTopLevel(Owner) : 0;
    if (!Rec || Rec->IsChild() || (Owner && !Top) || Rec->Parent == Top)
        return;
    // Climbs the owners of the new owner and gives up if Wnd is among them, so ownership cannot
    // form a ring.
    for (HWND Above = Top; Above; Above = GetWindow(Above, GW_OWNER))
        if (Above == Wnd)
            return;
    Rec->Parent = Top;
    ApplyTopLevelFlags(*Rec);
    // Brings the window above its new owner, together with the shown windows it owns itself.
    if (Top && (Rec->Style & WS_VISIBLE))
        SetWindowZOrder(Wnd, HWND_TOP);
}

BOOL BringWindowToTop(HWND Wnd) {
    if (!IsWindow(Wnd))
        return 0;
    SetWindowZOrder(Wnd, HWND_TOP);
    return 1;
}

BOOL SetProp(HWND Wnd, const std::string& Name, uintptr_t Data) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || Name.empty())
        return 0;
    Rec->Props[Name] = Data;
    return 1;
}

// A missing property and one stored as 0 look the same to the caller.
uintptr_t GetProp(HWND Wnd, const std::string& Name) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    auto It = Rec->Props.find(Name);
    return It == Rec->Props.end() ? 0 : It->second;
}

// Returns the removed value, so a caller that stored a pointer there can still dispose of what it
// points to.
uintptr_t RemoveProp(HWND Wnd, const std::string& Name) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    auto It = Rec->Props.find(Name);
    if (It == Rec->Props.end())
        return 0;
    const uintptr_t Data = It->second;
    Rec->Props.erase(It);
    return Data;
}

intptr_t GetWindowLong(HWND Wnd, int Index) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    switch (Index) {
    case GWL_STYLE: return static_cast<intptr_t>(Rec->Style);
    case GWL_EXSTYLE: return static_cast<intptr_t>(Rec->ExStyle);
    case GWL_ID: return static_cast<intptr_t>(Rec->Id);
    case GWL_USERDATA: return Rec->UserData;
    default: return 0;
    }
}

// Returns the former value, read before the change. An unknown index changes nothing and returns
// 0, which a former value of 0 also does.
intptr_t SetWindowLong(HWND Wnd, int Index, intptr_t Value) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const intptr_t Old = GetWindowLong(Wnd, Index);
    switch (Index) {
    case GWL_STYLE: {
        const DWORD OldStyle = Rec->Style;
        // Whether the window is a child is decided by SetParent.
        Rec->Style = (static_cast<DWORD>(Value) & ~(WS_CHILD | WS_POPUP)) | (OldStyle & (WS_CHILD | WS_POPUP));
        WindowRegistryImpl::ApplyStyleChange(*Rec, OldStyle, Rec->ExStyle);
        break;
    }
    case GWL_EXSTYLE: {
        const DWORD OldExStyle = Rec->ExStyle;
        Rec->ExStyle = static_cast<DWORD>(Value);
        // The style is passed as its own old value, so just the effects of the extended style are
        // applied.
        WindowRegistryImpl::ApplyStyleChange(*Rec, Rec->Style, OldExStyle);
        break;
    }
    case GWL_ID: Rec->Id = static_cast<uintptr_t>(Value); break;
    case GWL_USERDATA: Rec->UserData = Value; break;
    default: return 0;
    }
    return Old;
}

BOOL SetWindowText(HWND Wnd, const std::string& Text) {
    if (!IsWindow(Wnd))
        return 0;
    // Goes through the window's procedure, which can react or refuse, so the stored text changes
    // when WM_SETTEXT reaches DefWindowProc. The pointer holds for this call alone.
    SendMessage(Wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
    return 1;
}

// Reads the stored text directly without sending WM_GETTEXT, so a procedure that answers that
// message in its own way is not consulted.
std::string GetWindowText(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->Text : std::string{};
}

std::string GetClassName(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->ClassName : std::string{};
}

UINT GetClassStyle(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->ClassStyle : 0;
}

QWidget* GetWindowWidget(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->Widget : nullptr;
}
