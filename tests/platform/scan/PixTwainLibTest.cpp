/*
 * Runs the scanning interface against SANE's test backend, whose configuration each test writes
 * before a session starts. An acquisition hands its page to a callback, which notes size, depth
 * and probe colours in a TAcquired and frees the bitmap; the test then compares those notes with
 * the known pattern. Dialogs that would wait for a user are answered by a TWhenShown set up before
 * the call that opens them. The fixture ends the session and checks that no bitmap was left alive.
 */
#include "platform/scan/PixTwainLib.h"
#include "platform/scan/ScanChooser.h"
#include "platform/scan/ScanDevice.h"

#include "../../support/SaneTestConfig.h"
#include "../../support/WhenShown.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the page callback saw of each page: its size, depth and a few pixels.
struct TSeenPage {
    int32_t Width, Height, BitsPerPixel, XResolution, YResolution;
    std::vector<uint32_t> Pixels;  // 0x00BBGGRR at the probe points
};

// Passed to KeepPage as its user data, so it must outlive the acquisition. Pages from several
// acquisitions add up in order.
struct TAcquired {
    std::vector<TSeenPage> Pages;
    int32_t Answer = PIX_SUCCESS;  // what the callback returns
};

// Probe points as fractions of the page.
const std::pair<double, double> Probes[] = {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}, {0.3, 0.7}};

// The callback owns the bitmap it is given and has to free it, or the live count in TearDown will
// not match. Only the noted values outlive the call.
int32_t KeepPage(Pix_HTWAIN, TBitmapHandleRecord* Bitmap, void* UserData) {
    auto& Seen = *static_cast<TAcquired*>(UserData);
    TSeenPage P{Bitmap->Width, Bitmap->Height, Bitmap->BitsPerPixel, Bitmap->XResolution, Bitmap->YResolution, {}};
    for (auto [FX, FY] : Probes) {
        Pix_COLORREF C = 0;
        // Row before column. On a 157 x 196 page the first probe falls on row 19, column 15, as
        // the fractions are cut to whole pixels.
        Pix_GetPixelColor(Bitmap, int32_t(FY * Bitmap->Height), int32_t(FX * Bitmap->Width), &C);
        P.Pixels.push_back(C);
    }
    Seen.Pages.push_back(P);
    Pix_FreeBitmap(Bitmap);
    return Seen.Answer;
}

} // namespace

class PixTwainLibTest : public ::testing::Test {
protected:
    // The configuration must be written before the session starts, since SANE reads it then. A
    // test that calls this again has to end the earlier session first, or its handle would be
    // overwritten.
    void Start(bool WithTestBackend, const std::string& TestConf = {}) {
        WriteSaneTestConfig(WithTestBackend, TestConf);
        TPixTwainStart S;
        S.uStructSize = PIX_TWAIN_START_SIZE;
        S.hWnd = 1;
        ASSERT_EQ(Pix_TwainInitSession(&Session, &S), PIX_SUCCESS);
    }
    int32_t Acquire(TAcquired& Seen) {
        return Pix_TwainAcquire(Session, nullptr, PIX_BITMAP_RECORD_SIZE, &KeepPage, 1, nullptr, &Seen);
    }
    void TearDown() override {
        // A test may have ended its session already; ending one clears the handle, so a null one
        // is left alone.
        if (Session) {
            EXPECT_EQ(Pix_TwainEndSession(&Session), PIX_SUCCESS);
        }
        EXPECT_EQ(Session, nullptr);
        EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart);
    }
    Pix_HTWAIN Session = nullptr;
    // Taken when the fixture is built, before the test body makes any bitmap.
    size_t LiveAtStart = PixLiveBitmapCount();
};

// The colour pattern at the probe points: grey, red, blue, green.
const std::vector<uint32_t> ColourPattern = {0x555555, 0x0000f0, 0xe30000, 0x00f600};

TEST_F(PixTwainLibTest, TwoPagesOfTheTestPattern) {
    Start(true, "mode Color\ndepth 8\ntest-picture \"Color pattern\"\n");
    TAcquired Seen;
    ASSERT_EQ(Acquire(Seen), PIX_SUCCESS);
    ASSERT_EQ(Acquire(Seen), PIX_SUCCESS);
    ASSERT_EQ(Seen.Pages.size(), 2u);
    for (const TSeenPage& P : Seen.Pages) {
        // 80 / 25.4 * 50 = 157.48 and 100 / 25.4 * 50 = 196.85, both cut to whole pixels.
        EXPECT_EQ(P.Width, 157);  // 80 mm by 100 mm at 50 dpi
        EXPECT_EQ(P.Height, 196);
        EXPECT_EQ(P.BitsPerPixel, 24);
        EXPECT_EQ(P.XResolution, 50);
        EXPECT_EQ(P.YResolution, 50);
        EXPECT_EQ(P.Pixels, ColourPattern);
    }
}

