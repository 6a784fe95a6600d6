// The options windows as the user reaches them in the started program: the colour and option
// buttons and "Set Up Folder List" open their windows, what is set there takes effect at once and
// is there again at the next start, and "Quick Tips" opens the tips of the page in front.
#include "ProgramStartSupport.h"
#include "../app/ModalRun.h"

#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/QuikTips.h"
#include "app/SetConf.h"
#include "app/SetFolder.h"
#include "imaging/PixImgList.h"
#include "rtl/ProgramFolders.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"

#include <QTimer>

namespace {

constexpr TColor Chosen = RGB(20, 120, 60);


}  // namespace

TEST_F(ProgramStart, WhatTheUserSetsInTheOptionWindowsIsKeptForTheNextStart) {
    Start();
    SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
        if (Request.Kind == TMessageBoxRequest::ColorDialogCall) {
            Request.Dialog->Color = Chosen;
            return IDOK;
        }
        Boxes.push_back(Request.Text);
        return IDNO;
    });
    WhileModal(
        [] {
            SetConf1->GetColor(1);
            SetConf1->CHKBOLD->SetValue(1);
            SetConf1->OKBtn1->Click();
        },
        [] { Lumivex1->TClrBtn->Click(); }, SetConf1);
    WhileModal(
        [] {
            SetConf1->THeight1->SetText("3");
            SetConf1->OKBtn1->Click();
        },
        [] { Lumivex1->TOptnBtn->Click(); }, SetConf1);
    const std::string Entry = Path("Pictures") + " - All Files - 0";
    WhileModal(
        [&] {
            SetFolder1->ListBox1->Items()->Add(Entry);
            SetFolder1->OKBtn1->Click();
        },
        [] { MenuItem(Lumivex1, "SetStartUpFolders1")->Click(); }, SetFolder1);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Lumivex1->Color(), Chosen);
    EXPECT_EQ(Lumivex1->ImagList1->ItemHeight(), 120);

    CloseMainForm();
    TearDown();
    SetDefaultColors(Globals());
    SetDefaultOptions(Globals());
    SetUp();
    Start();
    EXPECT_EQ(Globals().MainColor, Chosen);
    EXPECT_TRUE(Globals().BoldText);
    EXPECT_DOUBLE_EQ(Globals().ThumbHeightCm, 3.0);
    EXPECT_EQ(Lumivex1->Color(), Chosen);
    EXPECT_EQ(Lumivex1->ImagList1->ItemHeight(), 120);
    ASSERT_EQ(Lumivex1->ListBox2->Count(), 1);
    EXPECT_EQ(Lumivex1->ListBox2->Items()->Strings(0), Entry);

    // The tips the program ships, of the page in front at start: Slide Show.
    SetResourceFolder(std::string(LUMIVEX_SOURCE_HELP_FOLDER) + "/..");
    MenuItem(Lumivex1, "QuickTips1")->Click();
    EXPECT_TRUE(QuikTips1->Visible());
    ASSERT_GT(QuikTips1->Memo1->Lines()->Count(), 1);
    EXPECT_EQ(QuikTips1->Label1->Caption(), "Getting Started with Creating and Playing Slide Shows.");
    EXPECT_EQ(QuikTips1->Memo1->Lines()->Strings(0), "Build a slide show:");
    QuikTips1->CancelBtn->Click();
    EXPECT_FALSE(QuikTips1->Visible());
    SetDefaultColors(Globals());
    SetDefaultOptions(Globals());
}
