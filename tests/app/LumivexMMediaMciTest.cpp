// CD tracks and video CD files on the Multimedia page: the dispatcher sets up the media device,
// the toolbar drives it instead of the play control, and the window's close closes it.
#include "AppTestSupport.h"
#include "MainFormSupport.h"

#include "../support/MediaFixtures.h"

#include "shell/UNavShellControlsList.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsListView.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TMciFixture : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        Form->FillExtTables();
        Form->MMControl1 = std::make_unique<TMMControl>("null", "null", WriteToneDisc(Dir.path().toStdString(), 4));
    }
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    TMMControl& Device() const { return *Form->MMControl1; }
    // The buttons the device has no use for.
    std::vector<TControl*> MediaGroup() const {
        return {Form->PrevBtn, Form->NextBtn,   Form->CaptureBtn, Form->MedMaxBtn,
                Form->MedBtnSave, Form->ReptBtn, Form->TrackBar1, Form->MuteBtn};
    }

    QTemporaryDir Dir;
};

// The disc's folder lists Track01.cda to Track04.cda; the third is selected and opened.
TEST_F(TMciFixture, ACdTrackPlaysFromTheSelectedItemsTrackAndTheToolbarDrivesTheDevice) {
    QDir(Dir.path()).mkdir("cd");
    for (const char* Name : {"Track01.cda", "Track02.cda", "Track03.cda", "Track04.cda"})
        WriteBytes(Path(std::string("cd/") + Name), "x");
    Form->Show();
    Form->NavShList1->Folder()->SetPathName(Path("cd"));
    for (int Round = 0; Round < 100 && Form->NavShList1->Items()->Count() < 4; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->NavShList1->Items()->Count(), 4);
    TListItem* Third = Form->NavShList1->Items()->Item(2);
    Form->NavShList1->SetSelected(Third);
    Form->NavShList1SelectItem(Form->NavShList1, Third, true);
    ASSERT_EQ(Form->CurrentFile, Path("cd/Track03.cda"));

    Form->PageControl1->SetActivePage(Form->TabSheet1);
    Form->OpenFile(Form->CurrentFile);
    EXPECT_TRUE(Form->MciActive);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet3);
    EXPECT_EQ(Device().DeviceType(), TMMControl::dtCDAudio);
    EXPECT_EQ(Device().Track(), 3);
    EXPECT_NE(Device().Mode(), TMMControl::mpNotReady);
    EXPECT_FALSE(Device().Notify());
    EXPECT_TRUE(Device().Wait());
    for (TControl* Control : MediaGroup()) EXPECT_FALSE(Control->Enabled()) << Control->Name();

    // In this mode the toolbar sends its commands to the device; the play control is not used.
    const struct {
        TStyToolBarButton* TLumivex1::*Button;
        TMMControl::TMPModes Mode;
        int32_t Track;
    } Steps[] = {
        {&TLumivex1::PauseBtn, TMMControl::mpPaused, 3},   {&TLumivex1::StopBtn, TMMControl::mpStopped, 3},
        {&TLumivex1::MedStrtBtn, TMMControl::mpStopped, 2}, {&TLumivex1::MedLastBtn, TMMControl::mpStopped, 3},
        {&TLumivex1::PlayBtn, TMMControl::mpPlaying, 3},
    };
    for (const auto& Step : Steps) {
        (Form.get()->*Step.Button)->Click();
        EXPECT_EQ(Device().Mode(), Step.Mode) << (Form.get()->*Step.Button)->Name();
        EXPECT_EQ(Device().Track(), Step.Track) << (Form.get()->*Step.Button)->Name();
    }
    EXPECT_EQ(Form->MediaPlayCtrl, nullptr);
}

// A device type left from a CD track does not make the file's "Play" open the disc.
TEST_F(TMciFixture, AVideoCdFilePlaysTheFileEvenAfterACdTrack) {
    WriteY4m(Path("AVSEQ01.DAT"), 10);
    Device().SetDeviceType(TMMControl::dtCDAudio);
    Form->CurrentFile = Path("AVSEQ01.DAT");
    Form->OpenFile(Form->CurrentFile);
    EXPECT_TRUE(Form->MciActive);
    EXPECT_FALSE(Form->IsText);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet3);
    EXPECT_EQ(Device().DeviceType(), TMMControl::dtDAT);
    EXPECT_EQ(Device().FileName(), Path("AVSEQ01.DAT"));
    EXPECT_NE(Device().Mode(), TMMControl::mpNotReady);
    EXPECT_EQ(Device().Track(), 0); // the file, not the four-track disc

    // A media file afterwards goes back to the play control and enables the group again.
    WriteWav(Path("tone.wav"), 0.5);
    Form->OpenFile(Path("tone.wav"));
    EXPECT_FALSE(Form->MciActive);
    for (TControl* Control : MediaGroup()) EXPECT_TRUE(Control->Enabled()) << Control->Name();
}

TEST_F(TMciFixture, NoDiscInTheDriveLeavesTheDeviceClosed) {
    Form->MMControl1 = std::make_unique<TMMControl>("null", "null");
    WriteBytes(Path("Track01.cda"), "x");
    Form->CurrentFile = Path("Track01.cda");
    Form->OpenFile(Form->CurrentFile);
    EXPECT_TRUE(Form->MciActive);
    EXPECT_EQ(Device().Mode(), TMMControl::mpNotReady);
    Form->StopBtn->Click();
    EXPECT_EQ(Device().Mode(), TMMControl::mpNotReady);
}

TEST_F(TMciFixture, ClosingTheWindowStopsAndClosesTheDevice) {
    QDir(Dir.path()).mkdir("Temp");
    Form->UserFolder = Dir.path().toStdString();
    Form->TempFolder = Path("Temp/");
    WriteY4m(Path("AVSEQ01.DAT"), 10);
    Form->CurrentFile = Path("AVSEQ01.DAT");
    Form->OpenFile(Form->CurrentFile);
    ASSERT_NE(Device().Mode(), TMMControl::mpNotReady);
    TCloseAction Action = caHide;
    Form->OnClose(Form.get(), Action);
    EXPECT_EQ(Device().Mode(), TMMControl::mpNotReady);
}

}  // namespace
