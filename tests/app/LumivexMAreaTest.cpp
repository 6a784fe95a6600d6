#include "PictureEditSupport.h"

#include "app/LumivexMParts.h"
#include "platform/win/WindowSurface.h"
#include "ui/Menus.h"

#include <QCoreApplication>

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
// the region stays selected in place, with the floater over it holding the processed pixels, also
// on the window.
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
    TPixImage& I = T.Image();
    EXPECT_TRUE(I.FloaterVisible());
    EXPECT_EQ(I.FloaterDstLeft(), I.Dst().Left + 40);
    EXPECT_EQ(I.FloaterDstTop(), I.Dst().Top + 30);
    EXPECT_EQ(I.FloaterDstWidth(), I.RgnWidth());
    EXPECT_EQ(I.FloaterDstHeight(), I.RgnHeight());
    ASSERT_NE(I.Floater(), nullptr);
    Pix_COLORREF Lifted = 0;
    ASSERT_EQ(Pix_GetPixelColor(I.Floater(), InY - 30, InX - 40, &Lifted), PIX_SUCCESS);
    EXPECT_EQ(Lifted, RGB(255 - InX, 255 - InY, 255 - 60));
    QCoreApplication::processEvents();
    const QImage* Surface = GetWindowSurface(I.Handle());
    ASSERT_NE(Surface, nullptr);
    const int32_t SX = I.Dst().Left + I.FrameWidth() + InX, SY = I.Dst().Top + I.FrameWidth() + InY;
    EXPECT_EQ(Surface->pixel(SX, SY) & 0xFFFFFF, qRgb(255 - InX, 255 - InY, 255 - 60) & 0xFFFFFF);
    // A second command works on the processed area.
    T.Form->PrepareRgnProcessing();
    T.Form->Image2->Invert();
    T.Form->FinishRgnProcessing();
    EXPECT_EQ(T.Pixel(InX, InY), TAreaFixture::Pattern(InX, InY));
    EXPECT_EQ(T.Pixel(OutX, OutY), TAreaFixture::Pattern(OutX, OutY));
}
