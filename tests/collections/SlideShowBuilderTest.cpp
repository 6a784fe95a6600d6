/*
 * Drives the slide show page of a real main form and checks what ends up in the tree list, the
 * page controls, the settings and the saved .sls files. A test usually puts files into a temporary
 * folder, fills the list through the form's own handlers or directly, and reads it back with
 * ListedSlideShow. Message boxes and file dialogs never reach the screen: a hook answers them from
 * the fixture's fields and records what they said. That hook, AutoAddToSlideShow and SLSRun1
 * outlive a single test, so whoever changes them has to put them back.
 */
#include "../app/MainFormSupport.h"
#include "../support/PictureFixtures.h"
#include "FileListDrag.h"

#include "app/FileKinds.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/SLSRun.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "ui/ImgList.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/DragDrop.h"
#include "ui/Menus.h"
#include "ui/OcxGradient.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QFileInfo>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Reads in binary mode so that the \r\n line ends the tests compare stay as they are on disk. A
// file that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// Members are set up in the order declared, so F has to stay above Form, which is taken from it.
// Form is a plain pointer; F keeps the ownership.
struct SlideShowBuilder : ::testing::Test {
    TMainFormFixture F;
    TLumivex1* Form = F.Form.get();
    QTemporaryDir Dir;
    // Texts of the message boxes shown so far, file dialogs left out, so a test can count the
    // questions and errors alone. Tests clear it between their phases.
    std::vector<std::string> Boxes;
    // The button that every message box other than the file dialogs is answered with. A test
    // changes it before the click that raises the question.
    int Answer = IDYES;
    // The name the save and open dialogs answer with; empty: cancel.
    std::string DialogName;
    // Titles are recorded even when the dialog is then cancelled.
    std::vector<std::string> DialogTitles;

    void SetUp() override {
        AutoAddToSlideShow = false;
        SlideShowOf(*Form).InitSSVariables();
        // The hook captures this, so it must not stay installed once the fixture is gone; TearDown
        // takes it out.
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::SaveDialogCall || Request.Kind == TMessageBoxRequest::OpenDialogCall) {
                DialogTitles.push_back(Request.Dialog->Title);
                if (DialogName.empty()) return IDCANCEL;
                // The chosen name goes back through the request's dialog object, where the code
                // that opened the dialog reads it; IDOK alone would leave it without one.
                Request.Dialog->FileName = DialogName;
                return IDOK;
            }
            Boxes.push_back(Request.Text);
            return Answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        AutoAddToSlideShow = false;
    }
    // Only builds the name; the file need not exist. The folder and its content are deleted
    // together with Dir.
    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    // A file of Name: a small picture the engine reads for a picture's name (the show leaves out
    // pictures it cannot read), one byte otherwise.
    void Touch(const std::string& Name) const {
        // Only the part after the last dot counts, in lower case, so "2.PNG" would get PNG bytes.
        const std::string Ext = QFileInfo(QString::fromStdString(Name)).suffix().toLower().toStdString();
        // The extension jpg is spelled "jpeg" as a format name; png and bmp serve as their own
        // format names.
        const std::string Bytes = Ext == "jpg" ? TinyPicture("jpeg") : Ext == "png" || Ext == "bmp" ? TinyPicture(Ext.c_str())
                                  : Ext == "gif" ? TinyGif() : std::string("x");
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    }
    // Position counts all entries from the top, headings included. With two pictures and two
    // songs, 0 is Pictures, 1 and 2 are the pictures, 3 is Audio, and 4 and 5 are the songs.
    TTreeNode* NodeAt(int Position) const { return Form->TreeView1->Items()->Item(Position); }
    void Select(int Position) const { Form->TreeView1->SetSelected(NodeAt(Position)); }
    // The name is set before the click because the dialog is answered while Click is still
    // running. It stays in DialogName afterwards, so a later dialog would get the same answer.
    void SaveAs(const std::string& Name) {
        DialogName = Name;
        Form->SlideSaveBtn->Click();
    }
    void Open(const std::string& Name) {
        DialogName = Name;
        Form->SlideOpenBtn->Click();
    }
    // Shows Folder in the tree and the list and waits for the list to fill.
    void Browse(const std::string& Folder, int Files) {
        // The window is shown and its events are run before the folder is set, so that the list
        // works as part of a visible form.
        Form->Show();
        QApplication::processEvents();
        Form->NavShTree1->Folder()->SetPathName(Folder);
        Form->NavShList1->Folder()->SetPathName(Folder);
        // The list fills while events are processed, so this polls: at most 50 rounds of up to 20
        // ms each, about one second in all.
        for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() < Files; ++Round)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Files must be the exact number of rows expected. A failed ASSERT leaves Browse only; the
        // calling test goes on.
        ASSERT_EQ(Form->NavShList1->Items()->Count(), Files);
    }
};

