/*
 * Checks the main form's toolbars as the form builds them: the buttons they carry with their hints
 * and glyphs, the panel and styler of each bar, and what becomes of buttons that find no room. Two
 * tables hold the expected names and hints; the first is matched against the bar by position, the
 * second by looking each name up in the form, and both reach the glyph through GlyphOf. The last
 * two tests use no table: one builds the form over an empty folder, the other drives the chevron
 * with mouse messages at two window widths. Each test builds its own form, so none depends on what
 * another left behind.
 */
#include "MainFormSupport.h"

#include "buttons/KitSpeedButton.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarOption.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/GraphicsBitmap.h"

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// One expected button. The name also labels the failures of its round through SCOPED_TRACE.
struct THintCase {
    const char* Name;
    const char* Hint;
};

// The main toolbar, left to right.
const THintCase MainToolBar[] = {
    {"TUpFolderBtn", "Move Up one Folder Level"},
    {"TLargeIconBtn", "Display Icons in Large Icon Format"},
    {"TSmallIconBtn", "Display Icons in Small Icon Format"},
    {"TListIconBtn", "Display Icons in List Format"},
    {"TDetaiIIconBtn", "Display Icons in Detail Format"},
    {"ThumbBtn", "Display ThumbNails for current Folder"},
    {"TBackBtn", "Go Back One Picture"},
    {"TFwdBtn", "Go to Next Picture"},
    {"TSaveBtn", "Save Current File to Disk"},
    {"TPrintFile", "Print Current Picture"},
    {"TEMailBtn", "Send and Receive EMail"},
    {"TCloseBtn", "Close a Picture or File being Viewed"},
    {"TClrBtn", "Set Program Colors and Options"},
    {"TOptnBtn", "Set Program Colors and Options"},
    {"RHelpBtn", "Help with Lumivex"},
    {"TFindBtn", "Find Files"},
    {"TFindNextBtn", "Find Next Location of File Type being Searched"},
    {"TOpenBtn", "Open Picture, Multiimedia or Text File"},
};

// Found by name, so the order here is free, unlike in MainToolBar. An empty hint is an expectation
// too: MedStrtBtn must have none.
const THintCase OtherButtons[] = {
    {"TStrechViewBtn", "Stretch Picture"},
    {"MagnifyBtn", "Magnify Picture"},
    {"TUndoBtn", "Undo Edit Change"},
    {"TResizeBtn", "Resize Picture"},
    {"TDrawBtn", "Switch to Draw Mode"},
    {"TFlipBtn", "Flip Picture"},
    {"TRedEyeBtn", "Remove Red-Eye"},
    {"PlayBtn", "Play Media File"},
    {"PauseBtn", "Pause Media File Play"},
    {"StopBtn", "Stop Media File Play"},
    {"MedStrtBtn", ""},
    {"PrevBtn", "Start Video Selection"},
    {"NextBtn", "End Video Selection"},
    {"MedLastBtn", "Go to the end of File"},
    {"CaptureBtn", "Capture Picture Frame"},
    {"ReptBtn", "Repeat Video"},
    {"MuteBtn", "Mute Sound"},
    {"MedMaxBtn", "View Video at Maximum"},
    {"MedBtnSave", "Save Video File"},
    {"MedHelpBtn", "Help with Video/Music Player"},
    {"AddVideoBtn", "Join Video Clips into one Video"},
    {"FPictBtn", "Filter Pictures"},
    {"FVideoBtn", "Filter Videos"},
    {"FMusicBtn", "Filter Music"},
    {"FSoundBtn", "Filter Sounds"},
    {"FTextBtn", "Filter Text and Documents"},
    {"FZipBtn", "Filter Zip Files"},
    {"FAllBtn", "Display All File Types"},
    {"FldrBtn", "Go to Next Folder/Filter on the List"},
    {"ScrollBtn", "Scroll Back Folder"},
};

