// Where forms open: dialogs and tool windows where they are placed (designed, centred on the
// screen or on the main window), but never over the main window's title and menu bars and never
// outside the work area; borderless windows and the main window stay where their makers put them.
#include "platform/win/Menu.h"
#include "platform/win/ScreenArea.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TEST(FormOpeningPlace, WindowsOpenClearOfTheMainWindowsBarsAndWithinTheWorkArea) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    auto* Menu = new TMainMenu(Main);
    auto* File = new TMenuItem(Main);
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    Main->SetMenu(Menu);
    const TRect Area = Screen->WorkAreaRect();
    Main->SetBounds(Area.Left - 40, Area.Top - 30, 500, 400);
    Main->Show();
    EXPECT_EQ(Main->BoundsRect(), Bounds(Area.Left - 40, Area.Top - 30, 500, 400)) << "placed by its maker";
    Main->SetBounds(Area.Left, Area.Top, 500, 400);
    const TRect Bars = TitleAndMenuBars(Main->Handle());
    ASSERT_GE(Bars.Bottom, Area.Top + GetMenuBarHeight(Main->Handle())) << "the main window has a menu bar";
    ASSERT_GT(GetMenuBarHeight(Main->Handle()), 0);

    const struct {
        const char* Case;
        TPosition Position;
        TBorderStyle Style;
        TRect Asked;
        TRect Placed;
    } Cases[] = {
        {"designed clear of the bars: where designed", poDesigned, bsSingle, Bounds(Area.Left + 60, Area.Top + 120, 200, 150),
         Bounds(Area.Left + 60, Area.Top + 120, 200, 150)},
        {"designed over the bars: just below them", poDesigned, bsSingle, Bounds(Area.Left + 10, Area.Top, 200, 150),
         Bounds(Area.Left + 10, Bars.Bottom, 200, 150)},
        {"designed off the work area: inside it", poDesigned, bsSizeable,
         Bounds(Area.Right - 50, Area.Bottom - 20, 200, 150), Bounds(Area.Right - 200, Area.Bottom - 150, 200, 150)},
        {"centred on the main window, over its bars: below them", poMainFormCenter, bsDialog,
         Bounds(0, 0, 480, 390), Bounds(Area.Left + 10, Bars.Bottom, 480, 390)},
        {"borderless: where its maker put it", poDesigned, bsNone, Bounds(Area.Left, Area.Top, 100, 50),
         Bounds(Area.Left, Area.Top, 100, 50)},
    };
    for (const auto& C : Cases) {
        std::unique_ptr<TForm> Window(new TForm(nullptr));
        Window->SetBorderStyle(C.Style);
        Window->SetPosition(C.Position);
        Window->SetBounds(C.Asked.Left, C.Asked.Top, C.Asked.Width(), C.Asked.Height());
        Window->Show();
        const TRect At = Window->BoundsRect();
        EXPECT_EQ(At, C.Placed) << C.Case;
        if (C.Style != bsNone) EXPECT_FALSE(Overlap(At, Bars)) << C.Case;
    }
    Main->Free();
}

}  // namespace