TEST_F(SlideShowBuilder, TheListStartsWithItsTwoHeadingsAndTheNewShowSettings) {
    ASSERT_EQ(Form->TreeView1->Items()->Count(), 2);
    EXPECT_EQ(NodeAt(0)->Text(), "Pictures");
    EXPECT_EQ(NodeAt(1)->Text(), "Audio");
    EXPECT_EQ(NodeAt(1)->ImageIndex(), 2);
    // The checks look at both copies of the settings: Saved, which supplies the header of a saved
    // file, and Settings.
    EXPECT_EQ(SlideShowOf(*Form).SlideShow->Saved.PaintEffect, 0);
    EXPECT_EQ(SlideShowOf(*Form).SlideShow->Settings.GradientStyle, 5000);
    // One entry for each second from 1 to 30, so the index is the seconds less one.
    EXPECT_EQ(Form->CMBSSTIME->Items()->Count(), 30);
    // The list starts at 2 passes, so index 0 stands for PaintPasses 2, not 1.
    EXPECT_EQ(Form->CMBSSPASS->Items()->Get(0), "2 Passes");
    EXPECT_EQ(Form->CMBSSPASS->ItemIndex(), 0);
    EXPECT_TRUE(Form->RDEFFECT1->Checked());
    EXPECT_EQ(Form->SSAddAllBtn->Hint(), "Select all Pictures and Audio Files for Slide Show in Open Folder");
    for (TKitSpeedButton* Button : {Form->SlideNewBtn, Form->SlideOpenBtn, Form->SlideAutoBtn, Form->SSAddFileBtn,
                                    Form->SSAddAllBtn, Form->SSDelFileBtn, Form->SSDelAllBtn, Form->SSUpBtn,
                                    Form->SSDownBtn}) {
        SCOPED_TRACE(Button->Name());
        EXPECT_GT(Button->Glyph()->Width(), 0);
        EXPECT_EQ(Button->Parent(), Form->Frame4);
    }
    Form->SlideNewBtn->Click();
    EXPECT_EQ(NodeAt(0)->ImageIndex(), 1);
    EXPECT_EQ(NodeAt(1)->ImageIndex(), 2);
    // The entries' icons, a picture (12) and a medium (36), are in the shared image list: not blank.
    for (int Icon : {1, 2, 12, 36}) {
        SCOPED_TRACE(Icon);
        // An icon number can be valid and still give an empty image, so the pixels are searched
        // until one is not fully transparent.
        const QImage Image = Form->ImageList2->Composed(Icon, -1, dsNormal, false, true);
        ASSERT_FALSE(Image.isNull());
        bool Drawn = false;
        for (int Y = 0; Y < Image.height() && !Drawn; ++Y)
            for (int X = 0; X < Image.width() && !Drawn; ++X) Drawn = qAlpha(Image.pixel(X, Y)) != 0;
        EXPECT_TRUE(Drawn);
    }
}

TEST_F(SlideShowBuilder, TheButtonRowsKeepToTheListAsTheWindowIsResized) {
    // The last size is smaller than the one before it, so the layout has to follow when the window
    // shrinks as well as when it grows.
    for (auto [W, H] : {std::pair{711, 561}, std::pair{1100, 800}, std::pair{900, 650}}) {
        SCOPED_TRACE(testing::Message() << W << " x " << H);
        Form->SetBounds(0, 0, W, H);
        const TTreeView* Tree = Form->TreeView1;
        // The expected places are worked out from the tree's current bounds, not from fixed
        // numbers, so the same checks hold for each size.
        const int Right = Tree->Left() + Tree->Width();
        const int Bottom = Tree->Top() + Tree->Height();
        EXPECT_EQ(Form->SSAddFileBtn->Top(), Bottom + 5);
        EXPECT_EQ(Form->SlideAutoBtn->Left(), Tree->Left());
        // The last button of the lower row must still fit inside the frame, also at the smallest
        // size.
        EXPECT_LE(Form->SSDownBtn->Left() + Form->SSDownBtn->Width(), Form->Frame4->Width());
        EXPECT_LE(Form->SSDownBtn->Top() + Form->SSDownBtn->Height(), Form->Frame4->Height());
        EXPECT_EQ(Form->SlideOpenBtn->Left() + Form->SlideOpenBtn->Width(), Right - 11);
        EXPECT_LT(Form->SlideOpenBtn->Top() + Form->SlideOpenBtn->Height(), Tree->Top());
    }
}

