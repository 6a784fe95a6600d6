#include "MainFormSupport.h"

#include "buttons/KitSpeedButton.h"
#include "imaging/PixMain.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellCombo.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/OcxGradient.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TExtent {
    int Width, Height;
};
TExtent SizeOf(const TControl* C) {
    return {C->Width(), C->Height()};
}
bool operator==(TExtent A, TExtent B) {
    return A.Width == B.Width && A.Height == B.Height;
}
std::ostream& operator<<(std::ostream& Out, TExtent S) {
    return Out << S.Width << "x" << S.Height;
}

// A control's place among its parent's controls: the last lies on top.
int IndexIn(const TWinControl* Parent, const TControl* Control) {
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (Parent->Controls(I) == Control) return I;
    return -1;
}

// Outer sizes of the form: the frame of the pages fills the client area right of the splitter and
// below the toolbars down to the status bar; what lies in it follows the frame.
struct TResizeCase {
    int W, H;
};

const TResizeCase ResizeCases[] = {{800, 600}, {1024, 768}, {1280, 1000}, {1200, 780}, {711, 561}};

// The area the pages' frame takes in the form as it is now.
TExtent PageArea(const TLumivex1* M) {
    return {M->ClientWidth() - M->Frame3->Left(), M->StatusBar1->Top() - M->Frame3->Top()};
}

}  // namespace

TEST(MainFormLayout, ResizeRulesFollowTheClientArea) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    // The page in front is the Multimedia page itself, or another one.
    for (TStyTabSheet* Front : {M->TabSheet1, M->TabSheet3})
    for (const TResizeCase& C : ResizeCases) {
        SCOPED_TRACE(testing::Message() << C.W << " x " << C.H << " " << Front->Name());
        M->PageControl1->SetActivePage(Front);
        M->SetBounds(10, 20, C.W, C.H);
        ASSERT_EQ(M->Frame1->Width(), 259);
        const TExtent Area = PageArea(M);
        EXPECT_EQ(M->StatusBar1->Top() + M->StatusBar1->Height(), M->ClientRect().Bottom);
        EXPECT_EQ(M->Frame3->Left(), 262);
        EXPECT_EQ(SizeOf(M->Frame3), Area);
        EXPECT_EQ(SizeOf(M->PageControl1), Area);
        const TExtent Pages{Area.Width, Area.Height - 35};
        for (const TControl* Frame : {static_cast<TControl*>(M->Frame4), static_cast<TControl*>(M->Frame5),
                                      static_cast<TControl*>(M->Frame6)})
            EXPECT_EQ(SizeOf(Frame), Pages) << Frame->Name();
        EXPECT_EQ(SizeOf(M->Image1), (TExtent{Area.Width - 14, Area.Height - 58}));
        const int ShellListHeight = Area.Height - 245;
        EXPECT_EQ(M->NavShList1->Height(), ShellListHeight);
        // The filter combo follows the list, the button row the combo.
        const int FilterTop = M->NavShList1->Top() + ShellListHeight + 2;
        EXPECT_EQ(M->CMBFILTER->Top(), FilterTop);
        for (const TControl* B : {M->FPictBtn, M->FVideoBtn, M->FMusicBtn, M->FSoundBtn, M->FTextBtn, M->FZipBtn,
                                  M->FAllBtn, M->FldrBtn, M->ScrollBtn})
            EXPECT_EQ(B->Top(), FilterTop + M->CMBFILTER->Height() + 3) << B->Name();
        // Controls of the pages sized from their panels.
        const TExtent P = Pages;
        EXPECT_EQ(SizeOf(M->MediaPlayer1), (TExtent{P.Width - 5, P.Height - 30}));
        // The position bar keeps a usable width in a narrow window and lies over the player.
        EXPECT_GE(M->TrackBar2->Width(), 200);
        EXPECT_GE(M->TrackBar2->Left(), 0);
        EXPECT_LE(M->TrackBar2->Left() + M->TrackBar2->Width(), P.Width);
        EXPECT_GT(IndexIn(M->Frame6, M->TrackBar2), IndexIn(M->Frame6, M->MediaPlayer1));
        EXPECT_EQ(SizeOf(M->TreeView2), (TExtent{P.Width - 48, P.Height - 70}));
        EXPECT_EQ(SizeOf(M->TreeView1), (TExtent{P.Width - 300, P.Height - 100}));
        // The editing panel ends 6 pixels left of the button column (34 from the right).
        EXPECT_EQ(M->Frame5a->Left() + M->Frame5a->Width(), P.Width - 34 - 6);
        EXPECT_EQ(M->Label10->Left() + M->Label10->Width(), P.Width - 2);
        // The slide show column starts 25 right of the list.
        const int Column = M->TreeView1->Left() + P.Width - 300 + 25;
        for (const TControl* Ctl : {static_cast<TControl*>(M->Label4), static_cast<TControl*>(M->CMBSSTIME),
                                    static_cast<TControl*>(M->SlideViewBtn), static_cast<TControl*>(M->Label9)})
            EXPECT_EQ(Ctl->Left(), Column) << Ctl->Name();
        EXPECT_EQ(M->SlideHelpBtn->Left(), M->SlideRunBtn->Left() + M->SlideRunBtn->Width() + 5);
        EXPECT_EQ(M->DSHelpBtn->Left(), M->DSOKBtn->Left() + M->DSOKBtn->Width() + 5);
        EXPECT_EQ(M->WinLeft, 10);
        EXPECT_EQ(M->WinTop, 20);
    }
}

