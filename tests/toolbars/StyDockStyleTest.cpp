// Dock panels and toolbars with their stylers: which styler is in effect, the broadcast, and
// the panel's and separator's painting.
#include "DockTestSupport.h"

#include "platform/win/WindowSurface.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"
#include "ui/Graphics.h"

#include <QImage>

namespace {

class DockStyle : public DockTest {
protected:
    void SetUp() override {
        Styler = new TCustomStyToolBarStyler(Root.get());
        P = MakePanel();
        T = MakeToolBar();
        T->SetParent(P);
    }
    TCustomStyToolBarStyler* Styler = nullptr;
    TStyDockPanel* P = nullptr;
    TStyToolBar* T = nullptr;
};

TEST_F(DockStyle, ToolBarsFollowThePanelsStyler) {
    EXPECT_NE(P->CurrentStyler(), nullptr);
    EXPECT_EQ(T->CurrentStyler(), P->CurrentStyler());
    P->SetToolBarStyler(Styler);
    EXPECT_EQ(P->CurrentStyler(), Styler);
    EXPECT_EQ(T->CurrentStyler(), Styler);
    Styler->DockColor()->SetColor(clRed);
    Styler->Color()->SetColor(clBlue);
    EXPECT_EQ(P->Color(), clRed);
    EXPECT_EQ(T->Color(), clBlue);
    // On any other parent the toolbar leaves the panel's styler.
    auto* Form = new TForm(Root.get());
    T->SetParent(Form);
    EXPECT_FALSE(T->ParentStyler());
    EXPECT_NE(T->CurrentStyler(), Styler);
    // ParentStyler True takes the last panel's styler again, even away from it.
    T->SetParentStyler(true);
    EXPECT_EQ(T->CurrentStyler(), Styler);
}

TEST_F(DockStyle, FreedStylerFallsBackToTheOwnOne) {
    TCustomStyToolBarStyler* Own = P->CurrentStyler();
    P->SetToolBarStyler(Styler);
    Styler->Free();
    EXPECT_EQ(P->ToolBarStyler(), nullptr);
    EXPECT_EQ(P->CurrentStyler(), Own);
    EXPECT_NE(T->CurrentStyler(), nullptr);
    EXPECT_EQ(T->ToolBarStyler(), Own);
    P->SetToolBarStyler(nullptr);
    P->SetToolBarStyler(nullptr);
    EXPECT_EQ(P->CurrentStyler(), Own);
}

// Without a drag grip the controls start 2 pixels in.
// The panel's styled popup menu takes the menu styler in effect: on assignment, when the
// panel's styler changes, and when the styler's menu styler is set or freed. A plain popup menu
// is kept as it is, also when set through the framework's writer.
TEST_F(DockStyle, PopupMenuFollowsTheMenuStylerInEffect) {
    auto* Menu = new TStyPopupMenu(Root.get());
    P->SetPopupMenu(Menu);
    EXPECT_EQ(P->PopupMenu(), Menu);
    EXPECT_EQ(Menu->MenuStyler(), P->CurrentStyler()->CurrentMenuStyler());
    P->SetToolBarStyler(Styler);
    EXPECT_EQ(Menu->MenuStyler(), Styler->CurrentMenuStyler());
    auto* Assigned = new TStyMenuStyler(Root.get());
    Styler->SetStyMenuStyler(Assigned);
    EXPECT_EQ(Menu->MenuStyler(), Assigned);
    Assigned->Free();
    EXPECT_EQ(Styler->StyMenuStyler(), nullptr);
    EXPECT_EQ(Menu->MenuStyler(), Styler->CurrentMenuStyler());
    auto* Plain = new TPopupMenu(Root.get());
    static_cast<TControl*>(P)->SetPopupMenu(Plain);
    EXPECT_EQ(P->PopupMenu(), Plain);
}

TEST_F(DockStyle, GripStyleNoneMovesTheControlsToTheStart) {
    P->SetToolBarStyler(Styler);
    ASSERT_EQ(T->ToolBarControl(0)->Left(), 9);
    Styler->SetDragGripStyle(StyToolBar::dsNone);
    EXPECT_EQ(T->ToolBarControl(0)->Left(), 2);
    EXPECT_EQ(T->FullLength(), 93);
}

TEST_F(DockTest, FlatDockColourAndTiledBackground) {
    auto* Styler = new TCustomStyToolBarStyler(Root.get());
    Styler->DockColor()->SetColor(0x00336699);
    Styler->DockColor()->SetColorTo(clNone);
    TBitmap Tile(10, 10);
    Tile.Canvas()->Brush()->SetColor(clWhite);
    Tile.Canvas()->FillRect(TRect(0, 0, 10, 10));
    Tile.Canvas()->SetPixels(0, 0, clRed);
    Styler->SetBackGround(&Tile);
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 200, 100);
    TStyDockPanel* P = MakePanel(daTop, 40, 31);
    P->SetParent(Form);
    P->SetAlign(alNone);
    P->SetBounds(0, 0, 40, 31);
    P->SetToolBarStyler(Styler);
    MakeToolBar(60, 29)->SetParent(P);  // one row of 29: the panel is 31 high
    Form->Show();
    P->Repaint();
    TBitmap* Buffer = P->GetBackgroundBuffer();
    ASSERT_EQ(Buffer->Width(), 40);
    ASSERT_EQ(Buffer->Height(), 31);
    EXPECT_EQ(Buffer->Canvas()->Pixels(0, 0), 0x00336699);
    EXPECT_EQ(Buffer->Canvas()->Pixels(39, 30), clWhite);  // the last tile row reaches the edge
    for (int Y : {1, 11, 21})
        for (int X : {1, 11, 21, 31}) EXPECT_EQ(Buffer->Canvas()->Pixels(X, Y), clRed) << X << "," << Y;
    EXPECT_EQ(Buffer->Canvas()->Pixels(1, 2), clWhite);
    const QImage Shown = GetWindowSurface(P->Handle())->copy(0, 0, 40, 31);
    EXPECT_EQ(At(Shown, 0, 0), 0x00336699);
    EXPECT_EQ(At(Shown, 21, 21), clRed);
}

