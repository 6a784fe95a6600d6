// The bulb buttons of the Slide Show and Distribution pages switch automatic adding with one
// behaviour: the glyph follows the flag, and the file list keeps selecting several files after
// adding stops (for dragging them). The organizer's bulb is checked with its list
// (OrganizerCommandsTest).
#include "../app/GlyphSupport.h"
#include "../app/MainFormSupport.h"

#include "app/LumivexM.h"
#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"

#include <gtest/gtest.h>

TEST(AutoAdd, EveryBulbSwitchesItsFlagAndLeavesTheListSelectingSeveral) {
    TMainFormFixture F;
    TLumivex1* Form = F.Form.get();
    const struct {
        const char* Name;
        bool* Flag;
        TKitSpeedButton* Bulb;
    } Bulbs[] = {{"slide show", &AutoAddToSlideShow, Form->SlideAutoBtn},
                 {"distribution", &AutoAddToDistribution, Form->DSAutoBtn}};
    for (const auto& B : Bulbs) {
        SCOPED_TRACE(B.Name);
        *B.Flag = false;
        B.Bulb->Click();
        EXPECT_TRUE(*B.Flag);
        EXPECT_TRUE(GlyphIs(B.Bulb->Glyph(), "BulbOn.Bmp"));
        EXPECT_TRUE(Form->NavShList1->MultiSelect());
        B.Bulb->Click();
        EXPECT_FALSE(*B.Flag);
        EXPECT_TRUE(GlyphIs(B.Bulb->Glyph(), "BulbOff.Bmp"));
        EXPECT_TRUE(Form->NavShList1->MultiSelect());
    }
}
