// Status bar panels, track bar, up-down and page control.
#include "ui/ComCtrls.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"
#include "ui/StdCtrlsEdit.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

TEST(TStatusBar, PanelsHoldTextAndLieSideBySide) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 200);
    auto* Bar = new TStatusBar(Form.get());
    Bar->SetParent(Form.get());
    const int Widths[] = {100, 60, 80};
    for (int W : Widths)
        Bar->Panels()->Add()->SetWidth(W);
    Bar->Panels()->Items(1)->SetText("640 x 480");
    EXPECT_EQ(Bar->Panels()->Items(1)->Text(), "640 x 480");
    EXPECT_EQ(Bar->Panels()->Items(2)->Index(), 2);
    EXPECT_EQ(Bar->Align(), alBottom);
    EXPECT_EQ(Bar->Width(), Form->ClientWidth());
    EXPECT_EQ(Bar->PanelRect(0).Left, 0);
    EXPECT_EQ(Bar->PanelRect(1).Left, 100);
    EXPECT_EQ(Bar->PanelRect(1).Right, 160);
    // The last panel reaches the grip.
    EXPECT_EQ(Bar->PanelRect(2).Right, Bar->ClientWidth() - 16);
    Bar->SetSizeGrip(false);
    EXPECT_EQ(Bar->PanelRect(2).Right, Bar->ClientWidth());
    EXPECT_THROW(Bar->Panels()->Items(3), EListError);

    // The text is painted inside its panel.
    TBitmap Image(Bar->Width(), Bar->Height());
    Bar->Font()->SetColor(clBlack);
    Bar->SetColor(clWhite);
    Bar->Perform(WM_PAINT, static_cast<WPARAM>(Image.Canvas()->Handle()), 0);
    // Text pixels: not the white background (the bevels lie on the panels' edges).
    auto Inked = [&](int X0, int X1) {
        int N = 0;
        for (int X = X0; X < X1; ++X)
            for (int Y = 4; Y < Bar->Height() - 3; ++Y)
                if (ColorToRGB(Image.Canvas()->Pixels(X, Y)) != RGB(255, 255, 255)) ++N;
        return N;
    };
    EXPECT_GT(Inked(103, 157), 10);
    EXPECT_EQ(Inked(3, 97), 0);
}

// In a bar too narrow for every panel the last one (the main window's clock) keeps its width and
// shows its text whole: the panels before it are cut where it begins.
TEST(TStatusBar, TheLastPanelShowsWholeInANarrowBar) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Bar = new TStatusBar(Form.get());
    Bar->SetParent(Form.get());
    for (int W : {100, 60, 80}) Bar->Panels()->Add()->SetWidth(W);
    Form->SetClientWidth(216);  // 200 for the panels beside the grip
    ASSERT_EQ(Bar->ClientWidth(), 216);
    const auto Span = [&](int I) { return std::pair(Bar->PanelRect(I).Left, Bar->PanelRect(I).Right); };
    EXPECT_EQ(Span(0), std::pair(0, 100));
    EXPECT_EQ(Span(1), std::pair(100, 120));
    EXPECT_EQ(Span(2), std::pair(120, 200));
    Form->SetClientWidth(86);  // narrower than the last panel: it takes what there is
    EXPECT_EQ(Span(0), std::pair(0, 0));
    EXPECT_EQ(Span(2), std::pair(0, 70));

    Form->SetClientWidth(216);
    const std::string Clock = "12:58:58";
    Bar->Panels()->Items(2)->SetText(Clock);
    Bar->Font()->SetColor(clBlack);
    Bar->SetColor(clWhite);
    TBitmap Image(Bar->Width(), Bar->Height());
    Bar->Perform(WM_PAINT, static_cast<WPARAM>(Image.Canvas()->Handle()), 0);
    Image.Canvas()->Font()->Assign(Bar->Font());
    const int TextRight = 120 + 2 + Image.Canvas()->TextWidth(Clock);
    ASSERT_LT(TextRight, 200);
    // Ink up to the text's right end, whose last column lies within its last few pixels (the
    // panel's bevel lies on its edges).
    int Rightmost = 0;
    for (int X = 122; X < 198; ++X)
        for (int Y = 4; Y < Bar->Height() - 3; ++Y)
            if (ColorToRGB(Image.Canvas()->Pixels(X, Y)) != RGB(255, 255, 255)) Rightmost = X;
    EXPECT_GE(Rightmost, TextRight - 4);
    EXPECT_LE(Rightmost, TextRight);
}

TEST(TTrackBar, PositionClampedAndOnChangeForEveryChange) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Track = new TTrackBar(Form.get());
    Track->SetParent(Form.get());
    Track->SetMin(1);
    Track->SetMax(15);
    std::vector<int> Seen;
    Track->OnChange = [&](TObject*) { Seen.push_back(Track->Position()); };
    for (int P : {5, 40, 15, -2})
        Track->SetPosition(P);
    EXPECT_EQ(Seen, (std::vector<int>{5, 15, 1}));
    auto* Slider = Track->Widget()->findChild<QSlider*>();
    ASSERT_NE(Slider, nullptr);
    EXPECT_EQ(Slider->value(), 1);
    Slider->setValue(7); // the user's move
    EXPECT_EQ(Track->Position(), 7);
    EXPECT_EQ(Seen.back(), 7);
}

