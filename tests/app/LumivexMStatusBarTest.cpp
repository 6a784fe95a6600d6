#include "MainFormSupport.h"

#include "app/Globals.h"
#include "imaging/PixMain.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrls.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"
#include "ui/Timer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

std::string Panel(const TLumivex1& M, int I) {
    return M.StatusBar1->Panels()->Items(I)->Text();
}
std::vector<int> Widths(const TLumivex1& M) {
    std::vector<int> W;
    for (int I = 0; I < M.StatusBar1->Panels()->Count(); ++I) W.push_back(M.StatusBar1->Panels()->Items(I)->Width());
    return W;
}

}  // namespace

TEST(MainFormStatusBar, FivePanels) {
    TMainFormFixture F;
    EXPECT_EQ(F.Form->StatusBar1->Panels()->Count(), 5);
}

TEST(MainFormStatusBar, MediaAndTextSizes) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    M.MediaFile = "/music/song.mp3";
    M.CurrentFileSize = 1234567;
    M.TSaveBtn->SetEnabled(false);
    M.SetStatusBarMedia();
    EXPECT_EQ(Panel(M, 0), "song.mp3");
    EXPECT_EQ(Panel(M, 2), "1,234,567 Bytes");
    EXPECT_EQ(Widths(M), (std::vector<int>{200, 100, 100, 200, 125}));
    EXPECT_TRUE(M.TSaveBtn->Enabled());

    M.TextFile = "/texts/notes.txt";
    M.SetStatusBarText();
    EXPECT_EQ(Panel(M, 0), "notes.txt");
    EXPECT_EQ(Panel(M, 2), "1234567 Bytes");
    EXPECT_EQ(Panel(M, 3), "");
    EXPECT_EQ(Widths(M), (std::vector<int>{200, 0, 100, 400, 125}));

    // Media files over 2 GiB show their real size.
    M.CurrentFileSize = 5'000'000'000;
    M.SetStatusBarMedia();
    EXPECT_EQ(Panel(M, 2), "5,000,000,000 Bytes");

    // A file whose size could not be read shows none, never the size or picture size of the
    // file before it.
    M.StatusBar1->Panels()->Items(1)->SetText("480 x 640");
    M.SetStatusBarMedia();
    EXPECT_EQ(Panel(M, 1), "");
    M.CurrentFileSize = 0;
    M.SetStatusBarText();
    EXPECT_EQ(Panel(M, 2), "");
    EXPECT_EQ(Widths(M)[2], 0);
    M.CurrentFileSize = 5'000'000'000;
    M.SetStatusBarText();
    M.CurrentFileSize = 0;
    M.SetStatusBarMedia();
    EXPECT_EQ(Panel(M, 2), "");
}

TEST(MainFormStatusBar, PictureShowsHeightByWidthAndItsSizeOnDisk) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    QTemporaryDir Dir;
    const std::string File = Dir.path().toStdString() + "/wide.bmp";
    {
        TBitmap Picture;
        Picture.SetSize(640, 480);
        Picture.SaveToFile(File);
    }
    ASSERT_EQ(M.Image1->Load(File, 0, 1, -1), 1);
    M.SetPictureFile(File, File);
    M.StatusBar1->Panels()->Items(3)->SetText("drawing");
    M.SetStatusBarImage();
    EXPECT_EQ(Panel(M, 0), "wide.bmp");
    EXPECT_EQ(Panel(M, 1), "480 x 640");
    EXPECT_EQ(Panel(M, 2), std::to_string(std::filesystem::file_size(File)) + " Bytes");
    EXPECT_EQ(Panel(M, 3), "");
    EXPECT_EQ(Widths(M), (std::vector<int>{200, 100, 100, 200, 125}));

    // In drawing mode panel 3 widens and keeps its text.
    M.EnableDraw1->SetChecked(true);
    M.StatusBar1->Panels()->Items(3)->SetText("drawing");
    M.SetStatusBarImage();
    EXPECT_EQ(Panel(M, 3), "drawing");
    EXPECT_EQ(Widths(M)[3], 250);

    // While a picture comes from an address, only the name and widths change.
    Globals().URLPictureLoading = true;
    M.StatusBar1->Panels()->Items(1)->SetText("");
    M.SetStatusBarImage();
    Globals().URLPictureLoading = false;
    EXPECT_EQ(Panel(M, 1), "");
}

TEST(MainFormStatusBar, NoPictureLeavesTheSizePanelsAlone) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    M.StatusBar1->Panels()->Items(2)->SetText("before");
    M.SetStatusBarImage();
    EXPECT_EQ(Panel(M, 2), "before");
}

// The clock's text shows whole in its 125-pixel panel (less the two-pixel margins at each side)
// in the status bar's font: the text the clock writes and the widest form a locale gives it
// (a four-digit year and a twelve-hour time).
TEST(MainFormStatusBar, ClockTextFitsItsPanel) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    M.Timer1Timer(M.Timer1);
    const std::string Written = Panel(M, 4);
    ASSERT_GT(Written.size(), 9u);
    EXPECT_EQ(Written.substr(0, 9), std::string(9, ' '));
    EXPECT_NE(Written[9], ' ');
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(M.StatusBar1->Font());
    const int Room = M.StatusBar1->Panels()->Items(4)->Width() - 4;
    EXPECT_EQ(Room, 121);
    for (const std::string& Text : {Written, std::string(9, ' ') + "12/28/2026 12:58:58 PM"})
        EXPECT_LE(Measure.Canvas()->TextWidth(Text), Room) << '"' << Text << '"';
}

// At the window's first-start size the bar is narrower than the panels' widths together: the
// clock keeps its whole panel at the bar's right end, beside the grip, and the panel before it
// gives way.
TEST(MainFormStatusBar, TheClockKeepsItsWholePanelInTheFirstStartsWindow) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    M.SetBounds(85, 8, 711, 561);
    TStatusBar& Bar = *M.StatusBar1;
    ASSERT_LT(Bar.ClientWidth() - 16, 725);
    const TRect Clock = Bar.PanelRect(4);
    EXPECT_EQ(Clock.Width(), 125);
    EXPECT_EQ(Clock.Right, Bar.ClientWidth() - 16);
    EXPECT_EQ(Bar.PanelRect(3).Right, Clock.Left);
}
