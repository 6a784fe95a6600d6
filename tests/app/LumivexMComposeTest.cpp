/*
 * Checks how the main form is put together: its pages, the global pointer to it, and the way a
 * colour scheme reaches its controls. Each test builds its own form through the fixture, and
 * Lumivex1 follows that form's life. The colour test fills a settings record, applies it once and
 * reads the colours back from the controls.
 */
#include "MainFormSupport.h"

#include "app/ColorScheme.h"
#include "app/Defaults.h"
#include "app/Globals.h"
#include "imaging/PixMain.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrls.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrls.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

TEST(MainFormComposition, PagesInOrderWithTheirCaptions) {
    TMainFormFixture F;
    TStyPageControl* Pages = F.Form->PageControl1;
    const char* const Captions[] = {"Pictures",  "ThumbNails",     "Multimedia",  "Slide Show",
                                    "Organize", "Text/Documents", "Distribution"};
    // Stops here on a wrong count, so the loop never asks for a page that does not exist.
    ASSERT_EQ(Pages->PageCount(), 7);
    for (int I = 0; I < 7; ++I) EXPECT_EQ(Pages->Pages(I)->Caption(), Captions[I]);
    EXPECT_EQ(Lumivex1, F.Form.get());
}

TEST(MainFormComposition, TheGlobalInstanceLivesAsLongAsTheForm) {
    {
        // The inner scope destroys the fixture, and the form with it, before the pointer is
        // checked again.
        TMainFormFixture F;
        EXPECT_EQ(Lumivex1, F.Form.get());
    }
    EXPECT_EQ(Lumivex1, nullptr);
}

TEST(MainFormComposition, TheColourSchemeFindsTheFormsControlsByRole) {
    TMainFormFixture F;
    TLumivex1* M = F.Form.get();
    TGlobals G;
    // Defaults go in first, as they would overwrite the test's own colours. Each role then gets a
    // different value, so a control given the wrong role shows up.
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
        // The wash colours are read through TGradientControl, so a control of another type stops
        // the test before the null pointer is used.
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
    // Page indexes start at 0, so this is the fourth page, Slide Show.
    EXPECT_EQ(M->PageControl1->Pages(3)->Color(), 0x336699);
}
