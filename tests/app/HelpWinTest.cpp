/*
 * Drives the help window through ShowHelpPage and its own event handlers, against a temporary
 * folder of small pages. The first request creates the window and stores it in MDIChild9; later
 * ones reuse it and add to its history. Place, size and open state pass through Globals(), which
 * outlives each test, so the fixture sets them before and clears the open state after. Handlers
 * are called directly with a null sender, without real clicks.
 */
#include "app/HelpWin.h"

#include "../support/KeyPress.h"
#include "AppTestSupport.h"
#include "app/DesktopOpen.h"
#include "app/Globals.h"
#include "app/WebBrowser.h"
#include "rtl/StringList.h"
#include "ui/Application.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsListBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpWindow : public ::testing::Test {
protected:
    // The Help folder has to exist before the pages are written. Each page contains its own file
    // name as text, which lets MissingPageSaysSoInsteadOfKeepingTheLastPage tell which one is
    // displayed.
    void SetUp() override {
        QDir(Dir.path()).mkdir("Help");
        for (const char* Page : {"Index.htm", "File Properties.htm", "Select Computer from Network.htm", "Welcome.htm"})
            WriteBytes(Folder() + "/Help/" + Page, std::string("<p>") + Page + "</p>");
        TGlobals& G = Globals();
        G.HelpOpen = false;
        G.HelpLeft = 500, G.HelpTop = 100, G.HelpHeight = 400, G.HelpWidth = 600;
    }
    // Deleting is harmless when the test has already closed the window, because MDIChild9 is null
    // by then.
    void TearDown() override {
        delete MDIChild9;
        Globals().HelpOpen = false;
    }
    std::string Folder() const { return Dir.path().toStdString(); }
    std::string Page(const std::string& Name) const { return Folder() + "/Help/" + Name; }
    QTemporaryDir Dir;
};

TEST_F(HelpWindow, FirstRequestMakesTheWindowAtTheStoredPlaceShowingThePage) {
    // The file on disk is "File Properties.htm". The address keeps the spelling of the request,
    // and the caption is that path without its extension.
    ShowHelpPage(Folder(), "file properties.htm");
    ASSERT_NE(MDIChild9, nullptr);
    EXPECT_TRUE(Globals().HelpOpen);
    EXPECT_EQ(MDIChild9->Caption(), "Help with " + Folder() + "/Help/file properties");
    EXPECT_EQ(MDIChild9->WebBrowser1->LocationURL(), Page("file properties.htm"));
    EXPECT_EQ(MDIChild9->CurrentPage, Page("file properties.htm"));
    EXPECT_EQ(MDIChild9->Left(), 500);
    EXPECT_EQ(MDIChild9->Width(), 600);
    EXPECT_EQ(MDIChild9->ListBox1->Items()->Count(), 131);
}

TEST_F(HelpWindow, StoredGeometryOutOfRangeIsBroughtBack) {
    // Values out of range are replaced by fixed ones instead of being cut to the nearest limit: a
    // width of 2500 becomes 250 and a left edge of 1200 becomes 100.
    Globals().HelpWidth = 2500;
    Globals().HelpLeft = 1200;
    ShowHelpPage(Folder(), "Index.htm");
    ASSERT_NE(MDIChild9, nullptr);
    EXPECT_EQ(MDIChild9->Width(), 250);
    EXPECT_EQ(MDIChild9->Left(), 100);
}

