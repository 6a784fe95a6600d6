/*
 * Drives forms and controls through the window layer and reads the outcome back as bounds, pixels,
 * window order or strings that handlers append to a local log. Each test builds its own form, held
 * by a unique_ptr, and places controls on it with Add. Sent messages have run their handlers by
 * the time SendMessage returns; posted messages and timers need Application to turn the event
 * loop. Application and Screen are shared by the tests, so a handler set on Application has to be
 * taken off again.
 */
#include "TestControls.h"
#include "../support/SolidIcon.h"

#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/ExtCtrls.h"
#include "platform/win/Gdi.h"
#include "ui/GraphicsIcon.h"
#include "ui/GraphicsObjects.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Packs the channels as 0xRRGGBB with a zero alpha byte, the form the pixel checks compare
// against: Rgb(255, 0, 0) is 0xFF0000.
constexpr QRgb Rgb(uint8_t R, uint8_t G, uint8_t B) {
    return (static_cast<QRgb>(R) << 16) | (G << 8) | B;
}

// A windowed control whose window holds a Qt line edit.
class TQtEditBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* ClassName() const override { return "TQtEditBox"; }
    // The cast yields null when there is no widget or it is not a line edit, so the test asserts
    // the result before using it.
    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(QtWidget()); }
    // Counts the widgets made, which shows whether recreating the window really built a second
    // one.
    int Made = 0;

protected:
    // Returns a widget without a parent; the test checks that it ends up under the widget of the
    // control's window.
    QWidget* CreateQtWidget() override {
        ++Made;
        return new QLineEdit;
    }
};

} // namespace

TEST(Controls, WindowedControlCanHostAQtWidget) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = Add<TQtEditBox>(Form.get(), Bounds(10, 10, 120, 24));
    auto* Other = Add<TTestBox>(Form.get(), Bounds(10, 50, 50, 20));
    Form->Show();
    ASSERT_NE(Box->Edit(), nullptr);
    EXPECT_EQ(Box->Edit()->parentWidget(), GetWindowWidget(Box->Handle()));
    // The geometry is relative to the control's own window, hence 0,0 and not the control's
    // position 10,10 on the form.
    EXPECT_EQ(Box->Edit()->geometry(), QRect(0, 0, 120, 24));
    Box->SetBounds(10, 10, 200, 30);
    EXPECT_EQ(Box->Edit()->geometry(), QRect(0, 0, 200, 30));
    Box->SetFocus();
    EXPECT_TRUE(Box->Focused());
    // Focusing the control has to pass the focus on to the hosted edit, or typing would not reach
    // it.
    EXPECT_EQ(Box->Edit()->window()->focusWidget(), Box->Edit());
    Other->SetFocus();
    // A new window gets a new widget.
    Box->RecreateWnd();
    EXPECT_EQ(Box->Made, 2);
    ASSERT_NE(Box->Edit(), nullptr);
    // Edit and Handle are asked for again, since pointers and handles from before the recreation
    // no longer apply.
    EXPECT_EQ(Box->Edit()->parentWidget(), GetWindowWidget(Box->Handle()));
}

TEST(Controls, FormIconBecomesTheWindowIcon) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    // The form is shown first, so SetIcon has to update a window that already exists.
    Form->Show();
    TIcon Icon;
    MakeSolidIcon(Icon, 0xFFFF0000u);
    Form->SetIcon(&Icon);
    const QImage Shown = GetWindowWidget(Form->Handle())->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(Shown.isNull());
    // Looks at the centre pixel and masks off alpha, so only the colour counts.
    EXPECT_EQ(Shown.pixel(16, 16) & 0xFFFFFF, 0xFF0000u);
}