// Colour sent as three frames, in any order, gives the same page as colour in one frame.
TEST_F(PixTwainLibTest, ColourFramesAgree) {
    for (const char* Order : {"RGB", "BGR", "GBR"}) {
        SCOPED_TRACE(Order);
        std::string Lines = "mode Color\ndepth 8\ntest-picture \"Color pattern\"\nthree-pass true\nthree-pass-order ";
        Lines += Order;
        Lines += "\n";
        Start(true, Lines);
        TAcquired Seen;
        ASSERT_EQ(Acquire(Seen), PIX_SUCCESS);
        ASSERT_EQ(Seen.Pages.size(), 1u);
        EXPECT_EQ(Seen.Pages[0].BitsPerPixel, 24);
        EXPECT_EQ(Seen.Pages[0].Pixels, ColourPattern);
        // Ended inside the loop so that the next Start reads the new frame order.
        ASSERT_EQ(Pix_TwainEndSession(&Session), PIX_SUCCESS);
    }
}

// Grey pages become 8-bit grey, line art (1 is black) too; 16-bit samples keep their high byte;
// padded rows keep their pixels only; a page whose height is known only at its end is whole.
TEST_F(PixTwainLibTest, SolidPages) {
    struct TCase {
        const char* Conf;
        int32_t BitsPerPixel, Width, Height;
        uint32_t Colour;
    };
    // With ppl-loss 7 the page is 157 - 7 = 150 wide: the padding at the end of each row must not
    // become pixels.
    const TCase Cases[] = {
        {"mode Gray\ndepth 8\ntest-picture \"Solid white\"\n", 8, 157, 196, 0xffffff},
        {"mode Gray\ndepth 8\ntest-picture \"Solid black\"\n", 8, 157, 196, 0x000000},
        {"mode Gray\ndepth 16\ntest-picture \"Solid white\"\n", 8, 157, 196, 0xffffff},
        {"mode Gray\ndepth 1\ntest-picture \"Solid white\"\n", 8, 157, 196, 0xffffff},
        {"mode Gray\ndepth 1\ntest-picture \"Solid black\"\n", 8, 157, 196, 0x000000},
        {"mode Color\ndepth 16\ntest-picture \"Solid white\"\n", 24, 157, 196, 0xffffff},
        {"mode Color\ndepth 1\ntest-picture \"Solid white\"\n", 24, 157, 196, 0xffffff},
        {"mode Color\ndepth 8\nppl-loss 7\ntest-picture \"Solid white\"\n", 24, 150, 196, 0xffffff},
        {"mode Gray\ndepth 8\nhand-scanner true\ntest-picture \"Solid white\"\n", 8, 216, 334, 0xffffff},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Conf);
        Start(true, C.Conf);
        TAcquired Seen;
        ASSERT_EQ(Acquire(Seen), PIX_SUCCESS);
        ASSERT_EQ(Seen.Pages.size(), 1u);
        const TSeenPage& P = Seen.Pages[0];
        EXPECT_EQ(P.BitsPerPixel, C.BitsPerPixel);
        EXPECT_EQ(P.Width, C.Width);
        EXPECT_EQ(P.Height, C.Height);
        // Parentheses, not braces: this makes one copy of the colour for each probe, where braces
        // would list two values.
        EXPECT_EQ(P.Pixels, std::vector<uint32_t>(std::size(Probes), C.Colour));
        ASSERT_EQ(Pix_TwainEndSession(&Session), PIX_SUCCESS);
    }
}

// The user cancels while a page is read: -563, and the page never reaches the callback.
TEST_F(PixTwainLibTest, CancelMidScan) {
    Start(true, SaneColourSlowScan());
    // Set up before Acquire, which returns only when the page is done or cancelled, so the click
    // has to come from within it.
    TWhenShown Cancel(PixTwainProgressName, [](QWidget& W) { W.findChild<QPushButton*>()->click(); });
    TAcquired Seen;
    EXPECT_EQ(Acquire(Seen), PIX_TWAIN_CANCELLED);
    EXPECT_EQ(Cancel.Shown, 1);
    EXPECT_TRUE(Seen.Pages.empty());
}

