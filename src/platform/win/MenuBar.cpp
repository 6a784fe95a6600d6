// The menu bar: a child window across the top of a top-level window that shows a menu's items
// (measured and painted like a drop-down's, through the window when owner-drawn) and starts the
// menu loop on a click, on Alt or F10 and on Alt with a mnemonic.
#include "platform/win/MenuInternal.h"

#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include <cctype>
#include <memory>

namespace MenuImpl {

// Two window properties link everything: BarProp on the top-level window holds the bar's handle,
// and MenuProp on the bar holds the menu's handle.
constexpr const char* BarProp = "MenuBarWindow";
constexpr const char* MenuProp = "MenuBarMenu";

HMENU BarMenuOfWindow(HWND BarWindow) { return static_cast<HMENU>(GetProp(BarWindow, MenuProp)); }

HWND OwnerOfBarWindow(HWND BarWindow) { return GetParent(BarWindow); }

// Hit test against the rectangles of the last layout. Gives -1 between items, without a menu, and
// after an insertion until the bar is laid out again.
int32_t BarItemAt(HWND BarWindow, TPoint Client) {
    const TMenuRecord* Rec = FindMenu(BarMenuOfWindow(BarWindow));
    if (!Rec) return -1;
    for (size_t I = 0; I < Rec->ItemRects.size(); ++I)
        if (Rec->ItemRects[I].Contains(Client)) return static_cast<int32_t>(I);
    return -1;
}

// Lays the bar's items out for its width; returns the height they need.
int32_t LayoutBar(HWND BarWindow) {
    const HMENU Menu = BarMenuOfWindow(BarWindow);
    TRect Client;
    GetClientRect(BarWindow, Client);
    const int32_t Height = LayoutMenuBar(Menu, OwnerOfBarWindow(BarWindow), Client.Width()).cy;
    // Tells the menu which window shows it; GetMenuItemRect needs this to convert the item
    // rectangles to screen coordinates, and DestroyMenu to notice that the menu is in use.
    if (TMenuRecord* Rec = FindMenu(Menu)) Rec->Window = BarWindow;
    return Height;
}

void BarProc(HWND Wnd, TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: {
        const HMENU Menu = BarMenuOfWindow(Wnd);
        PaintMenuWindow(Wnd, Menu, TrackedSelection(Menu), OwnerOfBarWindow(Wnd), true);
        break;
    }
    case WM_SIZE:
        // A new width can change the layout. The height it returns is not applied here;
        // DrawMenuBar does the resizing.
        LayoutBar(Wnd);
        InvalidateRect(Wnd, nullptr, 0);
        break;
    case WM_LBUTTONDOWN: {
        const int32_t Index = BarItemAt(Wnd, {GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
        if (Index >= 0) TrackBarItem(Wnd, Index, true, false);
        break;
    }
    default:
        MenuWindowDefault(Wnd, Message);
    }
}

}  // namespace MenuImpl

using namespace MenuImpl;

HWND GetMenuBarWindow(HWND Wnd) {
    const HWND Bar = static_cast<HWND>(GetProp(Wnd, BarProp));
    // The property can outlive the bar window, so a stale handle is reported as no bar.
    return IsWindow(Bar) ? Bar : 0;
}

HMENU GetMenu(HWND Wnd) { return BarMenuOfWindow(GetMenuBarWindow(Wnd)); }

BOOL SetMenu(HWND Wnd, HMENU Menu) {
    if (!IsWindow(Wnd) || (Menu && !IsMenu(Menu))) return 0;
    HWND Bar = GetMenuBarWindow(Wnd);
    // The old menu must forget the bar before another takes its place, or GetMenuItemRect would go
    // on giving rectangles for a menu no longer shown there. The lookup fails harmlessly if the
    // old menu has already been destroyed.
    if (const HMENU Old = BarMenuOfWindow(Bar))
        if (TMenuRecord* Rec = FindMenu(Old)) Rec->Window = 0;
    if (!Menu) {
        if (Bar) DestroyWindow(Bar);
        RemoveProp(Wnd, BarProp);
        return 1;
    }
    if (!Bar) {
        TRect Client;
        GetClientRect(Wnd, Client);
        TCreateWindowParams Params;
        Params.ClassName = "MenuBar";
        Params.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        Params.Width = Client.Width();
        Params.Height = GetSystemMetrics(SM_CYMENU);
        Params.Parent = Wnd;
        Params.ClassStyle = 0;
        // The window procedure needs its own window's handle, which is not known when the lambda
        // is made. Both lambdas share this cell: HandleCreated fills it, and it lives on after
        // SetMenu returns.
        auto Handle = std::make_shared<HWND>(0);
        Params.HandleCreated = [Handle](HWND Created) { *Handle = Created; };
        Params.WndProc = [Handle](TMessage& Message) { BarProc(*Handle, Message); };
        Bar = CreateWindowEx(Params);
        if (!Bar) return 0;
        SetProp(Wnd, BarProp, Bar);
    }
    // Has to precede DrawMenuBar, whose layout finds the menu through this property.
    SetProp(Bar, MenuProp, Menu);
    return DrawMenuBar(Wnd);
}

BOOL DrawMenuBar(HWND Wnd) {
    const HWND Bar = GetMenuBarWindow(Wnd);
    if (!Bar) return 0;
    const int32_t Height = LayoutBar(Bar);
    TRect Frame;
    GetClientRect(Bar, Frame);
    // Only the height is corrected; the width stays, and SWP_NOMOVE makes the two zero coordinates
    // irrelevant.
    if (Frame.Height() != Height) SetWindowPos(Bar, 0, 0, 0, Frame.Width(), Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Bar, nullptr, 0);
    return 1;
}

int32_t GetMenuBarHeight(HWND Wnd) {
    const HWND Bar = GetMenuBarWindow(Wnd);
    TRect R;
    return Bar && GetClientRect(Bar, R) ? R.Height() : 0;
}

// Wnd may be a child, since the bar is looked up on its top-level window. Returns 0 when there is
// no bar, the menu is empty or no item fits Key.
BOOL TrackMenuBar(HWND Wnd, UINT Key) {
    const HWND Bar = GetMenuBarWindow(GetAncestorTopLevel(Wnd));
    const TMenuRecord* Rec = FindMenu(BarMenuOfWindow(Bar));
    if (!Rec || Rec->Items.empty()) return 0;
    if (Key == 0) {
        for (size_t I = 0; I < Rec->Items.size(); ++I)
            if (Rec->Items[I].Selectable()) return TrackBarItem(Bar, static_cast<int32_t>(I), false, true);
        return 0;
    }
    // Codes from 0x80 up become 0, and the test of Wanted below keeps that 0 from matching items
    // without a mnemonic, for which MenuMnemonic also gives 0. A Key of 'f' becomes 'F' and opens
    // "&File".
    const char Wanted = static_cast<char>(Key < 0x80 ? std::toupper(static_cast<int>(Key)) : 0);
    for (size_t I = 0; I < Rec->Items.size(); ++I)
        if (Wanted && MenuMnemonic(Rec->Items[I].Text) == Wanted) return TrackBarItem(Bar, static_cast<int32_t>(I), true, true);
    return 0;
}