// Each row starts from the same two pictures and two songs, runs its steps and compares the whole
// list and the place of the Audio heading. A new command is best tested by adding a row.
TEST_F(SlideShowBuilder, CommandTable) {
    using TStep = std::function<void(SlideShowBuilder&)>;
    // The path is captured by value because the step runs long after Add has returned and its
    // parameter is gone.
    auto Add = [](std::string P) {
        return TStep([P](SlideShowBuilder& T) { SlideShowOf(*T.Form).AddFiletoSlideShow(P); });
    };
    // Takes a pointer to member, so a row can name a button without a form; the step looks it up
    // on the fixture it is given. It selects the entry first, as the buttons act on the selection.
    auto Click = [](TKitSpeedButton* TLumivex1::*Button, int Position) {
        return TStep([Button, Position](SlideShowBuilder& T) {
            T.Select(Position);
            (T.Form->*Button)->Click();
        });
    };
    // AudioIndex is the position of the Audio heading, which is the number of pictures plus one: 3
    // pictures give 4, none give 1.
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<std::string> Pictures, Media;
        int32_t AudioIndex;
    };
    // These paths need not exist, because FillSlideShowList puts them in as given. The upper case
    // extension shows that letter case does not matter for a picture.
    const std::vector<std::string> P = {"/p/1.jpg", "/p/2.PNG"}, M = {"/m/1.mp3", "/m/2.wav"};
    // AddFiletoSlideShow takes only pictures that can be read, so the one added in the first row
    // needs a real file.
    Touch("3.gif");
    const TCase Cases[] = {
        {"a picture added while songs are there goes last among the pictures",
         {Add(Path("3.gif"))}, {"/p/1.jpg", "/p/2.PNG", Path("3.gif")}, M, 4},
        {"an unknown extension and none are not added", {Add("/p/notes.txt"), Add("/p/README")}, P, M, 3},
        {"up on the first picture changes nothing", {Click(&TLumivex1::SSUpBtn, 1)}, P, M, 3},
        {"up moves a picture before the one above", {Click(&TLumivex1::SSUpBtn, 2)}, {"/p/2.PNG", "/p/1.jpg"}, M, 3},
        {"down on the last picture never enters Audio", {Click(&TLumivex1::SSDownBtn, 2)}, P, M, 3},
        {"down moves a song after the next", {Click(&TLumivex1::SSDownBtn, 4)}, P, {"/m/2.wav", "/m/1.mp3"}, 3},
        {"down on the last song changes nothing", {Click(&TLumivex1::SSDownBtn, 5)}, P, M, 3},
        {"delete on a heading removes nothing", {Click(&TLumivex1::SSDelFileBtn, 3)}, P, M, 3},
        {"delete removes the selected entry", {Click(&TLumivex1::SSDelFileBtn, 1)}, {"/p/2.PNG"}, M, 2},
        {"delete all keeps the headings", {Click(&TLumivex1::SSDelAllBtn, 1)}, {}, {}, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Refilled for every row, so that no row depends on what an earlier one moved or deleted.
        SlideShowOf(*Form).FillSlideShowList({{}, P, M});
        for (const TStep& Step : Case.Steps) Step(*this);
        // Has to run before Saved.AudioIndex is compared. The stored index is then also checked
        // against the tree, where the entry at that position must be the heading itself.
        SlideShowOf(*Form).CheckMediaIndex();
        const SlideShowFile Listed = SlideShowOf(*Form).ListedSlideShow();
        EXPECT_EQ(Listed.Pictures, Case.Pictures);
        EXPECT_EQ(Listed.Media, Case.Media);
        EXPECT_EQ(SlideShowOf(*Form).SlideShow->Saved.AudioIndex, Case.AudioIndex);
        EXPECT_EQ(Form->TreeView1->Items()->Item(Case.AudioIndex)->Text(), "Audio");
    }
    // Covers all rows together: moves at the edges, deleting a heading and unknown extensions are
    // passed over without a message.
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SlideShowBuilder, APathWithALineBreakIsRefusedAndSaid) {
    Touch("one line.jpg");
    // A show file holds one path per line, so a path with a line break in it would come back as
    // two entries.
    SlideShowOf(*Form).AddFiletoSlideShow("/p/two\nlines.jpg");
    SlideShowOf(*Form).AddFiletoSlideShow(Path("one line.jpg"));
    // The refusal concerns that one path only; the next file is still added.
    EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Pictures, std::vector<std::string>{Path("one line.jpg")});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("line break"), std::string::npos);
}