TEST(Controls, AlignLayoutAndAnchors) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    auto* Top = Add<TPanel>(Form.get(), Bounds(0, 0, 10, 30));
    Top->SetAlign(alTop);
    auto* Bottom = Add<TPanel>(Form.get(), Bounds(0, 0, 10, 20));
    Bottom->SetAlign(alBottom);
    auto* Left = Add<TPanel>(Form.get(), Bounds(0, 0, 50, 10));
    Left->SetAlign(alLeft);
    auto* Right = Add<TPanel>(Form.get(), Bounds(0, 0, 60, 10));
    Right->SetAlign(alRight);
    auto* Client = Add<TPanel>(Form.get(), Bounds(0, 0, 10, 10));
    Client->SetAlign(alClient);
    auto* Corner = Add<TPanel>(Form.get(), Bounds(300, 200, 20, 20));
    // Anchored right and bottom only: the control moves with that corner and keeps its size.
    Corner->SetAnchors(AnchorBit(akRight) | AnchorBit(akBottom));
    auto* Stretch = Add<TPanel>(Form.get(), Bounds(100, 100, 200, 20));
    // Anchored left and right, so a wider form stretches it, while the top anchor alone leaves its
    // height as it is.
    Stretch->SetAnchors(AnchorBit(akLeft) | AnchorBit(akRight) | AnchorBit(akTop));

    struct Case {
        TControl* Control;
        TRect Expected;
    };
    auto Check = [](std::initializer_list<Case> Cases) {
        for (const Case& C : Cases)
            EXPECT_EQ(C.Control->BoundsRect(), C.Expected) << C.Control->ClassName();
    };
    // In the 400 by 300 form, top and bottom take the full width first. Left and right share the
    // height that remains, 30 to 280, and the client panel gets what is left between them, 50 to
    // 340.
    Check({{Top, Rect(0, 0, 400, 30)},
           {Bottom, Rect(0, 280, 400, 300)},
           {Left, Rect(0, 30, 50, 280)},
           {Right, Rect(340, 30, 400, 280)},
           {Client, Rect(50, 30, 340, 280)},
           {Corner, Rect(300, 200, 320, 220)}});

    // With a window: the layout follows the client area (the frame, when the platform draws
    // one, is outside it) through a resize; anchored controls keep their distances.
    Form->Show();
    Form->SetBounds(0, 0, 500, 350);
    const TRect C = Form->ClientRect();
    const int W = C.Width(), H = C.Height();
    // Leaves up to 10 pixels in each direction for a frame; the checks below use the measured W
    // and H instead of the form's size.
    EXPECT_GE(W, 490);
    EXPECT_GE(H, 340);
    // The anchored controls keep the distances they had at 400 by 300. Corner started 100 from the
    // right edge (400 - 300) and 100 from the bottom (300 - 200), so it now starts at W - 100, H -
    // 100. Stretch ended at 300, also 100 from the right edge.
    Check({{Top, Rect(0, 0, W, 30)},
           {Bottom, Rect(0, H - 20, W, H)},
           {Right, Rect(W - 60, 30, W, H - 20)},
           {Client, Rect(50, 30, W - 60, H - 20)},
           {Corner, Rect(W - 100, H - 100, W - 80, H - 80)},
           {Stretch, Rect(100, 100, W - 100, 120)}});
    // A hidden aligned control gives its room to the others; a panel's border narrows its client.
    Left->Hide();
    // With the left panel hidden, the client panel starts at 0 where it started at 50.
    EXPECT_EQ(Client->BoundsRect(), Rect(0, 30, W - 60, H - 20));
    auto* Inner = Add<TPanel>(Top, Bounds(0, 0, 10, 10));
    Inner->SetAlign(alClient);
    Top->SetBevelOuter(bvNone);
    Top->SetBorderWidth(3);
    // Without a bevel only the border of 3 counts: the top panel is 30 high, so the inner one runs
    // from 3 to 27.
    EXPECT_EQ(Inner->BoundsRect(), Rect(3, 3, W - 3, 27));
    // DisableAlign defers the layout until EnableAlign.
    Form->DisableAlign();
    Bottom->SetHeight(40);
    // The height is already 40 but the position is still that of the old height 20, because no
    // layout has run yet.
    EXPECT_EQ(Bottom->Top(), H - 20);
    Form->EnableAlign();
    EXPECT_EQ(Bottom->BoundsRect(), Rect(0, H - 40, W, H));
}

