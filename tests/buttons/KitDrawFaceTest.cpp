// Button faces drawn into a bitmap: content rectangles and probe pixels of the classic and
// Office looks, the themed classes' rectangles, frames and arrows.
#include "buttons/KitDrawFace.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr TColor Face = 0xC8D0D4;       // clBtnFace resolved
constexpr TColor Shadow = 0x808080;     // clBtnShadow
constexpr TColor DkShadow = 0x404040;   // cl3DDkShadow
constexpr TColor Marker = 0x0000FF;     // what the bitmap holds before the face is drawn

std::unique_ptr<TBitmap> Surface(int W = 23, int H = 22) {
    auto B = std::make_unique<TBitmap>(W, H);
    B->Canvas()->Brush()->SetColor(Marker);
    B->Canvas()->FillRect(Rect(0, 0, W, H));
    return B;
}

struct TProbe {
    int X, Y;
    TColor Color;
};

struct TFaceCase {
    const char* Name;
    TKitUserButtonStyle Style;
    uint8_t State;
    uint32_t Options;
    bool Hot;
    TRect Content;
    std::vector<TProbe> Probes;
};

class FaceTable : public ::testing::TestWithParam<TFaceCase> {};

TEST_P(FaceTable, ContentAndPixels) {
    const TFaceCase& C = GetParam();
    auto B = Surface();
    TRect R = Rect(0, 0, 23, 22);
    KitDrawButtonFace(0, B->Canvas(), C.Hot, 0, clBtnFace, C.Options, C.State, C.Style, R);
    EXPECT_EQ(R, C.Content);
    for (const TProbe& P : C.Probes)
        EXPECT_EQ(ColorToRGB(B->Canvas()->Pixels(P.X, P.Y)), P.Color) << "at " << P.X << "," << P.Y;
}

const TFaceCase FaceCases[] = {
    // The speed button's default face: raised soft outer edge, inner edge bottom and right.
    {"Win40SpeedUp", ubsWin40, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19),
     {{0, 0, clWhite}, {22, 21, DkShadow}, {21, 20, Shadow}, {1, 1, Face}, {10, 10, Face}}},
    // Hot tracking changes nothing on a Win40 face.
    {"Win40SpeedHot", ubsWin40, KitStateHot, 0x45, true, Rect(3, 3, 20, 19),
     {{0, 0, clWhite}, {22, 21, DkShadow}, {10, 10, Face}}},
    // Pressed: the sunken soft edge, the content moved by (1, 1).
    {"Win40SpeedPressed", ubsWin40, KitStatePressed, 0x05, false, Rect(4, 4, 21, 20),
     {{0, 0, DkShadow}, {1, 1, Shadow}, {22, 21, clWhite}, {10, 10, Face}}},
    // Latched: the checkered pattern of face colour and white.
    {"Win40SpeedLatched", ubsWin40, KitStateDown, 0x05, false, Rect(4, 4, 21, 20),
     {{10, 10, clWhite}, {10, 11, Face}}},
    // Push button, active default: black frame, then the raised edge inside it.
    {"Win40PushActive", ubsWin40, KitStateNormal, 0x03, false, Rect(4, 4, 19, 18),
     {{0, 0, 0}, {22, 21, 0}, {1, 1, clWhite}, {21, 20, DkShadow}}},
    // Push button pressed: black and grey rectangles.
    {"Win40PushPressed", ubsWin40, KitStatePressed, 0x01, false, Rect(4, 4, 21, 20),
     {{0, 0, 0}, {22, 21, 0}, {1, 1, Shadow}, {21, 20, Shadow}, {10, 10, Face}}},
    // A flat face is plain face colour until hot.
    {"FlatUp", ubsFlat, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19), {{0, 0, Face}, {22, 21, Face}}},
    {"FlatHot", ubsFlat, KitStateHot, 0x45, true, Rect(3, 3, 20, 19), {{0, 0, clWhite}, {22, 21, Shadow}}},
    // A latched flat face uses the pattern, but the plain face colour while hot.
    {"FlatLatched", ubsFlat, KitStateDown, 0x05, false, Rect(4, 4, 21, 20),
     {{0, 0, Shadow}, {22, 21, clWhite}, {10, 10, clWhite}, {10, 11, Face}}},
    {"FlatLatchedHot", ubsFlat, KitStateDown, 0x45, true, Rect(4, 4, 21, 20), {{10, 10, Face}, {10, 11, Face}}},
    // Explorer faces leave the background.
    {"ExplorerUp", ubsExplorer, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19), {{0, 0, Marker}, {10, 10, Marker}}},
    // Office: nothing at all when transparent and idle; the light blue bordered face when hot.
    {"OfficeTranspUp", ubsOfficeTransp, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19),
     {{0, 0, Marker}, {10, 10, Marker}}},
    {"OfficeTranspHot", ubsOfficeTransp, KitStateHot, 0x45, true, Rect(3, 3, 20, 19),
     {{0, 0, KitOfficeBorder}, {22, 21, KitOfficeBorder}, {10, 10, KitOfficeHot}}},
    {"OfficeUp", ubsOffice, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19), {{0, 0, Face}, {10, 10, Face}}},
    {"OfficePressed", ubsOffice, KitStatePressed, 0x05, false, Rect(4, 4, 21, 20),
     {{0, 0, KitOfficeBorder}, {10, 10, KitOfficePressed}}},
    {"OfficeLatchedHot", ubsOffice, KitStateDown, 0x45, true, Rect(4, 4, 21, 20), {{10, 10, KitOfficeHotDown}}},
    // Win31 with clear corners: the corner pixels take the face colour; the content shrinks one more.
    {"Win31Up", ubsWin31, KitStateNormal, 0x01, false, Rect(4, 4, 19, 18), {{0, 0, Face}, {22, 21, Face}}},
    // Integrated: black rectangle, face-coloured top and left, white inside.
    {"IntegratedUp", ubsIntegrated, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19),
     {{0, 5, Face}, {22, 21, 0}, {1, 5, clWhite}, {21, 10, Shadow}}},
    {"IntegratedPressed", ubsIntegrated, KitStatePressed, 0x05, false, Rect(4, 4, 21, 20),
     {{0, 0, Shadow}, {22, 21, Shadow}, {10, 10, Face}}},
    // Win40Ext: a single raised inner edge at rest, the speed frame when hot.
    {"Win40ExtUp", ubsWin40Ext, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19),
     {{0, 0, clWhite}, {22, 21, Shadow}}},
    {"Win40ExtHot", ubsWin40Ext, KitStateHot, 0x45, true, Rect(3, 3, 20, 19), {{0, 0, clWhite}, {22, 21, DkShadow}}},
    // Delphi: a black frame.
    {"DelphiUp", ubsDelphi, KitStateNormal, 0x05, false, Rect(3, 3, 20, 19),
     {{0, 0, 0}, {22, 21, 0}, {1, 1, clWhite}, {21, 20, Shadow}}},
};

