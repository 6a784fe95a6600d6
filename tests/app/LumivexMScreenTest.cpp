// The main window on the offscreen platform: where each region is in the painted window, and a
// few pixels that only the right region paints.
#include "MainFormSupport.h"

#include "app/ColorScheme.h"
#include "app/Defaults.h"
#include "app/Globals.h"
#include "buttons/KitSpeedButton.h"
#include "imaging/PixMain.h"
#include "platform/win/Window.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// TColor keeps red in its lowest byte, so this is red 0x99, green 0x66, blue 0x33. It must differ
// from Toolbar, or a pixel could not tell which region painted it.
constexpr TColor Main = 0x336699;
constexpr TColor Toolbar = 0x445566;

// Swaps the byte order, 0x336699 becoming 0x996633. qRgb sets the alpha byte to 0xFF, and the last
// mask clears it so that the result compares equal to what Pixel returns.
QRgb Rgb(TColor C) {
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF) & 0xFFFFFF;
}

// SetUp paints the form once into Shot; the tests then compare rectangles from Area, all in Top's
// coordinates, and read single pixels of Shot at places worked out from them.
class MainFormScreen : public ::testing::Test {
protected:
    TMainFormFixture F;
    // Borrowed from F, which owns the form; F has to stay declared first because members are
    // initialised in that order.
    TLumivex1* M = F.Form.get();
    QWidget* Top = nullptr;
    QImage Shot;

