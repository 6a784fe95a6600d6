#include "MainFormSupport.h"

#include "styled/StyPageControl.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

TEST(MainFormComposition, PagesInOrderWithTheirCaptions) {
    TMainFormFixture F;
    TStyPageControl* Pages = F.Form->PageControl1;
    const char* const Captions[] = {"Pictures",  "ThumbNails",     "Multimedia",  "Slide Show",
                                    "Organize", "Text/Documents", "Distribution"};
    ASSERT_EQ(Pages->PageCount(), 7);
    for (int I = 0; I < 7; ++I) EXPECT_EQ(Pages->Pages(I)->Caption(), Captions[I]);
    EXPECT_EQ(Lumivex1, F.Form.get());
}
