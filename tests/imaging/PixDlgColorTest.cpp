// The colour dialogs: values kept between runs (brightness, contrast and saturation share one),
// OK and Cancel, the preview against the engine, the colour resolution flags and the user's
// palette, and the message format with "Errorcode" in one word.
#include "ImagingTestSupport.h"
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgColor.h"
#include "imaging/PixDlgForm.h"
#include "platform/pix/PixColor.h"
#include "platform/pix/PixProcess.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace {

struct TColorDlgTest : TDlgFixture {
    // One dialog object serves a whole test, so values accepted in one dialog are the starting
    // values of the next.
    TPixDlgColor Dlg{nullptr};
    // Runs Show, checks the starting value of Row, sets it to Value and leaves with OK.
    int32_t Choose(int32_t (TPixDlgColor::*Show)(HWND), int Row, int32_t Start, int32_t Value) {
        // The first lambda opens the dialog with no parent window and the second works on its open
        // form. The result is the code that the Show method returned.
        return RunDialog<TPixDlgForm>(Dlg, [&] { return (Dlg.*Show)(0); }, [&](TPixDlgForm* Form) {
            EXPECT_EQ(Form->Value(Row), Start);
            Form->SetValue(Row, Value);
            Form->Buttons.Ok->Click();
        });
    }
};

TEST_F(TColorDlgTest, BrightnessContrastAndSaturationShareChange) {
    Dlg.Change = 20;
    // The chain is 20, 150, -40, 7: each call expects the number that the dialog before it left,
    // although it is a different dialog.
    EXPECT_EQ(Choose(&TPixDlgColor::ShowContrastDlg, 0, 20, 150), PIX_DLG_OK);
    EXPECT_EQ(Choose(&TPixDlgColor::ShowBrightnessDlg, 0, 150, -40), PIX_DLG_OK);
    EXPECT_EQ(Choose(&TPixDlgColor::ShowSaturationDlg, 0, -40, 7), PIX_DLG_OK);
    EXPECT_EQ(Dlg.Change, 7);
}

TEST_F(TColorDlgTest, EachDialogReturnsItsValue) {
    // Levels and HueAngle were not set here, so the starting values 2 and 0 are the component's
    // own defaults.
    EXPECT_EQ(Choose(&TPixDlgColor::ShowPosterizeDlg, 0, 2, 6), PIX_DLG_OK);
    EXPECT_EQ(Dlg.Levels, 6);
    EXPECT_EQ(Choose(&TPixDlgColor::ShowHueDlg, 0, 0, -90), PIX_DLG_OK);
    EXPECT_EQ(Dlg.HueAngle, -90);
    Dlg.GammaValue1 = 150;
    EXPECT_EQ(Choose(&TPixDlgColor::ShowGammaAdjustmentDlg, 0, 150, 220), PIX_DLG_OK);
    EXPECT_EQ(Dlg.GammaValue1, 220);
    // Only the channel, row 2, is edited below. The two limits are set beforehand to show that
    // untouched values come back unchanged after OK.
    Dlg.IntensityLow = 128;
    Dlg.IntensityHigh = 255;
    EXPECT_EQ(Choose(&TPixDlgColor::ShowIntensityDetectDlg, 2, CHANNEL_MASTER, CHANNEL_BLUE), PIX_DLG_OK);
    EXPECT_EQ(Dlg.IntensityChannel, CHANNEL_BLUE);
    EXPECT_EQ(Dlg.IntensityLow, 128);
    EXPECT_EQ(Dlg.IntensityHigh, 255);
    EXPECT_EQ(Dlg.IntensityInColor, clBlack);
    EXPECT_EQ(Dlg.IntensityOutColor, clWhite);
}

