// The frame, group and pane controls: every frame style's lines on a small surface, the
// group's frame outside its client area (its size following the caption), the embossed caption
// of a disabled group, which frames fire OnPaint, and the pane's defaults.
#include "shell/UNavFrame.h"
#include "shell/UNavSplitter.h"

#include "platform/win/Gdi.h"
#include "platform/win/WindowSurface.h"
#include "ui/ClassRegistry.h"
#include "ui/Forms.h"
#include "ui/GraphicsObjects.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UNavFrameTestImpl {

// The colours the golden pictures name.
const std::map<char, QRgb> Ink = {
    {'.', 0x0000FF},  // the control's colour (blue)
    {'S', 0x808080},  // button shadow
    {'H', 0xFFFFFF},  // button highlight
    {'D', 0x404040},  // 3-D dark shadow
    {'F', 0xD4D0C8},  // button face
    {'K', 0x000000},  // window frame
};

// What Image shows at (Left, Top) as a picture in Ink's letters ('?' for other colours).
std::vector<std::string> Picture(const QImage& Image, int Left, int Top, int Width, int Height) {
    std::vector<std::string> Rows;
    for (int Y = 0; Y < Height; ++Y) {
        std::string Row;
        for (int X = 0; X < Width; ++X) {
            char Letter = '?';
            for (const auto& [Key, Color] : Ink)
                if ((Image.pixel(Left + X, Top + Y) & 0xFFFFFF) == Color) Letter = Key;
            Row += Letter;
        }
        Rows.push_back(Row);
    }
    return Rows;
}

struct FrameFixture : testing::Test {
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    void SetUp() override {
        Form->SetBounds(0, 0, 200, 120);
        Form->SetColor(clWhite);
    }
    template <class T>
    T* Add(int Left, int Top, int Width, int Height) {
        auto* Control = new T(Form.get());
        Control->SetParent(Form.get());
        Control->SetBounds(Left, Top, Width, Height);
        return Control;
    }
    const QImage& FormSurface() {
        UpdateWindow(Form->Handle());
        return *GetWindowSurface(Form->Handle());
    }
};

} // namespace UNavFrameTestImpl

using namespace UNavFrameTestImpl;

TEST_F(FrameFixture, EveryFrameStyleDrawsItsLines) {
    struct TCase {
        TNavFrameStyle Style;
        std::vector<std::string> Expected;
    };
    const std::vector<TCase> Cases = {
        {navfsNone, {"......", "......", "......", "......", "......"}},
        {navfsGroup, {"SSSSS.", "SHHHSH", "SH..SH", "SSSSSH", ".HHHHH"}},
        {navfsLowered, {"SSSSSH", "SDDDFH", "SD..FH", "SFFFFH", "HHHHHH"}},
        {navfsRaised, {"HHHHHD", "HFFFSD", "HF..SD", "HSSSSD", "DDDDDD"}},
        {navfsDint, {"SSSSSH", "S....H", "S....H", "S....H", "HHHHHH"}},
        {navfsBump, {"HHHHHS", "H....S", "H....S", "H....S", "SSSSSS"}},
        {navfsSingle, {"KKKKKK", "K....K", "K....K", "K....K", "KKKKKK"}},
        {navfsHorzLine, {"SSSSSS", "HHHHHH", "......", "......", "......"}},
        {navfsHorzEdge, {"SSSSSS", "HHHHHH", "......", "SSSSSS", "HHHHHH"}},
        {navfsVertLine, {"SH....", "SH....", "SH....", "SH....", "SH...."}},
        {navfsVertEdge, {"SH..SH", "SH..SH", "SH..SH", "SH..SH", "SH..SH"}},
    };
    auto* Frame = Add<TNavFrame>(2, 3, 6, 5);
    Frame->SetColor(clBlue);
    Form->Show();
    for (const TCase& C : Cases) {
        Frame->SetFrameStyle(C.Style);
        EXPECT_EQ(Picture(FormSurface(), 2, 3, 6, 5), C.Expected) << int(C.Style);
        EXPECT_EQ(FormSurface().pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu); // nothing beyond its bounds
    }
    EXPECT_EQ(UNavFrame::FrameInnerRect(navfsRaised, Rect(0, 0, 6, 5)), Rect(2, 2, 4, 3));
    EXPECT_EQ(UNavFrame::FrameInnerRect(navfsHorzEdge, Rect(0, 0, 6, 5)), Rect(0, 2, 6, 3));
    EXPECT_EQ(UNavFrame::FrameInnerRect(navfsVertLine, Rect(0, 0, 6, 5)), Rect(2, 0, 6, 5));
}

TEST_F(FrameFixture, ColorNoneLeavesTheBackgroundAndOnlyNonGroupFramesFireOnPaint) {
    auto* Frame = Add<TNavFrame>(10, 10, 20, 12);
    int Paints = 0;
    Frame->OnPaint = [&](TObject* Sender, TCanvas*) {
        EXPECT_EQ(Sender, Frame);
        ++Paints;
    };
    Frame->SetColor(clNone);
    Form->Show();
    FormSurface();
    EXPECT_EQ(Paints, 1);
    EXPECT_EQ(FormSurface().pixel(20, 16) & 0xFFFFFF, 0xFFFFFFu); // the form shows through
    EXPECT_EQ(FormSurface().pixel(10, 10) & 0xFFFFFF, 0x808080u); // the lowered edge
    Frame->SetFrameStyle(navfsGroup);
    Frame->SetColor(clBlue);
    FormSurface();
    EXPECT_EQ(Paints, 1);
}