INSTANTIATE_TEST_SUITE_P(Classic, FaceTable, ::testing::ValuesIn(FaceCases),
                         [](const ::testing::TestParamInfo<TFaceCase>& I) { return std::string(I.param.Name); });

TEST(KitDrawButtonFace, OfficeAnswersFalseOthersTrue) {
    auto B = Surface();
    TRect R = Rect(0, 0, 23, 22);
    EXPECT_FALSE(KitDrawButtonFace(0, B->Canvas(), false, 0, clBtnFace, 5, 0, ubsOffice, R));
    R = Rect(0, 0, 23, 22);
    EXPECT_TRUE(KitDrawButtonFace(0, B->Canvas(), false, 0, clBtnFace, 5, 0, ubsWin40, R));
}

TEST(KitDrawButtonFace, ThemedButtonClassDrawsBeyondTheFace) {
    SetThemeActive(true);
    const HTHEME Button = OpenThemeData(0, "BUTTON");
    const HTHEME Toolbar = OpenThemeData(0, "TOOLBAR");
    ASSERT_NE(Button, 0u);
    auto B = Surface();
    TRect R = Rect(0, 0, 23, 22);
    KitDrawButtonFace(0, B->Canvas(), false, Button, clBtnFace, 0x205, KitStateNormal, ubsWin40, R);
    EXPECT_EQ(R, Rect(2, 2, 21, 20));
    // Themed content does not move while pressed.
    R = Rect(0, 0, 23, 22);
    KitDrawButtonFace(0, B->Canvas(), false, Button, clBtnFace, 0x205, KitStatePressed, ubsWin40, R);
    EXPECT_EQ(R, Rect(2, 2, 21, 20));
    R = Rect(0, 0, 23, 22);
    KitDrawButtonFace(0, B->Canvas(), true, Toolbar, clBtnFace, 0x245, KitStateHot, ubsFlat, R);
    EXPECT_EQ(R, Rect(3, 3, 20, 19));
    // Without the themed option the classic face is drawn even with a handle.
    auto Classic = Surface();
    R = Rect(0, 0, 23, 22);
    KitDrawButtonFace(0, Classic->Canvas(), false, Button, clBtnFace, 0x05, KitStateNormal, ubsWin40, R);
    EXPECT_EQ(R, Rect(3, 3, 20, 19));
    CloseThemeData(Button);
    CloseThemeData(Toolbar);
    SetThemeActive(false);
}

