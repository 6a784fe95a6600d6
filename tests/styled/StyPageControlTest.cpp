#include "styled/StyPageControl.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Exceptions.h"
#include "rtl/Math.h"
#include "ui/ComCtrlsRange.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form with a page control of fixed-size tabs (30 x 18 from (2, 2)) and its pages.
struct TPagesFixture {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TStyPageControl* Pages = nullptr;
    std::vector<TStyTabSheet*> Sheets;

    explicit TPagesFixture(std::vector<std::string> Captions, int Width = 240, int Height = 120) {
        Form->SetBounds(0, 0, Width + 40, Height + 40);
        Pages = new TStyPageControl(Form.get());
        Pages->SetParent(Form.get());
        Pages->SetBounds(0, 0, Width, Height);
        Pages->SetTabWidth(30);
        Pages->SetTabHeight(18);
        for (const std::string& Caption : Captions) Add(Caption);
        Form->Show();
    }
    TStyTabSheet* Add(const std::string& Caption) {
        auto* Sheet = new TStyTabSheet(Form.get());
        Sheet->SetName("Sheet" + std::to_string(Sheets.size() + 1));
        Sheet->SetCaption(Caption);
        Sheet->SetPageControl(Pages);
        Sheets.push_back(Sheet);
        return Sheet;
    }
    void Click(int X, int Y) {
        Pages->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
        Pages->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    }
    // The centre of a tab.
    static TPoint TabPoint(int TabIndex) { return TPoint(2 + 30 * TabIndex + 15, 10); }
    QRgb Pixel(int X, int Y) {
        Pages->Repaint();
        return GetWindowSurface(Pages->Handle())->pixel(X, Y) & 0xFFFFFF;
    }
};

}  // namespace

TEST(StyPageControl, PagesGetTabsTextsAndTheDefaultsStillUnset) {
    TPagesFixture F({"Pictures", "Thumbnails"});
    ASSERT_EQ(F.Pages->PageCount(), 2);
    EXPECT_EQ(F.Pages->TabCount(), 2);
    // The platform tab is sized from the caption without its last two characters, or with one
    // blank more when the tab has a close button.
    EXPECT_EQ(F.Pages->Tab(0), "Pictur");
    F.Sheets[0]->SetShowClose(true);
    EXPECT_EQ(F.Pages->Tab(0), "Pictures ");
    F.Sheets[1]->SetCaption("Ünïcödé");
    EXPECT_EQ(F.Pages->Tab(1), "Ünïcö");

    // A bold active font widens the active tab with blanks; they move with the active page.
    F.Sheets[1]->SetCaption("Thumbnails");
    F.Pages->ActiveFont()->SetStyle({fsBold});
    F.Pages->SetActivePage(F.Sheets[1]);
    EXPECT_GT(F.Pages->Tab(1).size(), std::string("Thumbnai").size());
    EXPECT_EQ(F.Pages->Tab(1).substr(0, 9), "Thumbnai ");
    F.Pages->SetActivePage(F.Sheets[0]);
    EXPECT_EQ(F.Pages->Tab(1), "Thumbnai");
    EXPECT_GT(F.Pages->Tab(0).size(), std::string("Pictures ").size());

    // Hidden tabs leave the tab index space.
    F.Sheets[0]->SetTabVisible(false);
    EXPECT_EQ(F.Pages->TabCount(), 1);
    EXPECT_EQ(F.Sheets[0]->TabIndex(), -1);
    EXPECT_EQ(F.Sheets[1]->TabIndex(), 0);
    EXPECT_EQ(F.Pages->PageOfTab(0), F.Sheets[1]);
    EXPECT_EQ(F.Sheets[0]->PageIndex(), 0);
}

