// The Image menu's edit, effect and filter commands: every command of the table on the whole
// picture and on an elliptical area, confirmed and cancelled in its dialog; a command that fails
// halfway; crop; rotating an area; the colour count; the commands without a picture.
#include "PictureEditSupport.h"

#include "app/LumivexMEdit.h"
#include "app/LumivexMParts.h"
#include "imaging/PixDlgColor.h"
#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImage.h"
#include "imaging/PixDlgImgEffect.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixErr.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixRegion.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/MessageDialogs.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace LumivexMEditTest {
namespace {

// The ellipse selected as the area, and a pixel inside it.
constexpr int32_t AreaLeft = 40, AreaTop = 30, AreaRight = 120, AreaBottom = 90;
constexpr int32_t InX = 80, InY = 60;

using TRowValues = std::vector<std::pair<int, int32_t>>;

// The picture of TPictureEditFixture with undo steps kept in a folder of its own (the picture
// as opened is step 1), the imaging dialogs ready and every message box recorded.
struct TEditFixture : TPictureEditFixture {
    QTemporaryDir Temp;
    std::vector<TMessageBoxRequest> Boxes;
    TBitmapHandleRecord Original{};

    TEditFixture() {
        Form->TempFolder = Temp.path().toStdString() + "/";
        Form->UndoBaseName = "Pic.bmp";
        Form->UndoCount = 1;
        Form->PixDlgService1->InitDialogs(1);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
        EXPECT_EQ(Pix_CopyBitmap(&Original, Image().Bitmap(), PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    }
    ~TEditFixture() {
        SetMessageBoxHook(nullptr);
        Form->PixDlgService1->FreeDialogs();
        Pix_FreeBitmap(&Original);
    }

    // The picture as the fixture made it, nothing selected, nothing modified, one undo step.
    void Reset() {
        Form->CancelArea();
        Image().SetBitmap(&Original);
        Form->PictureModified = false;
        Form->UndoCount = 1;
        QFile::remove(Temp.filePath("Pic@2.bmp"));
        Boxes.clear();
    }

    // The next dialog a command shows gets Values in its rows, then OK (or Cancel).
    int Answered = 0;
    void AnswerNextDialog(bool Ok, const TRowValues& Values = {}) {
        QTimer::singleShot(0, [this, Ok, Values] {
            for (TPixDlgBase* Dialog : {static_cast<TPixDlgBase*>(Form->PixDlgColor1),
                                        static_cast<TPixDlgBase*>(Form->PixDlgImage1),
                                        static_cast<TPixDlgBase*>(Form->PixDlgImgEffect1)}) {
                auto* Window = dynamic_cast<TPixDlgForm*>(Dialog->ActiveForm());
                if (!Window) continue;
                ++Answered;
                for (const auto& [Row, Value] : Values) Window->SetValue(Row, Value);
                if (Ok) Window->Buttons.Ok->Click();
                else Window->Buttons.Cancel->Click();
            }
        });
    }
    void Run(const char* Name) {
        MenuItem(Form.get(), Name)->Click();
        QCoreApplication::processEvents();  // a dialog that never showed leaves its answer queued
    }

    bool InArea(int32_t X, int32_t Y) { return Pix_IsPtInBitmapRgn(Image().Bitmap(), Y, X) && Image().HasRgn(); }
    // Pixels outside the selected area (all, without one) that differ from the original picture.
    int ChangedOutsideArea() {
        int Changed = 0;
        for (int32_t Y = 0; Y < Image().BitmapHeight(); ++Y)
            for (int32_t X = 0; X < Image().BitmapWidth(); ++X)
                if (!InArea(X, Y) && Pixel(X, Y) != Pattern(X, Y)) ++Changed;
        return Changed;
    }
    bool SameAsOriginal() {
        if (Image().BitmapWidth() != 200 || Image().BitmapHeight() != 150) return false;
        for (int32_t Y = 0; Y < 150; ++Y)
            for (int32_t X = 0; X < 200; ++X)
                if (Pixel(X, Y) != Pattern(X, Y)) return false;
        return true;
    }
    bool StepExists(int Step) { return QFile::exists(Temp.filePath(QString("Pic@%1.bmp").arg(Step))); }
};


}  // namespace

// A command of the table and dialog values with which it changes the pattern picture (none for
// the commands without a dialog).
struct TEditCommandCase {
    const char* Name;
    bool HasDialog;
    TRowValues Values;
    // The median of the pattern's even ramps is the ramp itself: only the area's edges (next to
    // the work image's white) change.
    bool KeepsWholePattern = false;
};

const TEditCommandCase EditCommandCases[] = {
    {"ReverseImage1", false, {}},
    {"FlipImage1", false, {}},
    {"InvertColor1", false, {}},
    {"StretchIntensity1", false, {}},
    {"Brightness1", true, {{0, 300}}},
    {"Contrast1", true, {{0, 500}}},
    {"Hue1", true, {{0, 90}}},
    {"Saturation1", true, {{0, -500}}},
    {"Posterize1", true, {{0, 2}}},
    {"GammaCorrect1", true, {{0, 250}}},
    {"IntensityDetect1", true, {}},
    {"Resolution1", true, {{0, 1}}},
    {"Rotate1", true, {{0, 4500}}},
    {"ShearImage1", true, {{0, 2000}}},
    {"Mosiac1", true, {{0, 5}}},
    {"Average1", true, {{0, 5}}},
    {"Median1", true, {{0, 5}}, true},
    {"Oilify1", true, {{0, 5}}},
    {"Sharpen1", true, {{0, 500}}},
    {"AddNoise1", true, {{0, 400}}},
    {"Emboss1", true, {{0, 5}}},
    {"Gradient1", true, {}},
    {"Laplacian1", true, {}},
    {"Sobel1", true, {}},
    {"Prewitt1", true, {}},
    {"ShiftandDifference1", true, {}},
    {"LineSegment1", true, {}},
};

class LumivexMEditCommand : public testing::TestWithParam<TEditCommandCase> {};

// Each command on the whole picture and on an ellipse, confirmed and cancelled: only a confirmed
// command changes pixels, and only inside the area; it marks the picture modified and writes
// exactly one undo step; a cancelled one leaves everything as it was.
TEST_P(LumivexMEditCommand, ChangesOnlyTheAreaAndOnlyWhenConfirmed) {
    const TEditCommandCase& Case = GetParam();
    TEditFixture T;
    for (const bool WithArea : {false, true})
        for (const bool Ok : {true, false}) {
            if (!Case.HasDialog && !Ok) continue;
            SCOPED_TRACE(std::string(WithArea ? "area, " : "whole picture, ") + (Ok ? "OK" : "Cancel"));
            T.Reset();
            if (WithArea) T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
            T.Answered = 0;
            if (Case.HasDialog) T.AnswerNextDialog(Ok, Case.Values);
            T.Run(Case.Name);
            EXPECT_EQ(T.Answered, Case.HasDialog ? 1 : 0);
            EXPECT_TRUE(T.Boxes.empty()) << (T.Boxes.empty() ? "" : T.Boxes[0].Text);
            EXPECT_TRUE(T.Image().AutoRepaint());
            EXPECT_EQ(T.Form->PictureModified, Ok);
            EXPECT_EQ(T.Form->UndoCount, Ok ? 2 : 1);
            EXPECT_EQ(T.StepExists(2), Ok);
            if (!Ok || WithArea || !Case.KeepsWholePattern) {
                EXPECT_EQ(T.SameAsOriginal(), !Ok);
            }
            if (WithArea) {
                EXPECT_TRUE(T.Image().HasRgn());
                EXPECT_EQ(T.ChangedOutsideArea(), 0);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Table, LumivexMEditCommand, testing::ValuesIn(EditCommandCases),
                         [](const testing::TestParamInfo<TEditCommandCase>& Info) { return std::string(Info.param.Name); });

// The picture toolbar's edit buttons run the command of their menu entry.
TEST(LumivexMEdit, ToolbarButtonsShareTheirMenuCommands) {
    TEditFixture T;
    const struct {
        TStyToolBarButton* TLumivex1::*Button;
        bool HasDialog;
    } Buttons[] = {{&TLumivex1::TBrightBtn, true}, {&TLumivex1::TContrastBtn, true}, {&TLumivex1::TGammaBtn, true},
                   {&TLumivex1::TInvertBtn, false}, {&TLumivex1::TFlipBtn, false},    {&TLumivex1::TRotateBtn, true},
                   {&TLumivex1::TResolutionBtn, true}};
    for (const auto& B : Buttons) {
        T.Reset();
        T.Answered = 0;
        if (B.HasDialog) T.AnswerNextDialog(true);
        (T.Form.get()->*B.Button)->Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(T.Answered, B.HasDialog ? 1 : 0);
        EXPECT_EQ(T.Form->UndoCount, 2);
    }
    // The brightness button's dialog is the brightness dialog.
    T.Reset();
    T.AnswerNextDialog(true, {{0, 300}});
    T.Form->TBrightBtn->Click();
    EXPECT_GT(GetRValue(T.Pixel(10, 10)), GetRValue(TEditFixture::Pattern(10, 10)));
}

// A change is called by its menu entry's caption in its progress window, except where the menu
// misspells it: the menu's "Mosiac" is the mosaic effect, "Mosaic".
TEST(LumivexMEdit, EachChangeIsNamedAsItIsSpelt) {
    TEditFixture T;
    const struct {
        const char* Command;
        const char* Named;
    } Cases[] = {{"Mosiac1", "Mosaic"}, {"InvertColor1", "Invert Color"}, {"Brightness1", "Brightness"}};
    for (const auto& C : Cases)
        for (const TLumivex1::TEditCommand& Command : EditCommands())
            if (std::string(Command.Name) == C.Command) {
                EXPECT_EQ(EditWorkName(*T.Form, Command), C.Named);
            }
    for (const TLumivex1::TEditCommand& Command : EditCommands())
        EXPECT_EQ(EditWorkName(*T.Form, Command).find("Mosiac"), std::string::npos) << Command.Name;
}

// A command that fails after it changed the page puts the page back as it was, tells the
// engine's error, switches repainting back on and neither marks nor writes an undo step.
TEST(LumivexMEdit, AFailedCommandLeavesThePictureAsItWas) {
    TEditFixture T;
    const struct {
        const char* Name;
        bool WithArea;
        bool HasDialog;
    } Cases[] = {{"InvertColor1", false, false}, {"InvertColor1", true, false}, {"Brightness1", false, true},
                 {"Median1", true, true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + (Case.WithArea ? " on an area" : ""));
        T.Reset();
        if (Case.WithArea) T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
        // The picture's owner raises as soon as the page shows the change.
        bool Raised = false;
        T.Image().OnChange = [&](TObject*) {
            if (Raised || T.SameAsOriginal()) return;
            Raised = true;
            throw EPixImageError(PixErrorMessage(PixErrorFormat, "Image1", PIX_ERROR_NO_MEMORY, "Combine"));
        };
        if (Case.HasDialog) T.AnswerNextDialog(true, {{0, Case.WithArea ? 5 : 300}});
        T.Run(Case.Name);
        T.Image().OnChange = nullptr;
        EXPECT_TRUE(Raised);
        EXPECT_TRUE(T.SameAsOriginal());
        EXPECT_TRUE(T.Image().AutoRepaint());
        EXPECT_FALSE(T.Form->PictureModified);
        EXPECT_EQ(T.Form->UndoCount, 1);
        EXPECT_FALSE(T.StepExists(2));
        ASSERT_EQ(T.Boxes.size(), 1u);
        EXPECT_EQ(T.Boxes[0].Caption, "Error");
        EXPECT_NE(T.Boxes[0].Text.find(PixErrorText(PIX_ERROR_NO_MEMORY)), std::string::npos) << T.Boxes[0].Text;
        EXPECT_EQ(T.Image().HasRgn(), Case.WithArea);
        // The picture takes the next command as usual.
        T.Boxes.clear();
        T.Run("InvertColor1");
        EXPECT_EQ(T.Pixel(InX, InY), RGB(255 - InX, 255 - InY, 255 - 60));
        EXPECT_TRUE(T.Boxes.empty());
    }
}

// A dialog that cannot be shown is a failed command, not an edit.
TEST(LumivexMEdit, ADialogThatCannotShowChangesNothing) {
    TEditFixture T;
    T.Form->PixDlgService1->FreeDialogs();
    for (const bool WithArea : {false, true}) {
        T.Reset();
        if (WithArea) T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
        T.Run("Brightness1");
        EXPECT_TRUE(T.SameAsOriginal());
        EXPECT_FALSE(T.Form->PictureModified);
        EXPECT_EQ(T.Form->UndoCount, 1);
        EXPECT_EQ(T.Boxes.size(), 1u);
        EXPECT_TRUE(T.Image().AutoRepaint());
    }
    T.Form->PixDlgService1->InitDialogs(1);
}

// With an area, crop makes the area's bounds the picture; without one it only arms the
// rectangle tool.
TEST(LumivexMEdit, CropTakesTheAreaOrArmsTheRectangleTool) {
    TEditFixture T;
    T.Run("CropImage1");
    EXPECT_EQ(T.Image().RgnTool(), 1);
    EXPECT_TRUE(T.Form->SelectRectangularArea1->Checked());
    EXPECT_TRUE(T.SameAsOriginal());
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 1);

    T.Reset();
    T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
    T.Run("CropImage1");
    EXPECT_EQ(T.Image().BitmapWidth(), AreaRight - AreaLeft);
    EXPECT_EQ(T.Image().BitmapHeight(), AreaBottom - AreaTop);
    EXPECT_EQ(T.Pixel(InX - AreaLeft, InY - AreaTop), TEditFixture::Pattern(InX, InY));
    EXPECT_FALSE(T.Image().HasRgn());
    EXPECT_TRUE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 2);
    EXPECT_TRUE(T.StepExists(2));
    // The status bar tells the cropped picture's size and bytes.
    TStatusPanels* Panels = T.Form->StatusBar1->Panels();
    EXPECT_EQ(Panels->Items(1)->Text(),
              std::to_string(AreaBottom - AreaTop) + " x " + std::to_string(AreaRight - AreaLeft));
    EXPECT_EQ(Panels->Items(2)->Text(), std::to_string(T.Image().BitmapSize()) + " Bytes");
}

// Turned by 45 degrees with resizing, the area grows around the centre of the area it replaces
// and the selection takes the turned shape.
TEST(LumivexMEdit, RotatingAnAreaKeepsItCentred) {
    TEditFixture T;
    T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
    T.AnswerNextDialog(true, {{0, 4500}});
    T.Run("Rotate1");
    const int32_t L = T.Image().RgnLeft(), Tp = T.Image().RgnTop(), W = T.Image().RgnWidth(), H = T.Image().RgnHeight();
    EXPECT_GT(W, AreaRight - AreaLeft - 10);
    EXPECT_GT(H, AreaBottom - AreaTop);
    EXPECT_LE(std::abs(2 * L + W - (AreaLeft + AreaRight)), 2);
    EXPECT_LE(std::abs(2 * Tp + H - (AreaTop + AreaBottom)), 2);
    // The turned ellipse: its old left end lies outside, a point above its centre inside.
    EXPECT_FALSE(T.InArea(AreaLeft + 2, (AreaTop + AreaBottom) / 2));
    EXPECT_TRUE(T.InArea((AreaLeft + AreaRight) / 2, AreaTop + 2));
    EXPECT_EQ(T.ChangedOutsideArea(), 0);
    EXPECT_EQ(T.Form->UndoCount, 2);
}

// The colour count of an area counts the area's pixels alone, and no count changes anything.
TEST(LumivexMEdit, CountingColoursCountsTheAreaAndChangesNothing) {
    TEditFixture T;
    T.Run("CountNumberofUniqueColors1");
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].Text, "Bitmap contains 30000 unique colors");
    EXPECT_EQ(T.Boxes[0].Caption, "Unique Colors");