// While an acquisition runs the session refuses another one; ending it cancels the acquisition,
// which frees the session when it returns.
TEST_F(PixTwainLibTest, BusySession) {
    // The callback gets the address of the fixture's handle, so that ending the session from
    // inside clears that handle too.
    Start(true);
    struct TReentry {
        Pix_HTWAIN* Session;
        int32_t Again = 0, End = 0;
    } R{&Session};
    auto Callback = [](Pix_HTWAIN S, TBitmapHandleRecord* Bitmap, void* UserData) -> int32_t {
        auto& R = *static_cast<TReentry*>(UserData);
        TAcquired Ignored;
        R.Again = Pix_TwainAcquire(S, nullptr, PIX_BITMAP_RECORD_SIZE, &KeepPage, 1, nullptr, &Ignored);
        R.End = Pix_TwainEndSession(R.Session);
        Pix_FreeBitmap(Bitmap);
        return PIX_SUCCESS;
    };
    // The callback itself returns PIX_SUCCESS; the cancelled result comes from the session having
    // been ended while the acquisition was still running. The second acquisition was refused with
    // -569 before that.
    EXPECT_EQ(Pix_TwainAcquire(Session, nullptr, PIX_BITMAP_RECORD_SIZE, Callback, 1, nullptr, &R),
              PIX_TWAIN_CANCELLED);
    EXPECT_EQ(R.Again, -569);
    EXPECT_EQ(R.End, PIX_SUCCESS);
    EXPECT_EQ(Session, nullptr);
    // SANE was ended with the session: a new one reads the configuration afresh.
    Start(false);
    TAcquired Seen;
    EXPECT_EQ(Acquire(Seen), -82);
}

TEST_F(PixTwainLibTest, NoDeviceIsNoDataSource) {
    Start(false);
    // No chooser is expected, as there is nothing to list. If one did open, it would be rejected
    // rather than leave the test waiting, and the count below would show it.
    TWhenShown Chooser(ScanChooserName, [](QWidget& W) { static_cast<QDialog&>(W).reject(); });
    TAcquired Seen;
    EXPECT_EQ(Acquire(Seen), -82);
    EXPECT_EQ(Pix_TwainSelectSource(Session, nullptr), -82);
    EXPECT_EQ(Chooser.Shown, 0);
    EXPECT_TRUE(Seen.Pages.empty());
}

TEST_F(PixTwainLibTest, DeviceThatCannotOpen) {
    Start(true);
    TScanDevice Device;
    EXPECT_EQ(Device.Open("test:9"), -567);
    std::atomic<bool> Cancel{false};
    bool Empty = false;
    TBitmapHandleRecord Page;
    // A read on a device whose opening failed returns the same code as the failed opening.
    EXPECT_EQ(Device.ReadPage(Page, Cancel, Empty), -567);
}

TEST_F(PixTwainLibTest, ChooserListsTheDevices) {
    Start(true);
    int Listed = 0;
    // Picks the second of the two devices. The count is stored and checked after the call, and the
    // cast is unchecked, so the widget under this name has to be a QDialog.
    TWhenShown Pick(ScanChooserName, [&Listed](QWidget& W) {
        auto* List = W.findChild<QListWidget*>();
        Listed = List->count();
        List->setCurrentRow(1);
        static_cast<QDialog&>(W).accept();
    });
    EXPECT_EQ(Pix_TwainSelectSource(Session, nullptr), PIX_SUCCESS);
    EXPECT_EQ(Listed, 2);
    TAcquired Seen;
    EXPECT_EQ(Acquire(Seen), PIX_SUCCESS);
    EXPECT_EQ(Seen.Pages.size(), 1u);
}

TEST_F(PixTwainLibTest, ChooserCancelled) {
    Start(true);
    TWhenShown Cancel(ScanChooserName, [](QWidget& W) { static_cast<QDialog&>(W).reject(); });
    // Cancelling the choice does not end the session: TearDown still ends it with success.
    EXPECT_EQ(Pix_TwainSelectSource(Session, nullptr), PIX_TWAIN_CANCELLED);
    EXPECT_EQ(Cancel.Shown, 1);
}

// Uses no fixture, since no session is ever opened here.
TEST(PixTwainLib, ArgumentsAndClosedSessions) {
    Pix_HTWAIN Session = nullptr;
    TPixTwainStart Start;
    EXPECT_EQ(Pix_TwainInitSession(&Session, &Start), PIX_ERROR_INV_PARAMETER);  // size not set
    EXPECT_EQ(Session, nullptr);
    EXPECT_EQ(Pix_TwainEndSession(&Session), -562);
    EXPECT_EQ(Pix_TwainSelectSource(nullptr, nullptr), -562);
    // The null user data is never reached: the null session is refused before KeepPage could use
    // it.
    EXPECT_EQ(Pix_TwainAcquire(nullptr, nullptr, PIX_BITMAP_RECORD_SIZE, &KeepPage, 1, nullptr, nullptr), -562);
}

