// The floating window: its size around the toolbar, its frame, and the edges that start a
// resize.
#include "DockTestSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/WindowSurface.h"
#include "toolbars/StyToolBarFloat.h"
#include "ui/Form.h"
#include "ui/Graphics.h"

#include <utility>
#include <vector>

namespace {

constexpr TColor Body = 0x00E0D0C0, Border = 0x000000C0;

class FloatingWindow : public DockTest {
protected:
    TFloatingWindow* Window = nullptr;

    void SetUp() override {
        Window = new TFloatingWindow(Root.get());
        Window->SetBorderStyle(bsNone);
        Window->SetBounds(100, 100, 80, 40);
    }
    void Press(int X, int Y) { Window->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y)); }
    void Move(int X, int Y, WPARAM Keys = 0) { Window->Perform(WM_MOUSEMOVE, Keys, MAKELPARAM(X, Y)); }
    void Release(int X, int Y) { Window->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y)); }
    QImage Painted() {
        Window->SetColor(Body);
        Window->Show();
        Window->Repaint();
        return GetWindowSurface(Window->Handle())->copy(0, 0, Window->Width(), Window->Height());
    }
};

TEST_F(FloatingWindow, NewWindowHasTheDefaultFrame) {
    EXPECT_EQ(Window->BorderWidth(), 2);
    EXPECT_EQ(Window->BorderColor(), static_cast<TColor>(0x006D6D6D));
    EXPECT_EQ(Window->OwnerComponent(), Root.get());
    EXPECT_EQ(Window->StyCustomToolBar(), nullptr);
    // Without a toolbar there is nothing to fit.
    Window->UpdateSize();
    EXPECT_EQ(Window->Width(), 80);
}

TEST_F(FloatingWindow, FitsAroundItsToolBar) {
    TStyToolBar* T = MakeToolBar(200);
    Window->SetStyCustomToolBar(T);
    // The toolbar takes its floating size; the window fits around whatever that is.
    const int W = T->Width(), H = T->Height();
    Window->UpdateSize();
    EXPECT_EQ(Window->Width(), W + 6);
    EXPECT_EQ(Window->Height(), H + 6);
    EXPECT_EQ(T->Left(), 3);
    EXPECT_EQ(T->Top(), 3);
    // A wider frame fits the window again.
    Window->SetBorderWidth(4);
    EXPECT_EQ(Window->Width(), W + 10);
    EXPECT_EQ(Window->Height(), H + 10);
    EXPECT_EQ(T->Left(), 5);
}

TEST_F(FloatingWindow, FramePaintedInTheBorderColour) {
    Window->SetBorderColor(Border);
    const QImage I = Painted();
    // The frame along each edge and the inner corners the wide pen leaves open.
    for (int D : {1, 2}) {
        EXPECT_EQ(At(I, 40, D), Border);
        EXPECT_EQ(At(I, D, 20), Border);
    }
    EXPECT_EQ(At(I, 40, 39), Border);
    EXPECT_EQ(At(I, 79, 20), Border);
    for (TPoint P : {TPoint{2, 2}, TPoint{77, 2}, TPoint{2, 37}, TPoint{77, 37}}) EXPECT_EQ(At(I, P.X, P.Y), Border);
    EXPECT_EQ(At(I, 40, 20), Body);
}

TEST_F(FloatingWindow, NoFrameWithoutABorderColour) {
    Window->SetBorderColor(clNone);
    const QImage I = Painted();
    for (TPoint P : {TPoint{1, 1}, TPoint{2, 2}, TPoint{40, 1}, TPoint{78, 38}}) EXPECT_EQ(At(I, P.X, P.Y), Body);
}

// The cursor near each edge, whatever the buttons.
TEST_F(FloatingWindow, CursorShowsTheEdgeUnderTheMouse) {
    const struct {
        int X, Y;
        TCursor Shape;
    } Cases[] = {
        {0, 20, crSizeWE}, {5, 20, crSizeWE}, {75, 20, crSizeWE}, {80, 20, crSizeWE}, {3, 2, crSizeWE},
        {40, 0, crSizeNS}, {40, 5, crSizeNS}, {40, 35, crSizeNS}, {40, 6, crDefault}, {6, 20, crDefault},
        {74, 34, crDefault},
    };
    for (const auto& C : Cases) {
        Move(C.X, C.Y, MK_LBUTTON);
        EXPECT_EQ(Window->Cursor(), C.Shape) << C.X << ", " << C.Y;
    }
}

TEST_F(FloatingWindow, LeftPressNearAnEdgeStartsSizingUntilRelease) {
    const struct {
        int X, Y;
        bool Sizing;
    } Cases[] = {{0, 20, true}, {80, 20, true}, {77, 38, true}, {40, 0, true}, {40, 40, true}, {40, 20, false},
                 {6, 6, false}};
    for (const auto& C : Cases) {
        Press(C.X, C.Y);
        EXPECT_EQ(Window->Sizing(), C.Sizing) << C.X << ", " << C.Y;
        Release(C.X, C.Y);
        EXPECT_FALSE(Window->Sizing());
    }
    // The right button does not size.
    Window->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(0, 20));
    EXPECT_FALSE(Window->Sizing());
}

// A floating toolbar of four 40 x 22 controls, which can lie in one to four rows.
class FloatingResize : public DockTest {
protected:
    std::unique_ptr<TManualTime> Time = std::make_unique<TManualTime>();
    TStyToolBar* Bar = nullptr;
    TFloatingWindow* Window = nullptr;
    TPoint Cursor;