TEST(StyPageControl, DefaultColoursGoOnlyToPagesThatStillHaveTheOldDefault) {
    TPagesFixture F({"A", "B", "C"});
    F.Sheets[1]->SetTabColor(0x0000FF);
    F.Sheets[2]->SetTextColor(0x00FF00);
    F.Sheets[2]->SetTabColorTo(0x123456);
    F.Pages->SetDefaultTabColor(0x102030);
    F.Pages->SetDefaultTextColor(0x405060);
    F.Pages->SetDefaultTabColorTo(0x708090);
    EXPECT_EQ(F.Sheets[0]->TabColor(), 0x102030);
    EXPECT_EQ(F.Sheets[1]->TabColor(), 0x0000FF);
    EXPECT_EQ(F.Sheets[2]->TabColor(), 0x102030);
    EXPECT_EQ(F.Sheets[0]->TextColor(), 0x405060);
    EXPECT_EQ(F.Sheets[2]->TextColor(), 0x00FF00);
    EXPECT_EQ(F.Sheets[1]->TabColorTo(), 0x708090);
    EXPECT_EQ(F.Sheets[2]->TabColorTo(), 0x123456);
    // A page added later takes the current defaults.
    TStyTabSheet* D = F.Add("D");
    EXPECT_EQ(D->TabColor(), 0x102030);
    EXPECT_EQ(D->TextColor(), 0x405060);
    EXPECT_EQ(D->TabColorTo(), 0x708090);
}

TEST(StyPageControl, WritingActivePageShowsThePageAndFiresOnChange) {
    TPagesFixture F({"A", "B", "C"});
    TPagesFixture Other({"X"});
    std::vector<int> Changes;
    std::vector<std::string> Shown;
    F.Pages->OnChange = [&](TObject*) { Changes.push_back(F.Pages->ActivePageIndex()); };
    for (TStyTabSheet* S : F.Sheets) {
        S->OnShow = [&, S](TObject*) { Shown.push_back("show " + S->Caption()); };
        S->OnHide = [&, S](TObject*) { Shown.push_back("hide " + S->Caption()); };
    }
    EXPECT_EQ(F.Pages->ActivePage(), nullptr);
    F.Pages->SetActivePage(F.Sheets[1]);
    F.Pages->SetActivePage(F.Sheets[2]);
    F.Pages->SetActivePage(F.Sheets[2]);  // already active: nothing
    EXPECT_EQ(Changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(Shown, (std::vector<std::string>{"show B", "show C", "hide B"}));
    EXPECT_EQ(F.Pages->TabIndex(), 2);
    EXPECT_TRUE(F.Sheets[2]->Visible());
    EXPECT_FALSE(F.Sheets[1]->Visible());

    // A page of another control changes nothing; null leaves no page active.
    F.Pages->SetActivePage(Other.Sheets[0]);
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[2]);
    F.Pages->SetActivePage(nullptr);
    EXPECT_EQ(F.Pages->ActivePage(), nullptr);
    EXPECT_EQ(F.Pages->TabIndex(), -1);
    EXPECT_FALSE(F.Sheets[2]->Visible());

    // A page whose tab is disabled cannot become active; the active one cannot be disabled.
    F.Sheets[0]->SetTabEnable(false);
    F.Pages->SetActivePage(F.Sheets[0]);
    EXPECT_EQ(F.Pages->ActivePage(), nullptr);
    F.Pages->SetActivePage(F.Sheets[1]);
    try {
        F.Sheets[1]->SetTabEnable(false);
        FAIL() << "disabling the active tab was accepted";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Can not disable active tab.");
    }
    EXPECT_TRUE(F.Sheets[1]->TabEnable());
}

TEST(StyPageControl, AClickSwitchesUnlessOnCanChangeRefuses) {
    TPagesFixture F({"A", "B", "C"});
    F.Pages->SetActivePage(F.Sheets[0]);
    std::vector<int> Changes;
    std::vector<std::pair<int, int>> Asked;
    bool Allow = false;
    F.Pages->OnChange = [&](TObject*) { Changes.push_back(F.Pages->ActivePageIndex()); };
    F.Pages->OnCanChange = [&](TObject*, int From, int To, bool& AllowChange) {
        Asked.emplace_back(From, To);
        AllowChange = Allow;
    };
    const TPoint Third = TPagesFixture::TabPoint(2);
    F.Click(Third.X, Third.Y);
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[0]);
    EXPECT_TRUE(Changes.empty());
    Allow = true;
    F.Click(Third.X, Third.Y);
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[2]);
    EXPECT_EQ(Changes, std::vector<int>{2});
    EXPECT_EQ(Asked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
    EXPECT_TRUE(F.Sheets[2]->Visible());
    EXPECT_FALSE(F.Sheets[0]->Visible());
}

