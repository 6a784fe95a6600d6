/*
 * Drives the scanner component against SANE with a configuration the tests write themselves, with
 * or without the test backend. A test opens a session, sets a page handler and acquires; dialogs
 * that appear on the way are answered by TWhenShown, which has to be set up before the blocking
 * call. The configuration must be written before InitSession, because SANE reads it only when it
 * starts. Several tests use that: code -82, no data source, after a rewritten configuration proves
 * that the earlier session really ended. Bitmap counts show that no page is leaked.
 */
#include "imaging/PixErr.h"
#include "imaging/PixTwain.h"
#include "platform/scan/ScanChooser.h"

#include "ImagingTestSupport.h"
#include "../support/SaneTestConfig.h"
#include "../support/WhenShown.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

// Host comes before Twain, so the component is destroyed first, while the form whose window it was
// given still exists.
class PixTwainTest : public ::testing::Test {
protected:
    // A component named PixTwain1 with its session open over the form's window.
    void Open(bool WithTestBackend, const std::string& TestConf = "mode Color\n") {
        WriteSaneTestConfig(WithTestBackend, TestConf);
        Twain.SetName("PixTwain1");
        // ASSERT leaves only this helper, not the test that called it, so a test goes on after a
        // failed Open.
        ASSERT_EQ(Twain.InitSession(Host.Form->Handle()), PIX_SUCCESS);
    }
    TImageOnForm Host;
    TPixTwain Twain{nullptr};
    // Declared last, so it is counted after Host and Twain are built and whatever they allocate is
    // already included.
    size_t LiveAtStart = PixLiveBitmapCount();
};

TEST_F(PixTwainTest, Defaults) {
    EXPECT_EQ(Twain.LastError(), PIX_SUCCESS);
    EXPECT_TRUE(Twain.EnableMethodErrors());
    EXPECT_FALSE(Twain.SessionOpen());
    for (bool Flag : {Twain.EnableAcquirePageEvent, Twain.EnableEnumCapabilityEvent, Twain.EnableSetPropertiesEvent,
                      Twain.EnableSaveCapabilityEvent, Twain.EnableFastConfigEvent, Twain.EnableAcquireMultiEvent})
        EXPECT_TRUE(Flag);
    EXPECT_FALSE(Twain.OnAcquirePageEvent);
}

TEST_F(PixTwainTest, InitSessionWithoutWindow) {
    Twain.SetName("PixTwain1");
    try {
        // A window handle of 0 is refused as an invalid parameter and must not leave a half open
        // session.
        Twain.InitSession(0);
        FAIL() << "no exception";
    } catch (const EPixTwainError& E) {
        EXPECT_STREQ(E.what(), "PixTwain1 \nError code: -13\nInitSession: Invalid parameter passed. ");
    }
    EXPECT_EQ(Twain.LastError(), PIX_ERROR_INV_PARAMETER);
    EXPECT_FALSE(Twain.SessionOpen());
    // With method errors off the same failure comes back as the return value instead of an
    // exception.
    Twain.SetEnableMethodErrors(false);
    EXPECT_EQ(Twain.InitSession(0), PIX_ERROR_INV_PARAMETER);
}

TEST_F(PixTwainTest, EachPageReachesTheHandlerAndIsFreed) {
    Open(true);
    int Pages = 0;
    Twain.OnAcquirePageEvent = [&](TBitmapHandleRecord* Page) {
        ++Pages;
        // During the event exactly one more bitmap is alive, the page itself. The component frees
        // it after the handler returns, so a handler that wants to keep the page must copy it.
        EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart + 1);
        EXPECT_EQ(Page->Width, 157);
        return PIX_SUCCESS;
    };
    EXPECT_EQ(Twain.Acquire(1), PIX_SUCCESS);
    EXPECT_EQ(Twain.Acquire(1), PIX_SUCCESS);
    EXPECT_EQ(Pages, 2);
    EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart);

    // Switching the event off does not stop the scan: Acquire still succeeds, and the page nobody
    // received must be freed too.
    Twain.EnableAcquirePageEvent = false;
    EXPECT_EQ(Twain.Acquire(1), PIX_SUCCESS);
    EXPECT_EQ(Pages, 2);
    EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart);
}

// As the main window does: the handler hands the page to an image control, which copies it.
TEST_F(PixTwainTest, PageKeptByAnImageControl) {
    Open(true);
    Twain.OnAcquirePageEvent = [&](TBitmapHandleRecord* Page) { return Host.Image->SetBitmap(Page); };
    EXPECT_EQ(Twain.Acquire(1), PIX_SUCCESS);
    EXPECT_EQ(Host.Image->BitmapWidth(), 157);
    EXPECT_EQ(Host.Image->BitmapHeight(), 196);
}

TEST_F(PixTwainTest, HandlerExceptionReachesTheCaller) {
    Open(true);
    // The return type has to be written out, since a body that only throws would be deduced as
    // void and not fit the handler's type.
    Twain.OnAcquirePageEvent = [](TBitmapHandleRecord*) -> int32_t { throw std::runtime_error("kept nothing"); };
    EXPECT_THROW(Twain.Acquire(1), std::runtime_error);
    // The exception passes through Acquire, and the page must be freed on that way out as well.
    EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart);
    // The session works on.
    Twain.OnAcquirePageEvent = nullptr;
    EXPECT_EQ(Twain.Acquire(1), PIX_SUCCESS);
}