TEST(Controls, GraphicControlsPaintInZOrderOnTheirParent) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 150);
    Form->SetColor(clWhite);
    auto* Red = Add<TTestShape>(Form.get(), Bounds(10, 10, 50, 50));
    Red->SetColor(clRed);
    auto* Blue = Add<TTestShape>(Form.get(), Bounds(30, 30, 50, 50));
    Blue->SetColor(clBlue);
    auto* HiddenShape = Add<TTestShape>(Form.get(), Bounds(0, 100, 20, 20));
    HiddenShape->SetColor(clLime);
    HiddenShape->Hide();
    Form->Show();
    Form->Repaint();
    EXPECT_EQ(SurfacePixel(Form.get(), 5, 5), Rgb(255, 255, 255));
    EXPECT_EQ(SurfacePixel(Form.get(), 15, 15), Rgb(255, 0, 0));
    // This point lies in both squares: red covers 10 to 59 and blue 30 to 79 in each direction.
    EXPECT_EQ(SurfacePixel(Form.get(), 40, 40), Rgb(0, 0, 255)); // the later one lies on top
    EXPECT_EQ(SurfacePixel(Form.get(), 70, 70), Rgb(0, 0, 255));
    EXPECT_EQ(SurfacePixel(Form.get(), 5, 105), Rgb(255, 255, 255));
    // A hidden control is skipped altogether, not painted and then covered.
    EXPECT_EQ(HiddenShape->Paints, 0);
    // Each paints only inside its own bounds, in its own coordinates.
    EXPECT_EQ(SurfacePixel(Form.get(), 85, 85), Rgb(255, 255, 255));

    // No Repaint follows here or below: the change of order has to mark the area itself for Update
    // to paint it anew.
    Red->BringToFront();
    Form->Update();
    EXPECT_EQ(SurfacePixel(Form.get(), 40, 40), Rgb(255, 0, 0));
    Red->SendToBack();
    Form->Update();
    EXPECT_EQ(SurfacePixel(Form.get(), 40, 40), Rgb(0, 0, 255));
    // Moving a graphic control repaints where it was and where it goes.
    Blue->SetLeft(120);
    Form->Update();
    // Blue moved from 30 to 120 across, so this point, formerly blue, shows the form's background
    // again.
    EXPECT_EQ(SurfacePixel(Form.get(), 70, 70), Rgb(255, 255, 255));
    EXPECT_EQ(SurfacePixel(Form.get(), 130, 70), Rgb(0, 0, 255));
}

TEST(Controls, ChildWindowsStackAsTheirControlsAboveOtherChildWindows) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 150);
    auto* A = Add<TPanel>(Form.get(), Bounds(0, 0, 50, 50));
    auto* B = Add<TPanel>(Form.get(), Bounds(20, 20, 50, 50));
    // Makes a bare child window with no control behind it, to see where it ends up among the
    // windows of controls.
    TCreateWindowParams Params;
    Params.ClassName = "Other";
    Params.Style = WS_CHILD | WS_VISIBLE;
    Params.Parent = Form->Handle();
    Params.Width = Params.Height = 10;
    const HWND Other = CreateWindowEx(Params);
    auto* C = Add<TPanel>(Form.get(), Bounds(40, 40, 50, 50));
    Form->Show();
    // GW_CHILD gives the topmost child and GW_HWNDNEXT steps downwards, so the list runs from top
    // to bottom.
    auto Stack = [&] {  // top first
        std::vector<HWND> Out;
        for (HWND W = GetWindow(Form->Handle(), GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT)) Out.push_back(W);
        return Out;
    };
    // The control added last is on top, and the bare window lies under all three although it was
    // created before C.
    EXPECT_EQ(Stack(), (std::vector<HWND>{C->Handle(), B->Handle(), A->Handle(), Other}));
    A->BringToFront();
    EXPECT_EQ(Stack(), (std::vector<HWND>{A->Handle(), C->Handle(), B->Handle(), Other}));
    A->SendToBack();
    EXPECT_EQ(Stack(), (std::vector<HWND>{C->Handle(), B->Handle(), A->Handle(), Other}));
    // A window put on top by hand goes back below the controls' windows at the next restacking.
    SetWindowPos(Other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Raising B restacks all the child windows, which is what sends the bare one down again.
    B->BringToFront();
    EXPECT_EQ(Stack(), (std::vector<HWND>{B->Handle(), C->Handle(), A->Handle(), Other}));
    // The widgets stack as the windows do.
    const QObjectList Widgets = GetWindowWidget(Form->Handle())->children();
    // Qt keeps child widgets from bottom to top, the reverse of Stack, so a higher index means
    // further up.
    auto Index = [&](HWND W) { return Widgets.indexOf(GetWindowWidget(W)); };
    EXPECT_GT(Index(B->Handle()), Index(C->Handle()));
    EXPECT_GT(Index(C->Handle()), Index(A->Handle()));
    EXPECT_GT(Index(A->Handle()), Index(Other));
    // No control owns this window, so the test destroys it by hand.
    DestroyWindow(Other);
}

