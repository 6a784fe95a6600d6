#include "app/About.h"

#include "platform/win/ManualTime.h"
#include "rtl/DateTime.h"
#include "styled/StyCalendar.h"
#include "styled/StyCalendarNames.h"
#include "ui/StdCtrlsPushButton.h"

#include <gtest/gtest.h>

namespace {

TEST(About, ShowsTheCalendarOnTodaysDateWithTheFocusOnOK) {
    TManualTime Time(EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0), 1000);
    TAbout1 Box(nullptr);
    Time.Advance(3 * 24 * 3600 * 1000ull);  // shown days after it was made
    Box.Show();
    EXPECT_EQ(static_cast<int>(Box.StyCalendar1->CurrentDate()), static_cast<int>(EncodeDate(2024, 3, 8)));
    EXPECT_EQ(Box.StyCalendar1->NameOfMonths()->Name(3), "Mar");
    EXPECT_TRUE(Box.OKBtn1->Focused());
}

}  // namespace
