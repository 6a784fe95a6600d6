// The dialog service: one instance at a time, initialising and freeing the dialogs (a second
// initialisation raises whatever the caller wants), and the font the dialog windows take.
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixDlgLib.h"
#include "rtl/Exceptions.h"
#include "ui/GraphicsObjects.h"

// The first service must be destroyed before another can be made, so the reset comes ahead of the
// last check. The message is compared exactly, with its closing space.
TEST(PixDlgService, OneInstanceAtATime) {
    auto First = std::make_unique<TPixDlgService>(nullptr);
    try {
        TPixDlgService Second(nullptr);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& E) {
        EXPECT_STREQ(E.what(), "Two Contorl objects are not allowed ");
    }
    First.reset();
    EXPECT_NO_THROW(TPixDlgService Again(nullptr));
}

// The refused second call stores its code and leaves the dialogs initialised. One FreeDialogs
// therefore still succeeds, and a further one raises.
TEST(PixDlgService, InitialiseOnceFreeOnce) {
    TPixDlgService Service(nullptr);
    Service.SetName("PixDlgService1");
    EXPECT_EQ(Service.InitDialogs(1), 1);
    EXPECT_TRUE(PixDlgInitialized());
    try {
        Service.InitDialogs(1);
        FAIL() << "no exception";
    } catch (const EPixDlgServiceError& E) {
        EXPECT_STREQ(E.what(), "PixDlgService1 \nError code: -151\nInitDialogs: You have already initialized the dialogs. ");
    }
    EXPECT_EQ(Service.LastError(), -151);
    EXPECT_EQ(Service.FreeDialogs(), 1);
    EXPECT_FALSE(PixDlgInitialized());
    EXPECT_THROW(Service.FreeDialogs(), EPixDlgServiceError);
}

// The font is set before the dialog opens, and the driver reads it from the window while that is
// up. The driver leaves the window open, so RunDialog cancels it. Passing null at the end keeps
// this font out of later tests.
TEST_F(TDlgFixture, DialogWindowsTakeTheServicesFont) {
    TFont Font;
    Font.SetName("Tahoma");
    Font.SetHeight(-13);
    Service->SetDialogsFont(&Font);
    TPixDlgImgEffect Dlg(nullptr);
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowSharpenDlg(0); }, [&](TPixDlgForm* Form) {
        EXPECT_EQ(Form->Font()->Name(), "Tahoma");
        EXPECT_EQ(Form->Font()->Height(), -13);
    });
    Pix_DlgSetFont(nullptr);
}