TEST_F(SlideShowBuilder, SavingOverAShowAsksFirstAndWritesTheWholeShow) {
    // Any content will do here, as the question is about the file being there, and the bytes show
    // later whether it was touched.
    std::ofstream(Path("old.sls"), std::ios::binary) << "old show\r\n";
    SlideShowOf(*Form).FillSlideShowList({{}, {"/p/a.jpg"}, {"/m/b.mp3"}});
    Answer = IDNO;
    SaveAs(Path("old.sls"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("already exists"), std::string::npos);
    EXPECT_EQ(FileBytes(Path("old.sls")), "old show\r\n");
    // A refused save must not make the file the show to run either.
    EXPECT_EQ(SlideShowOf(*Form).SlideShowToRun, "");

    Answer = IDYES;
    SaveAs(Path("old.sls"));
    EXPECT_EQ(DialogTitles.back(), "Save Current Slide Show");
    const std::string Bytes = FileBytes(Path("old.sls"));
    // The first line holds the settings, and the paths follow it, pictures before songs. Cutting
    // at the first \r\n lets the two parts be checked apart.
    EXPECT_EQ(Bytes.substr(Bytes.find("\r\n")), "\r\n/p/a.jpg\r\n/m/b.mp3\r\n");
    EXPECT_EQ(Bytes.substr(0, Bytes.find("\r\n")),
              FormatSlideShowHeader(SlideShowOf(*Form).SlideShow->Saved));
    // One picture, so Audio comes after the Pictures heading and that picture, at position 2.
    EXPECT_EQ(SlideShowOf(*Form).SlideShow->Saved.AudioIndex, 2);
    EXPECT_EQ(SlideShowOf(*Form).SlideShowToRun, Path("old.sls"));
    EXPECT_EQ(SlideShowOf(*Form).SlideShowFileName, Path("old.sls"));

    // Cancelling the dialog writes nothing.
    Boxes.clear();
    DialogName.clear();
    // The list is emptied first, so a save that went ahead after Cancel would change the file and
    // be noticed.
    SlideShowOf(*Form).FillSlideShowList({});
    Form->SlideSaveBtn->Click();
    EXPECT_EQ(FileBytes(Path("old.sls")), Bytes);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(SlideShowBuilder, AShowWithLinesThatAreNoPathIsToldAndSavedOverOnlyAfterYesWithACopyKept) {
    // A line longer than any path is left out when read; saving would lose it.
    const std::string Old = FormatSlideShow({SlideShowSettings::NewShow(), {"/p/a.jpg"}, {}}) +
                            std::string(SlideShowMaxPathBytes + 1, 'x') + "\r\n";
    // No goes first: the check that there is no .bak file would fail if the Yes round had already
    // made one.
    for (const int Yes : {IDNO, IDYES}) {
        SCOPED_TRACE(Yes == IDYES ? "Yes" : "No");
        // Written again for each round, so both start from the same file with the overlong line.
        std::ofstream(Path("odd.sls"), std::ios::binary) << Old;
        Boxes.clear();
        Answer = IDNO;
        Open(Path("odd.sls"));
        EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Pictures, std::vector<std::string>{"/p/a.jpg"});
        ASSERT_FALSE(Boxes.empty());
        EXPECT_NE(Boxes[0].find("could not be read - " + Path("odd.sls")), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find("1 line is no path"), std::string::npos) << Boxes[0];
        // Drops the messages from opening, so that the count below covers the save alone.
        Boxes.clear();
        Answer = Yes;
        SaveAs(Path("odd.sls"));
        // One question, the store's, not also the replace question.
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("Replace it"), std::string::npos);
        if (Yes == IDNO) {
            EXPECT_EQ(FileBytes(Path("odd.sls")), Old);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("odd.sls.bak"))));
        } else {
            // The copy still has the overlong line, while the new file below holds just the path
            // that could be read.
            EXPECT_EQ(FileBytes(Path("odd.sls.bak")), Old);
            EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Pictures, std::vector<std::string>{"/p/a.jpg"});
            const std::string Bytes = FileBytes(Path("odd.sls"));
            EXPECT_EQ(Bytes.substr(Bytes.find("\r\n")), "\r\n/p/a.jpg\r\n");
        }
    }
}