TEST(Controls, MessagesGoThroughWindowProcAndHooks) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = Add<TTestBox>(Form.get(), Bounds(0, 0, 50, 50));
    Form->Show();
    // Numbers from WM_APP upwards are left to applications, so no standard message is mistaken for
    // this one.
    const UINT MyMsg = WM_APP + 2000;
    std::vector<std::string> Log;

    // A component puts its own entry in front of the control's WindowProc.
    TWndProc Old = Box->WindowProc;
    // The previous procedure is captured by value and called for every message; without that call
    // the control would stop handling its messages.
    Box->WindowProc = [&, Old](TMessage& M) {
        if (M.Msg == MyMsg) Log.push_back("control " + std::to_string(M.WParam));
        Old(M);
    };
    // And one in front of the window's procedure (subclassing), which can swallow messages.
    TWndProc OldWnd = SubclassWindow(Box->Handle(), [&](TMessage& M) {
        if (M.Msg == MyMsg) {
            Log.push_back("window " + std::to_string(M.WParam));
            // Returning without calling OldWnd ends the message here: the control never sees 99,
            // and the 7 in Result becomes SendMessage's return value.
            if (M.WParam == 99) {
                M.Result = 7;
                return;
            }
        }
        OldWnd(M);
    });
    Box->Perform(MyMsg, 1); // straight to the control
    SendMessage(Box->Handle(), MyMsg, 2);
    EXPECT_EQ(SendMessage(Box->Handle(), MyMsg, 99), 7);
    // Perform skips the window's procedure, so 1 is logged by the control alone. Message 2 passes
    // the window hook and then the control, and 99 stops at the hook.
    EXPECT_EQ(Log, (std::vector<std::string>{"control 1", "window 2", "control 2", "window 99"}));

    // Posted messages arrive in the order of posting, across windows.
    Log.clear();
    TWndProc OldForm = Form->WindowProc;
    Form->WindowProc = [&, OldForm](TMessage& M) {
        if (M.Msg == MyMsg) Log.push_back("form " + std::to_string(M.WParam));
        OldForm(M);
    };
    for (WPARAM I = 1; I <= 3; ++I) {
        PostMessage(Box->Handle(), MyMsg, I);
        PostMessage(Form->Handle(), MyMsg, I);
    }
    // Posting only queues the messages; no handler runs before ProcessMessages.
    EXPECT_TRUE(Log.empty());
    Application->ProcessMessages();
    EXPECT_EQ(Log, (std::vector<std::string>{"window 1", "control 1", "form 1", "window 2", "control 2",
                                             "form 2", "window 3", "control 3", "form 3"}));
    // The hook uses OldWnd and Log by reference, and both are destroyed before the form, so it has
    // to come off while they still exist.
    SubclassWindow(Box->Handle(), OldWnd);
}