TEST_F(PixTwainTest, CancelledAcquireIsReported) {
    // A slow scan keeps the progress window open long enough to be cancelled.
    Open(true, SaneColourSlowScan());
    TWhenShown Cancel(PixTwainProgressName, [](QWidget& W) { W.findChild<QPushButton*>()->click(); });
    int Pages = 0;
    // The comma counts the page and still returns PIX_SUCCESS.
    Twain.OnAcquirePageEvent = [&](TBitmapHandleRecord*) { return ++Pages, PIX_SUCCESS; };
    try {
        Twain.Acquire(1);
        FAIL() << "no exception";
    } catch (const EPixTwainError& E) {
        EXPECT_STREQ(E.what(), "PixTwain1 \nError code: -563\nAcquire: Cancel operation done. ");
    }
    EXPECT_EQ(Twain.LastError(), -563);
    EXPECT_EQ(Pages, 0);
}

TEST_F(PixTwainTest, CancelledSelectionIsNotReported) {
    Open(true);
    TWhenShown Cancel(ScanChooserName, [](QWidget& W) { static_cast<QDialog&>(W).reject(); });
    EXPECT_EQ(Twain.SelectSource(), -563);
    EXPECT_EQ(Cancel.Shown, 1);
    // Unlike a cancelled Acquire, closing the chooser returns -563 without raising, although
    // method errors are on, and leaves LastError untouched.
    EXPECT_EQ(Twain.LastError(), PIX_SUCCESS);
}

TEST_F(PixTwainTest, NoScanner) {
    Open(false);
    EXPECT_THROW(Twain.Acquire(1), EPixTwainError);
    EXPECT_EQ(Twain.LastError(), -82);
    std::string Text;
    Twain.ErrorText(Text);
    EXPECT_EQ(Text, "TWAIN No Data Source.");
    Twain.SetEnableMethodErrors(false);
    EXPECT_EQ(Twain.SelectSource(), -82);
    EXPECT_EQ(Twain.LastError(), -82);
}

TEST_F(PixTwainTest, EndSession) {
    Open(true);
    EXPECT_TRUE(Twain.SessionOpen());
    EXPECT_EQ(Twain.EndSession(), PIX_SUCCESS);
    EXPECT_FALSE(Twain.SessionOpen());
    Twain.SetEnableMethodErrors(false);
    // With no session open, both EndSession and Acquire answer -562. This differs from -82, which
    // needs an open session that finds no scanner.
    EXPECT_EQ(Twain.EndSession(), -562);
    EXPECT_EQ(Twain.Acquire(1), -562);
}

// SANE starts afresh (reading its configuration again) only when no session is left open.
TEST_F(PixTwainTest, DestroyingAnOpenComponentEndsItsSession) {
    {
        // Other opens its session with the test scanner available and is destroyed at the end of
        // the block without EndSession. Had its session survived, Twain would still find that
        // scanner and not return -82.
        TPixTwain Other(nullptr);
        WriteSaneTestConfig(true);
        ASSERT_EQ(Other.InitSession(Host.Form->Handle()), PIX_SUCCESS);
    }
    Open(false);
    Twain.SetEnableMethodErrors(false);
    EXPECT_EQ(Twain.Acquire(1), -82);
}

// A second InitSession ends the first session: SANE, running for the first, starts afresh and
// reads its configuration again, which now has no scanner.
TEST_F(PixTwainTest, SecondInitSessionEndsTheFirst) {
    Open(true);
    ASSERT_EQ(Twain.Acquire(1), PIX_SUCCESS);
    // Rewriting the file alone has no effect on the running SANE; it takes the second InitSession
    // to have it read.
    WriteSaneTestConfig(false);
    ASSERT_EQ(Twain.InitSession(Host.Form->Handle()), PIX_SUCCESS);
    EXPECT_TRUE(Twain.SessionOpen());
    Twain.SetEnableMethodErrors(false);
    EXPECT_EQ(Twain.Acquire(1), -82);
}

// The component goes while it acquires (its owner closed): the acquisition is cancelled, no page
// reaches the handler, and its session ends.
TEST_F(PixTwainTest, DestroyedWhileAcquiring) {
    WriteSaneTestConfig(true, SaneColourSlowScan());
    auto Doomed = std::make_unique<TPixTwain>(nullptr);
    ASSERT_EQ(Doomed->InitSession(Host.Form->Handle()), PIX_SUCCESS);
    int Pages = 0;
    Doomed->OnAcquirePageEvent = [&](TBitmapHandleRecord*) { return ++Pages, PIX_SUCCESS; };
    // Destroys the component from inside its own Acquire, as soon as the progress window shows.
    TWhenShown Close(PixTwainProgressName, [&](QWidget&) { Doomed.reset(); });
    // Doomed becomes empty during the call, so the call goes through a plain pointer. Raw dangles
    // afterwards and must not be used again.
    TPixTwain* Raw = Doomed.get();
    // Acquire must return without touching its members, which are gone by then. The cancellation
    // comes back as a code, not as an exception, though method errors were on.
    EXPECT_EQ(Raw->Acquire(1), -563);
    EXPECT_EQ(Close.Shown, 1);
    EXPECT_EQ(Pages, 0);
    EXPECT_EQ(PixLiveBitmapCount(), LiveAtStart);
    Open(false);
    Twain.SetEnableMethodErrors(false);
    EXPECT_EQ(Twain.Acquire(1), -82);
}