TEST_F(SlideShowBuilder, OpeningAShowSetsTheListThePageAndBothCopies) {
    // Neither picture exists, yet both must be listed: opening a show keeps its entries without
    // testing the files.
    SlideShowFile Show{SlideShowSettings::NewShow(), {"/p/1.jpg", "/p/missing.jpg"}, {"/m/1.mp3"}};
    Show.Settings.PaintEffect = 13001;
    Show.Settings.TransitionEffect = 7;
    Show.Settings.PatternStyle = 5;
    Show.Settings.SecondsPerPicture = 9;
    Show.Settings.PaintPasses = 2;
    Show.Settings.MultipleEffects = true;
    Show.Settings.OmitFrame = true;
    Show.Settings.FrameThickness = 6;
    WriteSlideShowFile(Path("show.sls"), Show);
    const std::string Original = FileBytes(Path("show.sls"));
    // An entry from before, which must be gone after opening: the show replaces the list and is
    // not added to it.
    SlideShowOf(*Form).FillSlideShowList({{}, {"/old.jpg"}, {}});

    Open(Path("show.sls"));
    EXPECT_EQ(DialogTitles.back(), "Open Current Slide Show");
    const SlideShowFile Listed = SlideShowOf(*Form).ListedSlideShow();
    EXPECT_EQ(Listed.Pictures, Show.Pictures);
    EXPECT_EQ(Listed.Media, Show.Media);
    // Position 4 is the song: Pictures at 0, two pictures, Audio at 3.
    EXPECT_EQ(NodeAt(4)->ImageIndex(), 36);
    EXPECT_EQ(Form->TreeView1->Selected(), NodeAt(1));
    // 9 seconds is index 8, since the entries start at 1 second.
    EXPECT_EQ(Form->CMBSSTIME->ItemIndex(), 8);
    EXPECT_EQ(Form->CMBSSPASS->ItemIndex(), 0);
    EXPECT_TRUE(Form->RDEFFECT2->Checked());
    EXPECT_FALSE(Form->RDEFFECT1->Checked());
    EXPECT_TRUE(Form->CHKOMIT->Checked());
    EXPECT_EQ(Form->SSFrameScroll->Position(), 6);
    EXPECT_EQ(SlideShowOf(*Form).SlideShowToRun, Path("show.sls"));
    EXPECT_EQ(SlideShowOf(*Form).SlideShow->Settings.PaintEffect, 13001);

    // No preview took the settings over: the next save still writes what was opened.
    SaveAs(Path("again.sls"));
    EXPECT_EQ(FileBytes(Path("again.sls")), Original);
    // The first picture, which the preview tried to open, is missing: said once.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Could not Open the Picture File");
}

