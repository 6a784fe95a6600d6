// The paint effect and transition choosers: the chosen effect comes back as its number, the
// transition's one number sets its style by the pattern/gradient rule, Cancel changes nothing,
// and the preview runs the engine's real effect step by step on the hand-driven clock.
#include "PixDlgTestSupport.h"

#include "imaging/PixDlgEffect.h"
#include "imaging/PixDlgForm.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

namespace {

struct TTransitionCase {
    int32_t Style, Gradient, Pattern;  // sent
    int32_t Number;                    // the number the dialog gets
};
const TTransitionCase Sent[] = {
    {0, 1000, 3, 0}, {1, 3001, 3, 3001}, {2, 1000, 5, 5}, {2, 1000, 0, 0}, {2, 1000, 9, 0},
};

struct TReturnedCase {
    int32_t Number;
    int32_t Style, Gradient, Pattern;  // what it sets (from gradient 1000, pattern 1)
};
const TReturnedCase Returned[] = {
    {5, 2, 1000, 5}, {1000, 1, 1000, 1}, {0, 2, 1000, 0}, {7, 2, 1000, 7}, {8, 1, 8, 1}, {5003, 1, 5003, 1},
};

enum { rowFamily, rowVariant, rowGrain, rowDelay, rowPasses, rowFill, rowGradient, rowPattern };

// Paints the preview afresh (its effect starts over); At reads its pixels.
struct TPreviewPixels {
    TPixImage* P;
    explicit TPreviewPixels(TPixImage* Preview) : P(Preview) {
        P->Invalidate();
        UpdateWindow(P->Handle());
    }
    uint32_t At(int X, int Y) const { return GetWindowSurface(P->Handle())->pixel(X, Y) & 0xFFFFFF; }
};

}  // namespace

TEST(PixDlgEffect, TransitionNumberSentAndReturned) {
    for (const auto& C : Sent) EXPECT_EQ(PixTransitionNumber(C.Style, C.Gradient, C.Pattern), C.Number) << C.Style;
    for (const auto& C : Returned) {
        int32_t Style = 0, Gradient = 1000, Pattern = 1;
        PixTransitionFromNumber(C.Number, Style, Gradient, Pattern);
        EXPECT_EQ(Style, C.Style) << C.Number;
        EXPECT_EQ(Gradient, C.Gradient) << C.Number;
        EXPECT_EQ(Pattern, C.Pattern) << C.Number;
    }
}

TEST_F(TDlgFixture, EffectChooserReturnsTheNumberCancelKeepsIt) {
    TPixDlgEffect Dlg(nullptr);
    const auto Choose = [&](bool Ok) {
        return RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowGetEffectDlg(0); }, [&](TPixDlgForm* Form) {
            EXPECT_EQ(Form->Value(rowFamily), 1);  // 2000: the first wipe
            EXPECT_EQ(Form->Value(rowVariant), 0);
            EXPECT_EQ(Form->Value(rowGrain), 10);
            Form->SetValue(rowFamily, 6);  // circles
            Form->SetValue(rowVariant, 3);
            Form->SetValue(rowPasses, 2);
            (Ok ? Form->Buttons.Ok : Form->Buttons.Cancel)->Click();
        });
    };
    EXPECT_EQ(Choose(false), PIX_DLG_CANCEL);
    EXPECT_EQ(Dlg.EffectNumber, 2000);
    EXPECT_EQ(Dlg.EffectMaxPasses, 1);
    EXPECT_EQ(Choose(true), PIX_DLG_OK);
    EXPECT_EQ(Dlg.EffectNumber, 7003);
    EXPECT_EQ(Dlg.EffectMaxPasses, 2);
    EXPECT_EQ(Dlg.ExtraValue, 255);
    EXPECT_EQ(Dlg.ExtraColor, 0xFF0000);
}