TEST(StyPageControl, CtrlTabWrapsFromTheLastPageToTheFirst) {
    TPagesFixture F({"A", "B", "C"});
    F.Pages->SetActivePage(F.Sheets[2]);
    int Changes = 0;
    F.Pages->OnChange = [&](TObject*) { ++Changes; };
    F.Pages->SetFocus();
    TMessage Key{CM_DIALOGKEY, VK_TAB, 0, 0};
    SetKeyDown(VK_CONTROL, true);
    F.Form->Dispatch(Key);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[0]);
    EXPECT_EQ(Changes, 1);

    // An accelerator selects its page through the veto and OnChange.
    F.Sheets[1]->SetCaption("&Bbb");
    EXPECT_EQ(F.Pages->Perform(CM_DIALOGCHAR, 'B', 0), 1);
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[1]);
    EXPECT_EQ(Changes, 2);
}

TEST(StyPageControl, TabBorder3DGivesThePlatformsOwnTabs) {
    TPagesFixture F({"Pictures", "Text"});
    F.Pages->SetTabBorder3D(true);
    EXPECT_FALSE(F.Pages->OwnerDraw());
    EXPECT_EQ(F.Pages->Tab(0), "Pictures");
    F.Pages->SetTabBorder3D(false);
    EXPECT_TRUE(F.Pages->OwnerDraw());
    EXPECT_EQ(F.Pages->Tab(0), "Pictur");
}

TEST(StyPageControl, PageIndexMovesThePageAndItsTabAndChecksBothBounds) {
    TPagesFixture F({"Aaa", "Bbb", "Ccc"});
    F.Pages->SetActivePage(F.Sheets[0]);
    F.Sheets[0]->SetPageIndex(2);
    EXPECT_EQ(F.Pages->Pages(2), F.Sheets[0]);
    EXPECT_EQ(F.Pages->Tab(2), "A");
    EXPECT_EQ(F.Pages->TabIndex(), 2);
    for (int Bad : {3, -1}) {
        try {
            F.Sheets[1]->SetPageIndex(Bad);
            FAIL() << Bad << " accepted";
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), std::to_string(Bad) + " is an invalid PageIndex value.  PageIndex must be between 0 and 2");
        }
    }
    EXPECT_EQ(F.Pages->Pages(0), F.Sheets[1]);
}

TEST(StyPageControl, TheSplitLineCannotGoWithDotNetOrDelphiTabs) {
    TPagesFixture F({"A"});
    F.Pages->SetTabStyle(StyPages::tsDotNet);
    EXPECT_THROW(F.Pages->SetTabSplitLine(true), Exception);
    F.Pages->SetTabStyle(StyPages::tsClassic);
    F.Pages->SetTabSplitLine(true);
    EXPECT_TRUE(F.Pages->TabSplitLine());
}

// The close button of the active tab (34, 4)-(46, 15) with fixed tabs.
TEST(StyPageControl, TheCloseButtonClosesOnePagePerClick) {
    for (const bool DockSite : {false, true}) {
        SCOPED_TRACE(DockSite ? "dock site" : "no dock site");
        TPagesFixture F({"A", "B", "C", "D"});
        F.Pages->SetDockSite(DockSite);
        for (TStyTabSheet* S : F.Sheets) S->SetShowClose(true);
        F.Pages->SetActivePage(F.Sheets[1]);
        int Changes = 0;
        F.Pages->OnChange = [&](TObject*) { ++Changes; };
        F.Click(40, 10);
        EXPECT_EQ(F.Pages->PageCount(), 3);
        EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[2]);
        EXPECT_EQ(Changes, 1);
        ASSERT_EQ(F.Pages->ClosedPages().size(), 1u);
        EXPECT_EQ(F.Pages->ClosedPages()[0].first, "Sheet2");
        EXPECT_EQ(F.Sheets[1]->PageControl(), nullptr);

        // Released elsewhere: nothing closes.
        F.Pages->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
        F.Pages->Perform(WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
        EXPECT_EQ(F.Pages->PageCount(), 3);
    }
}

