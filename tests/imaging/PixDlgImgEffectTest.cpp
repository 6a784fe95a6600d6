// The filter, rotate and shear dialogs driven through their windows: OK returns the values the
// user chose and Cancel changes none, the preview shows the engine's real filter on the page,
// and with the change-page flag the page changes and the image control is told.
#include "ImagingTestSupport.h"
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImage.h"
#include "imaging/PixDlgImgEffect.h"
#include "platform/pix/PixProcess.h"

namespace {

// Member pointers let one test body drive every filter dialog. Show is the method that opens it
// and Field the value it edits. Row is the position of that value in the form, Start is what the
// form must show first, and Chosen is what the user picks.
struct TFilterCase {
    const char* Name;
    int32_t (TPixDlgImgEffect::*Show)(HWND);
    int32_t TPixDlgImgEffect::*Field;
    int32_t Start;
    int Row;
    int32_t Chosen;
};

// Start has to lie within the dialog's range, because a value outside it is shown as the nearest
// end and Run would then fail its first check. AddNoise and Emboss use row 1, as the value tested
// is the second one in their forms.
const TFilterCase FilterCases[] = {
    {"Average", &TPixDlgImgEffect::ShowAverageDlg, &TPixDlgImgEffect::FilterSize, 3, 0, 5},
    {"Median", &TPixDlgImgEffect::ShowMedianDlg, &TPixDlgImgEffect::FilterSize, 3, 0, 7},
    {"Oilify", &TPixDlgImgEffect::ShowOilifyDlg, &TPixDlgImgEffect::FilterSize, 3, 0, 4},
    {"Mosaic", &TPixDlgImgEffect::ShowMosaicDlg, &TPixDlgImgEffect::FilterSize, 3, 0, 9},
    {"AddNoise", &TPixDlgImgEffect::ShowAddNoiseDlg, &TPixDlgImgEffect::NoiseChannel, 0, 1, CHANNEL_GREEN},
    {"Sharpen", &TPixDlgImgEffect::ShowSharpenDlg, &TPixDlgImgEffect::Sharpness, 0, 0, 300},
    {"Emboss", &TPixDlgImgEffect::ShowEmbossDlg, &TPixDlgImgEffect::EmbossDirection, 0, 1, EMBOSS_SE},
    {"Gradient", &TPixDlgImgEffect::ShowGradientFilterDlg, &TPixDlgImgEffect::SpatialFilter, 8, 0, 12},
    {"Laplacian", &TPixDlgImgEffect::ShowLaplacianFilterDlg, &TPixDlgImgEffect::SpatialFilter, 16, 0, 18},
    {"Sobel", &TPixDlgImgEffect::ShowSobelFilterDlg, &TPixDlgImgEffect::SpatialFilter, 22, 0, 23},
    {"Prewitt", &TPixDlgImgEffect::ShowPrewittFilterDlg, &TPixDlgImgEffect::SpatialFilter, 24, 0, 25},
    {"ShiftDifference", &TPixDlgImgEffect::ShowShiftDifferenceFilterDlg, &TPixDlgImgEffect::SpatialFilter, 26, 0, 28},
    {"LineSegment", &TPixDlgImgEffect::ShowLineSegmentFilterDlg, &TPixDlgImgEffect::SpatialFilter, 29, 0, 31},
};

struct TFilterDlgTest : TDlgFixture, testing::WithParamInterface<TFilterCase> {
    TPixDlgImgEffect Dlg{nullptr};
    // Runs the case's dialog, chooses its value and leaves with OK or Cancel.
    int32_t Run(bool Ok) {
        const TFilterCase& C = GetParam();
        // Written before each run, so a later run starts from Start again and not from the value
        // that an earlier OK stored.
        Dlg.*C.Field = C.Start;
        return RunDialog<TPixDlgForm>(
            Dlg, [&] { return (Dlg.*C.Show)(0); },
            [&](TPixDlgForm* Form) {
                EXPECT_EQ(Form->Value(C.Row), C.Start);
                Form->SetValue(C.Row, C.Chosen);
                // The dialog option follows the dialog's own values.
                const int Option = static_cast<int>(Form->Values().size()) - 1;
                // The option is the form's last value, so its row depends on how many values the
                // dialog has. It is flipped in every run, whether the run ends with OK or with
                // Cancel.
                EXPECT_EQ(Form->Value(Option), Dlg.DlgOption ? 1 : 0);
                Form->SetValue(Option, Dlg.DlgOption ? 0 : 1);
                (Ok ? Form->Buttons.Ok : Form->Buttons.Cancel)->Click();
            });
    }
};

// The runs build on each other through DlgOption: the Cancel leaves it false, the first OK turns
// it to true and the second OK back to false. Both directions of the option are covered that way.
TEST_P(TFilterDlgTest, OkReturnsTheValuesCancelKeepsThem) {
    const TFilterCase& C = GetParam();
    EXPECT_EQ(Run(false), PIX_DLG_CANCEL);
    EXPECT_EQ(Dlg.*C.Field, C.Start);
    EXPECT_FALSE(Dlg.DlgOption);
    EXPECT_EQ(Dlg.LastError(), PIX_DLG_CANCEL);
    EXPECT_EQ(Run(true), PIX_DLG_OK);
    EXPECT_EQ(Dlg.*C.Field, C.Chosen);
    EXPECT_TRUE(Dlg.DlgOption);
    EXPECT_EQ(Run(true), PIX_DLG_OK);
    EXPECT_FALSE(Dlg.DlgOption);
}

// The case's name becomes part of the test's name, so it has to be unique and made of characters
// GoogleTest accepts, which excludes spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Dialogs, TFilterDlgTest, testing::ValuesIn(FilterCases),
                         [](const testing::TestParamInfo<TFilterCase>& I) { return std::string(I.param.Name); });

