// The glyph: NumGlyphs from the strip, the state-image slot table, the shared lists of the glyph
// cache, and loading in place.
#include "buttons/KitGlyph.h"

#include "buttons/KitButtonStyles.h"
#include "buttons/KitGlyphLayout.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsGraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const TColor SubColours[] = {clRed, clLime, clBlue, clYellow, clAqua};

// A strip of Count squares of Size, each filled with its own colour; the bottom-left pixel
// (the transparent colour) and the top-left one (the grey image's background) are white.
std::unique_ptr<TBitmap> Strip(int Count, int Size = 16) {
    auto B = std::make_unique<TBitmap>(Count * Size, Size);
    for (int I = 0; I < Count; ++I) {
        B->Canvas()->Brush()->SetColor(SubColours[I % 5]);
        B->Canvas()->FillRect(Bounds(I * Size, 0, Size, Size));
    }
    B->Canvas()->SetPixels(0, Size - 1, clWhite);
    B->Canvas()->SetPixels(0, 0, clWhite);
    return B;
}

// The colour of the middle of the state's image in the shared strip.
COLORREF ImageColour(TKitGlyph& G, uint8_t State) {
    const int Index = G.StateImage(State);
    if (Index < 0) return 0xFFFFFFFFu;
    const TRect R = G.List()->ImageBounds(Index);
    return ColorToRGB(G.List()->ImageStrip()->Canvas()->Pixels(R.Left + 8, R.Top + 8));
}

TEST(KitGlyph, NumGlyphsFromTheStrip) {
    struct TCase {
        int Width, Height;
        int Expected;
    };
    const TCase Cases[] = {{32, 16, 2}, {96, 16, 1}, {80, 16, 5}, {16, 16, 1}, {48, 16, 3}};
    for (const TCase& C : Cases) {
        TKitGlyph G;
        TBitmap B(C.Width, C.Height);
        G.SetGlyph(&B);
        EXPECT_EQ(G.NumGlyphs(), C.Expected) << C.Width << "x" << C.Height;
    }
    // A width that is not a multiple keeps the count.
    TKitGlyph G;
    G.SetNumGlyphs(3);
    TBitmap Odd(20, 16);
    G.SetGlyph(&Odd);
    EXPECT_EQ(G.NumGlyphs(), 3);
    G.SetNumGlyphs(0);
    EXPECT_EQ(G.NumGlyphs(), 3);
}

TEST(KitGlyph, ZeroWidthBitmapKeepsOneGlyphAndDrawsOnlyTheCaption) {
    TKitGlyph G;
    TBitmap Empty(0, 16);
    G.SetGlyph(&Empty);
    EXPECT_GE(G.NumGlyphs(), 1);
    EXPECT_EQ(G.StateImage(KitStateNormal), -1);
    TBitmap Surface(40, 20);
    TKitButtonLayout Layout;
    TRect R(0, 0, 40, 20);
    G.Draw(Surface.Canvas(), "A", 0, false, KitLayEnabled, &Layout, KitStateNormal, R, nullptr);
    G.SetNumGlyphs(4);  // a later paint of a zero-wide strip still has nothing to divide
    EXPECT_EQ(G.StateImage(KitStateHot), -1);
}

struct TSlotCase {
    const char* Name;
    int Count;
    bool Uncoloured;
    std::vector<int> SubImageOfState;  // states 0..7 (5 unused); -1: a derived image
};

class SlotTable : public ::testing::TestWithParam<TSlotCase> {};

TEST_P(SlotTable, StatesShowTheirSubImages) {
    const TSlotCase& C = GetParam();
    TKitGlyph G;
    G.SetUncoloured(C.Uncoloured);
    auto B = Strip(C.Count);
    G.SetGlyph(B.get());
    for (uint8_t State = 0; State <= 7; ++State) {
        if (State == 5) continue;
        const int Sub = C.SubImageOfState[State];
        const COLORREF Got = ImageColour(G, State);
        if (Sub >= 0) { EXPECT_EQ(Got, ColorToRGB(SubColours[Sub])) << C.Name << " state " << int(State); }
        else EXPECT_NE(Got, ColorToRGB(SubColours[0])) << C.Name << " state " << int(State);
    }
}