TEST(StyPageControl, ClosingAsksOnCanCloseAndTheLastPageLeavesNoneActive) {
    TPagesFixture F({"A", "B"});
    F.Sheets[0]->SetShowClose(true);
    F.Sheets[1]->SetShowClose(true);
    F.Pages->SetActivePage(F.Sheets[0]);
    bool CanClose = false;
    std::vector<std::string> Events;
    F.Sheets[0]->OnCanClose = [&](TObject*, bool& Can) { Can = CanClose; };
    F.Sheets[0]->OnClose = [&](TObject*) { Events.push_back("close"); };
    F.Click(10, 10);
    EXPECT_EQ(F.Pages->PageCount(), 2);
    CanClose = true;
    F.Click(10, 10);
    EXPECT_EQ(Events, std::vector<std::string>{"close"});
    EXPECT_EQ(F.Pages->ActivePage(), F.Sheets[1]);

    // With FreeOnClose the page goes; the only page leaves no page active.
    F.Pages->SetFreeOnClose(true);
    F.Click(10, 10);
    EXPECT_EQ(F.Pages->PageCount(), 0);
    EXPECT_EQ(F.Pages->ActivePage(), nullptr);
    EXPECT_EQ(F.Pages->TabIndex(), -1);
    EXPECT_EQ(F.Form->FindComponent("Sheet2"), nullptr);
    // A closed page kept in the list is forgotten when its form frees it.
    delete F.Sheets[0];
    EXPECT_TRUE(F.Pages->ClosedPages().empty());
}

// ---- Painting, on a small surface with fixed tabs and no captions ----

