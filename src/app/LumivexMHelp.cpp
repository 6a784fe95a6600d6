// The main window's help commands and buttons, and the commands that show the properties
// window and the about box.
#include "app/About.h"
#include "app/HelpWin.h"
#include "app/LumivexM.h"
#include "app/Propert1.h"
#include "buttons/KitSpeedButton.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

void TLumivex1::ShowHelpTopic(const std::string& Page) { ShowHelpPage(ResourceFolder, Page); }

void TLumivex1::ConnectHelp() {
    const auto Help = [this](const char* Page) { return [this, Page](TObject*) { ShowHelpTopic(Page); }; };
    static_cast<TMenuItem*>(FindComponent("HelpContents1"))->OnClick = Help("Index.htm");
    // The help index lists every topic.
    static_cast<TMenuItem*>(FindComponent("SearchforHelpTopic1"))->OnClick = Help("Index.htm");
    RHelpBtn->OnClick = Help("Index.htm");
    MedHelpBtn->OnClick = Help("playing multimedia files.htm");
    SlideHelpBtn->OnClick = Help("selecting picture files for the slide show.htm");
    DSHelpBtn->OnClick = Help("distributing files.htm");
    static_cast<TMenuItem*>(FindComponent("FileProperties1"))->OnClick = [](TObject*) {
        if (Properties1) Properties1->Show();
    };
    static_cast<TMenuItem*>(FindComponent("AboutLumivex1"))->OnClick = [](TObject*) {
        if (About1) About1->Show();
    };
}
