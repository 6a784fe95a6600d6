// The bevel property object: shadow styles on both sides, widths by mode, summaries.
#include "buttons/KitBevel.h"

#include <gtest/gtest.h>

namespace {

using namespace KitBevel;

// Drives the bevel property object through its setters and reads back the styles, widths and
// change notices that follow. A width depends on the mode as well as on the stored values, so the
// tests set values in one mode and read them in the next, and later expectations build on earlier
// calls.
TEST(KitBevel, ShadowIsSetOnBothSidesTogether) {
    TKitBevel B;
    B.SetStyleInner(bvShadow);
    EXPECT_EQ(B.StyleOuter(), bvShadow);
    B.SetStyleInner(bvLowered);
    EXPECT_EQ(B.StyleOuter(), bvNone);
    B.SetStyleOuter(bvShadow);
    EXPECT_EQ(B.StyleInner(), bvShadow);
    B.SetStyleOuter(bvRaised);
    EXPECT_EQ(B.StyleInner(), bvNone);
}

TEST(KitBevel, WidthByMode) {
    TKitBevel B;
    EXPECT_EQ(B.BevelWidth(), 0);
    B.SetMode(bmStandard);
    B.SetBorderInnerWidth(2);
    EXPECT_EQ(B.BevelWidth(), 3);  // lsSingleLowered 1 + 2
    B.SetMode(bmEdge);
    // The inner border width of 2 carries over from the standard mode, and the edge adds 2 more.
    EXPECT_EQ(B.BevelWidth(), 4);
    B.SetBorderSides(0);
    // Without sides the edge takes no room, which leaves the inner border width of 2.
    EXPECT_EQ(B.BevelWidth(), 2);
    B.SetMode(bmWindows);
    EXPECT_EQ(B.BevelWidth(), 4);
    B.SetMode(bmCustom);
    B.SetBorderInnerWidth(0);
    B.SetStyleOuter(bvFrameRaised);
    B.SetWidthOuter(3);
    B.SetStyleInner(bvLowered);
    B.SetWidthInner(2);
    EXPECT_EQ(B.BevelWidth(), 3 + 1 + 2);
    B.SetStyleInner(bvShadow);
    B.SetWidthInner(4);
    B.SetWidthOuter(5);
    // A shadow is on both sides, yet the bevel width is the inner 4 alone; OuterExtent adds the
    // outer 5 to make 9.
    EXPECT_EQ(B.BevelWidth(), 4);
    EXPECT_EQ(B.OuterExtent(), 9);
}

TEST(KitBevel, StandardStyleNotifiesOnlyInStandardMode) {
    TKitBevel B;
    int Changes = 0;
    B.OnChange = [&](TObject*) { ++Changes; };
    B.SetStandardStyle(lsRaised);
    // The style is stored silently, since it does not show in the initial mode. Switching to
    // bmStandard then gives the one notice and the width of 2.
    EXPECT_EQ(Changes, 0);
    B.SetMode(bmStandard);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(B.BevelWidth(), 2);
    B.SetStandardStyle(lsSingle);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(B.BevelWidth(), 1);
}

TEST(KitBevel, AssignCopiesEverythingWithOneChangeAndSummaries) {
    TKitBevel A, B;
    A.SetMode(bmEdge);
    A.SetBorderColor(clRed);
    A.SetEdgeStyle(etBump);
    int Changes = 0;
    B.OnChange = [&](TObject*) { ++Changes; };
    B.Assign(&A);
    // Three properties differ, but a listener hears of the copy once.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(B.Mode(), bmEdge);
    EXPECT_EQ(B.BorderColor(), clRed);
    EXPECT_EQ(B.EdgeStyle(), etBump);
    EXPECT_EQ(B.BevelWidth(), 2);
    EXPECT_EQ(B.DescriptionText(), "{Edged style}");
    EXPECT_EQ(TKitBevel().DescriptionText(), "{Custom style}");
}

}  // namespace