namespace {

constexpr TColor Back = 0x112233, Active = 0x4080C0, TabFill = 0x102030, Border = 0x0000FF, Sheet = 0xFF0000,
                 PageColor = 0x203040, Hover = 0x00A0F0, HoverBorder = 0x008000;

constexpr QRgb SurfaceRgb(TColor C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

// Three tabs (2-32, 32-62, 62-92 by 2-20) on a 120 x 60 control; the middle one active.
TPagesFixture& Coloured(TPagesFixture& F) {
    F.Pages->SetTabBackGroundColor(Back);
    F.Pages->SetActiveColor(Active);
    F.Pages->SetDefaultTabColor(TabFill);
    F.Pages->SetTabBorderColor(Border);
    F.Pages->SetTabSheetBorderColor(Sheet);
    for (TStyTabSheet* S : F.Sheets) S->SetColor(PageColor);
    F.Pages->SetActivePage(F.Sheets[1]);
    return F;
}

struct TPixelCase {
    const char* What;
    int X, Y;
    QRgb Expected;
};

void ExpectPixels(TPagesFixture& F, std::initializer_list<TPixelCase> Cases) {
    for (const TPixelCase& C : Cases) EXPECT_EQ(F.Pixel(C.X, C.Y), C.Expected) << C.What << " at " << C.X << "," << C.Y;
}

}  // namespace

TEST(StyTabStrip, ClassicTabsOnTop) {
    TPagesFixture F({"", "", ""}, 120, 60);
    Coloured(F);
    ExpectPixels(F, {
        {"strip left of the tabs", 1, 10, SurfaceRgb(Back)},
        {"strip right of the tabs", 110, 5, SurfaceRgb(Back)},
        {"inactive tab fill", 10, 10, SurfaceRgb(TabFill)},
        {"active tab fill", 45, 10, SurfaceRgb(Active)},
        {"active tab's left side", 32, 10, SurfaceRgb(Border)},
        {"active tab's top", 45, 1, SurfaceRgb(Border)},
        {"active tab's right side", 62, 10, SurfaceRgb(Border)},
        {"closed under an inactive tab", 10, 20, SurfaceRgb(Border)},
        {"open under the active tab", 45, 20, SurfaceRgb(PageColor)},
        {"page border right of the tabs", 100, 20, SurfaceRgb(Sheet)},
        {"page border left", 0, 40, SurfaceRgb(Sheet)},
        {"page border bottom", 60, 59, SurfaceRgb(Sheet)},
        {"page border right", 119, 40, SurfaceRgb(Sheet)},
        {"frame band left", 2, 40, SurfaceRgb(PageColor)},
        {"frame band top", 60, 22, SurfaceRgb(PageColor)},
        {"frame band right", 117, 40, SurfaceRgb(PageColor)},
        {"frame band bottom", 60, 57, SurfaceRgb(PageColor)},
    });
}

TEST(StyTabStrip, DotNetSeparatorsAndTheCloseButton) {
    TPagesFixture F({"", "", ""}, 120, 60);
    Coloured(F);
    F.Pages->SetTabStyle(StyPages::tsDotNet);
    F.Sheets[1]->SetShowClose(true);
    ExpectPixels(F, {
        // The tab just left of the active one has no separator; the last one of the row has.
        {"no separator before the active tab", 30, 10, SurfaceRgb(TabFill)},
        {"separator of the last tab", 90, 10, SurfaceRgb(Active)},
        {"separator of the last tab, second column", 89, 10, SurfaceRgb(Active)},
        {"inactive tab's bottom edge", 10, 20, SurfaceRgb(Border)},
        // The close button sits at (34, 6) on the active tab (lowered by LowerActive 2).
        {"close button border", 34, 6, 0x808080},
        {"close button fill", 35, 7, 0xFFFFFF},
        {"close button cross", 37, 13, 0x000000},
    });
}

TEST(StyTabStrip, HoveredTabTakesTheHoverColoursAndOutline) {
    TPagesFixture F({"", "", ""}, 120, 60);
    Coloured(F);
    F.Pages->SetTabHoverColor(Hover);
    F.Pages->SetTabHoverBorder(HoverBorder);
    F.Pages->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(70, 10));
    EXPECT_EQ(F.Pages->HoverTab(), 2);
    ExpectPixels(F, {
        {"hover fill", 75, 10, SurfaceRgb(Hover)},
        {"hover outline left", 62, 10, SurfaceRgb(HoverBorder)},
        {"hover outline top", 75, 1, SurfaceRgb(HoverBorder)},
        {"hover outline right", 92, 10, SurfaceRgb(HoverBorder)},
        {"other inactive tab", 10, 10, SurfaceRgb(TabFill)},
    });
    // Hovering the active tab draws no outline.
    F.Pages->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(45, 10));
    EXPECT_EQ(F.Pages->HoverTab(), 1);
    EXPECT_EQ(F.Pixel(32, 10), SurfaceRgb(Border));
    F.Pages->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(F.Pages->HoverTab(), -1);
}

TEST(StyTabStrip, AGradientPageGetsA16StepFrameAndA64StepBackground) {
    TPagesFixture F({""}, 120, 80);
    F.Sheets[0]->SetColor(0x000000);
    F.Sheets[0]->SetColorTo(0x0000FF);
    F.Pages->SetActivePage(F.Sheets[0]);
    // The frame's left band: 16 steps over the 80 rows, 5 rows each; red grows by 16 a step.
    EXPECT_EQ(F.Pixel(2, 40), SurfaceRgb(RGB(128, 0, 0)));
    EXPECT_EQ(F.Pixel(2, 76), SurfaceRgb(RGB(239, 0, 0)));
    // The solid band under the strip in the start colour.
    EXPECT_EQ(F.Pixel(60, 22), 0x000000u);
    // The page itself: 64 steps.
    TStyTabSheet* Page = F.Sheets[0];
    Page->Repaint();
    const QImage* Surface = GetWindowSurface(Page->Handle());
    const int H = Page->ClientHeight();
    const int Last = Surface->pixel(5, H - 1) & 0xFFFFFF;
    EXPECT_EQ(Last, static_cast<int>(SurfaceRgb(RGB(static_cast<uint8_t>(Round(63.0 * 255 / 64)), 0, 0))));
}

// ---- Tabs on every side, in rows or scrolled ----

namespace {

// The painted tabs' look on each side: the fills at the tabs' centres, the strip beyond them and
// the page frame on the far side, with the page inside the tabs.
struct TSideCase {
    TTabPosition Side;
    TPoint Strip;      // a strip point beyond the tabs
    TPoint FarFrame;   // inside the page border, on the side away from the tabs
};

TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

}  // namespace

