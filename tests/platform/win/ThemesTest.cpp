// The visual-styles service: classic by default, the themed look's parts, and the theme, colour
// and font changes reaching every window.
#include "platform/win/Themes.h"
#include "platform/win/Window.h"

#include "GdiTestSupport.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Checks the visual-styles calls mostly through pixels: a part is drawn on a small surface filled
// with one known background colour, and what differs from that colour afterwards is its ink. The
// fixture switches the process-wide theme setting on before a test and off after it, while the
// first test runs without the fixture and sees the classic state. Theme data is opened by class
// name, used through its handle and closed again. The last test leaves drawing aside and counts,
// window by window, the messages that a theme, palette or font change produces.
constexpr COLORREF Back = RGB(1, 2, 3);

// Turns the themed look on for one test and off again.
struct TThemesOn : ::testing::Test {
    // Being a member, the log outlives the windows that a test body creates on it. Those windows
    // are already gone when TearDown switches the theme off.
    TMessageLog Log;
    void SetUp() override { SetThemeActive(true); }
    // Both settings outlive a test. One test here narrows the properties to the non-client area,
    // and without putting them back OpenThemeData would answer 0 in the tests after it.
    void TearDown() override {
        SetThemeActive(false);
        SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
    }
};

TEST(Themes, ClassicDrawingIsTheDefault) {
    EXPECT_FALSE(IsThemeActive());
    EXPECT_EQ(OpenThemeData(0, "BUTTON"), 0u);
    // The strings start as "x" so that the empty Color below shows that the failing call clears it
    // rather than leaving it alone.
    std::string File = "x", Color = "x", Size = "x";
    EXPECT_EQ(GetCurrentThemeName(File, Color, Size), E_FAIL);
    EXPECT_EQ(Color, "");
}

TEST_F(TThemesOn, ThemeDataForKnownClassesOnly) {
    // The class list is split at the semicolon: the unknown first name is passed over, and the
    // second matches BUTTON in spite of its case and the space before it.
    const HTHEME Button = OpenThemeData(0, "Nonsense; button");
    ASSERT_NE(Button, 0u);
    EXPECT_EQ(OpenThemeData(0, "Nonsense"), 0u);
    std::string File, Color, Size;
    EXPECT_EQ(GetCurrentThemeName(File, Color, Size), S_OK);
    EXPECT_EQ(Color, "NormalColor");
    EXPECT_EQ(CloseThemeData(Button), S_OK);
    // A closed handle is dead at once: closing it again and drawing with it both answer E_HANDLE.
    EXPECT_EQ(CloseThemeData(Button), E_HANDLE);
    TGdiSurface S(10, 10);
    EXPECT_EQ(DrawThemeBackground(Button, S.DC, BP_PUSHBUTTON, PBS_NORMAL, TRect(0, 0, 10, 10), nullptr), E_HANDLE);

    // Without controls among the application's themed properties no theme data opens.
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT);
    // The theme is still active here, so the 0 comes from the application's properties alone.
    EXPECT_EQ(OpenThemeData(0, "BUTTON"), 0u);
}