const TSlotCase SlotCases[] = {
    {"One", 1, false, {0, -1, 0, 0, 0, 0, 0, -1}},
    {"Two", 2, false, {0, 1, 0, 0, 0, 0, 0, 1}},
    {"Three", 3, false, {0, 1, 2, 0, 0, 0, 0, 1}},
    {"Five", 5, false, {0, 1, 2, 3, 4, 0, 0, 1}},
    {"UncolouredOne", 1, true, {-1, -1, 0, 0, 0, 0, 0, -1}},
};
INSTANTIATE_TEST_SUITE_P(KitGlyph, SlotTable, ::testing::ValuesIn(SlotCases),
                         [](const ::testing::TestParamInfo<TSlotCase>& I) { return std::string(I.param.Name); });

TEST(KitGlyph, EachStateIsBuiltOnceAndReleasedWithTheBitmap) {
    TKitGlyph G;
    auto B = Strip(1);
    G.SetGlyph(B.get());
    const int Index = G.StateImage(KitStateNormal);
    EXPECT_EQ(G.StateImage(KitStateNormal), Index);
    EXPECT_EQ(G.StateImage(KitStateHot), Index);  // one image: hot shows the up image
    EXPECT_NE(G.StateImage(KitStateDisabled), Index);
    EXPECT_EQ(G.List()->Count(), 2);
    G.ReleaseImages();
    EXPECT_EQ(G.List(), nullptr);
}

TEST(KitGlyph, TwoGlyphsOfOneSizeShareOneListUntilBothAreGone) {
    auto A = std::make_unique<TKitGlyph>();
    auto B = std::make_unique<TKitGlyph>();
    auto C = std::make_unique<TKitGlyph>();
    auto S16 = Strip(1), S20 = Strip(1, 20);
    A->SetGlyph(S16.get());
    B->SetGlyph(S16.get());
    C->SetGlyph(S20.get());
    A->StateImage(KitStateNormal);
    B->StateImage(KitStateNormal);
    C->StateImage(KitStateNormal);
    ASSERT_NE(KitGlyphCache(), nullptr);
    EXPECT_EQ(KitGlyphCache()->ListCount(), 2);
    EXPECT_EQ(A->List(), B->List());
    EXPECT_EQ(A->List()->Count(), 2);
    C.reset();
    EXPECT_EQ(KitGlyphCache()->ListCount(), 1);
    A.reset();
    EXPECT_EQ(B->List()->Count(), 1);
    // The freed index is reused.
    auto D = std::make_unique<TKitGlyph>();
    D->SetGlyph(S16.get());
    EXPECT_EQ(D->StateImage(KitStateNormal), 0);
    D.reset();
    B.reset();
    EXPECT_EQ(KitGlyphCache(), nullptr);
}

// The shared strip grows by more than four images at a time, and still takes as many images as
// fit in a strip, whether the image width divides the strip's limit or not; freed indices are
// reused.
TEST(KitGlyphList, HoldsAsManyImagesAsAStripFits) {
    for (const int Width : {1024, 1500}) {
        TKitGlyphList List(Width, 2);
        TBitmap Image(Width, 2);
        const int Fits = KitMaxStripWidth / Width;
        for (int I = 0; I < Fits; ++I) ASSERT_EQ(List.AddImage(&Image, clWhite), I) << Width;
        EXPECT_THROW(List.AddImage(&Image, clWhite), EInvalidGraphicOperation) << Width;
        List.FreeIndex(7);
        EXPECT_EQ(List.AddImage(&Image, clWhite), 7) << Width;
        EXPECT_EQ(List.Count(), Fits) << Width;
    }
}

TEST(KitGlyph, LoadingInPlaceKeepsNumGlyphsAndRebuilds) {
    TKitGlyph G;
    int Changes = 0;
    G.OnChange = [&](TObject*) { ++Changes; };
    auto Two = Strip(2);
    G.SetGlyph(Two.get());
    EXPECT_EQ(G.NumGlyphs(), 2);
    EXPECT_EQ(ImageColour(G, KitStateNormal), ColorToRGB(clRed));
    auto Blue = std::make_unique<TBitmap>(32, 16);
    Blue->Canvas()->Brush()->SetColor(clBlue);
    Blue->Canvas()->FillRect(TRect(0, 0, 32, 16));
    Blue->Canvas()->SetPixels(0, 15, clWhite);
    Changes = 0;
    G.Glyph()->Assign(Blue.get());  // as LoadFromFile does: the bitmap changes in place
    EXPECT_GE(Changes, 1);
    EXPECT_EQ(G.NumGlyphs(), 2);
    EXPECT_EQ(ImageColour(G, KitStateNormal), ColorToRGB(clBlue));
}

}  // namespace