// The glyph of a toolbar or speed button.
TBitmap* GlyphOf(TComponent* C) {
    // The two button classes are tried in turn. A null component or one of another class ends as
    // nullptr, so callers assert on the result before they use it.
    if (auto* B = dynamic_cast<TStyToolBarButton*>(C)) return B->Glyph();
    if (auto* B = dynamic_cast<TKitSpeedButton*>(C)) return B->Glyph();
    return nullptr;
}

}  // namespace

TEST(MainFormToolBars, MainToolBarButtonsInOrderWithHintsAndGlyphs) {
    TMainFormFixture F;
    TStyToolBar* Bar = F.Form->StyToolBar1;
    // The loop runs to the bar's own count and indexes the table with it, so a nineteenth control
    // would read past the 18 entries if this did not end the test first.
    ASSERT_EQ(Bar->ToolBarControlCount(), static_cast<int>(std::size(MainToolBar)));
    for (int I = 0; I < Bar->ToolBarControlCount(); ++I) {
        const THintCase& C = MainToolBar[I];
        SCOPED_TRACE(C.Name);
        TControl* Button = Bar->ToolBarControl(I);
        EXPECT_EQ(Button->Name(), C.Name);
        EXPECT_EQ(Button->Hint(), C.Hint);
        ASSERT_NE(GlyphOf(Button), nullptr);
        EXPECT_FALSE(GlyphOf(Button)->Empty());
    }
    EXPECT_EQ(F.Form->TSaveBtn->Caption(), "Save");
    EXPECT_EQ(F.Form->TFindNextBtn->Caption(), "Next");
}

TEST(MainFormToolBars, OtherButtonsCarryTheirHintsAndGlyphs) {
    TMainFormFixture F;
    for (const THintCase& C : OtherButtons) {
        SCOPED_TRACE(C.Name);
        // A name the form does not have and a component that is no control both come out null
        // here, and the assertion ends the test at that name.
        auto* Button = dynamic_cast<TControl*>(F.Form->FindComponent(C.Name));
        ASSERT_NE(Button, nullptr);
        EXPECT_EQ(Button->Hint(), C.Hint);
        ASSERT_NE(GlyphOf(Button), nullptr);
        EXPECT_FALSE(GlyphOf(Button)->Empty());
    }
    EXPECT_EQ(F.Form->TrackBar1->Hint(), "Volume");
    EXPECT_EQ(F.Form->TrackBar1->Position(), -600);
    EXPECT_EQ(F.Form->TrackBar2->Hint(), "Track Media File Playing");
    EXPECT_EQ(F.Form->TrackBar2->Max(), 10000);
}

TEST(MainFormToolBars, EachToolBarIsDockedInItsPanelWithTheOfficeStyler) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    // Checked as pairs, so two bars docked in each other's panels fail although both are docked.
    const std::pair<TStyToolBar*, TStyDockPanel*> Docked[] = {
        {M->StyToolBar1, M->StyDockPanel1}, {M->StyToolBar2, M->StyDockPanel2}, {M->StyToolBar3, M->StyDockPanel3}};
    for (auto [Bar, Panel] : Docked) {
        SCOPED_TRACE(Bar->Name());
        EXPECT_EQ(Bar->DockPanel(), Panel);
        EXPECT_EQ(Bar->CurrentStyler(), M->StyToolBarOfficeStyler1);
        EXPECT_EQ(Panel->CurrentStyler(), M->StyToolBarOfficeStyler1);
    }
    EXPECT_EQ(M->StyDockPanel1->Parent(), M);
    EXPECT_EQ(M->StyDockPanel2->Parent(), M->TabSheet1);
    EXPECT_EQ(M->TrackBar1->Parent(), M->StyToolBar3);
}

TEST(MainFormToolBars, WithoutGlyphFilesTheFormStillStandsUp) {
    // The form must be built while Home is in place, so it is made here and not by the fixture.
    // Locals go in reverse order: the form first, then Home, then the folder.
    QTemporaryDir Empty;
    TResourceHome Home(Empty.path().toStdString());
    std::unique_ptr<TLumivex1> Form;
    ASSERT_NO_THROW(Form.reset(new TLumivex1(nullptr)));
    EXPECT_TRUE(Form->TOpenBtn->Glyph()->Empty());
    EXPECT_EQ(Form->TOpenBtn->Hint(), "Open Picture, Multiimedia or Text File");
}