// The panel's picture keeps its bitmap through a shrink: the toolbars see only what the last
// paint drew, never what an earlier, wider paint left beyond the panel's edge.
TEST_F(DockTest, BackgroundPixelsAreThoseOfTheLastPaint) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 400, 100);
    TStyDockPanel* P = MakePanel(daTop, 300, 31);
    P->SetParent(Form);
    P->SetAlign(alNone);
    MakeToolBar(60, 29)->SetParent(P);  // one row of 29: the panel is 31 high
    Form->Show();
    TGradientBackground* Dock = P->CurrentStyler()->DockColor();
    Dock->SetColorTo(clNone);
    struct TCase {
        int Width;
        TColor Colour;
    };
    for (const TCase& Case : {TCase{300, 0x00336699}, {100, 0x00102030}, {300, 0x00405060}}) {
        P->SetWidth(Case.Width);
        ASSERT_EQ(P->Height(), 31);
        Dock->SetColor(Case.Colour);
        P->Repaint();
        TColor Colour = clNone;
        EXPECT_TRUE(P->BackgroundPixel(Case.Width - 1, 30, Colour)) << Case.Width;
        EXPECT_EQ(Colour, Case.Colour) << Case.Width;
        EXPECT_FALSE(P->BackgroundPixel(Case.Width, 0, Colour)) << Case.Width;
        EXPECT_FALSE(P->BackgroundPixel(0, 31, Colour)) << Case.Width;
        EXPECT_FALSE(P->BackgroundPixel(-1, 0, Colour)) << Case.Width;
        EXPECT_EQ(At(GetWindowSurface(P->Handle())->copy(), Case.Width - 1, 0), Case.Colour) << Case.Width;
    }
}

// The etched line: LineColor from 3 below the top to 3 above the bottom (end excluded), white
// one pixel right and down.
TEST_F(DockTest, SeparatorPaintsAnEtchedLine) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 400, 100);
    TStyDockPanel* P = MakePanel();
    P->SetParent(Form);
    Form->Show();
    auto* T = new TStyToolBar(Root.get());
    T->SetParent(P);
    auto* S = new TStyToolBarSeparator(Root.get());
    S->SetLineColor(clBlue);
    S->SetParent(T);
    ASSERT_EQ(S->Left(), 9);
    ASSERT_EQ(S->Height(), 22);
    T->Repaint();
    const QImage Face = GetWindowSurface(T->Handle())->copy();
    const int X = 9 + 5, Top = S->Top();
    EXPECT_EQ(At(Face, X, Top + 3), clBlue);
    EXPECT_EQ(At(Face, X, Top + 18), clBlue);
    EXPECT_NE(At(Face, X, Top + 19), clBlue);
    EXPECT_NE(At(Face, X, Top + 2), clBlue);
    EXPECT_EQ(At(Face, X + 1, Top + 4), clWhite);
    EXPECT_EQ(At(Face, X + 1, Top + 19), clWhite);
}

}  // namespace