TEST_F(SlideShowBuilder, PageSettingsGoIntoBothCopies) {
    Form->CMBSSPASS->SetItemIndex(0);
    // The handler is called by hand, so the test does not depend on whether setting the index from
    // code raises it.
    Form->CMBSSPASS->OnChange(Form->CMBSSPASS);
    Form->CMBSSTIME->SetItemIndex(29);
    Form->CMBSSTIME->OnChange(Form->CMBSSTIME);
    Form->RDEFFECT2->SetChecked(true);
    Form->CHKOMIT->SetChecked(true);
    // A change on the page has to reach both copies; if it reached Settings alone, the next save
    // would write the old value.
    for (const SlideShowSettings* S :
         {&SlideShowOf(*Form).SlideShow->Settings, &SlideShowOf(*Form).SlideShow->Saved}) {
        EXPECT_EQ(S->PaintPasses, 2);
        EXPECT_EQ(S->SecondsPerPicture, 30);
        EXPECT_TRUE(S->MultipleEffects);
        EXPECT_TRUE(S->OmitFrame);
    }
    EXPECT_FALSE(Form->RDEFFECT1->Checked());
    // Goes back the other way, to show that the two buttons exclude each other and that the
    // setting can be cleared again.
    Form->RDEFFECT1->SetChecked(true);
    EXPECT_FALSE(SlideShowOf(*Form).SlideShow->Saved.MultipleEffects);
    EXPECT_FALSE(Form->RDEFFECT2->Checked());

    // Reopened, "2 Passes" shows again.
    SaveAs(Path("passes.sls"));
    // Moves the box away from index 0, so that only reading the file can bring it back. The
    // handler is not called here.
    Form->CMBSSPASS->SetItemIndex(5);
    Open(Path("passes.sls"));
    EXPECT_EQ(Form->CMBSSPASS->ItemIndex(), 0);
    EXPECT_EQ(Form->CMBSSTIME->ItemIndex(), 29);
}

TEST_F(SlideShowBuilder, AddAllTakesTheFolderInListOrderAndAddWalksDown) {
    for (const char* Name : {"b.txt", "c.mp3"}) Touch(Name);
    for (const auto& [Name, Bytes] : {std::pair{"a.jpg", TinyPicture("jpeg")}, std::pair{"d.png", TinyPicture("png")},
                                      std::pair{"e.gif", TinyGif()}})
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
    Browse(Dir.path().toStdString(), 5);
    Form->SSAddAllBtn->Click();
    SlideShowFile Listed = SlideShowOf(*Form).ListedSlideShow();
    // The names are chosen so that kinds are mixed in the list: the song stands between pictures,
    // and each kind still keeps its own order.
    EXPECT_EQ(Listed.Pictures, (std::vector<std::string>{Path("a.jpg"), Path("d.png"), Path("e.gif")}));
    EXPECT_EQ(Listed.Media, std::vector<std::string>{Path("c.mp3")});

    // The add button: three presses from the first file add it and the next two (the text file
    // is ignored) and leave the fourth highlighted.
    Form->SSDelAllBtn->Click();
    TListItems* Items = Form->NavShList1->Items();
    Items->Item(0)->SetSelected(true);
    // The form's select handler is called directly, so that it knows the selected file before the
    // add button is pressed.
    Form->NavShList1SelectItem(Form->NavShList1, Items->Item(0), true);
    // The presses take a.jpg, b.txt and c.mp3 in turn, each moving the selection one row down,
    // which leaves d.png at index 3 selected.
    for (int Press = 0; Press < 3; ++Press) Form->SSAddFileBtn->Click();
    Listed = SlideShowOf(*Form).ListedSlideShow();
    EXPECT_EQ(Listed.Pictures, std::vector<std::string>{Path("a.jpg")});
    EXPECT_EQ(Listed.Media, std::vector<std::string>{Path("c.mp3")});
    EXPECT_TRUE(Items->Item(3)->Selected());
    EXPECT_FALSE(Items->Item(2)->Selected());
    EXPECT_TRUE(Boxes.empty());

    // Nothing selected for the add button.
    for (int I = 0; I < Items->Count(); ++I) Items->Item(I)->SetSelected(false);
    Form->SSAddFileBtn->Click();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Please Select File to Add to Slide Show"});
}