TEST(KitDrawFrame, ShrinksByWhatItDraws) {
    struct TCase {
        TKitBorderStyle Style;
        TRect After;
    };
    const TCase Cases[] = {
        {lsNone, Rect(0, 0, 20, 20)},        {lsSingle, Rect(1, 1, 19, 19)},
        {lsLowered, Rect(2, 2, 18, 18)},     {lsRaised, Rect(2, 2, 18, 18)},
        {lsRaisedspb, Rect(1, 1, 18, 18)},   {lsLoweredspb, Rect(2, 2, 18, 18)},
        {lsRaisedExt, Rect(2, 2, 18, 18)},   {lsLoweredExt, Rect(2, 2, 18, 18)},
        {lsFrameInset, Rect(2, 2, 18, 18)},  {lsFrameOffset, Rect(2, 2, 18, 18)},
        {lsWindowBorder, Rect(3, 3, 18, 18)}, {lsSingleRaised, Rect(1, 1, 19, 19)},
        {lsSingleLowered, Rect(1, 1, 19, 19)}, {lsDoubleRaised, Rect(2, 2, 18, 18)},
        {lsDoubleLowered, Rect(2, 2, 18, 18)},
    };
    for (const TCase& C : Cases) {
        auto B = Surface(20, 20);
        TRect R = Rect(0, 0, 20, 20);
        KitDrawFrame(B->Canvas(), R, C.Style, BF_RECT);
        EXPECT_EQ(R, C.After) << "style " << int(C.Style);
    }
}

TEST(KitBorderWidth, SingleStylesOneOthersTwo) {
    EXPECT_EQ(KitBorderWidth(lsNone), 0);
    EXPECT_EQ(KitBorderWidth(lsSingleLowered), 1);
    EXPECT_EQ(KitBorderWidth(lsSingle), 1);
    EXPECT_EQ(KitBorderWidth(lsFrameInset), 2);
}

// The coloured pixels of each row of the bitmap, from left to right.
std::vector<int> RowCounts(TBitmap* B, TColor Color) {
    std::vector<int> Rows;
    for (int Y = 0; Y < B->Height(); ++Y) {
        int N = 0;
        for (int X = 0; X < B->Width(); ++X) N += ColorToRGB(B->Canvas()->Pixels(X, Y)) == ColorToRGB(Color);
        if (N) Rows.push_back(N);
    }
    return Rows;
}

TEST(KitDrawArrow, DownArrowOfSizeThreeHasRowsOfFiveThreeOne) {
    auto B = Surface(12, 12);
    KitDrawArrow(B->Canvas(), 2, 2, true, true, clBlack, 3);
    EXPECT_EQ(RowCounts(B.get(), 0), (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(ColorToRGB(B->Canvas()->Pixels(2, 2)), 0u);
    EXPECT_EQ(ColorToRGB(B->Canvas()->Pixels(4, 4)), 0u);
}

TEST(KitDrawArrow, UpArrowGrowsDownward) {
    auto B = Surface(12, 12);
    KitDrawArrow(B->Canvas(), 2, 2, true, false, clBlack, 3);
    EXPECT_EQ(RowCounts(B.get(), 0), (std::vector<int>{1, 3, 5}));
}

TEST(KitDrawArrow, DisabledArrowIsEmbossedAndOddSizesDrawNothing) {
    auto B = Surface(12, 12);
    KitDrawArrow(B->Canvas(), 2, 2, false, true, clBlack, 3);
    EXPECT_EQ(RowCounts(B.get(), 0x808080), (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(ColorToRGB(B->Canvas()->Pixels(7, 3)), clWhite);  // highlight one right and down
    auto Empty = Surface(12, 12);
    KitDrawArrow(Empty->Canvas(), 2, 2, true, true, clBlack, 1);
    KitDrawArrow(Empty->Canvas(), 2, 2, true, true, clBlack, 16);
    EXPECT_TRUE(RowCounts(Empty.get(), 0).empty());
}

TEST(KitIsTrueTypeFont, OutlineFontsCount) {
    TFont F;
    F.SetName("Arial");
    EXPECT_TRUE(KitIsTrueTypeFont(&F));
}

}  // namespace