TEST(Controls, MouseReachesGraphicChildrenThroughTheParent) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 150);
    auto* Shape = Add<TTestShape>(Form.get(), Bounds(30, 30, 50, 50));
    Form->Show();
    std::vector<std::string> Log;
    // Coordinates arrive relative to the shape: the point 40,45 on the form, less the shape's
    // corner 30,30, is logged as 10,15.
    Shape->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
        Log.push_back("down " + std::to_string(B) + " " + std::to_string(X) + "," + std::to_string(Y) +
                      (S.Contains(ssLeft) ? " left" : ""));
    };
    Shape->OnClick = [&](TObject*) { Log.push_back("click"); };
    Shape->OnMouseEnter = [&](TObject*) { Log.push_back("enter"); };
    Shape->OnMouseLeave = [&](TObject*) { Log.push_back("leave"); };
    Form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        Log.push_back("form down " + std::to_string(X) + "," + std::to_string(Y));
    };
    const HWND H = Form->Handle();
    // The messages go to the form's window because a graphic control has none of its own. This
    // first move brings the enter event.
    SendMessage(H, WM_MOUSEMOVE, 0, MAKELPARAM(40, 45));
    SendMessage(H, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 45));
    EXPECT_EQ(GetCaptureControl(), Shape);
    // While the shape holds the capture, a release outside still reaches it (and is no click).
    SendMessage(H, WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Pressed and released within the shape this time, so a click follows the second "down".
    SendMessage(H, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(35, 35));
    SendMessage(H, WM_LBUTTONUP, 0, MAKELPARAM(35, 35));
    SendMessage(H, WM_MOUSEMOVE, 0, MAKELPARAM(150, 120));
    SendMessage(H, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 120));
    SendMessage(H, WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
    EXPECT_EQ(Log, (std::vector<std::string>{"enter", "down 0 10,15 left", "down 0 5,5 left", "click",
                                             "leave", "form down 150,120"}));
    // A right click asks for a context menu: the graphic child under the point first.
    Log.clear();
    Shape->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
        Log.push_back("popup " + std::to_string(P.X) + "," + std::to_string(P.Y));
        // Marks the request as answered, so the form's handler is not asked for the same point.
        Handled = true;
    };
    Form->OnContextPopup = [&](TObject*, TPoint P, bool&) {
        Log.push_back("form popup " + std::to_string(P.X) + "," + std::to_string(P.Y));
    };
    // The button handlers come off, or the right presses below would add their own entries to the
    // log.
    Form->OnMouseDown = nullptr;
    Shape->OnMouseDown = nullptr;
    SendMessage(H, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 45));
    SendMessage(H, WM_RBUTTONUP, 0, MAKELPARAM(40, 45));
    SendMessage(H, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 120));
    SendMessage(H, WM_RBUTTONUP, 0, MAKELPARAM(150, 120));
    EXPECT_EQ(Log, (std::vector<std::string>{"popup 10,15", "form popup 150,120"}));
    // A disabled graphic control lets the parent have the mouse.
    Form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        Log.push_back("form down " + std::to_string(X) + "," + std::to_string(Y));
    };
    Log.clear();
    Shape->SetEnabled(false);
    SendMessage(H, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    SendMessage(H, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(Log, (std::vector<std::string>{"form down 40,40"}));
}

TEST(Controls, DragAndDropBetweenControls) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 200);
    auto* Source = Add<TTestBox>(Form.get(), Bounds(10, 10, 50, 50));
    auto* Target = Add<TTestShape>(Form.get(), Bounds(200, 10, 50, 50));
    // With automatic mode the press of the left button starts the drag, with no call from a
    // handler.
    Source->SetDragMode(dmAutomatic);
    Form->Show();
    std::vector<std::string> Log;
    Source->OnStartDrag = [&](TObject*) { Log.push_back("start"); };
    Target->OnDragOver = [&](TObject*, TObject* Src, int, int, TDragState State, bool& Accept) {
        // Accepts only the expected source.
        Accept = Src == Source;
        Log.push_back("over " + std::to_string(State));
    };
    Target->OnDragDrop = [&](TObject*, TObject* Src, int X, int Y) {
        Log.push_back("drop " + std::to_string(X) + "," + std::to_string(Y) +
                      (Src == Source ? " source" : ""));
    };
    Source->OnEndDrag = [&](TObject*, TObject* T, int, int) {
        Log.push_back(T == Target ? "end on target" : "end");
    };
    // Screen positions of the two controls; the window layer reads the pointer for the target.
    const TPoint SrcPos = Source->ClientToScreen({5, 5});
    // The offset 7,8 within the target is what the drop handler must report later.
    const TPoint DstPos = Target->ClientToScreen({7, 8});
    SetCursorPos(SrcPos.X, SrcPos.Y);
    SendMessage(Source->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(Source->Dragging());
    SetCursorPos(DstPos.X, DstPos.Y);
    // Mouse messages carry coordinates of the window they are sent to, here the source. The drop
    // point lies outside it, at 197,8: 200 + 7 - 10 across and 10 + 8 - 10 down.
    const TPoint Rel = Source->ScreenToClient(DstPos);
    // Two equal moves are sent on purpose: the first one enters the target (state 0), the second
    // moves over it (state 2).
    SendMessage(Source->Handle(), WM_MOUSEMOVE, MK_LBUTTON,
                MAKELPARAM(static_cast<WORD>(Rel.X), static_cast<WORD>(Rel.Y)));
    SendMessage(Source->Handle(), WM_MOUSEMOVE, MK_LBUTTON,
                MAKELPARAM(static_cast<WORD>(Rel.X), static_cast<WORD>(Rel.Y)));
    SendMessage(Source->Handle(), WM_LBUTTONUP, 0,
                MAKELPARAM(static_cast<WORD>(Rel.X), static_cast<WORD>(Rel.Y)));
    EXPECT_FALSE(Source->Dragging());
    // The release first makes the target see state 1 and only then the drop; the source hears of
    // the end last.
    EXPECT_EQ(Log, (std::vector<std::string>{"start", "over 0", "over 2", "over 1", "drop 7,8 source",
                                             "end on target"}));
}

