// The save question about a picture the internet window loaded into the main form.
#include "../app/AppTestSupport.h"
#include "../app/SaveQuestionSupport.h"

#include "../support/HttpTestServer.h"
#include "../support/PictureFixtures.h"
#include "collections/GetURL.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"

#include <gtest/gtest.h>

#include <string>

// With a local picture open, a picture loaded from an internet address replaces it: the status
// bar names the address's picture, Exit asks nothing while it is as it arrived, and once edited
// asks about it by its name, Yes going through Save As instead of writing over the local file.
TEST_F(TSaveQuestion, AnInternetPictureIsNeverSavedOverTheLocalOneItReplaced) {
    THttpTestServer Server;
    Server.Answer("/web.png", 200, TinyPicture("png", 5, 4));
    TGetURL1 Window(nullptr);
    GetURL1 = &Window;
    const std::string A = Picture("pics/a.bmp", Qt::red);
    const std::string Before = ReadBytes(A);
    Form->PictureModified = false;
    Form->OpenFile(A);
    Window.Text1->SetText(Server.Url("/web.png"));
    Window.ListBox1DblClick(nullptr);
    EXPECT_TRUE(THttpTestServer::WaitFor([this] { return !Form->ImgLabel1->Visible(); }));
    GetURL1 = nullptr;
    ASSERT_EQ(Form->Image1->BitmapWidth(), 5);
    EXPECT_EQ(Form->Caption(), Server.Url("/web.png"));
    // Coming back to the Pictures page, the status bar still names the address's picture.
    Form->PageControl1->SetActivePage(Form->TabSheet1);
    Form->PageControl1Change(nullptr);
    EXPECT_EQ(Form->StatusBar1->Panels()->Items(0)->Text(), "web.png");
    EXPECT_FALSE(Form->PictureModified);
    Boxes.clear();
    bool CanClose = true;
    Form->FormCloseQuery(Form.get(), CanClose);
    EXPECT_TRUE(CanClose);
    EXPECT_TRUE(Boxes.empty());

    Form->Image1->Invert();
    Form->CommitEdit();
    EXPECT_EQ(Form->StatusBar1->Panels()->Items(0)->Text(), "web.png");
    Answer = IDYES;
    CanClose = true;
    CancellingSaveAs([&] { Form->FormCloseQuery(Form.get(), CanClose); });
    EXPECT_FALSE(CanClose);
    ASSERT_GE(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Do You want to Save the Picture - web.png?");
    ASSERT_EQ(Proposed.size(), 1u);
    EXPECT_EQ(ExtractFileName(Proposed[0]), "web.png");
    EXPECT_EQ(ReadBytes(A), Before);
    EXPECT_TRUE(Form->PictureModified);
}