TEST(MainFormLayout, TheDesignedFormAlreadyFollowsTheRules) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    ASSERT_EQ(M->Width(), 711);
    ASSERT_EQ(M->Height(), 561);
    EXPECT_EQ(SizeOf(M->Frame3), PageArea(M));
    EXPECT_EQ(SizeOf(M->Image1), (TExtent{PageArea(M).Width - 14, PageArea(M).Height - 58}));
    EXPECT_EQ(M->NavShList1->Height(), PageArea(M).Height - 245);
}

// The user cannot make the window smaller than designed, where everything still has its room; a
// smaller size asked for (a remembered one, say) gives the designed size.
TEST(MainFormLayout, TheWindowIsNeverSmallerThanDesigned) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    MINMAXINFO Info{};
    SendMessage(M->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.ptMinTrackSize.X, 711);
    EXPECT_EQ(Info.ptMinTrackSize.Y, 561);
    M->SetBounds(10, 20, 420, 300);
    EXPECT_EQ(M->Width(), 711);
    EXPECT_EQ(M->Height(), 561);
    EXPECT_GT(M->NavShList1->Height(), 200);
}

// Whatever the desktop's frame takes, the status bar shows whole below the pages: the shown form
// drawn at 1200 x 780 has the status bar's own pixels all along its row.
TEST(MainFormLayout, TheStatusBarShowsWholeBelowThePages) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->Show();
    M->SetBounds(0, 0, 1200, 780);
    M->StatusBar1->Panels()->Items(0)->SetText("status line");
    Application->ProcessMessages();
    const TRect Bar = M->StatusBar1->BoundsRect();
    const TRect Pages = M->Frame3->BoundsRect();
    EXPECT_EQ(Pages.Bottom, Bar.Top);
    EXPECT_EQ(Pages.Right, M->ClientWidth());
    const QImage Form = M->Widget()->grab().toImage();
    const QImage Own = M->StatusBar1->Widget()->grab().toImage();
    const QPoint Origin = M->StatusBar1->Widget()->mapTo(M->Widget(), QPoint(0, 0));
    ASSERT_EQ(Own.height(), Bar.Height());
    int Differing = 0;
    for (int Y = 0; Y < Own.height(); ++Y)
        for (int X = 0; X < Own.width(); ++X)
            if (Form.pixel(Origin + QPoint(X, Y)) != Own.pixel(X, Y)) ++Differing;
    EXPECT_EQ(Differing, 0);
}