TEST(StyTabStrip, TabsOnEachSideArePaintedThere) {
    const TSideCase Cases[] = {
        {tpTop, TPoint(110, 5), TPoint(60, 117)},
        {tpBottom, TPoint(110, 114), TPoint(60, 2)},
        {tpLeft, TPoint(5, 110), TPoint(117, 60)},
        {tpRight, TPoint(114, 110), TPoint(2, 60)},
    };
    for (const TSideCase& C : Cases) {
        SCOPED_TRACE(int(C.Side));
        TPagesFixture F({"", "", ""}, 120, 120);
        Coloured(F);
        F.Pages->SetTabPosition(C.Side);
        const TRect Tabs[] = {F.Pages->TabRect(0), F.Pages->TabRect(1), F.Pages->TabRect(2)};
        const TRect Page = F.Pages->DisplayRect();
        for (const TRect& T : Tabs) {
            EXPECT_FALSE(Overlap(T, Page));
            EXPECT_TRUE(TRect(0, 0, 120, 120).Contains(Centre(T)));
        }
        // The page lies inside the tabs: beyond the tabs' edge that faces it.
        switch (C.Side) {
            case tpTop: EXPECT_GE(Page.Top, Tabs[0].Bottom); break;
            case tpBottom: EXPECT_LE(Page.Bottom, Tabs[0].Top); break;
            case tpLeft: EXPECT_GE(Page.Left, Tabs[0].Right); break;
            case tpRight: EXPECT_LE(Page.Right, Tabs[0].Left); break;
        }
        ExpectPixels(F, {
            {"inactive tab fill", Centre(Tabs[0]).X, Centre(Tabs[0]).Y, SurfaceRgb(TabFill)},
            {"active tab fill", Centre(Tabs[1]).X, Centre(Tabs[1]).Y, SurfaceRgb(Active)},
            {"strip beyond the tabs", C.Strip.X, C.Strip.Y, SurfaceRgb(Back)},
            {"frame band away from the tabs", C.FarFrame.X, C.FarFrame.Y, SurfaceRgb(PageColor)},
        });
    }
}

TEST(StyTabStrip, AHighlightedTabIsDrawnInTheHighlightColour) {
    TPagesFixture F({"", "", ""}, 120, 60);
    Coloured(F);
    F.Sheets[2]->SetHighlighted(true);
    EXPECT_TRUE(F.Pages->Highlighted(2));
    EXPECT_FALSE(F.Pages->Highlighted(0));
    const COLORREF Lit = ColorToRGB(clHighlight);
    EXPECT_EQ(F.Pixel(75, 10), SurfaceRgb(Lit));
    EXPECT_EQ(F.Pixel(10, 10), SurfaceRgb(TabFill));
    // The highlight stays with the page when its tab moves, and goes when it is cleared.
    F.Sheets[2]->SetPageIndex(0);
    EXPECT_TRUE(F.Pages->Highlighted(0));
    F.Sheets[2]->SetHighlighted(false);
    EXPECT_EQ(F.Pixel(10, 10), SurfaceRgb(TabFill));
}