TEST_F(TThemesOn, EveryNamedPartDrawsInItsRectangleOnly) {
    struct TCase {
        const char* Class;
        int32_t Part, State;
    };
    const TCase Cases[] = {
        {"BUTTON", BP_PUSHBUTTON, PBS_DEFAULTED},      {"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL},
        {"BUTTON", BP_RADIOBUTTON, RBS_CHECKEDNORMAL}, {"BUTTON", BP_GROUPBOX, 1},
        {"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_HOT},    {"TOOLBAR", TP_BUTTON, TS_CHECKED},
        {"TOOLBAR", TP_SPLITBUTTON, TS_HOT},          {"TOOLBAR", TP_SPLITBUTTONDROPDOWN, TS_PRESSED},
        {"TOOLBAR", TP_SEPARATOR, TS_NORMAL},          {"REBAR", RP_GRIPPER, 1},
        {"REBAR", RP_BAND, 1},                         {"REBAR", RP_CHEVRON, CHEVS_HOT},
        {"TAB", TABP_TABITEM, TIS_SELECTED},           {"TAB", TABP_PANE, 1},
        {"TRACKBAR", TKP_TRACK, 1},                    {"TRACKBAR", TKP_THUMBBOTTOM, TUS_PRESSED},
        {"HEADER", HP_HEADERITEM, HIS_HOT},            {"SCROLLBAR", SBP_ARROWBTN, ABS_DOWNNORMAL},
        {"SCROLLBAR", SBP_THUMBBTNVERT, SCRBS_NORMAL}, {"SCROLLBAR", SBP_LOWERTRACKVERT, SCRBS_NORMAL},
        {"MENU", MENU_BARITEM, MBI_HOT},               {"MENU", MENU_POPUPITEM, MPI_HOT},
        {"MENU", MENU_POPUPCHECK, 1},                  {"MENU", MENU_POPUPSUBMENU, 1},
        {"MENU", MENU_POPUPSEPARATOR, 1},              {"EDIT", EP_EDITTEXT, ETS_FOCUSED},
    };
    for (const TCase& C : Cases) {
        const HTHEME Theme = OpenThemeData(0, C.Class);
        TGdiSurface S(40, 40, Back);
        // The rectangle leaves a margin of 5 pixels on all sides of the 40x40 surface, where paint
        // that strays outside it would show up as ink.
        const TRect R(5, 5, 35, 35);
        ASSERT_EQ(DrawThemeBackground(Theme, S.DC, C.Part, C.State, R, nullptr), S_OK) << C.Class << C.Part;
        const TRect Ink = S.Ink(Back);
        EXPECT_FALSE(Ink.IsEmpty()) << C.Class << " " << C.Part;
        EXPECT_TRUE(Ink.Left >= R.Left && Ink.Top >= R.Top && Ink.Right <= R.Right && Ink.Bottom <= R.Bottom)
            << C.Class << " " << C.Part;
        // The same call paints the same pixels.
        TGdiSurface Again(40, 40, Back);
        DrawThemeBackground(Theme, Again.DC, C.Part, C.State, R, nullptr);
        // Whole images are compared, so a part whose look depended on an earlier call or on
        // leftover state would fail here.
        EXPECT_EQ(S.Image, Again.Image) << C.Class << " " << C.Part;
        CloseThemeData(Theme);
    }
}

TEST_F(TThemesOn, StatesLookDifferentAndTheClipHolds) {
    const HTHEME Button = OpenThemeData(0, "BUTTON");
    // Draws one state on a fresh surface, so that states cannot mix, and returns the middle pixel.
    // A 13x13 check box centred in 30x30 begins at 8 or 9 and still covers pixel 15.
    auto Centre = [&](int32_t Part, int32_t State) {
        TGdiSurface S(30, 30, Back);
        DrawThemeBackground(Button, S.DC, Part, State, TRect(0, 0, 30, 30), nullptr);
        return S.At(15, 15);
    };
    EXPECT_NE(Centre(BP_PUSHBUTTON, PBS_NORMAL), Centre(BP_PUSHBUTTON, PBS_HOT));
    EXPECT_NE(Centre(BP_PUSHBUTTON, PBS_HOT), Centre(BP_PUSHBUTTON, PBS_PRESSED));
    EXPECT_NE(Centre(BP_PUSHBUTTON, PBS_PRESSED), Centre(BP_PUSHBUTTON, PBS_DISABLED));
    // A check mark only in the checked states.
    EXPECT_EQ(Centre(BP_CHECKBOX, CBS_UNCHECKEDNORMAL), RGB(255, 255, 255));
    // The box is white inside, so a centre that is not white means that the mark runs through it.
    EXPECT_NE(Centre(BP_CHECKBOX, CBS_CHECKEDNORMAL), RGB(255, 255, 255));

    // A check box keeps its own size, centred in a larger rectangle.
    TGdiSurface Box(41, 41, Back);
    DrawThemeBackground(Button, Box.DC, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, TRect(0, 0, 41, 41), nullptr);
    // (41 - 13) / 2 = 14 and 14 + 13 = 27; the right and bottom edges are exclusive.
    EXPECT_EQ(Box.Ink(Back), TRect(14, 14, 27, 27));

    TGdiSurface Clipped(30, 30, Back);
    const TRect Clip(0, 0, 10, 30);
    DrawThemeBackground(Button, Clipped.DC, BP_PUSHBUTTON, PBS_NORMAL, TRect(0, 0, 30, 30), &Clip);
    // The ink ends at column 10 although the button is 30 wide: the clip cuts the drawing off and
    // does not shrink the button into the clip.
    EXPECT_EQ(Clipped.Ink(Back), TRect(0, 0, 10, 30));
    CloseThemeData(Button);
}

TEST_F(TThemesOn, PartSizesColoursAndText) {
    const HTHEME Button = OpenThemeData(0, "BUTTON");
    const HTHEME Track = OpenThemeData(0, "TRACKBAR");
    const HTHEME Edit = OpenThemeData(0, "EDIT");
    TSize Size;
    EXPECT_EQ(GetThemePartSize(Button, 0, BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, Size), S_OK);
    EXPECT_EQ(Size, TSize(13, 13));
    GetThemePartSize(Track, 0, TKP_THUMB, TUS_NORMAL, nullptr, TS_TRUE, Size);
    EXPECT_EQ(Size, TSize(11, 21));
    // The thumb of a vertical track bar has the same measures with width and height exchanged.
    GetThemePartSize(Track, 0, TKP_THUMBVERT, TUS_NORMAL, nullptr, TS_TRUE, Size);
    EXPECT_EQ(Size, TSize(21, 11));
    const TRect Small(0, 0, 8, 30);
    // With TS_DRAW the rectangle decides, and a push button takes all of it, here 8 by 30.
    GetThemePartSize(Button, 0, BP_PUSHBUTTON, PBS_NORMAL, &Small, TS_DRAW, Size);
    EXPECT_EQ(Size, TSize(8, 30));
    EXPECT_EQ(GetThemePartSize(Button, 0, 99, 1, nullptr, TS_TRUE, Size), E_INVALIDARG);

    COLORREF Color = 0;
    EXPECT_EQ(GetThemeColor(Edit, EP_EDITTEXT, ETS_NORMAL, TMT_FILLCOLOR, Color), S_OK);
    EXPECT_EQ(Color, RGB(255, 255, 255));
    // Color still holds white from the call before, so finding black proves that this call wrote
    // it; the initial 0 would have looked the same as black.
    GetThemeColor(Edit, EP_EDITTEXT, ETS_NORMAL, TMT_TEXTCOLOR, Color);
    EXPECT_EQ(Color, RGB(0, 0, 0));
    COLORREF Disabled = 0;
    GetThemeColor(Edit, EP_EDITTEXT, ETS_DISABLED, TMT_FILLCOLOR, Disabled);
    EXPECT_NE(Disabled, RGB(255, 255, 255));

    // Text in the state's colour, greyed on request, over the background left as it was.
    TGdiSurface S(60, 20, Back);
    ASSERT_EQ(DrawThemeText(Button, S.DC, BP_PUSHBUTTON, PBS_NORMAL, "WWW", DT_LEFT | DT_TOP, DTT_GRAYED,
                            TRect(0, 0, 60, 20)),
              S_OK);
    // One pixel in the full grey is enough, and a single black one would mean that the normal text
    // colour was used. Untouched pixels count as neither, because Back is close to black but not
    // equal to it.
    bool Grey = false, Black = false;
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 60; ++X) {
            Grey = Grey || S.At(X, Y) == RGB(160, 160, 160);
            Black = Black || S.At(X, Y) == RGB(0, 0, 0);
        }
    EXPECT_TRUE(Grey);
    EXPECT_FALSE(Black);
    for (HTHEME T : {Button, Track, Edit}) CloseThemeData(T);
}

TEST_F(TThemesOn, ThemeColourAndFontChangesReachTheWindows) {
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 50, 50);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 10, 10);
    // Counts the messages of one number that reached one window; the log is shared by both
    // windows, so the handle has to be compared too.
    auto Count = [&](HWND Wnd, UINT Msg) {
        int N = 0;
        for (const auto& M : Log.Only(Msg)) N += M.Wnd == Wnd;
        return N;
    };
    SetThemeActive(false);
    EXPECT_EQ(Count(Top, WM_THEMECHANGED), 1);
    EXPECT_EQ(Count(Child, WM_THEMECHANGED), 1);
    SetThemeActive(false);  // no change, no message
    EXPECT_EQ(Count(Top, WM_THEMECHANGED), 1);

    // The desktop's own theme change, from Qt.
    QEvent Theme(QEvent::ThemeChange);
    QApplication::sendEvent(GetWindowWidget(Top), &Theme);
    QApplication::sendEvent(GetWindowWidget(Child), &Theme);  // children hear of it through their window
    EXPECT_EQ(Count(Top, WM_THEMECHANGED), 2);
    // Two events were sent but the child's count rose by one, from 1 to 2. Had its widget also
    // answered its own event, the count would be 3.
    EXPECT_EQ(Count(Child, WM_THEMECHANGED), 2);

    // New desktop colours and fonts reach the top-level window once each.
    QEvent Palette(QEvent::ApplicationPaletteChange);
    QEvent Font(QEvent::ApplicationFontChange);
    // Both widgets get both events, as Qt would deliver them; the child's must come to nothing, or
    // the single messages expected below would be doubled.
    for (HWND Wnd : {Top.Handle, Child.Handle}) {
        QApplication::sendEvent(GetWindowWidget(Wnd), &Palette);
        QApplication::sendEvent(GetWindowWidget(Wnd), &Font);
    }
    EXPECT_EQ(Count(Top, WM_SYSCOLORCHANGE), 1);
    EXPECT_EQ(Count(Child, WM_SYSCOLORCHANGE), 0);
    const auto Settings = Log.Only(WM_SETTINGCHANGE);
    ASSERT_EQ(Settings.size(), 1u);
    EXPECT_EQ(Settings[0].Wnd, Top.Handle);
    EXPECT_EQ(Settings[0].WParam, SPI_SETNONCLIENTMETRICS);
}

}  // namespace
