#include "TestControls.h"

#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A container that writes down the child-list messages it gets and the child each layout
// was made for.
class TRecordingPanel : public TPanel {
public:
    using TPanel::TPanel;
    struct TEntry {
        UINT Msg;
        TControl* Control;
        bool Inserting;
        int Count;  // ControlCount when the message came
    };
    std::vector<TEntry> Log;
    std::vector<TControl*> Aligned;

protected:
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_CONTROLCHANGE || Message.Msg == CM_CONTROLLISTCHANGE)
            Log.push_back({Message.Msg, reinterpret_cast<TControl*>(Message.WParam), Message.LParam != 0,
                           ControlCount()});
        TPanel::Dispatch(Message);
    }
    void AlignControls(TControl* AControl, TRect& Rect) override {
        Aligned.push_back(AControl);
        TPanel::AlignControls(AControl, Rect);
    }
};

} // namespace

TEST(WinControl, MovingToAnotherParentKeepsTheWindow) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    auto* From = Add<TPanel>(Form.get(), Bounds(0, 0, 100, 100));
    auto* To = Add<TPanel>(Form.get(), Bounds(150, 20, 200, 200));
    auto* Box = Add<TTestBox>(From, Bounds(5, 6, 40, 30));
    Form->Show();
    const HWND H = Box->Handle();
    SetCapture(H);
    ASSERT_EQ(SetTimer(H, 5, 60000), 5u);
    int Hooked = 0;
    TWndProc Old = SubclassWindow(H, [&](TMessage& M) {
        if (M.Msg == WM_USER + 1) ++Hooked;
        Old(M);
    });

    Box->SetParent(To);
    EXPECT_EQ(Box->Handle(), H);
    EXPECT_EQ(GetParent(H), To->Handle());
    EXPECT_EQ(GetCapture(), H);
    SendMessage(H, WM_USER + 1);
    EXPECT_EQ(Hooked, 1);
    TRect R;
    GetWindowRect(H, R);
    TPoint P = R.TopLeft();
    ::ScreenToClient(To->Handle(), P);
    EXPECT_EQ(P, TPoint(5, 6));
    EXPECT_EQ(Box->Parent(), To);
    EXPECT_EQ(To->ControlCount(), 1);
    EXPECT_EQ(From->ControlCount(), 0);
    EXPECT_EQ(KillTimer(H, 5), 1);  // the timer was still running
    ReleaseCapture();

    // A parent without a window cannot hold it: the window goes, and comes back with the parent's.
    auto* Loose = new TPanel(Form.get());
    Box->SetParent(Loose);
    EXPECT_FALSE(Box->HandleAllocated());
    EXPECT_FALSE(IsWindow(H));
    Loose->SetParent(Form.get());
    EXPECT_TRUE(Box->HandleAllocated());
    EXPECT_EQ(GetParent(Box->Handle()), Loose->Handle());
}

TEST(WinControl, AWindowMadeBeforeItHadAParentShowsWithItsNewParent) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    auto* Panel = Add<TPanel>(Form.get(), Bounds(0, 0, 200, 200));
    Form->Show();
    // A control that needs its window while it is being made, before it has a parent.
    auto* Early = new TTestBox(Form.get());
    const HWND H = Early->Handle();
    Early->SetParent(Panel);
    EXPECT_EQ(Early->Handle(), H);
    EXPECT_TRUE(IsWindowVisible(H));
    // A hidden one stays hidden.
    auto* Hidden = new TTestBox(Form.get());
    Hidden->SetVisible(false);
    (void)Hidden->Handle();
    Hidden->SetParent(Panel);
    EXPECT_FALSE(IsWindowVisible(Hidden->Handle()));
}

TEST(WinControl, AHiddenChildGetsItsWindowWhenItShowsOrItsHandleIsAskedFor) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    // A hidden page with a child on it, as a page control's pages not shown yet.
    auto* Page = new TPanel(Form.get());
    Page->SetVisible(false);
    Page->SetBounds(0, 0, 200, 200);
    Page->SetParent(Form.get());
    auto* OnPage = Add<TTestBox>(Page, Bounds(5, 6, 40, 30));
    EXPECT_FALSE(Page->HandleAllocated());
    EXPECT_FALSE(OnPage->HandleAllocated());

    Page->SetVisible(true);
    ASSERT_TRUE(Page->HandleAllocated());
    ASSERT_TRUE(OnPage->HandleAllocated());  // the visible children come with it
    EXPECT_EQ(GetParent(OnPage->Handle()), Page->Handle());
    EXPECT_TRUE(IsWindowVisible(OnPage->Handle()));
    // The page's window lies above the form's windows made before it, as the control list says.
    auto* Later = Add<TTestBox>(Form.get(), Bounds(0, 0, 50, 50));
    EXPECT_EQ(GetWindow(Form->Handle(), GW_CHILD), Later->Handle());
    EXPECT_EQ(GetWindow(Later->Handle(), GW_HWNDNEXT), Page->Handle());

    // Asking for a hidden control's handle makes its window, hidden.
    auto* Hidden = new TTestBox(Form.get());
    Hidden->SetVisible(false);
    Hidden->SetParent(Page);
    EXPECT_FALSE(Hidden->HandleAllocated());
    EXPECT_EQ(GetParent(Hidden->Handle()), Page->Handle());
    EXPECT_FALSE(IsWindowVisible(Hidden->Handle()));
}