TEST_F(SlideShowBuilder, AddAllLeavesOutVideosAndPicturesThatCannotBeReadAndSaysWhichOnce) {
    // Pictures are judged by content: b.jpg is empty and c.jpg is plain text, so both are left
    // out. The songs hold a single byte and are still taken, so their extension is enough.
    const std::pair<const char*, std::string> Files[] = {
        {"a.jpg", TinyPicture("jpeg")}, {"b.jpg", ""},   {"c.jpg", "not a picture at all"},
        {"d.mp4", "x"},                 {"e.mp3", "x"},  {"f.wma", "x"},
        {"g.mkv", "x"},                 {"h.png", TinyPicture("png")},
    };
    for (const auto& [Name, Bytes] : Files) std::ofstream(Path(Name), std::ios::binary) << Bytes;
    Browse(Dir.path().toStdString(), static_cast<int>(std::size(Files)));
    Form->SSAddAllBtn->Click();
    const SlideShowFile Listed = SlideShowOf(*Form).ListedSlideShow();
    EXPECT_EQ(Listed.Pictures, (std::vector<std::string>{Path("a.jpg"), Path("h.png")}));
    EXPECT_EQ(Listed.Media, (std::vector<std::string>{Path("e.mp3"), Path("f.wma")}));
    // All the files left out share one message, not one box each.
    ASSERT_EQ(Boxes.size(), 1u);
    const std::string& Text = Boxes[0];
    // The message names the videos first and the unreadable pictures after them, so the positions
    // of the two phrases tell under which one a name stands.
    const size_t Videos = Text.find("no video"), Pictures = Text.find("cannot be read");
    ASSERT_NE(Videos, std::string::npos) << Text;
    ASSERT_NE(Pictures, std::string::npos) << Text;
    for (const char* Name : {"d.mp4", "g.mkv"}) {
        EXPECT_GT(Text.find(Path(Name)), Videos) << Name;
        EXPECT_LT(Text.find(Path(Name)), Pictures) << Name;
    }
    for (const char* Name : {"b.jpg", "c.jpg"}) EXPECT_GT(Text.find(Path(Name)), Pictures) << Name;
    for (const char* Name : {"a.jpg", "e.mp3", "f.wma", "h.png"}) EXPECT_EQ(Text.find(Path(Name)), std::string::npos);

    // A video added by itself is left out and said too.
    Boxes.clear();
    SlideShowOf(*Form).AddFiletoSlideShow(Path("d.mp4"));
    EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Media, Listed.Media);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(Path("d.mp4")), std::string::npos);
}

TEST_F(SlideShowBuilder, DragsFromTheFileListAndDropsFromOtherPrograms) {
    for (const char* Name : {"a.jpg", "b.mp3", "c.png"}) Touch(Name);
    Browse(Dir.path().toStdString(), 3);
    TListItems* Items = Form->NavShList1->Items();
    Items->Item(0)->SetSelected(true);
    Items->Item(2)->SetSelected(true);
    bool Accept = false;
    // The drag comes from TreeView2, not from the file list, and must not be accepted.
    Form->TreeView1->OnDragOver(Form->TreeView1, Form->TreeView2, 5, 5, dsDragMove, Accept);
    EXPECT_FALSE(Accept);
    // The mouse drags the two selected files from the list onto the show; they stay selected.
    Form->PageControl1->SetActivePage(Form->TabSheet4);
    // The drag starts on row 2 alone, but the other selected row must come along.
    DragFileListItem(Form, 2, Form->TreeView1);
    EXPECT_FALSE(Form->NavShList1->Dragging());
    EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Pictures,
              (std::vector<std::string>{Path("a.jpg"), Path("c.png")}));
    EXPECT_TRUE(Items->Item(0)->Selected());
    EXPECT_TRUE(Items->Item(2)->Selected());

    // A file manager's drop of two files.
    Form->SSDelAllBtn->Click();
    TDragData Data;
    Data.SetFiles({Path("b.mp3"), Path("a.jpg")});
    // The events below keep only a raw pointer to this data, so it has to live until both have
    // been sent.
    const std::unique_ptr<QMimeData> Mime = Data.ToMimeData();
    // In a Qt scroll area the viewport receives the drag events, so they are sent there and not to
    // the outer widget.
    auto* View = Form->TreeView1->Widget()->findChild<QAbstractScrollArea*>();
    QWidget* Port = View ? View->viewport() : Form->TreeView1->Widget();
    const QPoint At(10, 10);
    // Enter comes before the drop, as in a real drag, and the target has to accept it.
    QDragEnterEvent Enter(At, Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Port, &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Drop(QPointF(At), Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Port, &Drop);
    const SlideShowFile Listed = SlideShowOf(*Form).ListedSlideShow();
    // The song was dropped first, yet each file goes under its own heading.
    EXPECT_EQ(Listed.Pictures, std::vector<std::string>{Path("a.jpg")});
    EXPECT_EQ(Listed.Media, std::vector<std::string>{Path("b.mp3")});
}