struct TPreviewFixture : TDlgFixture {
    std::unique_ptr<TForm> Host{new TForm(nullptr)};
    TCountingImage* Image = new TCountingImage(Host.get());
    TPreviewFixture() {
        Image->SetParent(Host.get());
        Assign(*Image, TestPage(6, 5));
        // Cleared after the page is assigned, so that Changed counts just what the dialog does.
        Image->Changed = 0;
    }
    // The page as the engine's Filter leaves it.
    TBitmapHandleRecord Expected(const std::function<int32_t(TBitmapHandleRecord*)>& Filter) {
        // Works on its own copy of the page and leaves the control's alone. The caller gets the
        // record and has to free it with Pix_FreeBitmap.
        TBitmapHandleRecord B = TestPage(6, 5);
        EXPECT_EQ(Filter(&B), PIX_SUCCESS);
        return B;
    }
    static void ExpectSamePixels(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
        // The sizes are checked first so that the loop, which runs over A, can't read outside B.
        ASSERT_EQ(A.Width, B.Width);
        ASSERT_EQ(A.Height, B.Height);
        for (int32_t Y = 0; Y < A.Height; ++Y)
            for (int32_t X = 0; X < A.Width; ++X) ASSERT_EQ(PixelOf(A, X, Y), PixelOf(B, X, Y)) << X << "," << Y;
    }
};

TEST_F(TPreviewFixture, PreviewShowsTheRealFilterAndOkWithFlag1ChangesThePage) {
    TPixDlgImgEffect Dlg(nullptr);
    Dlg.SetPixImage(Image);
    // Starts on the horizontal filter and switches to the vertical one, so a preview that was not
    // redrawn after the change would fail.
    Dlg.SpatialFilter = FLT_SOBEL_H;
    // 13 is 12 with the change-page bit 1 added; the next test uses 12 to show what happens
    // without it.
    Dlg.SetDialogFlags(13);
    TBitmapHandleRecord Want = Expected([](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, FLT_SOBEL_V); });
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowSobelFilterDlg(0); }, [&](TPixDlgForm* Form) {
        Form->SetValue(0, FLT_SOBEL_V);
        ExpectSamePixels(*Form->Preview->Bitmap(), Want);
        // The page itself is untouched while the dialog is up.
        EXPECT_EQ(PixelOf(*Image->Bitmap(), 2, 2), TestColor(0, 2, 2));
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    ExpectSamePixels(*Image->Bitmap(), Want);
    // One notice for the OK; the preview drawn while the dialog was up must not count as a change.
    EXPECT_EQ(Image->Changed, 1);
    Pix_FreeBitmap(&Want);
}

TEST_F(TPreviewFixture, WithoutFlag1OkLeavesThePageAndSendsNothing) {
    TPixDlgImage Dlg(nullptr);
    Dlg.SetPixImage(Image);
    Dlg.SetDialogFlags(12);
    // The same angle, resizing and colour are given to the engine here and to the form below, so
    // the preview can be compared pixel by pixel.
    TBitmapHandleRecord Want =
        Expected([](TBitmapHandleRecord* B) { return Pix_RotateBitmap(B, 9000, ROTATE_RESIZE, 0x0000FF); });
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowRotateDlg(0); }, [&](TPixDlgForm* Form) {
        Form->SetValue(0, 9000);
        Form->SetValue(1, 1);
        Form->SetValue(2, 0x0000FF);
        ExpectSamePixels(*Form->Preview->Bitmap(), Want);
        Form->Buttons.Ok->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    // Without the bit the dialog still returns the chosen values; it is the page and the change
    // count that must stay as they were.
    EXPECT_EQ(Dlg.Angle, 9000);
    EXPECT_TRUE(Dlg.Resize);
    EXPECT_EQ(Dlg.FillColor, 0x0000FF);
    EXPECT_EQ(Image->Bitmap()->Width, 6);
    EXPECT_EQ(PixelOf(*Image->Bitmap(), 2, 2), TestColor(0, 2, 2));
    EXPECT_EQ(Image->Changed, 0);
    Pix_FreeBitmap(&Want);
}

