// The collection features on the main form as the composition connects them: the window
// commands show the address book and internet windows and the mail window once its account was
// given, and leaving the organizer's page saves the organizer.
#include "../app/MainFormSupport.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "collections/EMail.h"
#include "collections/EMailAccount.h"
#include "collections/GetURL.h"
#include "collections/MailAddr.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The main form as it is built, with the collection features the composition connects.
struct TFileCommands : ::testing::Test, TMainFormFixture {};

TEST_F(TFileCommands, WindowCommandsShowTheirWindows) {
    TEMail1 Mail(nullptr);
    TMailAddr1 Book(nullptr);
    TGetURL1 Internet(nullptr);
    EMail1 = &Mail;
    MailAddr1 = &Book;
    GetURL1 = &Internet;
    // The mail window asks for the mail account as it opens: the user cancels it here, and the
    // window stays closed.
    int Asked = 0;
    SetMailAccountAsker([&Asked](TMailAccount&, std::string&) {
        ++Asked;
        return false;
    });
    const struct {
        std::function<void()> Click;
        TForm* Window;
        const char* Mode;
    } Cases[] = {
        {[this] { MenuItem(Form.get(), "SendPicturesetc1")->Click(); }, &Mail, "S"},
        {[this] { MenuItem(Form.get(), "ReceiveEMail1")->Click(); }, &Mail, "R"},
        {[this] { Form->TEMailBtn->Click(); }, &Mail, "R"},
        {[this] { MenuItem(Form.get(), "EMailAddressBook1")->Click(); }, &Book, nullptr},
        {[this] { MenuItem(Form.get(), "GetPicturesandMediaontheInternet1")->Click(); }, &Internet, nullptr},
    };
    for (const auto& Case : Cases) {
        Case.Window->Hide();
        Globals().EMailMode = "-";
        const int AskedBefore = Asked;
        Case.Click();
        const bool IsMail = Case.Window == &Mail;
        EXPECT_EQ(Case.Window->Visible(), !IsMail) << Case.Window->ClassName();
        EXPECT_EQ(Asked, AskedBefore + (IsMail ? 1 : 0)) << Case.Window->ClassName();
        EXPECT_EQ(Globals().EMailMode, Case.Mode ? Case.Mode : "-");
    }
    SetMailAccountAsker(nullptr);
    EMail1 = nullptr;
    MailAddr1 = nullptr;
    GetURL1 = nullptr;
    // The internet window goes without closing: a later test's program must not save its list.
    Globals().URLWindowOpen = false;
}

TEST(MainFormLayout, LeavingTheOrganizerPageSavesTheOrganizerWhenItChanged) {
    struct TCase {
        const char* Name;
        bool Modified;
        std::vector<TStyTabSheet* TLumivex1::*> Visits;
        bool Saved;
    };
    const TCase Cases[] = {
        {"left when changed", true, {&TLumivex1::TabSheet5, &TLumivex1::TabSheet7}, true},
        {"left unchanged", false, {&TLumivex1::TabSheet5, &TLumivex1::TabSheet7}, false},
        {"never shown", true, {&TLumivex1::TabSheet2, &TLumivex1::TabSheet6}, false},
        {"still shown", true, {&TLumivex1::TabSheet2, &TLumivex1::TabSheet5}, false},
        {"left twice", true, {&TLumivex1::TabSheet5, &TLumivex1::TabSheet6, &TLumivex1::TabSheet5, &TLumivex1::TabSheet1}, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Home;
        TMainFormFixture F;
        TLumivex1* M = F.Form.get();
        M->UserFolder = Home.path().toStdString();
        // A new album made in the editing panel.
        M->ORNewBtn->Click();
        M->ORText1->SetText("Summer");
        M->ORText3->SetText("Beach days");
        M->ORSaveBtn->Click();
        ASSERT_TRUE(M->OrganizerModified);
        M->OrganizerModified = Case.Modified;
        for (TStyTabSheet* TLumivex1::*Page : Case.Visits) M->PageControl1->SetActivePage(M->*Page);
        QFile Lists(Home.filePath("Organizer.Ini"));
        if (Case.Saved) {
            ASSERT_TRUE(Lists.open(QIODevice::ReadOnly));
            EXPECT_EQ(Lists.readAll().toStdString(), "Summer|@| |@|Beach days|@|A\r\n");
            EXPECT_TRUE(QFile::exists(Home.filePath("OrganizerD.Ini")));
            EXPECT_FALSE(M->OrganizerModified);
        } else {
            EXPECT_FALSE(Lists.exists());
            EXPECT_EQ(M->OrganizerModified, Case.Modified);
        }
        EXPECT_EQ(M->OrganizerPageShown, M->PageControl1->ActivePage() == M->TabSheet5 ? 5 : 1);
    }
}

}  // namespace