TEST(WinControl, ParentHearsOfChildrenComingAndGoing) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Panel = Add<TRecordingPanel>(Form.get(), Bounds(0, 0, 200, 200));
    Panel->Aligned.clear();
    auto* Shape = new TTestShape(Form.get());
    Shape->SetParent(Panel);
    const std::vector<TRecordingPanel::TEntry> Inserted = {
        {CM_CONTROLLISTCHANGE, Shape, true, 0},
        {CM_CONTROLCHANGE, Shape, true, 1},
    };
    ASSERT_EQ(Panel->Log.size(), Inserted.size());
    for (size_t I = 0; I < Inserted.size(); ++I) {
        EXPECT_EQ(Panel->Log[I].Msg, Inserted[I].Msg) << I;
        EXPECT_EQ(Panel->Log[I].Control, Inserted[I].Control) << I;
        EXPECT_EQ(Panel->Log[I].Inserting, Inserted[I].Inserting) << I;
        EXPECT_EQ(Panel->Log[I].Count, Inserted[I].Count) << I;
    }
    // The layout knows which child arrived, and which one moved.
    ASSERT_FALSE(Panel->Aligned.empty());
    EXPECT_EQ(Panel->Aligned.front(), Shape);
    Panel->Aligned.clear();
    Shape->SetBounds(10, 10, 20, 20);
    ASSERT_EQ(Panel->Aligned.size(), 1u);
    EXPECT_EQ(Panel->Aligned.front(), Shape);

    Panel->Log.clear();
    Shape->SetParent(nullptr);
    const std::vector<TRecordingPanel::TEntry> Removed = {
        {CM_CONTROLCHANGE, Shape, false, 1},
        {CM_CONTROLLISTCHANGE, Shape, false, 1},
    };
    ASSERT_EQ(Panel->Log.size(), Removed.size());
    for (size_t I = 0; I < Removed.size(); ++I) {
        EXPECT_EQ(Panel->Log[I].Msg, Removed[I].Msg) << I;
        EXPECT_EQ(Panel->Log[I].Inserting, Removed[I].Inserting) << I;
        EXPECT_EQ(Panel->Log[I].Count, Removed[I].Count) << I;
    }
    EXPECT_EQ(Panel->ControlCount(), 0);
}

TEST(WinControl, ParentBackgroundShowsThroughAChild) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Back = Add<TTestBox>(Form.get(), Bounds(0, 0, 200, 100));
    Back->SetColor(clRed);
    auto* Spot = Add<TTestShape>(Back, Bounds(40, 10, 20, 20));
    Spot->SetColor(clLime);
    auto* Through = Add<TTestBox>(Back, Bounds(30, 5, 60, 40));
    Through->SetColor(clBlue);
    Through->SetControlStyle(Through->ControlStyle() | csParentBackground);
    auto* Plain = Add<TTestBox>(Back, Bounds(100, 5, 60, 40));
    Plain->SetColor(clBlue);
    Form->Show();
    for (TTestBox* C : {Back, Through, Plain}) C->Repaint();
    EXPECT_EQ(SurfacePixel(Through, 0, 0), 0xFF0000u);    // the parent's colour
    EXPECT_EQ(SurfacePixel(Through, 15, 10), 0x00FF00u);  // the parent's graphic child behind it
    EXPECT_EQ(SurfacePixel(Plain, 0, 0), 0x0000FFu);      // its own colour
}

TEST(WinControl, ConstraintsLimitTheUsersResizing) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(10, 10, 300, 200);
    Form->Constraints().SetMinWidth(200);
    Form->Constraints().SetMaxWidth(500);
    Form->Constraints().SetMinHeight(100);
    Form->Show();
    QWidget* W = Form->Widget();
    // The limits hold for the outer size, frame included.
    const int FrameY = Form->Height() - W->height();
    // The user drags the frame smaller, then larger than allowed.
    struct TCase { int Width, Height, ExpectedWidth, ExpectedHeight; };
    for (const TCase C : {TCase{50, 50, 200, 100}, TCase{900, 300, 500, 300 + FrameY}}) {
        W->resize(C.Width, C.Height);
        Application->ProcessMessages();
        EXPECT_EQ(Form->Width(), C.ExpectedWidth) << C.Width;
        EXPECT_EQ(Form->Height(), C.ExpectedHeight) << C.Width;
    }
    // A later change reaches the desktop too.
    Form->Constraints().SetMaxWidth(400);
    W->resize(900, 300);
    Application->ProcessMessages();
    EXPECT_EQ(Form->Width(), 400);
}

namespace {

// A control with a size grip in its bottom-right corner.
class TGripBox : public TTestBox {
public:
    using TTestBox::TTestBox;

protected:
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_NCHITTEST) {
            const TPoint P = ScreenToClient({GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
            if (P.X >= Width() - 10 && P.Y >= Height() - 10) {
                Message.Result = HTBOTTOMRIGHT;
                return;
            }
        }
        TTestBox::Dispatch(Message);
    }
};

} // namespace

TEST(WinControl, SizeGripStartsTheUsersResizingInsteadOfAClick) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 300, 200);
    auto* Grip = Add<TGripBox>(Form.get(), Bounds(0, 0, 100, 50));
    int Presses = 0;
    Grip->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Presses; };
    Form->Show();
    QWidget* W = Grip->Widget();
    auto Press = [&](QPoint Local) {
        QMouseEvent Down(QEvent::MouseButtonPress, QPointF(Local), QPointF(W->mapToGlobal(Local)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &Down);
        QMouseEvent Up(QEvent::MouseButtonRelease, QPointF(Local), QPointF(W->mapToGlobal(Local)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &Up);
    };
    Press(QPoint(20, 20));
    EXPECT_EQ(Presses, 1);
    Press(QPoint(95, 45));  // on the grip: the desktop sizes the window
    EXPECT_EQ(Presses, 1);
}