TEST_F(HelpWindow, LaterRequestsReuseTheWindowAndBackAndForwardWalkThePages) {
    ShowHelpPage(Folder(), "Index.htm");
    TMDIChild9* Window = MDIChild9;
    ShowHelpPage(Folder(), "Welcome.htm");
    ShowHelpPage(Folder(), "File Properties.htm");
    ASSERT_EQ(MDIChild9, Window);
    TWebBrowser* Browser = Window->WebBrowser1;
    EXPECT_EQ(Browser->LocationURL(), Page("File Properties.htm"));

    // The history is now Index, Welcome, File Properties with the last one current. Back moves the
    // position without removing anything, which is why Forward can return to Welcome further down.
    Window->TBackBtnClick(nullptr);
    EXPECT_EQ(Browser->LocationURL(), Page("Welcome.htm"));
    EXPECT_EQ(Window->CurrentPage, Page("Welcome.htm"));
    Window->TBackBtnClick(nullptr);
    Window->TBackBtnClick(nullptr);  // nothing before the first page: ignored
    EXPECT_EQ(Browser->LocationURL(), Page("Index.htm"));
    Window->TfrwdBtnClick(nullptr);
    EXPECT_EQ(Browser->LocationURL(), Page("Welcome.htm"));

    // A new page drops the pages after the current one.
    ShowHelpPage(Folder(), "Select Computer from Network.htm");
    // Going to a new page from Welcome has removed File Properties, so there is nothing ahead and
    // Forward leaves the page as it is.
    Window->TfrwdBtnClick(nullptr);
    EXPECT_EQ(Browser->LocationURL(), Page("Select Computer from Network.htm"));
    Window->THomeBtnClick(nullptr);
    EXPECT_EQ(Browser->LocationURL(), Page("Index.htm"));
}

TEST_F(HelpWindow, IndexDoubleClickOpensTheTopicsPage) {
    ShowHelpPage(Folder(), "Index.htm");
    TMDIChild9* Window = MDIChild9;
    const int Lan = Window->ListBox1->Items()->IndexOf("LAN");
    ASSERT_GE(Lan, 0);
    // The double-click handler works on the selected row, so the selection has to be made first.
    // The topic "LAN" leads to a page with a quite different name.
    Window->ListBox1->SetItemIndex(Lan);
    Window->ListBox1DblClick(nullptr);
    EXPECT_EQ(Globals().HelpPage, Page("Select Computer from Network.htm"));
    EXPECT_EQ(Window->WebBrowser1->LocationURL(), Page("Select Computer from Network.htm"));
}

TEST_F(HelpWindow, LinksToLocalPagesAreFollowedAndJoinTheHistory) {
    ShowHelpPage(Folder(), "Index.htm");
    TMDIChild9* Window = MDIChild9;
    auto* Browser = Window->WebBrowser1->Widget()->findChild<QTextBrowser*>();
    ASSERT_NE(Browser, nullptr);
    // Emitting the signal stands for a click on a link. The address is relative and is resolved
    // within the Help folder.
    emit Browser->anchorClicked(QUrl("welcome.htm"));
    EXPECT_EQ(Window->WebBrowser1->LocationURL(), Page("welcome.htm"));
    EXPECT_EQ(Window->CurrentPage, Page("welcome.htm"));
    std::vector<std::string> Handed;
    // The replacement opener records addresses instead of starting a browser. It refers to the
    // local Handed, so it must be taken out again before the test ends.
    SetDesktopOpener([&](const QUrl& Url) {
        Handed.push_back(Url.toString().toStdString());
        return true;
    });
    emit Browser->anchorClicked(QUrl("https://example.org/x.htm"));  // the desktop's browser shows it
    SetDesktopOpener(nullptr);
    EXPECT_EQ(Handed, std::vector<std::string>{"https://example.org/x.htm"});
    EXPECT_EQ(Window->WebBrowser1->LocationURL(), Page("welcome.htm"));
    // Back leads to Index, which shows that the outside link was not entered in the history
    // between the two local pages.
    Window->TBackBtnClick(nullptr);
    EXPECT_EQ(Window->WebBrowser1->LocationURL(), Page("Index.htm"));
}

TEST_F(HelpWindow, MissingPageSaysSoInsteadOfKeepingTheLastPage) {
    ShowHelpPage(Folder(), "Index.htm");
    auto* Browser = MDIChild9->WebBrowser1->Widget()->findChild<QTextBrowser*>();
    ASSERT_NE(Browser, nullptr);
    EXPECT_TRUE(Browser->toPlainText().contains("Index.htm"));
    ShowHelpPage(Folder(), "no such page.htm");
    // A failed request must replace the old text, otherwise the reader would take the previous
    // page for the one asked for.
    EXPECT_TRUE(Browser->toPlainText().contains("The page cannot be found"));
    EXPECT_FALSE(Browser->toPlainText().contains("Index.htm"));
}

