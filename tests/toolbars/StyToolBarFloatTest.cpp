// The floating window: its size around the toolbar, its frame, and the edges that start a
// resize.
#include "DockTestSupport.h"

#include "platform/win/WindowSurface.h"
#include "toolbars/StyToolBarFloat.h"
#include "ui/Graphics.h"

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
    T->SetParent(Window);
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

}  // namespace