TEST_F(SlideShowBuilder, PlusAddsASongClickedUnderAllFiles) {
    Form->FillExtTables();
    // The filter box is filled here by the test, one caption per filter in table order, so that an
    // index in the box is a filter number.
    for (int N = 0; N < FilterCount; ++N) Form->CMBFILTER->Items()->Add(Form->FilterCaption(N));
    for (const char* Name : {"a.jpg", "b.mp3", "c.txt"}) Touch(Name);
    Browse(Dir.path().toStdString(), 3);
    // The last filter is the one for all files, which the check of "*.*" below confirms.
    Form->CMBFILTER->SetItemIndex(FilterCount - 1);
    Form->CMBFILTER->OnSelect(Form->CMBFILTER);
    ASSERT_EQ(Form->NavShList1->FileFilter(), "*.*");
    // Changing the filter can make the list fill again, so it is waited for a second time before
    // its rows are used.
    for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() < 3; ++Round)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    TListItems* Items = Form->NavShList1->Items();
    ASSERT_EQ(Items->Count(), 3);
    int Song = 0;
    while (Song < Items->Count() && Form->NavShList1->GetItemShData(Song)->GetPathName() != Path("b.mp3")) ++Song;
    ASSERT_LT(Song, Items->Count());
    const TRect Item = Items->Item(Song)->DisplayRect(drLabel);
    // Four pixels in from the left edge of the label and halfway down, in screen coordinates, so
    // the click lands on the name.
    const TPoint At = Form->NavShList1->ClientToScreen({Item.Left + 4, (Item.Top + Item.Bottom) / 2});
    DragWithMouse(GetWindowWidget(Form->Handle()), {{At.X, At.Y}});  // a click
    ASSERT_TRUE(Items->Item(Song)->Selected());
    Form->SSAddFileBtn->Click();
    EXPECT_EQ(Boxes, std::vector<std::string>{});
    EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Media, std::vector<std::string>{Path("b.mp3")});
}

TEST_F(SlideShowBuilder, AutomaticSelectionAddsEachFileSelected) {
    Touch("a.jpg");
    Browse(Dir.path().toStdString(), 1);
    // The button is a switch: this click turns the automatic adding on and the one at the end
    // turns it off.
    Form->SlideAutoBtn->Click();
    EXPECT_TRUE(AutoAddToSlideShow);
    // With the switch on, selecting a file is enough to add it; the add button is not pressed.
    Form->NavShList1SelectItem(Form->NavShList1, Form->NavShList1->Items()->Item(0), true);
    EXPECT_EQ(SlideShowOf(*Form).ListedSlideShow().Pictures, std::vector<std::string>{Path("a.jpg")});
    Form->SlideAutoBtn->Click();
    EXPECT_FALSE(AutoAddToSlideShow);
}

TEST_F(SlideShowBuilder, MenuCommandsRunTheShowWithTheirFlags) {
    TSLSRun1* const Before = SLSRun1;
    TSLSRun1 Runner(nullptr);
    // The commands use the global runner, so a local one is put in its place. It must be swapped
    // back before the test ends, when Runner is destroyed.
    SLSRun1 = &Runner;
    std::vector<std::pair<bool, bool>> Seen;
    // The flags are read while the show is up, as they are false again once the command returns.
    // Setting the modal result ends the show at once; without it the test would wait for a user.
    Runner.OnShow = [&](TObject*) {
        Seen.emplace_back(Globals().RunSavedShow, Globals().RunOnFolder);
        Runner.SetModalResult(mrOk);
    };
    MenuItem(Form, "RunSlideShow1")->Click();
    MenuItem(Form, "RunSlideShowonCurrentFolder1")->Click();
    Form->SlideRunBtn->Click();
    SLSRun1 = Before;
    // The first flag stands for the saved show and the second for the current folder; the run
    // button on the page does the same as the first menu command.
    EXPECT_EQ(Seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));
    EXPECT_FALSE(Globals().RunSavedShow);
    EXPECT_FALSE(Globals().RunOnFolder);

    // Starts from another page, so that the command really has to switch.
    Form->PageControl1->SetActivePage(Form->TabSheet1);
    MenuItem(Form, "CreateSlideShow1")->Click();
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet4);
}

}  // namespace
