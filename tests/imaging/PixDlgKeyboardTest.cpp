// Every imaging dialog that asks for values opens with the keyboard in its first value, a number
// shown selected: a number typed replaces it and Enter takes it with OK.
#include "ImagingTestSupport.h"
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgColor.h"
#include "imaging/PixDlgEffect.h"
#include "imaging/PixDlgForm.h"
#include "imaging/PixDlgImage.h"
#include "imaging/PixDlgImgEffect.h"
#include "platform/win/Input.h"
#include "ui/Spin.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <string>

namespace {

// One row of the dialog table. The two functions hide the dialog's class, so dialogs of several
// classes can share one parameterised test. Make builds a new dialog for each run, and Show opens
// it and returns its result code.
struct TValueDialogCase {
    const char* Name;
    std::function<std::unique_ptr<TPixDlgBase>()> Make;
    std::function<int32_t(TPixDlgBase&)> Show;
};

// TDlg is deduced from the member pointer, so the class Make builds is the one Show casts back to.
// The static_cast is unchecked: pass Show a dialog made by the same case.
template <class TDlg>
TValueDialogCase Case(const char* Name, int32_t (TDlg::*Show)(HWND)) {
    return {Name, [] { return std::unique_ptr<TPixDlgBase>(new TDlg(nullptr)); },
            [Show](TPixDlgBase& Dlg) { return (static_cast<TDlg&>(Dlg).*Show)(0); }};
}

const TValueDialogCase ValueDialogs[] = {
    Case("Rotate", &TPixDlgImage::ShowRotateDlg),
    Case("Shear", &TPixDlgImage::ShowShearDlg),
    Case("IntensityDetect", &TPixDlgColor::ShowIntensityDetectDlg),
    Case("Posterize", &TPixDlgColor::ShowPosterizeDlg),
    Case("Brightness", &TPixDlgColor::ShowBrightnessDlg),
    Case("Contrast", &TPixDlgColor::ShowContrastDlg),
    Case("Hue", &TPixDlgColor::ShowHueDlg),
    Case("Saturation", &TPixDlgColor::ShowSaturationDlg),
    Case("GammaAdjustment", &TPixDlgColor::ShowGammaAdjustmentDlg),
    Case("ColorRes", &TPixDlgColor::ShowColorResDlg),
    Case("GetEffect", &TPixDlgEffect::ShowGetEffectDlg),
    Case("GetTransition", &TPixDlgEffect::ShowGetTransitionDlg),
    Case("Average", &TPixDlgImgEffect::ShowAverageDlg),
    Case("Median", &TPixDlgImgEffect::ShowMedianDlg),
    Case("AddNoise", &TPixDlgImgEffect::ShowAddNoiseDlg),
    Case("Sharpen", &TPixDlgImgEffect::ShowSharpenDlg),
    Case("ShiftDifference", &TPixDlgImgEffect::ShowShiftDifferenceFilterDlg),
    Case("Emboss", &TPixDlgImgEffect::ShowEmbossDlg),
    Case("Oilify", &TPixDlgImgEffect::ShowOilifyDlg),
    Case("Mosaic", &TPixDlgImgEffect::ShowMosaicDlg),
    Case("Gradient", &TPixDlgImgEffect::ShowGradientFilterDlg),
    Case("Laplacian", &TPixDlgImgEffect::ShowLaplacianFilterDlg),
    Case("Sobel", &TPixDlgImgEffect::ShowSobelFilterDlg),
    Case("Prewitt", &TPixDlgImgEffect::ShowPrewittFilterDlg),
    Case("LineSegment", &TPixDlgImgEffect::ShowLineSegmentFilterDlg),
};

// The spin box of a number row.
QSpinBox* SpinBoxOf(TControl* Row) {
    // A null row, a row of another kind and a spin edit without a widget all give null, which the
    // callers take as "no number here".
    auto* Spin = dynamic_cast<TSpinEdit*>(Row);
    if (!Spin || !Spin->Widget()) return nullptr;
    auto* Box = qobject_cast<QSpinBox*>(Spin->Widget());
    // The row's widget may be the spin box itself or a container around it.
    return Box ? Box : Spin->Widget()->findChild<QSpinBox*>();
}

// Keys as the user presses them, into Target.
void Press(QWidget* Target, Qt::Key Key, const QString& Text = {}) {
    // sendEvent delivers at once and leaves the event with the caller, so events on the stack will
    // do and the effect can be checked on the next line.
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &Up);
}