TEST(Controls, ColourAndFontReachChildrenThatFollowTheirParent) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Panel = Add<TPanel>(Form.get(), Bounds(0, 0, 100, 100));
    auto* Follows = Add<TTestShape>(Panel, Bounds(0, 0, 10, 10));
    auto* Own = Add<TTestShape>(Panel, Bounds(0, 0, 10, 10));
    // Setting a colour or font on the control itself stops it from following its parent, which is
    // why the panel's later changes pass it by.
    Own->SetColor(clYellow);
    Own->Font()->SetSize(20);
    EXPECT_FALSE(Own->ParentFont());
    // Nothing was set on this shape, so it shows the panel's default colour.
    EXPECT_EQ(Follows->Color(), clBtnFace);
    Panel->SetColor(clRed);
    Panel->Font()->SetName("Arial");
    EXPECT_EQ(Follows->Color(), clRed);
    EXPECT_EQ(Follows->Font()->Name(), "Arial");
    EXPECT_TRUE(Follows->ParentFont());
    EXPECT_EQ(Own->Color(), clYellow);
    EXPECT_NE(Own->Font()->Name(), "Arial");
    // Following again takes over the parent's present colour at once, without waiting for its next
    // change.
    Own->SetParentColor(true);
    EXPECT_EQ(Own->Color(), clRed);
}