// The main toolbar's chevron: in a window wide enough for every button it shows no marks and does
// not answer; in a narrower one it shows them and drops down the buttons that found no room,
// where a click on one runs its command.
TEST(MainFormToolBars, TheMainToolBarsChevronDropsDownTheHiddenButtons) {
    TMainFormFixture F;
    TLumivex1& M = *F.Form;
    M.Show();
    TStyToolBar* Bar = M.StyToolBar1;
    // Black ink on the chevron: its marks.
    const auto Marked = [Bar] {
        // Painted afresh, so the pixels read below show the bar at its present width and not as it
        // was before a resize.
        Bar->Repaint();
        const QImage* Face = GetWindowSurface(Bar->Handle());
        const TRect R = Bar->RightHandleRect();
        int Ink = 0;
        // The rectangle is clipped to the surface, as pixel() must not be asked for a point
        // outside the image. The mask drops alpha and only pure black counts: 0xFF000000 is ink,
        // 0xFF010101 is not. An empty rectangle gives no ink, hence no marks.
        for (int Y = std::max(R.Top, 0); Y < std::min<int>(R.Bottom, Face->height()); ++Y)
            for (int X = std::max(R.Left, 0); X < std::min<int>(R.Right, Face->width()); ++X)
                Ink += (Face->pixel(X, Y) & 0xFFFFFF) == 0;
        return Ink > 0;
    };
    const auto ClickChevron = [Bar] {
        // Read anew for each click, because the chevron's place changes with the bar's width.
        const TRect Chevron = Bar->RightHandleRect();
        const LPARAM At = MAKELPARAM(Chevron.Left + Chevron.Width() / 2, Bar->Height() / 2);
        Bar->Perform(WM_MOUSEMOVE, 0, At);
        Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
        Bar->Perform(WM_LBUTTONUP, 0, At);
    };
    M.SetClientWidth(1200);
    ASSERT_EQ(Bar->HiddenControlCount(), 0);
    EXPECT_FALSE(Marked());
    ClickChevron();
    // No answer may mean that no window was ever made or that it is hidden. The null test comes
    // first to guard the call to Visible.
    EXPECT_TRUE(Bar->OptionWindow() == nullptr || !Bar->OptionWindow()->Visible());
    EXPECT_FALSE(Marked());

    // Narrower than the toolbar (the window's smallest size leaves it room at the usual font).
    M.Constraints().SetMinWidth(0);
    M.SetClientWidth(400);
    ASSERT_TRUE(Bar->IsHiddenControl(M.TOpenBtn));
    // The bar's right end, where the chevron is, must lie inside the window for the pixel check
    // and the click to mean anything.
    ASSERT_LE(Bar->Left() + Bar->Width(), M.ClientWidth());
    EXPECT_TRUE(Marked());
    int Clicks = 0;
    // Replaces the button's handler, so the click is only counted and the form's own command does
    // not run.
    M.TOpenBtn->OnClick = [&](TObject*) { ++Clicks; };
    ClickChevron();
    ASSERT_NE(Bar->OptionWindow(), nullptr);
    ASSERT_TRUE(Bar->OptionWindow()->Visible());
    // The drop-down holds the button itself, not a copy: the same object has changed parent. The
    // click can therefore go straight to TOpenBtn, in the button's own coordinates.
    EXPECT_EQ(M.TOpenBtn->Parent(), Bar->OptionWindow()->OptionsPanel());
    const LPARAM OnButton = MAKELPARAM(M.TOpenBtn->Width() / 2, M.TOpenBtn->Height() / 2);
    M.TOpenBtn->Perform(WM_LBUTTONDOWN, MK_LBUTTON, OnButton);
    M.TOpenBtn->Perform(WM_LBUTTONUP, 0, OnButton);
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Bar->OptionWindow()->Visible());
}
