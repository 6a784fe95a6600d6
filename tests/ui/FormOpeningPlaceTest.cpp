// Where forms open and whom they belong to: dialogs and tool windows are transient for the window
// they open from, centred over it at each showing and kept above it, but never over the main
// window's title and menu bars and never outside the work area; borderless windows and the main
// window stay where their makers put them.
#include "../support/ShownMessageBox.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "platform/win/ScreenArea.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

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
        {"designed: centred over the window it opens from", poDesigned, bsSingle,
         Bounds(Area.Left + 300, Area.Top + 220, 200, 150), Bounds(Area.Left + 150, Area.Top + 125, 200, 150)},
        {"designed, centred over the bars: just below them", poDesigned, bsSizeable, Bounds(0, 0, 480, 390),
         Bounds(Area.Left + 10, Bars.Bottom, 480, 390)},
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
        SetActiveWindow(Main->Handle());
        Window->Show();
        const TRect At = Window->BoundsRect();
        EXPECT_EQ(At, C.Placed) << C.Case;
        if (C.Style != bsNone) {
            EXPECT_FALSE(Overlap(At, Bars)) << C.Case;
        }
    }
    Main->Free();
}

// The index of Wnd among the top-level windows, topmost first.
size_t StackPlace(HWND Wnd) {
    const std::vector<HWND> Tops = GetTopLevelWindows();
    return static_cast<size_t>(std::find(Tops.begin(), Tops.end(), Wnd) - Tops.begin());
}

TEST(FormOpeningPlace, DialogsBelongToTheWindowTheyOpenFromAndStayAboveIt) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    const TRect Area = Screen->WorkAreaRect();
    Main->SetBounds(Area.Left + 100, Area.Top + 50, 600, 450);
    Main->Show();
    SetActiveWindow(Main->Handle());

    std::unique_ptr<TForm> Dialog(new TForm(nullptr));
    Dialog->SetBorderStyle(bsDialog);
    Dialog->SetBounds(0, 0, 300, 200);
    Dialog->Show();
    ASSERT_EQ(GetWindow(Dialog->Handle(), GW_OWNER), Main->Handle());
    // The desktop sees a dialog transient for the main window.
    QWidget* DialogWidget = Dialog->Widget();
    EXPECT_EQ(DialogWidget->windowType(), Qt::Dialog);
    ASSERT_NE(DialogWidget->windowHandle(), nullptr);
    EXPECT_EQ(DialogWidget->windowHandle()->transientParent(), Main->Widget()->windowHandle());
    EXPECT_EQ(Dialog->BoundsRect(), Bounds(Area.Left + 250, Area.Top + 175, 300, 200));

    // Activating the main window leaves its dialog above it.
    BringWindowToTop(Main->Handle());
    SetActiveWindow(Main->Handle());
    EXPECT_LT(StackPlace(Dialog->Handle()), StackPlace(Main->Handle()));

    // A window opened from the dialog belongs to the dialog.
    SetActiveWindow(Dialog->Handle());
    std::unique_ptr<TForm> Inner(new TForm(nullptr));
    Inner->SetBounds(0, 0, 100, 100);
    Inner->Show();
    EXPECT_EQ(GetWindow(Inner->Handle(), GW_OWNER), Dialog->Handle());
    EXPECT_EQ(Inner->BoundsRect(), Bounds(Area.Left + 350, Area.Top + 225, 100, 100));
    Inner.reset();

    // Shown again after the main window moved, the dialog opens over it there.
    Dialog->Hide();
    Main->SetBounds(Area.Left + 20, Area.Top + 30, 600, 450);
    SetActiveWindow(Main->Handle());
    Dialog->Show();
    EXPECT_EQ(Dialog->BoundsRect(), Bounds(Area.Left + 170, Area.Top + 155, 300, 200));
    Dialog.reset();
    Main->Free();
}

// While a window kept above the others is shown, a dialog opened from the main window belongs to
// the main window and is kept above too: opened under that window, it would look as if the command
// did nothing. Qt's own dialogs (a message box) likewise; once that window is gone, dialogs open
// as before.
TEST(FormOpeningPlace, DialogsOpenInFrontOfAWindowKeptAbove) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetBounds(0, 0, 600, 450);
    Main->Show();
    SetActiveWindow(Main->Handle());
    std::unique_ptr<TForm> KeptAbove(new TForm(nullptr));
    KeptAbove->SetFormStyle(fsStayOnTop);
    KeptAbove->SetBounds(0, 0, 400, 300);
    KeptAbove->Show();
    // The user goes back to the main window and opens a dialog from its menu.
    SetActiveWindow(Main->Handle());
    std::unique_ptr<TForm> Dialog(new TForm(nullptr));
    Dialog->SetBorderStyle(bsDialog);
    Dialog->SetBounds(0, 0, 200, 150);
    Dialog->Show();
    EXPECT_EQ(GetWindow(Dialog->Handle(), GW_OWNER), Main->Handle());
    EXPECT_TRUE(Dialog->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_LT(StackPlace(Dialog->Handle()), StackPlace(KeptAbove->Handle()));

    Dialog->Hide();
    SetActiveWindow(Main->Handle());
    bool BoxKeptAbove = false;
    QWidget* BoxParent = nullptr;
    QTimer::singleShot(0, [&] {
        QMessageBox* Box = ShownMessageBox();
        ASSERT_NE(Box, nullptr);
        BoxKeptAbove = Box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        BoxParent = Box->parentWidget();
        Box->button(QMessageBox::Ok)->click();
    });
    MessageBox("Text", "Caption", MB_OK);
    EXPECT_TRUE(BoxKeptAbove);
    EXPECT_EQ(BoxParent, Main->Widget());

    KeptAbove->Hide();
    SetActiveWindow(Main->Handle());
    Dialog->Show();
    EXPECT_FALSE(Dialog->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Dialog.reset();
    KeptAbove.reset();
    Main->Free();
}

}  // namespace