TEST(Controls, TimersFireFromTheEventLoop) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Timer = new TTimer(Form.get());
    int Ticks = 0;
    Timer->SetInterval(1);
    Timer->OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Timer);
        // The timer is switched off from within its own handler; the ProcessMessages after the
        // loop shows that no fourth tick was left over.
        if (++Ticks == 3) Timer->SetEnabled(false);
    };
    while (Ticks < 3)
        Application->HandleMessage();
    Application->ProcessMessages();
    EXPECT_EQ(Ticks, 3);

    // Window timers arrive as WM_TIMER with their id.
    Form->Show();
    WPARAM Seen = 0;
    TWndProc Old = Form->WindowProc;
    Form->WindowProc = [&, Old](TMessage& M) {
        if (M.Msg == WM_TIMER) Seen = M.WParam;
        Old(M);
    };
    // SetTimer returns the id it was given, and the same id comes back in WParam of WM_TIMER.
    ASSERT_EQ(SetTimer(Form->Handle(), 7, 1), 7u);
    while (Seen == 0)
        Application->HandleMessage();
    KillTimer(Form->Handle(), 7);
    EXPECT_EQ(Seen, 7u);

    // An exception in OnTimer is reported, and the timer keeps going.
    int Reports = 0;
    // Without this handler the exceptions would not be counted. It refers to a local, so it is
    // removed before the test ends.
    Application->OnException = [&](TObject*, const Exception&) { ++Reports; };
    Ticks = 0;
    Timer->OnTimer = [&](TObject*) {
        // The timer has to be stopped before the throw, since nothing after the throw runs.
        if (++Ticks == 2) Timer->SetEnabled(false);
        throw Exception("tick");
    };
    Timer->SetEnabled(true);
    while (Ticks < 2)
        Application->HandleMessage();
    Application->OnException = nullptr;
    // One report for each of the two ticks: the first exception did not stop the timer.
    EXPECT_EQ(Reports, 2);
}

TEST(Controls, OwnerFreesChildControlsAndFormForgetsThem) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Panel = Add<TPanel>(Form.get(), Bounds(0, 0, 100, 100));
    auto* Box = Add<TTestBox>(Panel, Bounds(0, 0, 10, 10));
    Form->Show();
    Box->SetFocus();
    EXPECT_EQ(Form->ActiveControl(), Box);
    EXPECT_EQ(Screen->ActiveControl(), Box);
    // The handle is kept in a local so that the old window can still be looked up after the panel
    // is gone.
    const HWND BoxWnd = Box->Handle();
    Panel->Free(); // the box goes with it: it is the form's, but sits on the panel
    // The box is owned by the form: it stays, without a parent and a window.
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_FALSE(IsWindow(BoxWnd));
    EXPECT_EQ(Box->Parent(), nullptr);
    EXPECT_EQ(Form->ControlCount(), 0);
    Box->Free();
    // The panel and the box have both left the form's list of owned components on being freed.
    EXPECT_EQ(Form->ComponentCount(), 0);

    // A windowed control deleted while on its parent leaves the tab order and the focus.
    auto* First = Add<TTestBox>(Form.get(), Bounds(0, 0, 10, 10));
    auto* Second = Add<TTestBox>(Form.get(), Bounds(0, 20, 10, 10));
    Second->SetFocus();
    delete Second;
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    // Searching forward from First wraps round to First itself, as it is the only control left in
    // the tab order.
    EXPECT_EQ(Form->FindNextControl(First, true, true, false), First);
    EXPECT_EQ(Form->ControlCount(), 1);
}

