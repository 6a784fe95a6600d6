#include "MainFormSupport.h"

#include "buttons/KitSpeedButton.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarStylers.h"
#include "ui/GraphicsBitmap.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    if (auto* B = dynamic_cast<TStyToolBarButton*>(C)) return B->Glyph();
    if (auto* B = dynamic_cast<TKitSpeedButton*>(C)) return B->Glyph();
    return nullptr;
}

}  // namespace

TEST(MainFormToolBars, MainToolBarButtonsInOrderWithHintsAndGlyphs) {
    TMainFormFixture F;
    TStyToolBar* Bar = F.Form->StyToolBar1;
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
    QTemporaryDir Empty;
    TResourceHome Home(Empty.path().toStdString());
    std::unique_ptr<TLumivex1> Form;
    ASSERT_NO_THROW(Form.reset(new TLumivex1(nullptr)));
    EXPECT_TRUE(Form->TOpenBtn->Glyph()->Empty());
    EXPECT_EQ(Form->TOpenBtn->Hint(), "Open Picture, Multiimedia or Text File");
}