TEST(MainFormLayout, ResizingWhileStartingUpKeepsTheRememberedPosition) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->WinLeft = 85;
    M->WinTop = 8;
    StartingUp = true;
    M->SetBounds(30, 40, 900, 700);
    StartingUp = false;
    EXPECT_EQ(M->WinLeft, 85);
    EXPECT_EQ(M->WinTop, 8);
    EXPECT_EQ(SizeOf(M->Frame3), PageArea(M));
}

TEST(MainFormLayout, SplitterDropsStayWhereTheyWereDropped) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->Show();
    M->SetBounds(0, 0, 800, 600);
    auto Drag = [&](int By) {
        TSplitter* S = M->Splitter1;
        S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 100));
        S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1 + By, 100));
        S->Perform(WM_LBUTTONUP, 0, MAKELPARAM(1 + By, 100));
    };
    struct {
        int By, Left;
    } const Moves[] = {{40, 299}, {-20, 279}, {0, 279}};
    for (const auto& Move : Moves) {
        SCOPED_TRACE(Move.By);
        Drag(Move.By);
        const int S = M->Splitter1->Left();
        EXPECT_EQ(S, Move.Left);
        EXPECT_EQ(M->Frame1->Width(), S);
        EXPECT_EQ(M->Frame3->Left(), S + 3);
        EXPECT_EQ(M->Frame3->Width(), M->ClientWidth() - S - 3);
        EXPECT_EQ(M->Image1->Width(), M->Frame3->Width() - 14);
        for (const TControl* C : {static_cast<TControl*>(M->NavShCombo1), static_cast<TControl*>(M->NavShTree1),
                                  static_cast<TControl*>(M->NavShList1), static_cast<TControl*>(M->CMBFILTER)})
            EXPECT_EQ(C->Width(), S - 6) << C->Name();
        EXPECT_EQ(M->CMBFILTER->Left(), 2);
    }
}

TEST(MainFormLayout, FirstVisitOfTheMultimediaPageLaysItOutOnce) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->SetBounds(0, 0, 800, 600);
    M->PageControl1->SetActivePage(M->TabSheet1);
    M->SlidePreviewLoading = true;
    M->PageControl1->SetActivePage(M->TabSheet4);
    EXPECT_FALSE(M->SlidePreviewLoading);
    ASSERT_TRUE(M->MediaLayoutPending);
    int Resizes = 0;
    M->OnResize = [&](TObject* Sender) {
        ++Resizes;
        M->FormResize(Sender);
    };
    M->PageControl1->SetActivePage(M->TabSheet3);
    EXPECT_FALSE(M->MediaLayoutPending);
    EXPECT_EQ(Resizes, 2);
    EXPECT_EQ(M->Width(), 800);
    M->PageControl1->SetActivePage(M->TabSheet1);
    M->PageControl1->SetActivePage(M->TabSheet3);
    EXPECT_EQ(Resizes, 2);
}

// A page shown for the first time after the window was resized is laid out for the size the
// window has: the distribution list fills its page, with its buttons to the right of it.
TEST(MainFormLayout, APageShownAfterAResizeFollowsTheWindowsSize) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    M->PageControl1->SetActivePage(M->TabSheet4);
    M->SetBounds(0, 0, 1280, 1000);
    M->PageControl1->SetActivePage(M->TabSheet7);
    const int PageWidth = M->Frame8->Width();
    ASSERT_GT(PageWidth, 1000);
    EXPECT_EQ(M->TreeView3->Width(), PageWidth - 200);
    EXPECT_EQ(M->DSCopyBtn->Left(), M->TreeView3->Left() + PageWidth - 200 + 10);
    EXPECT_EQ(M->DSText1->Width(), PageWidth - 200);
}

TEST(MainFormLayout, StretchButtonStretchesThePicture) {
    TMainFormFixture F;
    ASSERT_EQ(F.Form->Image1->PaintSizeMode(), smNormal);
    F.Form->TStrechViewBtn->OnClick(F.Form->TStrechViewBtn);
    EXPECT_EQ(F.Form->Image1->PaintSizeMode(), smStretch);
}