TEST_F(FrameFixture, GroupDrawsItsFrameOutsideItsClientArea) {
    auto* Group = Add<TNavGroup>(10, 10, 40, 30);
    Group->SetFrameStyle(navfsLowered);
    Group->SetColor(clBlue);
    auto* Child = Add<TNavGroup>(10, 10, 10, 10);
    Child->SetParent(Group);
    Form->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Group->ClientRect(), Rect(0, 0, 36, 26));
    EXPECT_EQ(GetWindowWidget(Child->Handle())->pos(), QPoint(12, 12));
    const QImage Shown = GetWindowWidget(Group->Handle())->grab().toImage();
    EXPECT_EQ(Picture(Shown, 0, 0, 3, 3), (std::vector<std::string>{"SSS", "SDD", "SD."}));
    EXPECT_EQ(Picture(Shown, 37, 27, 3, 3), (std::vector<std::string>{".FH", "FFH", "HHH"}));
    EXPECT_EQ(Shown.pixel(30, 25) & 0xFFFFFF, 0x0000FFu); // the client area in its colour
}

TEST_F(FrameFixture, GroupFrameMakesRoomForItsCaption) {
    auto* Group = Add<TNavGroup>(10, 10, 120, 80);
    auto* Child = Add<TNavGroup>(0, 0, 10, 10);
    Child->SetParent(Group);
    Form->Show();
    QCoreApplication::processEvents();
    // No caption: 2 pixels on every side.
    EXPECT_EQ(Group->ClientRect(), Rect(0, 0, 116, 76));
    EXPECT_EQ(GetWindowWidget(Child->Handle())->pos(), QPoint(2, 2));
    // A caption: the top margin is the font's height, and the children move down with it.
    Group->SetCaption("Files");
    QCoreApplication::processEvents();
    TSize Zero{};
    const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ Old = SelectObject(DC, Group->Font()->Handle());
    GetTextExtentPoint32(DC, "0", &Zero);
    SelectObject(DC, Old);
    DeleteDC(DC);
    ASSERT_GT(Zero.cy, 2);
    EXPECT_EQ(Group->ClientRect(), Rect(0, 0, 116, 78 - Zero.cy));
    EXPECT_EQ(GetWindowWidget(Child->Handle())->pos(), QPoint(2, Zero.cy));
}

TEST_F(FrameFixture, DisabledGroupEmbossesItsCaptionAndItsChildrenFollow) {
    auto* Group = Add<TNavGroup>(10, 10, 150, 60);
    Group->SetColor(clBlue);
    Group->SetCaption("MMMMMMMMMMMM");
    auto* First = Add<TNavFrame>(4, 4, 10, 10);
    auto* Second = Add<TNavGroup>(20, 4, 10, 10);
    First->SetParent(Group);
    Second->SetParent(Group);
    Form->Show();
    // How many pixels of the caption band (right of the frame's corner) are dark and how many
    // light: the background is blue, the text black when enabled, grey over white embossed
    // when disabled (smoothed text: judged by the red channel).
    auto CaptionShades = [&] {
        QCoreApplication::processEvents();
        const QImage Shown = GetWindowWidget(Group->Handle())->grab().toImage();
        std::pair<int, int> DarkAndLight{0, 0};
        for (int Y = 0; Y < 10; ++Y)
            for (int X = 10; X < 60; ++X) {
                const QRgb P = Shown.pixel(X, Y);
                if (qBlue(P) < 64) ++DarkAndLight.first;
                if (qRed(P) > 200) ++DarkAndLight.second;
            }
        return DarkAndLight;
    };
    const auto [EnabledDark, EnabledLight] = CaptionShades();
    EXPECT_GT(EnabledDark, 0);
    EXPECT_EQ(EnabledLight, 0);
    Group->SetEnabled(false);
    EXPECT_FALSE(First->Enabled());
    EXPECT_FALSE(Second->Enabled());
    const auto [DisabledDark, DisabledLight] = CaptionShades();
    EXPECT_EQ(DisabledDark, 0);
    EXPECT_GT(DisabledLight, 0);
    Group->SetEnabled(true);
    EXPECT_TRUE(First->Enabled());
    EXPECT_TRUE(Second->Enabled());
}

TEST(NavPane, IsALoweredGroupRegisteredForStreams) {
    TNavPane Pane(nullptr);
    EXPECT_EQ(Pane.FrameStyle(), navfsLowered);
    EXPECT_EQ(Pane.MinSize(), 20);
    TNavGroup Group(nullptr);
    EXPECT_EQ(Group.FrameStyle(), navfsGroup);
    EXPECT_EQ(Group.Width(), 64);
    EXPECT_EQ(Group.Height(), 48);
    TPersistentClass Class = GetClass("TNavPane");
    ASSERT_TRUE(Class);
    std::unique_ptr<TPersistent> Made(Class.Create(nullptr));
    EXPECT_STREQ(Made->ClassName(), "TNavPane");
}
