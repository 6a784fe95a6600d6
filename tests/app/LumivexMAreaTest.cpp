#include "PictureEditSupport.h"

#include "app/LumivexMParts.h"
#include "ui/Menus.h"

namespace {

using TAreaFixture = TPictureEditFixture;

// Pixels inside the ellipse (40,30)-(120,90) and well outside it.
constexpr int32_t InX = 80, InY = 60, OutX = 10, OutY = 10, CornerX = 42, CornerY = 32;

}  // namespace

TEST(LumivexMArea, ShapeEntriesArmTheToolAndCheckOnlyThemselves) {
    TAreaFixture T;
    const struct {
        TMenuItem* Item;
        uint8_t Tool;
    } Cases[] = {{T.Form->SelectRectangularArea1, 1},
                 {T.Form->SelectRoundedRectangleArea1, 2},
                 {T.Form->SelectCircularArea1, 3},
                 {T.Form->SelectFreeHandArea1, 4}};
    for (const auto& Case : Cases) {
        Case.Item->Click();
        EXPECT_EQ(T.Image().RgnTool(), Case.Tool);
        for (const auto& Other : Cases) EXPECT_EQ(Other.Item->Checked(), Other.Item == Case.Item);
    }
    T.SelectEllipse(40, 30, 120, 90);
    MenuItem(T.Form.get(), "CancelSelectedArea1")->Click();
    EXPECT_EQ(T.Image().RgnTool(), 0);
    EXPECT_FALSE(T.Image().HasRgn());
    for (const auto& Case : Cases) EXPECT_FALSE(Case.Item->Checked());
}

// An operation between the two halves of the exchange changes only the pixels inside the region;
// the region stays selected in place.
TEST(LumivexMArea, ExchangeProcessesOnlyTheRegion) {
    TAreaFixture T;
    T.SelectEllipse(40, 30, 120, 90);
    T.Form->PrepareRgnProcessing();
    EXPECT_EQ(T.Form->Image2->BitmapWidth(), T.Image().RgnWidth());
    EXPECT_EQ(T.Form->Image2->BitmapHeight(), T.Image().RgnHeight());
    // Outside the region the work image is white.
    EXPECT_EQ(TAreaFixture::Pixel(*T.Form->Image2, 0, 0), RGB(255, 255, 255));
    T.Form->Image2->Invert();
    T.Form->FinishRgnProcessing();
    EXPECT_EQ(T.Pixel(InX, InY), RGB(255 - InX, 255 - InY, 255 - 60));
    EXPECT_EQ(T.Pixel(OutX, OutY), TAreaFixture::Pattern(OutX, OutY));
    EXPECT_EQ(T.Pixel(CornerX, CornerY), TAreaFixture::Pattern(CornerX, CornerY));
    EXPECT_TRUE(T.Image().HasRgn());
    EXPECT_EQ(T.Image().RgnLeft(), 40);
    EXPECT_EQ(T.Image().RgnTop(), 30);
    EXPECT_TRUE(T.Image().AutoRepaint());
}