    void SetUp() override {
        TGlobals G;
        SetDefaultColors(G);
        SetDefaultOptions(G);
        // Start and end colours are equal, so no blend between them can shift the colour, and one
        // pixel can be compared exactly.
        G.MainColor = Main;
        G.MainEndColor = Main;
        G.ToolbarColor = Toolbar;
        G.ToolbarEndColor = Toolbar;
        ApplyColors(M, G);
        M->PageControl1->SetActivePage(M->TabSheet1);  // as a picture opened leaves it
        M->Show();
        M->SetBounds(0, 0, 800, 600);
        // Lets pending resize and paint events run, so that the grab and the later rectangles see
        // the same layout.
        QApplication::processEvents();
        Top = GetWindowWidget(M->Handle());
        Shot = Top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A window's rectangle in the painted form.
    QRect Area(HWND Wnd) const {
        QWidget* W = GetWindowWidget(Wnd);
        return QRect(W->mapTo(Top, QPoint(0, 0)), W->size());
    }
    // A control without a window of its own has only a position relative to its parent, so the
    // parent's rectangle is found first: a parent at left 100 and a control at 5 give 105.
    QRect Area(TControl* C) const {
        if (auto* W = dynamic_cast<TWinControl*>(C)) return Area(W->Handle());
        const QRect Parent = Area(C->Parent());
        return QRect(Parent.left() + C->Left(), Parent.top() + C->Top(), C->Width(), C->Height());
    }
    QRgb Pixel(int X, int Y) const { return Shot.pixel(X, Y) & 0xFFFFFF; }
};

TEST_F(MainFormScreen, MenuToolbarAndStatusBarSpanTheWindow) {
    const int W = Shot.width(), H = Shot.height();
    const QRect Menu = Area(M->MenuBar());
    EXPECT_EQ(Menu.topLeft(), QPoint(0, 0));
    EXPECT_EQ(Menu.width(), W);
    EXPECT_GT(Menu.height(), 10);

    const QRect Dock = Area(M->StyDockPanel1);
    // QRect's bottom() and right() are the last row and column inside it: a menu 20 high at 0 ends
    // at 19, and its neighbour starts at 20.
    EXPECT_EQ(Dock.top(), Menu.bottom() + 1);
    EXPECT_EQ(Dock.left(), 0);
    EXPECT_EQ(Dock.width(), W);
    EXPECT_TRUE(Dock.contains(Area(M->StyToolBar1)));
    // The dock beyond the toolbar shows the toolbar colour.
    EXPECT_EQ(Pixel(W - 10, Dock.center().y()), Rgb(Toolbar));

    const QRect Status = Area(M->StatusBar1);
    EXPECT_EQ(Status.bottom(), H - 1);
    EXPECT_EQ(Status.left(), 0);
    EXPECT_EQ(Status.width(), W);
    ASSERT_EQ(M->StatusBar1->Panels()->Count(), 5);
    for (int I = 1; I < 5; ++I)
        EXPECT_EQ(M->StatusBar1->PanelRect(I).Left, M->StatusBar1->PanelRect(I - 1).Right) << I;
}

TEST_F(MainFormScreen, LeftPaneHoldsItsControlsTopToBottom) {
    const QRect Dock = Area(M->StyDockPanel1);
    const QRect Status = Area(M->StatusBar1);
    const QRect Pane = Area(M->Frame1);
    EXPECT_EQ(Pane.topLeft(), QPoint(0, Dock.bottom() + 1));
    EXPECT_EQ(Pane.bottom(), Status.top() - 1);
    EXPECT_EQ(Pane.width(), 259);

    const QRect Column[] = {Area(M->NavShCombo1), Area(M->NavShTree1), Area(M->NavShList1), Area(M->CMBFILTER),
                            Area(M->FPictBtn)};
    for (size_t I = 0; I < std::size(Column); ++I) {
        SCOPED_TRACE(I);
        EXPECT_TRUE(Pane.contains(Column[I]));
        if (I > 0) {
            // Strictly less, because the edges are inclusive: sharing even one row would be an
            // overlap, while a gap is allowed.
            EXPECT_LT(Column[I - 1].bottom(), Column[I].top());
        }
    }
    TKitSpeedButton* Row[] = {M->FPictBtn, M->FVideoBtn, M->FMusicBtn, M->FSoundBtn, M->FTextBtn,
                              M->FZipBtn,  M->FAllBtn,   M->FldrBtn,   M->ScrollBtn};
    // Row[0] is also Column[4], whose place in the pane is already checked, so the loop starts
    // with the second button.
    for (size_t I = 1; I < std::size(Row); ++I) {
        EXPECT_EQ(Area(Row[I]).top(), Column[4].top());
        EXPECT_LT(Area(Row[I - 1]).right(), Area(Row[I]).left());
        EXPECT_TRUE(Pane.contains(Area(Row[I])));
    }
    // Below the buttons the pane shows its own colour.
    EXPECT_EQ(Pixel(Pane.center().x(), Pane.bottom() - 4), Rgb(Main));
}

TEST_F(MainFormScreen, SplitterThenThePagesWithTheirSevenTabs) {
    const QRect Pane = Area(M->Frame1);
    const QRect Splitter = Area(M->Splitter1);
    EXPECT_EQ(Splitter.left(), Pane.right() + 1);
    EXPECT_EQ(Splitter.width(), 3);
    EXPECT_EQ(Splitter.top(), Pane.top());
    EXPECT_EQ(Splitter.height(), Pane.height());

    const QRect Pages = Area(M->PageControl1);
    EXPECT_EQ(Pages.left(), Splitter.right() + 1);
    EXPECT_EQ(Pages.top(), Pane.top());
    // The pages take the client area to its right edge and down to the status bar.
    const QRect Status = Area(M->StatusBar1);
    EXPECT_EQ(Pages.right(), Status.right());
    EXPECT_EQ(Pages.bottom() + 1, Status.top());

    const char* const Captions[] = {"Pictures",  "ThumbNails",     "Multimedia",  "Slide Show",
                                    "Organize", "Text/Documents", "Distribution"};
    TStyPageControl* P = M->PageControl1;
    ASSERT_EQ(P->TabCount(), 7);
    for (int I = 0; I < 7; ++I) {
        SCOPED_TRACE(Captions[I]);
        EXPECT_EQ(P->PageOfTab(I)->Caption(), Captions[I]);
        const TRect Tab = P->TabRect(I);
        EXPECT_LT(Tab.Bottom, 30);
        if (I > 0) {
            // A TRect's Right lies just past the tab, so neighbours that touch have equal values
            // here.
            EXPECT_GE(Tab.Left, P->TabRect(I - 1).Right);
        }
    }
    const TRect Last = P->TabRect(6);
    // Needed by the pixel check below, which samples halfway between the last tab and the right
    // edge: with Right 500 in a width of 538, that is x 519 within the pages.
    EXPECT_LT(Last.Right, Pages.width());
    // Right of the last tab the strip shows the tab background colour.
    EXPECT_EQ(Pixel(Pages.left() + (Last.Right + Pages.width()) / 2, Pages.top() + 3), Rgb(Main));
    // The Pictures page is in front, with its toolbar over the picture.
    EXPECT_EQ(P->ActivePage(), M->TabSheet1);
    EXPECT_TRUE(Pages.contains(Area(M->StyDockPanel2)));
    EXPECT_LT(Area(M->StyDockPanel2).bottom(), Area(M->Image1).top());
}

} // namespace