TEST_F(TPreviewFixture, ShearRoundTripAndCancelLeavesEverything) {
    TPixDlgImage Dlg(nullptr);
    Dlg.SetPixImage(Image);
    // The change-page bit is set on purpose: Cancel must win over it.
    Dlg.SetDialogFlags(13);
    Dlg.Angle = 1000;
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowShearDlg(0); }, [&](TPixDlgForm* Form) {
        EXPECT_EQ(Form->Value(0), 1000);
        Form->SetValue(0, 2000);
        Form->SetValue(1, 1);
        Form->Buttons.Cancel->Click();
    });
    EXPECT_EQ(Code, PIX_DLG_CANCEL);
    EXPECT_EQ(Dlg.Angle, 1000);
    EXPECT_FALSE(Dlg.Horizontal);
    EXPECT_EQ(Image->Bitmap()->Width, 6);
    EXPECT_EQ(Image->Changed, 0);
}

// No image is attached, so the form falls back to its own picture, 96 wide.
TEST_F(TDlgFixture, WithoutAnImageThePreviewShowsTheSamplePicture) {
    TPixDlgImgEffect Dlg(nullptr);
    Dlg.FilterSize = 3;
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowMosaicDlg(0); }, [&](TPixDlgForm* Form) {
        EXPECT_EQ(Form->Source().Width, 96);
        TBitmapHandleRecord Want;
        // The filter runs on a copy, because Source belongs to the form and is what the preview is
        // made from.
        Pix_CopyBitmap(&Want, &Form->Source(), PIX_BITMAP_RECORD_SIZE);
        Pix_MosaicBitmap(&Want, 3);
        EXPECT_EQ(PixelOf(*Form->Preview->Bitmap(), 40, 40), PixelOf(Want, 40, 40));
        Pix_FreeBitmap(&Want);
    });
}

// A plain TEST without the dialog fixture, so nothing has initialised the dialogs when they are
// first shown.
TEST(PixDlgImgEffect, DialogsBeforeInitialisationFailWithTheirCode) {
    TPixDlgImgEffect Dlg(nullptr);
    Dlg.SetName("PixDlgImgEffect1");
    EXPECT_EQ(Dlg.LastError(), 1);
    try {
        Dlg.ShowMedianDlg(0);
        FAIL() << "no exception";
    } catch (const EPixDlgImgEffectError& E) {
        EXPECT_STREQ(E.what(), "PixDlgImgEffect1 \nError code: -152\nShowMedianDlg: You did not initialize the dialogs. ");
    }
    Dlg.SetEnableMethodErrors(false);
    // With method errors off the same failure comes back as the return value and stays in
    // LastError.
    EXPECT_EQ(Dlg.ShowMedianDlg(0), -152);
    EXPECT_EQ(Dlg.LastError(), -152);
}

TEST_F(TDlgFixture, HelpButtonFiresOnDlgHelpWithTheDialogsId) {
    TPixDlgImgEffect Dlg(nullptr);
    std::vector<uint32_t> Ids;
    Dlg.OnDlgHelp = [&](uint32_t Id) { Ids.push_back(Id); };
    // The help button is hidden by default, so this first run must add nothing to Ids.
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowSharpenDlg(0); },
                           [&](TPixDlgForm* Form) { EXPECT_FALSE(Form->Buttons.Help->Visible()); });
    Dlg.SetShowHelpButton(true);
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowSharpenDlg(0); }, [&](TPixDlgForm* Form) {
        EXPECT_TRUE(Form->Buttons.Help->Visible());
        Form->Buttons.Help->Click();
    });
    // Exactly one entry: the click in the second run, carrying the id of the sharpen dialog.
    EXPECT_EQ(Ids, std::vector<uint32_t>{16});
}

TEST_F(TDlgFixture, AStartingValueOutsideTheRangeShowsAndReturnsTheNearestEnd) {
    TPixDlgImgEffect Dlg(nullptr);  // FilterSize starts at 0; a median takes 2 … 64
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowMedianDlg(0); }, [&](TPixDlgForm* Form) {
        // The starting 0 is raised to 2, the lower end of the range, as soon as the form shows it.
        EXPECT_EQ(Form->Value(0), 2);
        Form->Buttons.Ok->Click();
    });
    // OK without any edit returns the corrected 2, so the field no longer holds the 0 it started
    // with.
    EXPECT_EQ(Dlg.FilterSize, 2);
}

} // namespace
