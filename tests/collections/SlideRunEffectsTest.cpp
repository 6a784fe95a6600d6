// How a show's settings become the image control's effects, the one mapping the preview and the
// runner share: the transition kind chooses the fill, effects the engine does not know paint
// plainly, values out of range are brought into it, and repainting is on at the end.
#include "collections/SlideRunEffects.h"

#include <gtest/gtest.h>

TEST(SlideRunEffects, TheTransitionKindChoosesTheFill) {
    struct TCase {
        int32_t Effect;
        uint8_t Kind;
        TTransitionStyle Fill;
        int32_t Transition;
    };
    const TCase Cases[] = {
        {4001, 1, etsGradient, 4001}, {4001, 2, etsPattern, 4001}, {4001, 0, etsNone, 4001},
        {4001, 7, etsNone, 4001},     {1000, 2, etsNone, 1000},    {0, 1, etsNone, 1000},
        {99999, 2, etsNone, 1000},
    };
    TPixImage Image(nullptr);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Effect << " kind " << int(C.Kind));
        SlideShowSettings S;
        S.TransitionEffect = C.Effect;
        S.TransitionStyle = C.Kind;
        S.PatternStyle = 6;
        S.GradientStyle = 3001;
        ApplySlideEffects(Image, S, 1);
        EXPECT_EQ(Image.TransitionStyle(), C.Fill);
        EXPECT_EQ(Image.TransitionEffect(), C.Transition);
        if (C.Fill == etsPattern) {
            EXPECT_EQ(Image.PatternStyle(), epsCross);
        }
        if (C.Fill == etsGradient) {
            EXPECT_EQ(Image.GradientStyle(), 3001u);
        }
    }
}

TEST(SlideRunEffects, SettingsOutOfRangeStillPaint) {
    TPixImage Image(nullptr);
    Image.SetPaintEffect(2000);
    SlideShowSettings S;
    S.PaintEffect = 0;
    S.TransitionEffect = 4001;
    S.TransitionStyle = 2;
    S.TransitionGrain = 0;
    S.TransitionDelay = -5;
    S.GradientSteps = 100000;
    S.GradientStyle = 12;
    S.PatternStyle = 200;
    S.PatternForeColor = 0x0000FF;
    S.PatternBackColor = 0x00FF00;
    ApplySlideEffects(Image, S, 200);
    EXPECT_EQ(Image.PaintEffect(), 1000);
    EXPECT_EQ(Image.EffectGrain(), 1u);
    EXPECT_EQ(Image.EffectDelay(), 0u);
    EXPECT_EQ(Image.GradientSteps(), 265u);
    EXPECT_EQ(Image.PatternStyle(), epsDiagCross);
    EXPECT_EQ(Image.PaintMaxPasses(), 64u);
    EXPECT_EQ(Image.PatternForeColor(), 0x0000FF);
    EXPECT_EQ(Image.PatternBackColor(), 0x00FF00);
    // The foreground starts the gradient, the background ends it.
    EXPECT_EQ(Image.GradientStartColor(), 0x0000FF);
    EXPECT_EQ(Image.GradientEndColor(), 0x00FF00);
    EXPECT_TRUE(Image.AutoRepaint());
}
