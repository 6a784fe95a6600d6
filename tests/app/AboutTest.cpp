/*
 * Drives the about box without showing a real browser or dialog: a manual clock sets today's date,
 * and hooks record the addresses and messages the box hands out.
 */
#include "app/About.h"

#include "app/DesktopOpen.h"
#include "platform/win/ManualTime.h"
#include "rtl/DateTime.h"
#include "styled/StyCalendar.h"
#include "styled/StyCalendarNames.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(About, ShowsTheCalendarOnTodaysDateWithTheFocusOnOK) {
    TManualTime Time(EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0), 1000);
    TAbout1 Box(nullptr);
    Time.Advance(3 * 24 * 3600 * 1000ull);  // shown days after it was made
    Box.Show();
    // The casts drop the time of day: 5 March 10:00 plus 259,200,000 ms is 8 March 10:00, whose
    // whole part is the date.
    EXPECT_EQ(static_cast<int>(Box.StyCalendar1->CurrentDate()), static_cast<int>(EncodeDate(2024, 3, 8)));
    EXPECT_EQ(Box.StyCalendar1->NameOfMonths()->Name(3), "Mar");
    EXPECT_TRUE(Box.OKBtn1->Focused());
}

TEST(About, TheNameLineOpensTheMakersPageInTheDesktopsBrowser) {
    TAbout1 Box(nullptr);
    std::vector<std::string> Handed, Told;
    bool Taken = true;
    // Taken is captured by reference, so changing it later makes this same opener report failure
    // on the second click.
    SetDesktopOpener([&](const QUrl& Url) {
        Handed.push_back(Url.toString().toStdString());
        return Taken;
    });
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Told.push_back(Request.Text);
        return IDOK;
    });
    Box.Label2->OnClick(Box.Label2);
    ASSERT_EQ(Handed.size(), 1u);
    // Searching backwards from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(Handed[0].rfind("https://", 0), 0u) << Handed[0];
    EXPECT_TRUE(Told.empty());
    // A desktop without a browser: the user learns the address.
    Taken = false;
    Box.Label2->OnClick(Box.Label2);
    SetDesktopOpener(nullptr);
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find(Handed[0]), std::string::npos) << Told[0];
}

}  // namespace