TEST_F(HelpWindow, FindButtonTogglesTheIndexWhoseSearchSelectsByFirstLetters) {
    ShowHelpPage(Folder(), "Index.htm");
    TMDIChild9* Window = MDIChild9;
    Window->TFindBtnClick(nullptr);
    EXPECT_TRUE(Window->IndexShown);
    EXPECT_TRUE(Window->Panel1->Visible());
    Window->CMBINDEX->SetText("sl");
    // Called by hand to run the search on the text just set. "sl" picks the first title beginning
    // with those letters, in either case.
    Window->CMBINDEXChange(nullptr);
    EXPECT_EQ(Window->ListBox1->Items()->Strings(Window->ListBox1->ItemIndex()), "Slide Show Creation");
    Window->TFindBtnClick(nullptr);
    EXPECT_FALSE(Window->Panel1->Visible());
}

TEST_F(HelpWindow, OnlyTheIndexPanelIsDroppedOnThePageAndMovesThere) {
    ShowHelpPage(Folder(), "Index.htm");
    TMDIChild9* Window = MDIChild9;
    // Starts as true so that the first check proves the handler refuses the list box itself, and
    // does not merely leave the value alone.
    bool Accept = true;
    Window->WebBrowser1DragOver(Window->WebBrowser1, Window->ListBox1, 5, 5, dsDragMove, Accept);
    EXPECT_FALSE(Accept);
    Window->WebBrowser1DragOver(Window->WebBrowser1, Window->Panel1, 5, 5, dsDragMove, Accept);
    EXPECT_TRUE(Accept);
    Window->WebBrowser1DragDrop(Window->WebBrowser1, Window->Panel1, 120, 80);
    EXPECT_EQ(Window->Panel1->Left(), 120);
    EXPECT_EQ(Window->Panel1->Top(), 80);
}

TEST_F(HelpWindow, ClosingFreesTheWindowAndKeepsItsPlace) {
    ShowHelpPage(Folder(), "Index.htm");
    // Bounds that differ from those set in SetUp, so that 30 and 300 can only have come from the
    // window as it closed.
    MDIChild9->SetBounds(30, 40, 300, 200);
    MDIChild9->Close();
    // Pending messages are run before looking at MDIChild9, so the check sees the state after
    // closing has been completed.
    Application->ProcessMessages();
    EXPECT_EQ(MDIChild9, nullptr);
    EXPECT_FALSE(Globals().HelpOpen);
    EXPECT_EQ(Globals().HelpLeft, 30);
    EXPECT_EQ(Globals().HelpWidth, 300);
}

// Escape closes the window wherever in it the keyboard is: on the page or in the index's search.
TEST_F(HelpWindow, EscapeClosesTheWindow) {
    // Each round needs a window of its own, since the one before has been closed by Escape.
    for (const bool InIndex : {false, true}) {
        SCOPED_TRACE(InIndex ? "in the index" : "on the page");
        ShowHelpPage(Folder(), "Index.htm");
        ASSERT_NE(MDIChild9, nullptr);
        if (InIndex) MDIChild9->TFindBtnClick(nullptr);
        // The cast gives both branches of the conditional a common type; pointers to two different
        // control classes would not convert to each other.
        TWinControl* Keyboard = InIndex ? static_cast<TWinControl*>(MDIChild9->CMBINDEX) : MDIChild9->WebBrowser1;
        Keyboard->SetFocus();
        // Without the focus the key would go elsewhere, and the test would say nothing about this
        // control.
        ASSERT_TRUE(Keyboard->Focused());
        PressKeyInFocus(Qt::Key_Escape, "\x1b");
        Application->ProcessMessages();
        EXPECT_EQ(MDIChild9, nullptr);
        EXPECT_FALSE(Globals().HelpOpen);
    }
}

}  // namespace
