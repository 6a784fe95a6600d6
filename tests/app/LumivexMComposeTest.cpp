#include "MainFormSupport.h"

#include "app/ColorScheme.h"
#include "app/Defaults.h"
#include "app/Globals.h"
#include "imaging/PixMain.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "shell/UNavShellCombo.h"
#include "styled/StyMenus.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/ExtCtrlsSplitter.h"
#include "ui/FileCtrl.h"
#include "ui/Menus.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

TEST(MainFormComposition, PagesInOrderWithTheirCaptions) {
    TMainFormFixture F;
    TStyPageControl* Pages = F.Form->PageControl1;
    const char* const Captions[] = {"Pictures",  "ThumbNails",     "Multimedia",  "Slide Show",
                                    "Organize", "Text/Documents", "Distribution"};
    ASSERT_EQ(Pages->PageCount(), 7);
    for (int I = 0; I < 7; ++I) EXPECT_EQ(Pages->Pages(I)->Caption(), Captions[I]);
    EXPECT_EQ(Lumivex1, F.Form.get());
}

TEST(MainFormComposition, TheGlobalInstanceLivesAsLongAsTheForm) {
    {
        TMainFormFixture F;
        EXPECT_EQ(Lumivex1, F.Form.get());
    }
    EXPECT_EQ(Lumivex1, nullptr);
}

TEST(MainFormComposition, TheColourSchemeFindsTheFormsControlsByRole) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    TGlobals G;
    SetDefaultColors(G);
    SetDefaultOptions(G);
    G.MainColor = 0x336699;
    G.MainEndColor = 0x102030;
    G.ListColor = 0x778899;
    G.EntryColor = 0x8899AA;
    G.PictureBackColor = 0x112233;
    ApplyColors(M, G);
    for (TControl* Wash : {static_cast<TControl*>(M->Frame4), static_cast<TControl*>(M->Frame8),
                           static_cast<TControl*>(M->Label10), static_cast<TControl*>(M->DSLabel2)}) {
        auto* G2 = dynamic_cast<TGradientControl*>(Wash);
        ASSERT_NE(G2, nullptr) << Wash->Name();
        EXPECT_EQ(G2->WashStart(), 0x336699) << Wash->Name();
        EXPECT_EQ(G2->WashEnd(), 0x102030) << Wash->Name();
    }
    for (TControl* List : {static_cast<TControl*>(M->NavShList1), static_cast<TControl*>(M->NavShTree1),
                           static_cast<TControl*>(M->CMBFILTER), static_cast<TControl*>(M->TreeView3)})
        EXPECT_EQ(List->Color(), 0x778899) << List->Name();
    EXPECT_EQ(M->DSText1->Color(), 0x8899AA);
    EXPECT_EQ(M->Frame1->Color(), 0x336699);
    EXPECT_EQ(M->Frame3->Color(), 0x336699);
    EXPECT_EQ(M->Image1->BackColor(), 0x112233);
    EXPECT_EQ(M->PageControl1->Pages(3)->Color(), 0x336699);
}

TEST(MainFormComposition, LeftPaneControlsAreLinkedAndSetUp) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    EXPECT_EQ(M->NavShCombo1->ShellTree(), M->NavShTree1);
    EXPECT_EQ(M->NavShTree1->ShellList(), M->NavShList1);
    EXPECT_EQ(M->NavShTree1->ShellCombo(), M->NavShCombo1);
    EXPECT_EQ(M->NavShList1->ViewStyle(), vsReport);
    EXPECT_TRUE(M->NavShList1->MultiSelect());
    EXPECT_EQ(M->NavShList1->DragMode(), dmAutomatic);
    EXPECT_TRUE(M->NavShList1->Options() & NavListOption(navsloShowHidden));
    EXPECT_FALSE(M->NavShList1->Options() & NavListOption(navsloOleDrop));
    ASSERT_EQ(M->NavShList1->PopupMenu(), M->StyPopupMenu1);
    ASSERT_EQ(M->StyPopupMenu1->Items()->Count(), 2);
    EXPECT_EQ(M->StyPopupMenu1->Items()->Items(0)->Caption(), "Back");
    EXPECT_EQ(M->StyPopupMenu1->Items()->Items(1)->Caption(), "Forward");
    EXPECT_EQ(M->CMBFILTER->Hint(), "Filter Files by Items Selected or Entered");
    EXPECT_EQ(M->SaveDialog1->Title(), "Save File As . . .");
    EXPECT_EQ(M->Frame1->Align(), alLeft);
    EXPECT_EQ(M->Splitter1->Align(), alLeft);
    EXPECT_TRUE(M->Splitter1->Beveled());
    EXPECT_EQ(M->Splitter1->ResizeStyle(), rsUpdate);
    // The hidden helpers of the Pictures page.
    for (const TControl* C : {static_cast<TControl*>(M->Image2), static_cast<TControl*>(M->ListBox1),
                              static_cast<TControl*>(M->FileListBox1), static_cast<TControl*>(M->ImgLabel1)})
        EXPECT_FALSE(C->Visible()) << C->Name();
}
