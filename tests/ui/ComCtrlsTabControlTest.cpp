/*
 * Checks the geometry, selection, pictures and painting of a tab control on a form. AddTabs builds
 * the same three tabs for each test, which then fixes the tab size where it needs exact
 * coordinates. Clicks are sent as mouse messages, and painting is read back from the window's
 * surface after a Repaint.
 */
#include "TestControls.h"

#include "ui/ComCtrlsTabControl.h"
#include "ui/ImgList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The form is passed as owner and parent, so the tests free the form alone and keep a plain
// pointer to the tabs.
TCustomTabControl* AddTabs(TForm* Form) {
    auto* Tabs = new TCustomTabControl(Form);
    Tabs->SetParent(Form);
    Tabs->SetBounds(0, 0, 300, 200);
    for (const char* Text : {"Pictures", "Thumbnails", "Text"}) Tabs->InsertTab(Tabs->TabCount(), Text);
    return Tabs;
}

} // namespace

TEST(TabControl, TabsLayOutAndAClickSwitchesUnlessRefused) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TCustomTabControl* Tabs = AddTabs(Form.get());
    Tabs->SetTabWidth(50);
    Tabs->SetTabHeight(20);
    Form->Show();
    // Tabs begin 2 pixels in and follow one another without a gap: tab 1 starts at 2 + 50 = 52 and
    // ends at 102. The page begins 2 pixels below the tabs' bottom edge, at 22 + 2 = 24.
    EXPECT_EQ(Tabs->TabRect(1), Rect(52, 2, 102, 22));
    EXPECT_EQ(Tabs->IndexOfTabAt(60, 10), 1);
    EXPECT_EQ(Tabs->IndexOfTabAt(200, 10), -1);
    EXPECT_EQ(Tabs->DisplayRect().Top, 24);

    bool Allow = false;
    std::vector<int> Changes;
    Tabs->OnChanging = [&](TObject*, bool& AllowChange) { AllowChange = Allow; };
    Tabs->OnChange = [&](TObject*) { Changes.push_back(Tabs->TabIndex()); };
    // Changes ends up holding just the 1 from the allowed click, so neither this call nor the
    // refused click fires OnChange.
    Tabs->SetTabIndex(0);
    Tabs->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    Tabs->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    EXPECT_EQ(Tabs->TabIndex(), 0);
    Allow = true;
    Tabs->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    Tabs->Perform(WM_LBUTTONUP, 0, MAKELPARAM(60, 10));
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(Changes, std::vector<int>{1});

    // Moving and deleting tabs keeps the selection on its tab.
    Tabs->MoveTab(1, 2);
    // The selected tab is "Thumbnails": the move takes it from 1 to 2, and deleting the tab before
    // it brings it back to 1.
    EXPECT_EQ(Tabs->TabIndex(), 2);
    Tabs->DeleteTab(0);
    EXPECT_EQ(Tabs->TabIndex(), 1);
    EXPECT_EQ(Tabs->Tab(1), "Thumbnails");
}