// Every colour dialog shows DlgOption after its own values and returns it.
TEST_F(TColorDlgTest, EachDialogShowsAndReturnsTheDialogOption) {
    // Pointers to members let one loop drive all the dialogs, so a new colour dialog has to be
    // added here to be covered.
    int32_t (TPixDlgColor::*const Dialogs[])(HWND) = {
        &TPixDlgColor::ShowIntensityDetectDlg, &TPixDlgColor::ShowPosterizeDlg,       &TPixDlgColor::ShowBrightnessDlg,
        &TPixDlgColor::ShowContrastDlg,        &TPixDlgColor::ShowHueDlg,             &TPixDlgColor::ShowSaturationDlg,
        &TPixDlgColor::ShowGammaAdjustmentDlg, &TPixDlgColor::ShowColorResDlg,
    };
    for (size_t I = 0; I < std::size(Dialogs); ++I) {
        // DlgOption is flipped in every round and kept for the next, so the dialogs meet it
        // alternately on and off.
        const bool Before = Dlg.DlgOption;
        const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return (Dlg.*Dialogs[I])(0); }, [&](TPixDlgForm* Form) {
            // The dialogs have different numbers of rows, but the option is the last one in each,
            // so its index is found from the end.
            const int Option = static_cast<int>(Form->Values().size()) - 1;
            EXPECT_EQ(Form->Value(Option), Before ? 1 : 0) << I;
            Form->SetValue(Option, Before ? 0 : 1);
            Form->Buttons.Ok->Click();
        });
        EXPECT_EQ(Code, PIX_DLG_OK) << I;
        EXPECT_EQ(Dlg.DlgOption, !Before) << I;
    }
}

// The gamma dialog shows the three gamma values and the gamma option, and returns them all.
TEST_F(TColorDlgTest, GammaDialogShowsAndReturnsAllItsValues) {
    Dlg.GammaValue1 = 150;
    Dlg.GammaValue2 = 40;
    Dlg.GammaValue3 = 60;
    Dlg.GammaOption = true;
    const auto Show = [&] { return Dlg.ShowGammaAdjustmentDlg(0); };
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, Show, [&](TPixDlgForm* Form) {
        // The rows are the three gamma values, the gamma option as 1 and last DlgOption as 0. Row
        // 0 is not edited, which is why GammaValue1 is still 150 at the end.
        EXPECT_EQ(Form->Values(), (TPixDlgValues{150, 40, 60, 1, 0}));
        Form->SetValue(1, 70);
        Form->SetValue(2, 0);
        Form->SetValue(3, 0);
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.GammaValue1, 150);
    EXPECT_EQ(Dlg.GammaValue2, 70);
    EXPECT_EQ(Dlg.GammaValue3, 0);
    EXPECT_FALSE(Dlg.GammaOption);
}

TEST_F(TColorDlgTest, EscapeCancelsAndChangesNothing) {
    Dlg.Levels = 4;
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowPosterizeDlg(0); }, [&](TPixDlgForm* Form) {
        Form->SetValue(0, 9);
        // The key is sent as the dialog key message, so it takes the form's own Escape handling
        // and not a click on Cancel. The 9 entered before it must be dropped, leaving Levels at 4.
        Form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0);
        EXPECT_EQ(Form->ModalResult(), mrCancel);
    });
    EXPECT_EQ(Code, PIX_DLG_CANCEL);
    EXPECT_EQ(Dlg.Levels, 4);
}

TEST_F(TColorDlgTest, PreviewShowsTheEnginesPosterize) {
    std::unique_ptr<TForm> Host(new TForm(nullptr));
    // Host owns the image, so resetting Host at the end destroys it while the dialog still refers
    // to it.
    auto* Image = new TPixImage(Host.get());
    Image->SetParent(Host.get());
    Assign(*Image, TestPage(5, 4));
    Dlg.SetPixImage(Image);
    // A second, identical picture is needed because Assign freed the first. Running the engine's
    // posterize on it with 3 levels gives the expected pixels, so the test holds no colour values
    // of its own.
    TBitmapHandleRecord Want = TestPage(5, 4);
    Pix_PosterizeBitmap(&Want, 3);
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowPosterizeDlg(0); }, [&](TPixDlgForm* Form) {
        // The preview is read right after the value is set and before any button is pressed, so it
        // must follow the edit at once.
        Form->SetValue(0, 3);
        for (int32_t Y = 0; Y < 4; ++Y)
            for (int32_t X = 0; X < 5; ++X) EXPECT_EQ(PixelOf(*Form->Preview->Bitmap(), X, Y), PixelOf(Want, X, Y));
    });
    Pix_FreeBitmap(&Want);
    // The image went away: the dialog lets go of it.
    Host.reset();
    EXPECT_EQ(Dlg.PixImage(), nullptr);
}