TEST(StyTabStrip, TabsThatDoNotFitScrollWithArrowsAtTheRowsEnd) {
    // Five 30-pixel tabs on a 100-pixel control: 150 pixels of tabs in a row of 96.
    TPagesFixture F({"", "", "", "", ""}, 100, 60);
    F.Pages->SetActivePage(F.Sheets[0]);
    ASSERT_TRUE(F.Pages->TabsScroll());
    TUpDown* Arrows = nullptr;
    for (int I = 0; I < F.Pages->ControlCount(); ++I)
        if (auto* U = dynamic_cast<TUpDown*>(F.Pages->Controls(I))) Arrows = U;
    ASSERT_NE(Arrows, nullptr);
    EXPECT_TRUE(Arrows->Visible());
    EXPECT_EQ(Arrows->Left() + Arrows->Width(), 99);
    EXPECT_LT(Arrows->Top(), F.Pages->DisplayRect().Top);
    // The right arrow brings the next tab to the row's start, as far as the last tab shows.
    Arrows->Click(btNext);
    EXPECT_EQ(F.Pages->FirstVisibleTab(), 1);
    EXPECT_EQ(F.Pages->TabRect(1).Left, 2);
    for (int I = 0; I < 5; ++I) Arrows->Click(btNext);
    EXPECT_EQ(F.Pages->FirstVisibleTab(), 3);
    Arrows->Click(btPrev);
    EXPECT_EQ(F.Pages->FirstVisibleTab(), 2);
    // Choosing a page scrolls its tab into view before the arrows.
    F.Pages->SetActivePage(F.Sheets[0]);
    EXPECT_EQ(F.Pages->FirstVisibleTab(), 0);
    F.Pages->SetActivePage(F.Sheets[4]);
    EXPECT_LE(F.Pages->TabRect(4).Right, Arrows->Left());
    EXPECT_GE(F.Pages->TabRect(4).Left, 2);
    // Wide enough, the tabs stop scrolling and the arrows go.
    F.Pages->SetBounds(0, 0, 200, 60);
    EXPECT_FALSE(F.Pages->TabsScroll());
    EXPECT_FALSE(Arrows->Visible());
    EXPECT_EQ(F.Pages->TabRect(0).Left, 2);
}

TEST(StyTabStrip, MultiLineRowsKeepTheActiveRowNextToThePage) {
    // Five 30-pixel tabs in rows of 96 pixels: three, then two.
    TPagesFixture F({"", "", "", "", ""}, 100, 80);
    Coloured(F);
    F.Pages->SetMultiLine(true);
    F.Pages->SetActivePage(F.Sheets[0]);
    EXPECT_FALSE(F.Pages->TabsScroll());
    EXPECT_EQ(F.Pages->DisplayRect().Top, 2 * 18 + 4);
    // The row of the active tab is the lower one; the other row above it, its tabs stretched
    // over the row.
    EXPECT_EQ(F.Pages->TabRect(0), TRect(2, 20, 34, 38));
    EXPECT_EQ(F.Pages->TabRect(2), TRect(66, 20, 98, 38));
    EXPECT_EQ(F.Pages->TabRect(3), TRect(2, 2, 50, 20));
    EXPECT_EQ(F.Pages->TabRect(4), TRect(50, 2, 98, 20));
    EXPECT_EQ(F.Pixel(25, 10), SurfaceRgb(TabFill));
    F.Pages->SetActivePage(F.Sheets[4]);
    EXPECT_EQ(F.Pages->TabRect(4).Top, 20);
    EXPECT_EQ(F.Pages->TabRect(0).Top, 2);
    EXPECT_EQ(F.Pixel(75, 28), SurfaceRgb(Active));
    // Ragged rows keep the tabs' own lengths.
    F.Pages->SetRaggedRight(true);
    EXPECT_EQ(F.Pages->TabRect(4), TRect(32, 20, 62, 38));
}

// Without a fixed tab width each tab is long enough for its caption as it is painted, in the
// active tab's font too.
TEST(StyTabStrip, CaptionsFitTheirTabs) {
    TPagesFixture F({"Pictures", "Slide Show", "Organize"}, 400, 60);
    F.Pages->SetTabWidth(0);
    F.Pages->ActiveFont()->SetSize(14);
    F.Pages->ActiveFont()->SetStyle({fsBold});
    F.Sheets[2]->SetShowClose(true);
    for (int Active = 0; Active < 3; ++Active) {
        F.Pages->SetActivePage(F.Sheets[Active]);
        for (int I = 0; I < 3; ++I) {
            TBitmap Measure(1, 1);
            Measure.Canvas()->Font()->Assign(I == Active ? F.Pages->ActiveFont() : F.Pages->Font());
            const int Start = F.Sheets[I]->ShowClose() ? 18 : 4;
            const TRect R = F.Pages->TabRect(I);
            EXPECT_GE(R.Width(), Start + Measure.Canvas()->TextWidth(F.Sheets[I]->Caption())) << Active << " " << I;
            if (I > 0) {
                EXPECT_EQ(R.Left, F.Pages->TabRect(I - 1).Right);
            }
        }
    }
}