TEST(Controls, ScrollingControlScrollsItsChildren) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 150);
    Form->Show();
    const TRect Full = Form->ClientRect();
    auto* Far = Add<TPanel>(Form.get(), Bounds(10, 300, 50, 50));
    TControlScrollBar& V = Form->VertScrollBar();
    // The range reaches the far edge of the content: top 300 plus height 50.
    EXPECT_EQ(V.Range(), 350);
    EXPECT_TRUE(V.IsScrollBarVisible());
    EXPECT_FALSE(Form->HorzScrollBar().IsScrollBarVisible());
    // The visible bar takes its width from the client area. The horizontal one stays away, as the
    // panel ends at 60.
    EXPECT_EQ(Form->ClientWidth(), Full.Width() - GetSystemMetrics(SM_CXVSCROLL));
    V.SetPosition(100);
    // Scrolling moves the children themselves: 300 less the position 100.
    EXPECT_EQ(Far->Top(), 200);
    EXPECT_EQ(V.Range(), 350); // the content keeps its size while scrolled
    SendMessage(Form->Handle(), WM_VSCROLL, SB_TOP);
    EXPECT_EQ(Far->Top(), 300);
    Form->ScrollInView(Far);
    // Scrolls only as far as needed, until the lower edge of the panel meets that of the client
    // area.
    EXPECT_EQ(Far->Top() + Far->Height(), Form->ClientHeight());
    // The wheel scrolls by lines of Increment pixels unless a handler takes it.
    SendMessage(Form->Handle(), WM_VSCROLL, SB_TOP);
    // The wheel delta travels in the high word of WParam. The cast to WORD keeps its sign bits,
    // and a negative delta scrolls down.
    SendMessage(Form->Handle(), WM_MOUSEWHEEL,
                static_cast<WPARAM>(MAKELPARAM(0, static_cast<WORD>(-WHEEL_DELTA))), 0);
    EXPECT_EQ(V.Position(), static_cast<int>(GetWheelScrollLines()) * V.Increment());
    int Downs = 0;
    // The count is raised before the comparison, so each call reports the wheel as handled and the
    // form does not scroll.
    Form->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) { Handled = ++Downs > 0; };
    SendMessage(Form->Handle(), WM_MOUSEWHEEL,
                static_cast<WPARAM>(MAKELPARAM(0, static_cast<WORD>(-WHEEL_DELTA))), 0);
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(V.Position(), static_cast<int>(GetWheelScrollLines()) * V.Increment());
    V.SetPosition(100000); // clamped to the end
    EXPECT_EQ(V.Position(), V.MaxPosition());
    // Without content beyond the client area, the bar goes and the position returns to 0.
    Far->Free();
    EXPECT_FALSE(V.IsScrollBarVisible());
    // The position was at its maximum before, so the return to 0 comes from the range shrinking.
    EXPECT_EQ(V.Position(), 0);
}

TEST(Controls, ConstraintsLimitTheSize) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Shape = Add<TTestShape>(Form.get(), Bounds(0, 0, 50, 50));
    Shape->Constraints().SetMinWidth(20);
    Shape->Constraints().SetMaxHeight(60);
    // Asks for 10 by 100; the minimum width 20 and the maximum height 60 turn this into 20 by 60.
    Shape->SetBounds(0, 0, 10, 100);
    EXPECT_EQ(Shape->BoundsRect(), Rect(0, 0, 20, 60));
    // The limits come as references, so the handler can tighten them for each request: 100 is cut
    // to 30 below.
    Shape->OnConstrainedResize = [](TObject*, int&, int&, int& MaxWidth, int&) { MaxWidth = 30; };
    Shape->SetWidth(100);
    EXPECT_EQ(Shape->Width(), 30);
    // Refuses every change of size. The 25 by 25 asked for next would otherwise alter the present
    // 30 by 60, while the new position is still accepted.
    Shape->OnCanResize = [](TObject*, int&, int&, bool& Resize) { Resize = false; };
    Shape->SetBounds(5, 5, 25, 25);
    EXPECT_EQ(Shape->BoundsRect(), Bounds(5, 5, 30, 60)); // moved, not resized
}

TEST(Controls, PopupMenuReferenceIsClearedWhenTheMenuGoes) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Shape = Add<TTestShape>(Form.get(), Bounds(0, 0, 10, 10));
    // The menu has no owner, so the test frees it itself.
    auto* Menu = new TPopupMenu(nullptr);
    Shape->SetPopupMenu(Menu);
    EXPECT_EQ(Shape->PopupMenu(), Menu);
    // Without AutoPopup the request goes on to the parent.
    Menu->SetAutoPopup(false);
    bool FormAsked = false;
    Form->OnContextPopup = [&](TObject*, TPoint, bool&) { FormAsked = true; };
    Form->Show();
    // WM_CONTEXTMENU carries screen coordinates, unlike the button messages, so the point has to
    // be converted first.
    const TPoint P = Shape->ClientToScreen({5, 5});
    SendMessage(Form->Handle(), WM_CONTEXTMENU, Form->Handle(),
                MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)));
    EXPECT_TRUE(FormAsked);
    delete Menu;
    // The control must drop its reference when the menu is destroyed, or it would keep a pointer
    // to freed memory.
    EXPECT_EQ(Shape->PopupMenu(), nullptr);
}