TEST_F(TColorDlgTest, ColorResSplitsTheReturnedFlags) {
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowColorResDlg(0); }, [&](TPixDlgForm* Form) {
        // Row 0 is the depth, row 1 the palette choice and row 2 the dithering. The last two come
        // back in separate fields, neither containing the other's flag.
        Form->SetValue(0, 4);
        Form->SetValue(1, static_cast<int32_t>(CRF_FIXEDPALETTE));
        Form->SetValue(2, static_cast<int32_t>(CRF_FLOYDSTEINDITHERING));
        // The preview has already been converted to 4 bits per pixel before OK.
        EXPECT_EQ(Form->Preview->Bitmap()->BitsPerPixel, 4);
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.ColorResBits, 4);
    EXPECT_EQ(Dlg.ColorResPaletteFlags, static_cast<int32_t>(CRF_FIXEDPALETTE));
    EXPECT_EQ(Dlg.ColorResDitherFlags, static_cast<int32_t>(CRF_FLOYDSTEINDITHERING));
}

TEST_F(TColorDlgTest, ColorResWithTheUsersPaletteFillsItForThatDepth) {
    Dlg.SetUserPaletteCount(2);
    Dlg.SetUserPalette(0, 0x0000FF);
    Dlg.SetUserPalette(1, 0x00FF00);
    const auto Run = [&](int32_t Bits) {
        return RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowColorResDlg(0); }, [&](TPixDlgForm* Form) {
            Form->SetValue(0, Bits);
            // This row value comes back as CRF_USERPALETTE, as checked after the first run.
            Form->SetValue(1, 0x100);
            Form->Buttons.Ok->Click();
        });
    };
    // The 16-bit run must come first: the 8-bit run enlarges the palette to 256 entries, and an
    // unchanged count of 2 could no longer be seen.
    EXPECT_EQ(Run(16), PIX_DLG_OK);
    EXPECT_EQ(Dlg.UserPaletteCount(), 2);  // 16 bits: the palette stays as it was
    EXPECT_EQ(Dlg.ColorResPaletteFlags, static_cast<int32_t>(CRF_USERPALETTE));
    EXPECT_EQ(Run(8), PIX_DLG_OK);
    EXPECT_EQ(Dlg.UserPaletteCount(), 256);
    // Filling up to 256 keeps the entries already set, and the last added one is black.
    EXPECT_EQ(Dlg.UserPalette(1), 0x00FF00);
    EXPECT_EQ(Dlg.UserPalette(255), 0);
}

TEST_F(TColorDlgTest, UserPaletteIndexOutOfRangeRaises) {
    Dlg.SetName("PixDlgColor1");
    // Index 255 is valid although no palette count was set here, so the range check goes by the
    // 256 possible entries and not by the current count.
    EXPECT_NO_THROW(Dlg.UserPalette(255));
    try {
        Dlg.UserPalette(256);
        FAIL() << "no exception";
    } catch (const ERangeError& E) {
        // The message opens with the component's name, which is why it is set first.
        EXPECT_STREQ(E.what(), "PixDlgColor1 \nUserPalette[]: Index out of range.");
    }
}

// A plain TEST without TDlgFixture, because the error under test is the one for dialogs that were
// never initialized. The exception comes from the Show call itself, so no form has to be handled.
TEST(PixDlgColor, ErrorsSayErrorcodeInOneWord) {
    TPixDlgColor Dlg(nullptr);
    Dlg.SetName("PixDlgColor1");
    try {
        Dlg.ShowHueDlg(0);
        FAIL() << "no exception";
    } catch (const EPixDlgColorError& E) {
        EXPECT_STREQ(E.what(), "PixDlgColor1 \nErrorcode: -152\nShowHueDlg: You did not initialize the dialogs. ");
    }
}

} // namespace