// Both choosers show the effect's own option, colour and two values after their other rows, and
// return them.
TEST_F(TDlgFixture, EffectOptionColourAndValuesAreShownAndReturned) {
    TPixDlgEffect Dlg(nullptr);
    for (const bool Transition : {false, true}) {
        const TPixDlgValues Start = {Dlg.EffectOption ? 1 : 0, Dlg.EffectColor, Dlg.EffectValue1, Dlg.EffectValue2};
        const TPixDlgValues Chosen = {Start[0] ? 0 : 1, Start[1] ^ 0x00FF00, Start[2] + 7, Start[3] - 5};
        const int32_t Code = RunDialog<TPixDlgForm>(
            Dlg, [&] { return Transition ? Dlg.ShowGetTransitionDlg(0) : Dlg.ShowGetEffectDlg(0); },
            [&](TPixDlgForm* Form) {
                const int First = static_cast<int>(Form->Values().size()) - 4;
                for (int I = 0; I < 4; ++I) {
                    EXPECT_EQ(Form->Value(First + I), Start[static_cast<size_t>(I)]) << Transition << " " << I;
                    Form->SetValue(First + I, Chosen[static_cast<size_t>(I)]);
                }
                Form->Buttons.Ok->Click();
            });
        EXPECT_EQ(Code, PIX_DLG_OK);
        EXPECT_EQ(Dlg.EffectOption, Chosen[0] != 0) << Transition;
        EXPECT_EQ(Dlg.EffectColor, Chosen[1]) << Transition;
        EXPECT_EQ(Dlg.EffectValue1, Chosen[2]) << Transition;
        EXPECT_EQ(Dlg.EffectValue2, Chosen[3]) << Transition;
    }
}

TEST_F(TDlgFixture, TransitionChooserSetsTheStyleFromItsNumber) {
    TPixDlgEffect Dlg(nullptr);
    Dlg.TransitionStyle = 2;
    Dlg.PatternNumber = 5;
    const auto Choose = [&](int32_t Fill, int32_t Gradient) {
        return RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowGetTransitionDlg(0); }, [&](TPixDlgForm* Form) {
            Form->SetValue(rowFill, Fill);
            Form->SetValue(rowGradient, Gradient);
            Form->Buttons.Ok->Click();
        });
    };
    EXPECT_EQ(Choose(1, 3001), PIX_DLG_OK);
    EXPECT_EQ(Dlg.TransitionStyle, 1);
    EXPECT_EQ(Dlg.GradientNumber, 3001);
    EXPECT_EQ(Dlg.PatternNumber, 5);
    // "None" goes back as number 0: the solid pattern.
    EXPECT_EQ(Choose(0, 3001), PIX_DLG_OK);
    EXPECT_EQ(Dlg.TransitionStyle, 2);
    EXPECT_EQ(Dlg.PatternNumber, 0);
}

TEST_F(TDlgFixture, EffectPreviewRunsTheRealEffect) {
    TManualTime Time;
    TPixDlgEffect Dlg(nullptr);
    Dlg.EffectNumber = 2000;  // a wipe from the left
    Dlg.EffectDelay = 10;
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowGetEffectDlg(0); }, [&](TPixDlgForm* Form) {
        const TPreviewPixels Preview(Form->Preview);
        const auto At = [&](int X, int Y) { return Preview.At(X, Y); };
        EXPECT_EQ(At(190, 75), 0u);  // the start: the black background
        Time.Advance(100);
        EXPECT_NE(At(10, 75), 0u);  // under way: the left part shows the picture
        EXPECT_EQ(At(190, 75), 0u);
        Time.Advance(10000);
        EXPECT_NE(At(190, 75), 0u);  // the end: all of it
    });
}

TEST_F(TDlgFixture, TransitionPreviewRunsTheFillThenShowsThePicture) {
    TManualTime Time;
    TPixDlgEffect Dlg(nullptr);
    Dlg.EffectNumber = 2000;
    Dlg.EffectDelay = 10;
    Dlg.TransitionStyle = 2;  // the solid pattern in the first colour
    Dlg.PatternNumber = 0;
    Dlg.TransitionColor1 = 0x0000FF;
    RunDialog<TPixDlgForm>(Dlg, [&] { return Dlg.ShowGetTransitionDlg(0); }, [&](TPixDlgForm* Form) {
        const TPreviewPixels Preview(Form->Preview);
        const auto At = [&](int X, int Y) { return Preview.At(X, Y); };
        Time.Advance(100);
        EXPECT_EQ(At(10, 75), 0xFF0000u);  // the red fill wipes in from the left
        EXPECT_EQ(At(190, 75), 0u);
        Time.Advance(10000);
        EXPECT_NE(At(190, 75), 0xFF0000u);  // then the picture
        EXPECT_NE(At(190, 75), 0u);
    });
}
