/*
 * Runs the main form's click handlers directly and checks their effect. Help commands are judged
 * by the page path left in the globals, the other two by windows the test supplies through global
 * pointers.
 */
#include "app/About.h"
#include "app/Globals.h"
#include "app/HelpWin.h"
#include "app/Propert1.h"

#include "MainFormSupport.h"
#include "buttons/KitSpeedButton.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

namespace {

struct HelpCommands : ::testing::Test, TMainFormFixture {
    void TearDown() override {
        delete MDIChild9;
        Globals().HelpOpen = false;
    }
    // The name must be that of a menu item on the form, as the cast is unchecked. The reference
    // lets the case table store the handler's address.
    TNotifyEvent& MenuClick(const char* Name) {
        return static_cast<TMenuItem*>(Form->FindComponent(Name))->OnClick;
    }
};

TEST_F(HelpCommands, EachCommandAndButtonOpensItsPage) {
    Form->ResourceFolder = "/opt/lumivex";
    const std::pair<TNotifyEvent*, const char*> Cases[] = {
        {&MenuClick("HelpContents1"), "Index.htm"},
        {&Form->RHelpBtn->OnClick, "Index.htm"},
        {&Form->MedHelpBtn->OnClick, "playing multimedia files.htm"},
        {&Form->SlideHelpBtn->OnClick, "selecting picture files for the slide show.htm"},
        {&Form->DSHelpBtn->OnClick, "distributing files.htm"},
    };
    for (const auto& [Click, Page] : Cases) {
        // An unassigned handler ends the test here, before the call.
        ASSERT_TRUE(*Click) << Page;
        (*Click)(nullptr);
        EXPECT_EQ(Globals().HelpPage, std::string("/opt/lumivex/Help/") + Page);
        EXPECT_NE(MDIChild9, nullptr);
    }
}

TEST_F(HelpCommands, PropertiesAndAboutCommandsShowTheirWindows) {
    TProperties1 Properties(nullptr);
    TAbout1 About(nullptr);
    Properties1 = &Properties;
    About1 = &About;
    MenuClick("FileProperties1")(nullptr);
    MenuClick("AboutLumivex1")(nullptr);
    EXPECT_TRUE(Properties.Visible());
    EXPECT_TRUE(About.Visible());
    // Both windows are locals, so the globals must not outlive them.
    Properties1 = nullptr;
    About1 = nullptr;
}

}  // namespace