void Type(QWidget* Target, const std::string& Text) {
    for (char C : Text) {
        // Takes digits and a minus sign alone, since the key is worked out from the character: '7'
        // gives Key_0 + 7, which is Key_7.
        const Qt::Key Key = C == '-' ? Qt::Key_Minus : static_cast<Qt::Key>(Qt::Key_0 + (C - '0'));
        Press(Target, Key, QString(QChar(C)));
    }
}

// Joins the fixture, which initialises the dialogs before each case and frees them after it, with
// the table row to test.
struct TValueDialogTest : TDlgFixture, testing::WithParamInterface<TValueDialogCase> {};

TEST_P(TValueDialogTest, OpensInItsFirstValueSelectedAndTypingAndEnterApplyIt) {
    std::unique_ptr<TPixDlgBase> Dlg = GetParam().Make();
    // RunDialog skips the driver when no window of the expected type is up, and the checks inside
    // would then pass unseen. The flag shows that they ran.
    bool Driven = false;
    const int32_t Code = RunDialog<TPixDlgForm>(*Dlg, [&] { return GetParam().Show(*Dlg); }, [&](TPixDlgForm* Form) {
        Driven = true;
        // The first row the keyboard can reach (a colour swatch is clicked, not tabbed to).
        int First = 0;
        // With no row that takes the tab key, First ends equal to the number of values and the
        // assertion below fails.
        while (First < static_cast<int>(Form->Values().size())) {
            auto* Control = dynamic_cast<TWinControl*>(Form->RowControl(First));
            if (Control && Control->TabStop()) break;
            ++First;
        }
        // A failed ASSERT leaves this lambda alone. RunDialog then cancels the window, so the test
        // ends instead of hanging in the modal loop.
        ASSERT_LT(First, static_cast<int>(Form->Values().size()));
        auto* Field = static_cast<TWinControl*>(Form->RowControl(First));
        ASSERT_TRUE(Field->HandleAllocated());
        EXPECT_EQ(GetFocus(), Field->Handle()) << "the keyboard is not in the first value";
        QSpinBox* Box = SpinBoxOf(Field);
        if (!Box) {
            // A list or a check box: Enter takes it as it is.
            Press(Field->Widget(), Qt::Key_Return, "\r");
            return;
        }
        const QLineEdit* Edit = Box->findChild<QLineEdit*>();
        ASSERT_NE(Edit, nullptr);
        EXPECT_FALSE(Edit->text().isEmpty());
        EXPECT_EQ(Edit->selectedText(), Edit->text()) << "the number is not selected";
        // Picks an end of the range that differs from the number shown, so a change can be seen
        // and the box accepts it. In a range of 0 to 100, a shown 100 gives 0 and any other number
        // gives 100.
        const int32_t Typed = Form->Value(First) == Box->maximum() ? Box->minimum() : Box->maximum();
        Type(Box, std::to_string(Typed));
        EXPECT_EQ(Form->Value(First), Typed) << "what was typed did not replace the number";
        Press(Box, Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(Driven);
    EXPECT_EQ(Code, PIX_DLG_OK) << "Enter did not end the dialog with OK";
}

// The case name becomes the last part of the test's name, so names in the table must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, TValueDialogTest, testing::ValuesIn(ValueDialogs),
                         [](const testing::TestParamInfo<TValueDialogCase>& I) { return std::string(I.param.Name); });

// The rotate dialog as the user meets it: 4500 typed and Enter turn by 45 degrees.
TEST_F(TDlgFixture, RotateTakesTheAngleTypedAtOnceAndEnter) {
    TPixDlgImage Dlg(nullptr);
    // Starts from another angle, so that 4500 at the end can come from the typing alone.
    Dlg.Angle = 9000;
    const int32_t Code = RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowRotateDlg(0); }, [&](TPixDlgForm* Form) {
        QSpinBox* Box = SpinBoxOf(Form->RowControl(0));
        ASSERT_NE(Box, nullptr);
        Type(Box, "4500");
        Press(Box, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(Code, PIX_DLG_OK);
    EXPECT_EQ(Dlg.Angle, 4500);
}

}  // namespace