    T.Reset();
    T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
    // Every pixel of the pattern has a colour of its own.
    int Inside = 0;
    for (int32_t Y = 0; Y < 150; ++Y)
        for (int32_t X = 0; X < 200; ++X) Inside += T.InArea(X, Y) ? 1 : 0;
    T.Run("CountNumberofUniqueColors1");
    ASSERT_EQ(T.Boxes.size(), 1u);
    EXPECT_EQ(T.Boxes[0].Text, "Region contains " + std::to_string(Inside) + " unique colors");
    EXPECT_TRUE(T.SameAsOriginal());
    EXPECT_TRUE(T.Image().HasRgn());
    EXPECT_FALSE(T.Form->PictureModified);
    EXPECT_EQ(T.Form->UndoCount, 1);
}

// The colour resolution of an area changes the area alone: the picture keeps its depth and
// the pixels outside; inside, two colours are left.
TEST(LumivexMEdit, ResolutionOfAnAreaReducesOnlyTheArea) {
    TEditFixture T;
    T.SelectEllipse(AreaLeft, AreaTop, AreaRight, AreaBottom);
    T.AnswerNextDialog(true, {{0, 1}});
    T.Run("Resolution1");
    EXPECT_EQ(T.Image().Bitmap()->BitsPerPixel, 24);
    EXPECT_EQ(T.ChangedOutsideArea(), 0);
    std::vector<Pix_COLORREF> Colors;
    for (int32_t Y = AreaTop; Y < AreaBottom; ++Y)
        for (int32_t X = AreaLeft; X < AreaRight; ++X)
            if (T.InArea(X, Y) && std::find(Colors.begin(), Colors.end(), T.Pixel(X, Y)) == Colors.end())
                Colors.push_back(T.Pixel(X, Y));
    EXPECT_LE(Colors.size(), 2u);
    EXPECT_EQ(T.Form->UndoCount, 2);
}

// Without a picture every command says so and changes nothing.
TEST(LumivexMEdit, WithoutAPictureEveryCommandSaysSo) {
    TMainFormFixture F;
    F.Form->Show();
    int Told = 0;
    SetMessageBoxHook([&](const TMessageBoxRequest&) {
        ++Told;
        return IDOK;
    });
    std::vector<const char*> Names = {"CropImage1", "CountNumberofUniqueColors1"};
    for (const TEditCommandCase& Case : EditCommandCases) Names.push_back(Case.Name);
    for (const char* Name : Names) {
        MenuItem(F.Form.get(), Name)->Click();
        QCoreApplication::processEvents();
    }
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(Told, static_cast<int>(Names.size()));
    EXPECT_FALSE(F.Form->PictureModified);
    EXPECT_FALSE(F.Form->Image1->ImageAllocated());
}

}  // namespace LumivexMEditTest
