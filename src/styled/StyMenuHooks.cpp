/*
 * Connects menu items to the drawing engine and takes over two kinds of window: the drop-downs,
 * and the MDI client of a form with a styled main menu. Drawing an item leads to HookMenuWindow,
 * which finds the window through the canvas, shapes and moves it once, and frames it on later
 * calls too. Two maps keep the window procedures that were replaced, and an entry lasts as long as
 * its hook. PopupWindowProc removes its own entry when the drop-down goes; an MDI client's entry
 * stays until ReleaseMDIClient.
 */
#include "styled/StyMenuHooks.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyMenuDraw.h"
#include "styled/StyMenuUtil.h"
#include "styled/StyMenus.h"
#include "ui/Form.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>
#include <map>

namespace StyMenus {

namespace MenuHooksImpl {

struct TMeasureHandler {
    void operator()(TObject* Sender, TCanvas* Canvas, int& Width, int& Height) const {
        auto* Item = static_cast<TMenuItem*>(Sender);
        MeasureMenuItem(Item, Canvas, Width, Height, SideBarShown(Item));
    }
};

// A named type and not a lambda, because HasEngineDrawHandler recognises the engine's handler by
// this very type.
struct TDrawHandler {
    void operator()(TObject* Sender, TCanvas* Canvas, TRect Rect, TOwnerDrawState State) const {
        auto* Item = static_cast<TMenuItem*>(Sender);
        // A drop-down item's rectangle still includes the strip that the window's shape cuts off:
        // one from 0 to 217 is drawn from 0 to 200.
        if (!IsBarItem(Item)) Rect.Right -= HiddenStrip;
        DrawMenuItem(Item, Canvas, Rect, SideBarShown(Item), State);
    }
};

void AttachTo(TMenuItem* Item) {
    // An item with the engine's draw handler is left wholly alone, so attaching twice changes
    // nothing.
    if (HasEngineDrawHandler(Item)) return;
    if (!Item->OnMeasureItem) Item->OnMeasureItem = TMeasureHandler{};
    if (!Item->OnAdvancedDrawItem && !Item->OnDrawItem) Item->OnAdvancedDrawItem = TDrawHandler{};
}

// Walks the tree depth first; Parent itself gets no handlers.
void AttachAll(TMenuItem* Parent) {
    for (int I = 0; I < Parent->Count(); ++I) {
        AttachTo(Parent->Items(I));
        AttachAll(Parent->Items(I));
    }
}

// The procedures the hooked windows had before.
std::map<HWND, TWndProc>& HookedPopups() {
    static std::map<HWND, TWndProc> Map;
    return Map;
}

struct TMDIClientEntry {
    HWND Client = 0;
    TWndProc Saved;
};
std::map<TStyMainMenu*, TMDIClientEntry>& MDIClients() {
    static std::map<TStyMainMenu*, TMDIClientEntry> Map;
    return Map;
}

// The position of a visible item among the shown entries of its parent.
int ShownPosition(const TMenuItem* Item) {
    const TMenuItem* Parent = Item->Parent();
    int Position = 0;
    // Only visible items are counted: with A, a hidden B and C, the position of C is 1. An item
    // without a parent gets 0.
    for (int I = 0; Parent && I < Parent->Count() && Parent->Items(I) != Item; ++I)
        if (Parent->Items(I)->Visible()) ++Position;
    return Position;
}

// The handle in which Item is an entry. A parent that has a parent itself owns a submenu handle;
// otherwise the parent is the menu's root and the handle is the menu's own.
HMENU HandleHolding(const TMenuItem* Item) {
    const TMenuItem* Parent = Item->Parent();
    if (!Parent) return 0;
    if (Parent->Parent()) return Parent->Handle();
    TMenu* M = Item->GetParentMenu();
    return M ? M->Handle() : 0;
}

// Whether the drop-down holding Item opened to the right of its parent item.
bool OpensRight(const TMenuItem* Item) {
    const TMenuItem* Parent = Item->Parent();
    TRect Own, First;
    if (!Parent || !GetMenuItemRect(0, HandleHolding(Parent), static_cast<UINT>(ShownPosition(Parent)), Own))
        return true;
    if (!GetMenuItemRect(0, Parent->Handle(), 0, First) || First.IsEmpty()) return true;
    // Compares the parent item's rectangle with the drop-down's first entry: a parent at 100 and
    // an entry at 240 mean right, an entry at 20 means left. With equal left edges the drop-down
    // counts as opened right if it reaches further right. Where a rectangle can't be had, the
    // answer is right.
    return Own.Left < First.Left || (Own.Left == First.Left && Own.Right < First.Right);
}

void PopupWindowProc(HWND Wnd, TMessage& Message) {
    const auto It = HookedPopups().find(Wnd);
    // A copy, because the entry may be erased below while the procedure is still needed for this
    // very message.
    const TWndProc Saved = It != HookedPopups().end() ? It->second : TWndProc();
    if (Message.Msg == WM_ERASEBKGND) {
        // Reports the background as erased without painting it; the saved procedure never gets
        // this message.
        Message.Result = 1;
        return;
    }
    if ((Message.Msg == WM_SHOWWINDOW && Message.WParam == 0) || Message.Msg == WM_CLOSE ||
        Message.Msg == WM_DESTROY) {
        // The shape and the hook end together, so a window shown again is hooked afresh and shaped
        // for its new size. The message itself still goes on to the saved procedure.
        SetWindowRgn(Wnd, 0, 1);
        if (Saved) SubclassWindow(Wnd, Saved);
        HookedPopups().erase(Wnd);
    }
    if (Saved) Saved(Message);
    else DefWindowProc(Wnd, Message);
}

// The window-list rebuild of an MDI form whose menu is a styled main menu.
LRESULT RefreshWindowList(HWND Client) {
    auto* Form = dynamic_cast<TCustomForm*>(FindControl(GetParent(Client)));
    auto* Menu = Form ? dynamic_cast<TStyMainMenu*>(Form->Menu()) : nullptr;
    if (!Form || Form->FormStyle() != fsMDIForm || !Menu || !Menu->WindowMenu()) return 0;
    TMenuItem* WindowMenu = Menu->WindowMenu();
    // Nothing returns between here and EndMenuUpdate; an early return added in between would leave
    // the update open.
    Menu->BeginMenuUpdate();
    TMenuItem* Mark = Menu->FindItem(WindowListMark, TMenu::fkShortCut);
    // The shortcut alone does not make an item the mark, it must be a separator too. If none is
    // found, a new one goes to the end of the window menu.
    if (!Mark || Mark->Caption() != cLineCaption) {
        Mark = new TMenuItem(Menu);
        Mark->SetCaption(cLineCaption);
        Mark->SetShortCut(WindowListMark);
        Mark->SetVisible(Form->MDIChildCount() > 0);
        WindowMenu->Add(Mark);
    } else {
        Mark->SetVisible(Form->MDIChildCount() > 0);
        // Everything behind the mark is taken for an old window-list item and freed, so no other
        // item may stand there. Counting down keeps the remaining indexes valid.
        for (int I = WindowMenu->Count() - 1; I > WindowMenu->IndexOf(Mark); --I) {
            TMenuItem* Old = WindowMenu->Items(I);
            WindowMenu->Delete(I);
            Old->Free();
        }
    }
    struct TEntry {
        std::string Caption;
        HWND Handle;
    };
    std::vector<TEntry> Children;
    for (int I = 0; I < Form->MDIChildCount(); ++I) {
        TCustomForm* Child = Form->MDIChildren(I);
        if (!Child->HasState(csDestroying)) Children.push_back({Child->Caption(), Child->Handle()});
    }
    // Captions compare byte by byte, so "Zoo" comes before "apple"; children with equal captions
    // keep the form's order. The numbers in the captions follow this sorted order.
    std::stable_sort(Children.begin(), Children.end(),
                     [](const TEntry& A, const TEntry& B) { return A.Caption < B.Caption; });
    TCustomForm* Active = Form->ActiveMDIChild();
    for (size_t I = 0; I < Children.size(); ++I) {
        auto* Item = new TMenuItem(Menu);
        Item->SetCaption(std::to_string(I + 1) + " " + Children[I].Caption);
        // WindowListClick reads the child's handle back from the Tag.
        Item->SetTag(static_cast<intptr_t>(Children[I].Handle));
        Item->SetRadioItem(true);
        Item->SetGroupIndex(WindowListGroup);
        Item->SetChecked(Active && Active->Handle() == Children[I].Handle);
        Item->OnClick = WindowListClick;
        WindowMenu->Add(Item);
    }
    Menu->EndMenuUpdate();
    return static_cast<LRESULT>(Menu->Handle());
}

void MDIClientWindowProc(TStyMainMenu* Menu, HWND Client, TMessage& Message) {
    // The rebuild replaces the client's own handling of this message; other messages go to the
    // saved procedure.
    if (Message.Msg == WM_MDIREFRESHMENU) {
        Message.Result = RefreshWindowList(Client);
        return;
    }
    const auto It = MDIClients().find(Menu);
    if (It != MDIClients().end() && It->second.Saved) It->second.Saved(Message);
    else DefWindowProc(Client, Message);
}

// The MDI client of the menu's form: its own for an MDI form, its parent for an MDI child.
HWND ClientOfForm(TStyMainMenu* Menu) {
    TCustomForm* Form = Menu->Form();
    if (!Form || Menu->HasState(csDestroying) || !Form->HandleAllocated()) return 0;
    if (Form->FormStyle() == fsMDIForm) return Form->ClientHandle();
    if (Form->FormStyle() == fsMDIChild) return GetParent(Form->Handle());
    return 0;
}

void HookMDIClient(TStyMainMenu* Menu) {
    const HWND Client = ClientOfForm(Menu);
    // Without a client window an earlier hook stays as it is, and a client already hooked is not
    // subclassed again. On a change of client the old one gets its procedure back first.
    if (!IsWindow(Client) || MDIClientOf(Menu) == Client) return;
    ReleaseMDIClient(Menu);
    TMDIClientEntry& Entry = MDIClients()[Menu];
    Entry.Client = Client;
    Entry.Saved = SubclassWindow(Client, [Menu, Client](TMessage& Message) { MDIClientWindowProc(Menu, Client, Message); });
}

}  // namespace MenuHooksImpl

using namespace MenuHooksImpl;

void RefreshMenu(TMenu* Menu, bool Rebuild) {
    if (!Menu) return;
    if (Rebuild) Menu->UpdateItems();
    if (auto* Main = dynamic_cast<TStyMainMenu*>(Menu)) {
        // Runs without Rebuild as well, so a client window made since the last call is picked up.
        HookMDIClient(Main);
        if (Rebuild && Main->Form() && Main->Form()->HandleAllocated()) DrawMenuBar(Main->Form()->Handle());
    }
}

bool HasEngineDrawHandler(const TMenuItem* Item) { return Item->OnAdvancedDrawItem.target<TDrawHandler>() != nullptr; }

void AttachMenuHandlers(TMenu* Menu, TMenuItem* Item) {
    if (!Menu || Menu->HasState(csLoading)) return;
    if (Item) AttachTo(Item);
    else AttachAll(Menu->Items());
}

bool IsMenuWindowHooked(HWND Wnd) { return HookedPopups().count(Wnd) != 0; }

void HookMenuWindow(TMenuItem* Item, TCanvas* Canvas) {
    if (IsBarItem(Item)) return;
    TMenu* Menu = Item->GetParentMenu();
    IStyledMenu* Styled = StyledMenuOf(Item);
    const HWND Wnd = WindowFromDC(Canvas->Handle());
    if (!Menu || !Styled || !IsWindow(Wnd)) return;
    // The menu's own window: the form's (or its menu bar) for a main menu.
    if (auto* Main = dynamic_cast<TMainMenu*>(Menu))
        if (TCustomForm* F = Main->Form(); F && F->HandleAllocated() && (Wnd == F->Handle() || Wnd == GetMenuBarWindow(F->Handle())))
            return;
    const bool Popup = dynamic_cast<TPopupMenu*>(Menu) != nullptr;
    // Level 1 is the first drop-down of either kind: under a menu bar its items have depth 1, in a
    // popup menu depth 0 plus 1.
    const int Level = ItemDepth(Item) + (Popup ? 1 : 0);
    const bool Right = Level == 1 || OpensRight(Item);
    TRect Window;
    GetWindowRect(Wnd, Window);
    const int W = Window.Width(), H = Window.Height();
    if (!IsMenuWindowHooked(Wnd)) {
        HookedPopups()[Wnd] = SubclassWindow(Wnd, [Wnd](TMessage& Message) { PopupWindowProc(Wnd, Message); });
        // Right and bottom edges are exclusive: a window 217 wide keeps columns 1 to 198.
        SetWindowRgn(Wnd, CreateRectRgn(1, 1, W - 1 - HiddenStrip, H - 1), 1);
        // Makes up for the strips cut off. Opening right, the window moves 14 to the left over its
        // parent's missing strip; opening left, it moves 20 to the right, as its own strip is
        // missing on the side of the parent.
        const int X = Level == 1 ? Window.Left - 1 : Right ? Window.Left - HiddenStrip + 3 : Window.Left + HiddenStrip + 3;
        const int Y = Level == 1 ? Window.Top - 2 : Window.Top;
        SetWindowPos(Wnd, 0, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TCustomStyMenuStyler* S = Styled->CurrentStyler();
    // The frame follows the window's shape: the hidden strip lies outside it at every level.
    const TRect Frame(1, 1, W - 1 - HiddenStrip, H - 1);
    // A drop-down without a frame of its own is framed through the item's DC (its own clip
    // lifted; the painting's region still holds), which costs no copy of the whole window as a
    // window DC does.
    TRect Client;
    GetClientRect(Wnd, Client);
    // With equal sizes the client area is the whole window, so the canvas' coordinates serve as
    // window coordinates.
    const bool OnCanvas = Client.Width() == W && Client.Height() == H;
    const TWindowDCOwner WindowDC(Wnd, OnCanvas ? 0 : GetWindowDC(Wnd));
    const HDC DC = OnCanvas ? Canvas->Handle() : static_cast<HDC>(WindowDC);
    if (!DC) return;
    // The item's canvas may be the target, so its clip and drawing position must come back
    // afterwards.
    const int Saved = SaveDC(DC);
    if (OnCanvas) SelectClipRgn(DC, 0);
    // The border and, just inside it, a frame in the background colour (the opening below lies
    // on the border only).
    FrameRectIn(DC, Frame, S->MenuBorderColor(), S->Background()->Color());
    if (Level == 1 && !Popup) {
        // Opens the border where the drop-down meets its bar item.
        auto* Main = static_cast<TMainMenu*>(Menu);
        TCustomForm* F = Main->Form();
        TRect BarItem;
        if (F && F->HandleAllocated() && Item->Parent() &&
            GetMenuItemRect(F->Handle(), GetMenu(F->Handle()), static_cast<UINT>(ShownPosition(Item->Parent())), BarItem)) {
            // Read again, because the first call has moved the window since Window was filled.
            TRect Now;
            GetWindowRect(Wnd, Now);
            const TGdiObjectOwner Pen(CreatePen(PS_SOLID, 1, ColorToRGB(S->Background()->Color())));
            const TObjectSelection PenSelected(DC, Pen);
            // Screen to window coordinates, on the frame's top row. For a bar item from 100 to 160
            // and a window at 99 the line runs from 2 to 60, and LineTo leaves out the last point.
            MoveToEx(DC, BarItem.Left - Now.Left + 1, 1, nullptr);
            LineTo(DC, BarItem.Right - Now.Left - 1, 1);
        }
    }
    RestoreDC(DC, Saved);
}

HWND MDIClientOf(TStyMainMenu* Menu) {
    const auto It = MDIClients().find(Menu);
    return It == MDIClients().end() ? 0 : It->second.Client;
}

void ReleaseMDIClient(TStyMainMenu* Menu) {
    const auto It = MDIClients().find(Menu);
    if (It == MDIClients().end()) return;
    // A client window already destroyed needs nothing back; just its entry goes.
    if (IsWindow(It->second.Client) && It->second.Saved) SubclassWindow(It->second.Client, It->second.Saved);
    MDIClients().erase(It);
}

void WindowListClick(TObject* Sender) {
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item || Item->Tag() == 0) return;
    auto* Menu = dynamic_cast<TStyMainMenu*>(Item->GetParentMenu());
    const HWND Client = Menu ? MDIClientOf(Menu) : 0;
    if (SendMessage(Client, WM_MDIACTIVATE, static_cast<WPARAM>(Item->Tag()), 0) == 0) Item->SetChecked(true);
}

void SwitchMenuAnimationOff() {
    struct TSwitch {
        BOOL Saved = 0;
        TSwitch() {
            // The old value must be read before the next call changes it.
            SystemParametersInfo(SPI_GETMENUANIMATION, 0, &Saved, 0);
            SystemParametersInfo(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE);
        }
        ~TSwitch() {
            // This setting takes its value in the pointer argument itself, not through it, hence
            // the cast and the null for off above.
            SystemParametersInfo(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(Saved)),
                                 SPIF_SENDCHANGE);
        }
    };
    // Constructed on the first call only and destroyed at program exit, which sets the old value
    // back.
    static TSwitch Switch;
}

}  // namespace StyMenus