// A unit with tick and bevel enums of the framework's names, as the styled controls have: code
// that uses it unqualified must not find the framework's too.
namespace StyledTicks {
enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum TBevelLook : uint8_t { bsLowered, bsRaised, bsBox };
}  // namespace StyledTicks

namespace StyledUnitUser {
using namespace StyledTicks;

TEST(TTrackBar, TickEnumsLeaveTheirNamesToOtherUnits) {
    const TTickStyle Own = tsManual;
    const TBevelLook Look = bsBox;
    EXPECT_EQ(Own, StyledTicks::tsManual);
    EXPECT_EQ(Look, StyledTicks::bsBox);
    EXPECT_EQ(TTickMark{tmBoth}, StyledTicks::tmBoth);

    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Track = new TTrackBar(Form.get());
    Track->SetParent(Form.get());
    auto* Slider = Track->Widget()->findChild<QSlider*>();
    ASSERT_NE(Slider, nullptr);
    Track->SetTickMarks(ComCtrls::tmBoth);
    EXPECT_EQ(Slider->tickPosition(), QSlider::TicksBothSides);
    Track->SetTickStyle(ComCtrls::tsNone);
    EXPECT_EQ(Slider->tickPosition(), QSlider::NoTicks);
}

}  // namespace StyledUnitUser

TEST(TUpDown, StepsWrapAndShowInTheAssociate) {
    TUpDown Up(nullptr);
    TEdit Edit(nullptr);
    Up.SetMax(3);
    Up.SetAssociate(&Edit);
    Up.SetPosition(2);
    EXPECT_EQ(Edit.Text(), "2");
    Up.Click(btNext);
    Up.Click(btNext);
    EXPECT_EQ(Up.Position(), 3);
    Up.SetWrap(true);
    Up.Click(btNext);
    EXPECT_EQ(Up.Position(), 0);
    Up.OnChanging = [](TObject*, bool& Allow) { Allow = false; };
    Up.Click(btPrev);
    EXPECT_EQ(Up.Position(), 0);
    Up.SetAssociate(nullptr);
}

TEST(TPageControl, ActivePageShowsOneSheetAndUserChangesAsk) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 400, 300);
    auto* Pages = new TPageControl(Form.get());
    Pages->SetParent(Form.get());
    Pages->SetBounds(0, 0, 300, 200);
    TTabSheet* Sheet[3];
    std::vector<std::string> Events;
    for (int I = 0; I < 3; ++I) {
        Sheet[I] = new TTabSheet(Form.get());
        Sheet[I]->SetCaption("Page " + std::to_string(I));
        Sheet[I]->SetPageControl(Pages);
        Sheet[I]->OnShow = [&Events, I](TObject*) { Events.push_back("show" + std::to_string(I)); };
        Sheet[I]->OnHide = [&Events, I](TObject*) { Events.push_back("hide" + std::to_string(I)); };
    }
    EXPECT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->ActivePage(), Sheet[0]);
    Pages->SetActivePage(Sheet[2]);
    EXPECT_TRUE(Sheet[2]->Visible());
    EXPECT_FALSE(Sheet[0]->Visible());
    EXPECT_EQ(Pages->ActivePageIndex(), 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"show2", "hide0"}));
    // The sheet fills the page area below the tabs.
    EXPECT_GT(Sheet[2]->Top(), Pages->TabHeight() - 1);
    EXPECT_GT(Sheet[2]->Width(), 250);

    int Changes = 0;
    bool Allow = false;
    Pages->OnChanging = [&](TObject*, bool& A) { A = Allow; };
    Pages->OnChange = [&](TObject*) { ++Changes; };
    Pages->SelectNextPage(true);
    EXPECT_EQ(Pages->ActivePage(), Sheet[2]);
    Allow = true;
    Sheet[1]->SetTabVisible(false);
    Pages->SelectNextPage(true); // wraps to page 0
    EXPECT_EQ(Pages->ActivePage(), Sheet[0]);
    EXPECT_EQ(Changes, 1);
    // A click on a tab switches too.
    const TRect Tab = Pages->TabRect(2);
    ASSERT_FALSE(Tab.IsEmpty());
    EXPECT_TRUE(Pages->TabRect(1).IsEmpty());
    SendMessage(Pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Tab.Left + 3, Tab.Top + 3));
    SendMessage(Pages->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(Tab.Left + 3, Tab.Top + 3));
    EXPECT_EQ(Pages->ActivePage(), Sheet[2]);
    // A freed sheet leaves the control.
    Sheet[2]->Free();
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_NE(Pages->ActivePage(), nullptr);
}

TEST(TProgressBar, FillsItsShareOfTheBar) {
    TProgressBar Bar(nullptr);
    Bar.SetBounds(0, 0, 102, 12);
    Bar.SetSmooth(true);
    Bar.SetMax(50);
    Bar.SetPosition(80);
    EXPECT_EQ(Bar.Position(), 50);
    Bar.SetPosition(25);
    TBitmap Out(102, 12);
    Bar.Perform(WM_PAINT, static_cast<WPARAM>(Out.Canvas()->Handle()), 0);
    const COLORREF Highlight = ColorToRGB(clHighlight);
    EXPECT_EQ(ColorToRGB(Out.Canvas()->Pixels(10, 6)), Highlight);
    EXPECT_EQ(ColorToRGB(Out.Canvas()->Pixels(49, 6)), Highlight);
    EXPECT_NE(ColorToRGB(Out.Canvas()->Pixels(53, 6)), Highlight);
}