TEST(TabControl, PicturesWidenTheTabsAndOwnerDrawPaintsThem) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TCustomTabControl* Tabs = AddTabs(Form.get());
    Form->Show();
    // No tab width is set here, so the tabs size themselves, and the width without pictures is the
    // base for the comparison below: 16 for the picture and 3 beside it.
    const int Plain = Tabs->TabRect(0).Width();
    auto* Images = new TCustomImageList(16, 16, Form.get());
    Tabs->SetImages(Images);
    EXPECT_EQ(Tabs->TabRect(0).Width(), Plain + 16 + 3);
    // No picture for a tab whose index the handler takes away.
    Tabs->OnGetImageIndex = [](TObject*, int, int& ImageIndex) { ImageIndex = -1; };
    EXPECT_EQ(Tabs->TabRect(0).Width(), Plain);

    struct TDrawn { int Index; TRect Rect; bool Active; };
    std::vector<TDrawn> Drawn;
    Tabs->SetOwnerDraw(true);
    Tabs->SetTabIndex(2);
    Tabs->OnDrawTab = [&](TCustomTabControl* Control, int Index, const TRect& R, bool Active) {
        Drawn.push_back({Index, R, Active});
        static_cast<TCustomControl*>(Control)->Canvas()->Brush()->SetColor(clRed);
        static_cast<TCustomControl*>(Control)->Canvas()->FillRect(R);
    };
    Tabs->Repaint();
    ASSERT_EQ(Drawn.size(), 3u);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Drawn[I].Index, I);
        EXPECT_EQ(Drawn[I].Rect, Tabs->TabRect(I));
        EXPECT_EQ(Drawn[I].Active, I == 2);
    }
    const TRect R = Tabs->TabRect(1);
    // The surface gives red in the high byte, 0xFF0000, whereas a COLORREF keeps it in the low
    // one.
    EXPECT_EQ(SurfacePixel(Tabs, R.Left + 3, R.Top + 3), 0xFF0000u);
}

// Tabs on each side: the page lies inside them, and a classic tab opens towards it.
TEST(TabControl, TabsOnEachSideLeaveThePageInside) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TCustomTabControl* Tabs = AddTabs(Form.get());
    Tabs->SetTabWidth(50);
    Tabs->SetTabHeight(20);
    Form->Show();
    struct TCase {
        TTabPosition Side;
        TRect Second;
        TRect Page;
    };
    // The control is 300 by 200, so tabs at the bottom end at 198 and tabs at the right end at
    // 298. On the left and right the tabs run downwards and the sizes swap: 20 across and 50 down.
    const TCase Cases[] = {
        {tpTop, Rect(52, 2, 102, 22), Rect(2, 24, 298, 198)},
        {tpBottom, Rect(52, 178, 102, 198), Rect(2, 2, 298, 176)},
        {tpLeft, Rect(2, 52, 22, 102), Rect(24, 2, 298, 198)},
        {tpRight, Rect(278, 52, 298, 102), Rect(2, 2, 276, 198)},
    };
    for (const TCase& C : Cases) {
        Tabs->SetTabPosition(C.Side);
        EXPECT_EQ(Tabs->TabRect(1), C.Second) << int(C.Side);
        EXPECT_EQ(Tabs->DisplayRect(), C.Page) << int(C.Side);
        // The middle of the second tab must hit tab 1 on every side; for tabs on top that is the
        // point (77, 12).
        EXPECT_EQ(Tabs->IndexOfTabAt((C.Second.Left + C.Second.Right) / 2, (C.Second.Top + C.Second.Bottom) / 2), 1);
    }
}

TEST(TabControl, AHighlightedTabTakesTheHighlightColour) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TCustomTabControl* Tabs = AddTabs(Form.get());
    Tabs->SetTabWidth(50);
    Tabs->SetTabHeight(20);
    Form->Show();
    Tabs->SetHighlighted(2, true);
    Tabs->Repaint();
    const COLORREF Lit = ColorToRGB(clHighlight);
    const QImage* Surface = GetWindowSurface(Tabs->Handle());
    // Tab 2 spans 102 to 152 and tab 1 spans 52 to 102, so x = 145 and x = 95 lie near their right
    // ends. The COLORREF is turned round to Qt's order, red first, before comparing.
    EXPECT_EQ(Surface->pixel(145, 12) & 0xFFFFFF, (QRgb(GetRValue(Lit)) << 16) | (GetGValue(Lit) << 8) | GetBValue(Lit));
    EXPECT_NE(Surface->pixel(95, 12) & 0xFFFFFF, (QRgb(GetRValue(Lit)) << 16) | (GetGValue(Lit) << 8) | GetBValue(Lit));
    EXPECT_TRUE(Tabs->Highlighted(2));
    // The highlight goes with its tab.
    Tabs->MoveTab(2, 0);
    EXPECT_TRUE(Tabs->Highlighted(0));
    EXPECT_FALSE(Tabs->Highlighted(2));
}