    void SetUp() override {
        auto* Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 400, 300);
        Form->Show();
        Bar = new TStyToolBar(Root.get());
        for (int I = 0; I < 4; ++I) {
            auto* B = new TBox(Root.get());
            B->SetBounds(1 + 40 * I, 1, 40, 22);
            B->SetParent(Bar);
        }
        Bar->SetParent(Form);
        Bar->MakeFloating(200, 200, true);
        Window = Bar->FloatingWindow();
    }
    void Send(UINT Msg, WPARAM Keys) {
        const TPoint C = Window->ScreenToClient(Cursor);
        Window->Perform(Msg, Keys, MAKELPARAM(C.X, C.Y));
    }
    void PressAt(TPoint Client) {
        Cursor = Window->ClientToScreen(Client);
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
    }
    void MoveBy(int DX, int DY) {
        Cursor = {Cursor.X + DX, Cursor.Y + DY};
        Send(WM_MOUSEMOVE, MK_LBUTTON);
    }
    TSize SizeFor(int Rows) const {
        int H = 0, W = 0;
        EXPECT_TRUE(Bar->GetFloatingSizeForRows(Rows, H, W));
        return {W + 6, H + 6};
    }
};

TEST_F(FloatingResize, FloatingToolBarFitsItsWindow) {
    ASSERT_EQ(Bar->ToolBarState(), tsFloating);
    ASSERT_EQ(Bar->GetMaxFloatingRows(), 4);
    EXPECT_EQ(Bar->Width(), 164);
    EXPECT_EQ(Bar->Height(), 26 + 16);
    EXPECT_EQ(Window->Width(), 170);
    EXPECT_EQ(Window->Height(), 48);
    EXPECT_EQ(Bar->Left(), 3);
    EXPECT_EQ(Bar->Top(), 3);
}

// Each edge drag steps the row count: the first step after 6 pixels, the next one 3 pixels
// beyond the new edge; the opposite edge stays where it was.
TEST_F(FloatingResize, EachEdgeStepsTheRows) {
    enum TEdge { Left, Top, Right, Bottom };
    // Direction of the drag along its axis: +1 right or down.
    const struct {
        TEdge Edge;
        int Sign;
    } Cases[] = {{Left, 1}, {Top, -1}, {Right, -1}, {Bottom, 1}};
    for (const auto& C : Cases) {
        Bar->SetFloatingRows(1);
        const TRect Start = Window->BoundsRect();
        const int W = Window->Width(), H = Window->Height();
        const TPoint Press[] = {{0, H / 2}, {W / 2, 0}, {W, H / 2}, {W / 2, H}};
        const bool AlongX = C.Edge == Left || C.Edge == Right;
        PressAt(Press[C.Edge]);
        ASSERT_TRUE(Window->Sizing()) << C.Edge;
        auto Step = [&](int Pixels) { AlongX ? MoveBy(C.Sign * Pixels, 0) : MoveBy(0, C.Sign * Pixels); };
        for (int I = 0; I < 5; ++I) Step(1);
        EXPECT_EQ(Bar->FloatingRows(), 1) << C.Edge;
        Step(1);
        EXPECT_EQ(Bar->FloatingRows(), 2) << C.Edge;
        EXPECT_EQ(Window->Width(), SizeFor(2).cx) << C.Edge;
        EXPECT_EQ(Window->Height(), SizeFor(2).cy) << C.Edge;
        // To two pixels past the new edge, then one more.
        const TRect Now = Window->BoundsRect();
        const int Edge[] = {Now.Left, Now.Top, Now.Right, Now.Bottom};
        if (AlongX) Cursor.X = Edge[C.Edge];
        else Cursor.Y = Edge[C.Edge];
        Step(2);
        EXPECT_EQ(Bar->FloatingRows(), 2) << C.Edge;
        Step(1);
        EXPECT_EQ(Bar->FloatingRows(), 3) << C.Edge;
        EXPECT_EQ(Window->Width(), SizeFor(3).cx) << C.Edge;
        EXPECT_EQ(Window->Height(), SizeFor(3).cy) << C.Edge;
        const TRect R = Window->BoundsRect();
        if (C.Edge == Left) {
            EXPECT_EQ(R.Right, Start.Right);
        }
        if (C.Edge == Top) {
            EXPECT_EQ(R.Bottom, Start.Bottom);
        }
        if (C.Edge == Right || C.Edge == Bottom) {
            EXPECT_EQ(R.TopLeft(), Start.TopLeft()) << C.Edge;
        }
        Send(WM_LBUTTONUP, 0);
        EXPECT_FALSE(Window->Sizing());
        Window->SetBounds(Start.Left, Start.Top, Window->Width(), Window->Height());
    }
}

// One row cannot get wider: an outward step on a side edge changes nothing.
TEST_F(FloatingResize, OneRowCannotWiden) {
    PressAt({Window->Width(), 20});
    MoveBy(10, 0);
    EXPECT_EQ(Bar->FloatingRows(), 1);
    EXPECT_EQ(Window->Width(), 170);
}

// Coming back after a step takes the row count back once the mouse is past where the other
// count would put the edge.
TEST_F(FloatingResize, ComingBackStepsBack) {
    PressAt({Window->Width() / 2, Window->Height()});
    MoveBy(0, 6);
    ASSERT_EQ(Bar->FloatingRows(), 2);
    // Up to one pixel short of the one-row bottom (with the frame): still two rows.
    const int OneRowBottom = 48;
    MoveBy(0, OneRowBottom + 1 - Window->ScreenToClient(Cursor).Y);
    EXPECT_EQ(Bar->FloatingRows(), 2);
    MoveBy(0, -1);
    EXPECT_EQ(Bar->FloatingRows(), 1);
    Send(WM_LBUTTONUP, 0);
}

}  // namespace
