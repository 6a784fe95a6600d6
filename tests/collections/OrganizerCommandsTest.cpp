// The Organize page's commands: the editing panel, adding files by button, drag and drop and
// auto-add, Add All by the rule the slide show's follows too, moving and deleting nodes, viewing
// an album as thumbnails.
#include "FileListDrag.h"
#include "OrganizerSupport.h"

#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "app/PrintImg.h"
#include "buttons/KitSpeedButton.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowFile.h"
#include "imaging/PixImgList.h"
#include "platform/pix/PixFile.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "rtl/Threads.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyPageControl.h"
#include "ui/Menus.h"
#include "ui/OcxGradient.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <fstream>
#include <iterator>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using OrganizerCommands = OrganizerFixture;

// Fields are split by |@|: list name, icon path (a blank when there is none), description, type
// letter. There are three lists in all, the two albums and a music list. The order is the one a
// save writes back: albums, then video lists, then music lists, which is why a new video list
// later lands before Songs.
const std::string TwoLists = "Summer|@| |@|Beach|@|A\r\nWinter|@| |@|Snow|@|A\r\nSongs|@| |@|Loud|@|M\r\n";
// The first field ties an entry to its list by name. Two entries are named a.jpg on purpose: only
// path and description tell them apart, so a test can see whether an edit or a move touched the
// selected one. Songs has no entries.
const std::string TwoEntries =
    "Summer|@|a.jpg|@|/p/a.jpg|@|First|@|A\r\nSummer|@|a.jpg|@|/q/a.jpg|@|Second|@|A\r\n"
    "Winter|@|w.jpg|@|/p/w.jpg|@|Cold|@|A\r\n";

// The middle of Node's row in the tree's client area.
TPoint Middle(TTreeNode* Node) {
    // The argument asks for the text's part of the row only. With Left 40 and Right 100 the
    // point's X is 70. The row must be on view to have a place, so a test expands the headings
    // before it calls this.
    const TRect R = Node->DisplayRect(true);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// The panel's fields as the user fills them, then Save.
void SavePanel(TLumivex1* Form, const std::string& Name, const std::string& Path, const std::string& Desc) {
    // The three fields are filled on each call, so a caller that means to change one must pass the
    // present values of the others. For a list the middle field is the icon path and may be empty;
    // for an entry it is the file's path.
    Form->ORText1->SetText(Name);
    Form->ORText2->SetText(Path);
    Form->ORText3->SetText(Desc);
    OrganizerOf(*Form).ORSaveBtnClick(Form->ORSaveBtn);
}

// Each row loads the same two files afresh, makes one edit through the panel and is then checked
// in four ways: the tree, the number of messages, the modified flag and the lists file after a
// save.
TEST_F(OrganizerCommands, PanelTable) {
    struct TCase {
        const char* Name;
        // The rows' lambdas capture nothing, so the fixture is handed to them and its helpers are
        // reached through it.
        std::function<void(OrganizerCommands&)> Do;
        // The tree as one line: a heading's letter and colon, then its lists, each with its
        // entries' names in brackets. Descriptions and paths are not in it, so a case that changes
        // only those has to look at the nodes itself.
        const char* Shape;
        const char* Lists; // Organizer.Ini after the save, or null when nothing may change
        // How many messages the edit may show: none when it is taken, one when it is refused.
        size_t Boxes;
    };
    const TCase Cases[] = {
        {"rename keeps the entries and the type",
         [](OrganizerCommands& T) {
             // The new name holds " - ", which the tree also puts between name and description.
             // The node reads "Holiday - 2026 - Sea", so taking the name back from the text up to
             // the first " - " would give only "Holiday".
             T.Select(T.List(0, 0));
             SavePanel(T.Form, "Holiday - 2026", "", "Sea");
         },
         "A:Holiday - 2026[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]",
         "Holiday - 2026|@| |@|Sea|@|A\r\nWinter|@| |@|Snow|@|A\r\nSongs|@| |@|Loud|@|M\r\n", 0},
        {"same-named entries are edited apart",
         [](OrganizerCommands& T) {
             // The second a.jpg is edited and the first must keep its text. An entry's description
             // is not kept in Organizer.Ini, so that file stays equal to TwoLists although the
             // modified flag is set.
             T.Select(T.List(0, 0)->Item(1));
             SavePanel(T.Form, "a.jpg", "/q/a.jpg", "Changed");
             EXPECT_EQ(T.List(0, 0)->Item(0)->Text(), "a.jpg - First");
             EXPECT_EQ(T.List(0, 0)->Item(1)->Text(), "a.jpg - Changed");
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", TwoLists.c_str(), 0},
        {"a duplicate list name under one heading is refused",
         [](OrganizerCommands& T) {
             // Winter is renamed to the name of its neighbour with a small s: names are compared
             // without regard to case.
             T.Select(T.List(0, 1));
             SavePanel(T.Form, "summer", "", "Snow");
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", nullptr, 1},
        {"a new video list without an icon",
         [](OrganizerCommands& T) {
             // Add starts a new list, and the type is picked before Save, which puts it under the
             // heading of that type. The name Summer is taken among the albums but free among the
             // videos, as names must differ only under one heading.
             OrganizerOf(*T.Form).ORAddClick(T.Form->ORNewBtn);
             T.Form->RDVIDEO->SetChecked(true);
             OrganizerOf(*T.Form).OrganizerTypeClick(T.Form->RDVIDEO);
             SavePanel(T.Form, "Summer", "", "Clips");
             // Without an icon of its own a list shows the picture of its type: 1 for video here,
             // 2 for music in the last test.
             EXPECT_EQ(T.List(1, 0)->ImageIndex(), 1);
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V:Summer[] M:Songs[]",
         "Summer|@| |@|Beach|@|A\r\nWinter|@| |@|Snow|@|A\r\nSummer|@| |@|Clips|@|V\r\nSongs|@| "
         "|@|Loud|@|M\r\n",
         0},
        {"a missing icon file is refused",
         [](OrganizerCommands& T) {
             // Name and description are as loaded, so the icon path alone causes the refusal. The
             // path must not reach the list, or the flag and the saved file would show a change.
             T.Select(T.List(0, 0));
             SavePanel(T.Form, "Summer", "/no/icon.bmp", "Beach");
             EXPECT_EQ(T.Boxes.at(0).Caption, "Error! ");
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", nullptr, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(Load(TwoLists, TwoEntries));
        // Cleared after the load, so that only the messages of the edit are counted.
        Boxes.clear();
        Case.Do(*this);
        EXPECT_EQ(Shape(), Case.Shape);
        EXPECT_EQ(Boxes.size(), Case.Boxes);
        // A null Lists stands for a refused edit, which must leave the flag down. The flag is
        // looked at before the save, since saving puts it back to false.
        EXPECT_EQ(Form->OrganizerModified, Case.Lists != nullptr);
        // Saved after a refusal too: the file must then equal TwoLists byte for byte, which also
        // shows that loading and saving lose nothing.
        Form->SaveOrganizer();
        EXPECT_EQ(Read("Organizer.Ini"), Case.Lists ? std::string(Case.Lists) : TwoLists);
    }
    // The entries follow their renamed list into the file.
    ASSERT_TRUE(Load(TwoLists, TwoEntries));
    Select(List(0, 0));
    SavePanel(Form, "Holiday - 2026", "", "Sea");
    Form->SaveOrganizer();
    // The 28 characters are the name (14), a separator (3), a.jpg (5), a separator (3) and /p/
    // (3). An entry still written under Summer would lose its list at the next load, as the name
    // is what joins the two files.
    EXPECT_EQ(Read("OrganizerD.Ini").substr(0, 28), "Holiday - 2026|@|a.jpg|@|/p/");
}

// These are the characters the two files are built of. A list named a|@|b would be written as a
// line of five fields instead of four, and a line break would cut one line into two, so the text
// is refused when entered and not when saved.
TEST_F(OrganizerCommands, SeparatorsAndLineBreaksAreRefusedAtEntry) {
    for (const char* Bad : {"a|@|b", "a\rb", "a\nb"}) {
        SCOPED_TRACE(Bad);
        ASSERT_TRUE(Load(TwoLists, TwoEntries));
        Boxes.clear();
        Select(List(0, 0));
        // First the name is bad and the description good, then the other way round, so each field
        // is shown to be checked by itself. Each refusal gives one message, two in all.
        SavePanel(Form, Bad, "", "Beach");
        SavePanel(Form, "Summer", "", Bad);
        EXPECT_EQ(Boxes.size(), 2u);
        // A path is held to the same rule when a file is added. Its ending suits an album, so the
        // kind of file is not the reason for the refusal.
        EXPECT_FALSE(OrganizerOf(*Form).AddFiletoOrganizer(std::string("/p/") + Bad + ".jpg"));
        EXPECT_EQ(Boxes.size(), 3u);
        EXPECT_EQ(Shape(), "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]");
        EXPECT_FALSE(Form->OrganizerModified);
    }
}

TEST_F(OrganizerCommands, CommandTable) {
    struct TCase {
        const char* Name;
        std::function<void(OrganizerCommands&)> Do;
        const char* Shape;
        // Stated in each row here, unlike the table above, because some commands change nothing
        // and yet show no message.
        bool Modified;
        size_t Boxes;
    };
    const TCase Cases[] = {
        {"a song is refused by an album",
         [](OrganizerCommands& T) { EXPECT_FALSE(OrganizerOf(*T.Form).AddFiletoOrganizer("/m/song.mp3")); },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 1},
        {"a picture is refused by a music list",
         [](OrganizerCommands& T) {
             // The selected list decides what may be added: a picture is refused here with one
             // message, and the call returns false.
             T.Select(T.List(2, 0));
             EXPECT_FALSE(OrganizerOf(*T.Form).AddFiletoOrganizer("/p/x.jpg"));
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 1},
        {"an entry takes its list's type, not the options'",
         [](OrganizerCommands& T) {
             // The type option is set to album while a music list is selected. The entry must
             // still become an M, or it would be saved with a type that does not fit its list.
             T.Select(T.List(2, 0));
             T.Form->RDALBUM->SetChecked(true);
             EXPECT_TRUE(OrganizerOf(*T.Form).AddFiletoOrganizer("/m/song.mp3"));
             EXPECT_EQ(T.Rec(T.List(2, 0)->Item(0)).ORType, "M");
             // No description was given, so the entry's path stands in its place. The test makes
             // no such file: a song is taken by its name without being opened.
             EXPECT_EQ(T.List(2, 0)->Item(0)->Text(), "song.mp3 - /m/song.mp3");
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[song.mp3]", true, 0},
        {"a music list takes the newer video and sound kinds",
         [](OrganizerCommands& T) {
             T.Select(T.List(2, 0));
             // New entries go to the end, so the expected shape names them in the order of this
             // loop.
             for (const char* Path : {"/m/clip.mp4", "/m/clip.mkv", "/m/clip.webm", "/m/song.flac", "/m/song.ogg"})
                 EXPECT_TRUE(OrganizerOf(*T.Form).AddFiletoOrganizer(Path)) << Path;
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[clip.mp4,clip.mkv,clip.webm,song.flac,song.ogg]",
         true, 0},
        {"the last entry moved down stays",
         [](OrganizerCommands& T) {
             // There is nothing below to change places with, so neither the flag nor a message may
             // result.
             T.Select(T.List(0, 0)->Item(1));
             OrganizerOf(*T.Form).ORDownBtnClick(nullptr);
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 0},
        {"an entry moved up stays selected, and moves no further at the top",
         [](OrganizerCommands& T) {
             T.Select(T.List(0, 0)->Item(1));
             // The first step takes the entry from index 1 to 0, the second finds it at the top
             // already. Both entries read a.jpg in the shape, so the description is what shows
             // which one is first. The selection must go along with the entry, or the second press
             // would move the other one.
             for (int Step = 0; Step < 2; ++Step) {
                 OrganizerOf(*T.Form).ORUpBtnClick(nullptr);
                 EXPECT_EQ(T.Rec(T.List(0, 0)->Item(0)).ORDesc, "Second");
                 EXPECT_EQ(T.Form->TreeView2->Selected(), T.List(0, 0)->Item(0));
             }
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", true, 0},
        {"a list moved down keeps its entries",
         [](OrganizerCommands& T) {
             // The whole branch moves: both entries must still be under Summer after it has
             // changed places with Winter.
             T.Select(T.List(0, 0));
             OrganizerOf(*T.Form).ORDownBtnClick(nullptr);
         },
         "A:Winter[w.jpg]Summer[a.jpg,a.jpg] V: M:Songs[]", true, 0},
        {"the Delete key and No",
         [](OrganizerCommands& T) {
             // The answer the fixture gives to the question that follows. The loop below puts it
             // back to Yes before each row.
             T.Answer = IDNO;
             T.Select(T.List(0, 1));
             // A variable and not a constant, because a key handler takes the key by reference and
             // may change it.
             WORD Key = VK_DELETE;
             OrganizerOf(*T.Form).TreeView2KeyDown(T.Form->TreeView2, Key, {});
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 1},
        {"the Delete key and Yes",
         [](OrganizerCommands& T) {
             T.Select(T.List(0, 1));
             WORD Key = VK_DELETE;
             OrganizerOf(*T.Form).TreeView2KeyDown(T.Form->TreeView2, Key, {});
             // The question names the node by its full text, list name and description.
             EXPECT_EQ(T.Boxes.at(0).Text,
                       "Do You want to Delete the File from the Organizer Play Lists - Winter - Snow?");
         },
         "A:Summer[a.jpg,a.jpg] V: M:Songs[]", true, 1},
        {"deleting the list of the selected entry",
         [](OrganizerCommands& T) {
             // An entry is selected, yet its parent list goes with both entries after a single
             // question.
             T.Select(T.List(0, 0)->Item(0));
             OrganizerOf(*T.Form).ORDelAllBtnClick(nullptr);
         },
         "A:Winter[w.jpg] V: M:Songs[]", true, 1},
        {"with nothing selected, - and Down say what to select",
         [](OrganizerCommands& T) {
             // Each of the two buttons must cope with no selection and show its own message, two
             // in all, without touching the tree.
             T.Form->TreeView2->SetSelected(nullptr);
             OrganizerOf(*T.Form).ORDelFileBtnClick(nullptr);
             OrganizerOf(*T.Form).ORDownBtnClick(nullptr);
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 2},
        {"a heading is never deleted",
         [](OrganizerCommands& T) {
             // The three headings are the fixed top of the tree and not lists of the user's. The
             // single message here is a refusal: the answer is Yes, and the heading stays all the
             // same.
             T.Select(T.Heading(1));
             OrganizerOf(*T.Form).ORDelFileBtnClick(nullptr);
         },
         "A:Summer[a.jpg,a.jpg]Winter[w.jpg] V: M:Songs[]", false, 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(Load(TwoLists, TwoEntries));
        Boxes.clear();
        // A row may have set No, which would otherwise be the answer in the rows after it.
        Answer = IDYES;
        Case.Do(*this);
        EXPECT_EQ(Shape(), Case.Shape);
        EXPECT_EQ(Form->OrganizerModified, Case.Modified);
        EXPECT_EQ(Boxes.size(), Case.Boxes);
    }
}

// Selecting a node fills the panel and sets the level and heading name the other commands go by:
// level 1 is a list, level 2 an entry.
TEST_F(OrganizerCommands, AClickShowsTheNodeInThePanelAndADoubleClickOpensAnEntry) {
    ASSERT_TRUE(Load(TwoLists, TwoEntries));
    Select(List(0, 0)->Item(1));
    EXPECT_EQ(OrganizerOf(*Form).OrganizerLevel, 2);
    EXPECT_EQ(Form->ORText2->Text(), "/q/a.jpg");
    EXPECT_EQ(Form->ORText3->Text(), "Second");
    // An entry's path can be seen but not typed over. The label of the same field follows the
    // level: File Path for an entry, Icon Path for a list.
    EXPECT_FALSE(Form->ORText2->Enabled());
    EXPECT_EQ(Form->ORLabel2->Caption(), "File Path:");
    EXPECT_EQ(Globals().CurrentPicture, "/q/a.jpg");
    EXPECT_EQ(OrganizerOf(*Form).OrganizerRootName, "Photo Albums");
    Select(List(2, 0));
    EXPECT_EQ(OrganizerOf(*Form).OrganizerLevel, 1);
    // The type option follows the selected list, so the panel shows what the list is and not what
    // was chosen last.
    EXPECT_TRUE(Form->RDMUSIC->Checked());
    EXPECT_FALSE(Form->RDALBUM->Checked());
    EXPECT_EQ(Form->ORLabel2->Caption(), "Icon Path:");

    const std::string Path = Picture("open.png");
    // A real picture this time, as the double click opens it.
    ASSERT_TRUE(Load(TwoLists, "Summer|@|open.png|@|" + Path + "|@|d|@|A\r\n"));
    Select(List(0, 0));
    OrganizerOf(*Form).TreeView2DblClick(nullptr);
    // A double click on a list opens nothing, so the current file is still empty.
    EXPECT_EQ(Form->CurrentFile, "");
    Select(List(0, 0)->Item(0));
    OrganizerOf(*Form).TreeView2DblClick(nullptr);
    EXPECT_EQ(Form->CurrentFile, Path);
}

TEST_F(OrganizerCommands, FilesComeByButtonByDragAndFromAFileManager) {
    QDir(Home.path()).mkdir("pics");
    std::vector<std::string> Files;
    for (const char* Name : {"pics/1.png", "pics/2.png"})
        Files.push_back(Picture(Name));
    // Plain text under a song's name: enough to be added, as a song is judged by its ending.
    Write("pics/3.mp3", "not really a song");
    Files.push_back(PathOf("pics/3.mp3"));
    ASSERT_TRUE(Load(TwoLists, ""));
    Select(List(0, 1));
    Form->NavShTree1->Folder()->SetPathName(PathOf("pics"));
    Form->NavShList1->Folder()->SetPathName(PathOf("pics"));
    // The file list fills while events are processed. The wait is bounded to 50 rounds of at most
    // 20 ms, about a second, and the count is asserted afterwards so that no missing item is used.
    for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() < 3; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->NavShList1->Items()->Count(), 3);

    // The button adds the highlighted file and highlights the next one.
    Form->NavShList1->Items()->Item(0)->SetSelected(true);
    OrganizerOf(*Form).ORAddBtnClick(nullptr);
    EXPECT_EQ(Shape(), "A:Summer[]Winter[1.png] V: M:Songs[]");
    EXPECT_TRUE(Form->NavShList1->Items()->Item(1)->Selected());
    EXPECT_FALSE(Form->NavShList1->Items()->Item(0)->Selected());

    // A drag from the file list brings its selected files to the list it is dropped on, whatever
    // is selected; the song is passed over and told of.
    Form->NavShList1->Items()->Item(2)->SetSelected(true);
    bool Accept = false;
    // The folder tree is the source here: only files can be dropped on the lists, not a folder.
    Form->TreeView2->OnDragOver(Form->TreeView2, Form->TreeView1, 5, 5, dsDragMove, Accept);
    EXPECT_FALSE(Accept);
    // The drag goes by positions on the screen, so the window must be shown on the right page with
    // the headings open before a row's middle can be asked for.
    Form->Show();
    Form->PageControl1->SetActivePage(Form->TabSheet5);
    for (int H = 0; H < 3; ++H) Heading(H)->Expand(false);
    QCoreApplication::processEvents();
    // An entry of Winter is selected while the drop is made on Summer, which shows that the row
    // under the pointer decides and not the selection.
    Select(List(0, 1)->Item(0));
    DragFileListItem(Form, 2, Form->TreeView2, Middle(List(0, 0)));
    EXPECT_EQ(Shape(), "A:Summer[2.png]Winter[1.png] V: M:Songs[]");
    EXPECT_EQ(Boxes.size(), 1u);
    // On a music list only the song goes in, the picture told of; on a heading nothing does.
    const struct {
        TTreeNode* Target;
        const char* Shape;
        const char* Told;
    } Drops[] = {{List(2, 0), "A:Summer[2.png]Winter[1.png] V: M:Songs[3.mp3]", "1 file was not added to Songs"},
                 {Heading(1), "A:Summer[2.png]Winter[1.png] V: M:Songs[3.mp3]", "Drop the files on"}};
    for (const auto& D : Drops) {
        SCOPED_TRACE(D.Told);
        Boxes.clear();
        DragFileListItem(Form, 2, Form->TreeView2, Middle(D.Target));
        EXPECT_EQ(Shape(), D.Shape);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].Text.find(D.Told), std::string::npos) << Boxes[0].Text;
    }

    // Add All takes the folder's pictures the album does not hold yet and tells of the rest once.
    Boxes.clear();
    // Summer holds 2.png from the first drag. Of the three files in the folder 1.png is added,
    // 2.png is named as listed already and 3.mp3 is counted as the wrong kind, all in one message.
    Select(List(0, 0));
    OrganizerOf(*Form).ORAddAllBtnClick(nullptr);
    EXPECT_EQ(Shape(), "A:Summer[2.png,1.png]Winter[1.png] V: M:Songs[3.mp3]");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "1 file was not added to Summer: a Photo Album takes pictures, a Play List video and "
                             "music files.\n\nThese files are in the list already and were left out:\n" + Files[1]);

    // A file manager's drop goes to the list under the pointer too.
    Select(List(2, 0));
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Files[1]))});
    QWidget* W = GetWindowWidget(Form->TreeView2->Handle());
    const TPoint At = Middle(List(0, 1));
    // The enter event goes first, as in a real drag, where a widget has to accept it before a drop
    // can follow. Both events only point to Data, which must outlive them.
    QDragEnterEvent Enter(QPoint(At.X, At.Y), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Enter);
    QDropEvent Drop(QPointF(At.X, At.Y), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &Drop);
    EXPECT_EQ(Shape(), "A:Summer[2.png,1.png]Winter[1.png,2.png] V: M:Songs[3.mp3]");
    EXPECT_TRUE(Form->OrganizerModified);
}

// Add All of a photo album and of a slide show follow one rule: a picture listed already, an
// empty one and a damaged one are left out, and one message of the same words names them.
TEST_F(OrganizerCommands, AddAllOfAnAlbumAndOfASlideShowLeaveOutTheSamePictures) {
    QDir(Home.path()).mkdir("pics");
    const std::string Good = Picture("pics/a.jpg"), Listed = Picture("pics/b.png");
    // With the two pictures above, the folder holds one file for each outcome: a.jpg is added,
    // b.png is listed already, c.jpg is empty and d.jpg is no picture.
    Write("pics/c.jpg", "");
    Write("pics/d.jpg", "not a picture at all");
    ASSERT_TRUE(Load(TwoLists, ""));
    Form->NavShTree1->Folder()->SetPathName(PathOf("pics"));
    Form->NavShList1->Folder()->SetPathName(PathOf("pics"));
    for (int Round = 0; Round < 50 && Form->NavShList1->Items()->Count() < 4; ++Round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->NavShList1->Items()->Count(), 4);
    SlideShowOf(*Form).InitSSVariables();
    // The whole message for both features: first what is listed already, then what cannot be read,
    // with a blank line between the two groups.
    const std::string Told = "These files are in the list already and were left out:\n" + Listed +
                             "\n\nThese pictures cannot be read (empty or damaged) and were left out:\n" +
                             PathOf("pics/c.jpg") + "\n" + PathOf("pics/d.jpg");
    // Each feature is reduced to the same three actions, so one loop can hold both to the same
    // list and the same words.
    const struct {
        const char* Name;
        std::function<void()> AddOne, AddAll;
        std::function<std::vector<std::string>()> Pictures;
    } Features[] = {
        {"photo album",
         [&] {
             Select(List(0, 0));
             OrganizerOf(*Form).AddFiletoOrganizer(Listed);
         },
         [&] { OrganizerOf(*Form).ORAddAllBtnClick(nullptr); },
         [&] {
             std::vector<std::string> Paths;
             // The paths are read from the records, since a node's text shows only name and
             // description.
             for (TTreeNode* E = List(0, 0)->getFirstChild(); E; E = E->getNextSibling())
                 Paths.push_back(Rec(E).ORPath);
             return Paths;
         }},
        {"slide show", [&] { SlideShowOf(*Form).AddFiletoSlideShow(Listed); },
         [&] { SlideShowOf(*Form).SSAddAllBtnClick(nullptr); },
         [&] { return SlideShowOf(*Form).ListedSlideShow().Pictures; }},
    };
    for (const auto& F : Features) {
        SCOPED_TRACE(F.Name);
        F.AddOne();
        // Whatever adding the single picture may have shown is dropped; only the message of Add
        // All counts.
        Boxes.clear();
        F.AddAll();
        // The picture listed before stays first and is not doubled. The new one goes after it,
        // although a.jpg comes before b.png in the folder.
        EXPECT_EQ(F.Pictures(), (std::vector<std::string>{Listed, Good}));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, Told);
    }
}

// A damaged JPEG that File > Open refuses is refused by every other way into a photo album and a
// slide show too (the button and automatic selection add one file, drops hand over several), and
// named under the same words Add All uses; so is what is not a file that can be read.
TEST_F(OrganizerCommands, ADamagedPictureIsLeftOutOfAnAlbumAndASlideShowHoweverItComes) {
    const std::string Good = Picture("good.jpg", 160, 120);
    std::string Jpeg;
    {
        std::ifstream In(Good, std::ios::binary);
        Jpeg.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    Write("garbage.jpg", "not a picture at all");
    // A JPEG cut short: its header whole, its picture data not.
    Write("cut.jpg", Jpeg.substr(0, Jpeg.size() * 2 / 3));
    FILEINFO Info{};
    // Makes sure that the header of the cut file can be read. A check that stops at the header
    // would let this picture in, so the ways below have to find the damage in the picture data.
    ASSERT_EQ(Pix_FileInfo(PathOf("cut.jpg"), &Info, sizeof(Info), 0, nullptr), PIX_SUCCESS);
    ASSERT_TRUE(Load(TwoLists, ""));
    SlideShowOf(*Form).InitSSVariables();
    // Four ways in, but only two places: both album ways fill the first album, both slide show
    // ways the one slide show.
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Add;
        std::function<std::vector<std::string>()> Pictures;
    } Ways[] = {
        {"album's Add", [&](const std::string& P) { OrganizerOf(*Form).AddFiletoOrganizer(P); },
         [&] {
             std::vector<std::string> Paths;
             for (TTreeNode* E = List(0, 0)->getFirstChild(); E; E = E->getNextSibling()) Paths.push_back(Rec(E).ORPath);
             return Paths;
         }},
        {"album's drop", [&](const std::string& P) { OrganizerOf(*Form).AddFilesToOrganizer({P}, List(0, 0)); },
         [&] {
             std::vector<std::string> Paths;
             for (TTreeNode* E = List(0, 0)->getFirstChild(); E; E = E->getNextSibling()) Paths.push_back(Rec(E).ORPath);
             return Paths;
         }},
        {"slide show's Add", [&](const std::string& P) { SlideShowOf(*Form).AddFiletoSlideShow(P); },
         [&] { return SlideShowOf(*Form).ListedSlideShow().Pictures; }},
        {"slide show's drop", [&](const std::string& P) { SlideShowOf(*Form).AddDroppedFilestoSlideShow({P}); },
         [&] { return SlideShowOf(*Form).ListedSlideShow().Pictures; }},
    };
    // A named pipe and a link to an endless device named like pictures are left out at once.
    ASSERT_EQ(::mkfifo(PathOf("pipe.jpg").c_str(), 0600), 0);
    // Reading this link would never end, and opening the pipe for reading would wait for a writer.
    // Both must be recognised before they are opened as pictures, or the test would hang.
    ASSERT_EQ(::symlink("/dev/zero", PathOf("zero.jpg").c_str()), 0);
    const std::string NotAFile = "Each of these is not a file that can be read and was left out:\n";
    const std::string Damage = "These pictures cannot be read (empty or damaged) and were left out:\n";
    // Inside this loop Heading is the expected first line of the message and hides the fixture's
    // function of that name.
    for (const auto& [Damaged, Heading] : {std::pair{"garbage.jpg", Damage}, std::pair{"cut.jpg", Damage},
                                           std::pair{"pipe.jpg", NotAFile}, std::pair{"zero.jpg", NotAFile}}) {
        // File > Open refuses it.
        Boxes.clear();
        Form->OpenFile(PathOf(Damaged));
        ASSERT_EQ(Boxes.size(), 1u) << Damaged;
        // Only the path is looked for, as opening words its refusal in its own way.
        EXPECT_NE(Boxes[0].Text.find(PathOf(Damaged)), std::string::npos) << Boxes[0].Text;
        for (const auto& W : Ways) {
            SCOPED_TRACE(std::string(W.Name) + " of " + Damaged);
            Select(List(0, 0));
            Boxes.clear();
            W.Add(PathOf(Damaged));
            // Nothing is ever let in during this loop, so the lists need no clearing between the
            // ways.
            EXPECT_TRUE(W.Pictures().empty());
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, Heading + PathOf(Damaged));
        }
    }
    // A picture that opens goes in each way, once.
    for (const auto& W : Ways) {
        SCOPED_TRACE(W.Name);
        Select(List(0, 0));
        Boxes.clear();
        W.Add(Good);
        EXPECT_EQ(W.Pictures(), std::vector<std::string>{Good});
    }
}

TEST_F(OrganizerCommands, AutoAddNeedsAListAndFollowsTheBrowsing) {
    ASSERT_TRUE(Load(TwoLists, ""));
    // A heading is no list to add to, so the button must refuse with a message and leave auto-add
    // off.
    Select(Heading(0));
    OrganizerOf(*Form).ORAutoBtnClick(nullptr);
    EXPECT_FALSE(AutoAddToOrganizer);
    EXPECT_EQ(Boxes.size(), 1u);
    Select(List(2, 0));
    // The button is a switch: this click turns auto-add on and the next one turns it off. The flag
    // is a global and outlives the window, so the test must not end with it on.
    OrganizerOf(*Form).ORAutoBtnClick(nullptr);
    EXPECT_TRUE(AutoAddToOrganizer);
    EXPECT_TRUE(OrganizerOf(*Form).AddFiletoOrganizer("/m/a.mp3"));
    EXPECT_TRUE(OrganizerOf(*Form).AddFiletoOrganizer("/m/b.mp3"));
    OrganizerOf(*Form).ORAutoBtnClick(nullptr);
    EXPECT_FALSE(AutoAddToOrganizer);
    // Once auto-add has ended, several files can be selected in the file list at once.
    EXPECT_TRUE(Form->NavShList1->MultiSelect());
    EXPECT_EQ(Shape(), "A:Summer[]Winter[] V: M:Songs[a.mp3,b.mp3]");
}

TEST_F(OrganizerCommands, AnAlbumShowsItsPicturesAsThumbnailsNamedByTheirEntries) {
    const std::string A = Picture("a.jpg", 64, 48), B = Picture("b.png", 40, 40);
    // Four entries: a picture, a file that is not there, a second picture, and the first picture
    // again under another name. Three thumbnails must result, as the missing file is passed over
    // but the repeated one is not.
    ASSERT_TRUE(Load("Trip|@| |@|d|@|A\r\nSongs|@| |@|d|@|M\r\n",
                     "Trip|@|a.jpg|@|" + A +
                         "|@|d|@|A\r\nTrip|@|gone.jpg|@|/no/gone.jpg|@|d|@|A\r\n"
                         "Trip|@|Second|@|" +
                         B + "|@|d|@|A\r\nTrip|@|First again|@|" + A + "|@|d|@|A\r\n"));
    Globals().ThumbBits = 24;
    // An entry is selected and not the album itself, yet the whole album is shown and not just the
    // pictures from that entry on.
    Select(List(0, 0)->Item(2));
    OrganizerOf(*Form).ORViewBtnClick(nullptr);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
    // The walk's queued calls run until it has ended.
    for (int Round = 0; ThumbBrowsing && Round < 600; ++Round) CheckSynchronize(100);
    ASSERT_FALSE(ThumbBrowsing);
    ASSERT_EQ(Form->ImagList1->Count(), 3);
    // The captions are the entries' names. Items 0 and 2 show the same file and differ only in
    // this.
    EXPECT_EQ(Form->ImagList1->Item(0)->Text(), "a.jpg");
    EXPECT_EQ(Form->ImagList1->Item(1)->Text(), "Second");
    EXPECT_EQ(Form->ImagList1->Item(2)->Text(), "First again");
    EXPECT_TRUE(Form->ThumbsStale);

    // A play list is no album.
    Select(List(2, 0));
    OrganizerOf(*Form).ORViewBtnClick(nullptr);
    // The messages are counted over the whole test, so the missing picture above was left out
    // without one.
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(OrganizerCommands, PrintingAnEntryFillsThePrintWindow) {
    auto Dialog = std::make_unique<TPrintImg1>(nullptr);
    // The program finds the print window through this global, while the test owns it through
    // Dialog. The global must be null again before Dialog goes at the end of the test, or it would
    // point to a destroyed window.
    PrintImg1 = Dialog.get();
    const std::string Path = Picture("p.png");
    ASSERT_TRUE(Load(TwoLists, "Summer|@|p.png|@|" + Path + "|@|Sunset|@|A\r\n"));
    // With a list selected there is no picture to print: one message, and the window stays closed.
    Select(List(0, 0));
    OrganizerOf(*Form).ORPrintBtnClick(nullptr);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(PrintImg1->Visible());
    Select(List(0, 0)->Item(0));
    OrganizerOf(*Form).ORPrintBtnClick(nullptr);
    EXPECT_TRUE(PrintImg1->Visible());
    EXPECT_EQ(Globals().CurrentPicture, Path);
    // The entry's name becomes the title and its description the text, so the two must not be
    // exchanged.
    EXPECT_EQ(PrintImg1->Text1->Text(), "p.png");
    EXPECT_EQ(PrintImg1->Memo1->Lines()->Strings(0), "Sunset");
    PrintImg1->Hide();
    PrintImg1 = nullptr;
}

TEST_F(OrganizerCommands, AnAlbumPicturesTextsAreNotPrintedWithAnotherPicture) {
    auto Dialog = std::make_unique<TPrintImg1>(nullptr);
    PrintImg1 = Dialog.get();
    const std::string Album = Picture("p.png"), Other = Picture("q.png");
    ASSERT_TRUE(Load(TwoLists, "Summer|@|p.png|@|" + Album + "|@|Sunset|@|A\r\n"));
    Select(List(0, 0)->Item(0));
    // Returns nothing because ASSERT leaves the enclosing function with a plain return. A failure
    // in here ends only the lambda, and the test goes on after the call.
    const auto PrintAlbumPictureThenShowFor = [&](const std::string& Path) {
        OrganizerOf(*Form).ORPrintBtnClick(nullptr);
        ASSERT_EQ(PrintImg1->Text1->Text(), "p.png");
        PrintImg1->Close();
        Form->OpenFile(Path);
        // Opening a file must bring its page to the front, as Print File is to print the picture
        // shown there.
        ASSERT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
        Form->TPrintFile2Click(nullptr);
    };

    // Print File for another picture shown: the album picture's title and description are gone.
    PrintAlbumPictureThenShowFor(Other);
    EXPECT_EQ(PrintImg1->Text1->Text(), "");
    EXPECT_EQ(PrintImg1->Memo1->Lines()->Text(), "");
    PrintImg1->Close();
    // For the same picture they stay. A title the user typed over them is that picture's too.
    PrintAlbumPictureThenShowFor(Album);
    EXPECT_EQ(PrintImg1->Text1->Text(), "p.png");
    EXPECT_EQ(PrintImg1->Memo1->Lines()->Strings(0), "Sunset");
    // The typed title replaces the entry's name but is still tied to the album picture, so it must
    // be gone when another picture is printed.
    PrintImg1->Text1->SetText("Our beach");
    PrintImg1->Close();
    Form->OpenFile(Other);
    Form->TPrintFile2Click(nullptr);
    EXPECT_EQ(PrintImg1->Text1->Text(), "");
    EXPECT_EQ(PrintImg1->Memo1->Lines()->Text(), "");
    PrintImg1->Close();
    PrintImg1 = nullptr;
}

TEST_F(OrganizerCommands, TheMenuRowsShowTheOrganizePage) {
    // The order matters: the checks after the loop look at what the second row, Create, has left
    // behind.
    for (const char* Row : {"ViewPhotoAlbumsandPlayLists1", "CreatePhotoAlbumVideoorMusicPlayList1"}) {
        SCOPED_TRACE(Row);
        // Put back to another page each time, so that each row has to bring up the Organize page
        // by itself.
        Form->PageControl1->SetActivePage(Form->TabSheet1);
        MenuItem(Form, Row)->Click();
        EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet5);
    }
    // Create opens the panel for a new photo album, its fields empty.
    EXPECT_TRUE(Form->Frame5a->Visible());
    EXPECT_TRUE(Form->RDALBUM->Checked());
    EXPECT_EQ(Form->ORText1->Text(), "");
    // Level 0 means that no list or entry is being edited, so a Save would make a new list.
    EXPECT_EQ(OrganizerOf(*Form).OrganizerLevel, 0);
}

TEST_F(OrganizerCommands, TheOpenPanelLeavesThePageButtonsFreeAndMakesANewList) {
    ASSERT_TRUE(Load(TwoLists, TwoEntries));
    Form->Show();
    Form->PageControl1->SetActivePage(Form->TabSheet5);
    // An entry is selected on purpose before the panel opens: the Save at the end must not take it
    // for the node to edit.
    Select(List(0, 0)->Item(1));
    OrganizerOf(*Form).NewListBtnClick(nullptr);
    ASSERT_TRUE(Form->Frame5a->Visible());
    // Both widths are worked out before the first round, so a window of 800 is tried at 800 and at
    // 1100.
    for (const int Width : {Form->Width(), Form->Width() + 300}) {
        SCOPED_TRACE(Width);
        Form->SetWidth(Width);
        QCoreApplication::processEvents();
        const TRect Panel = Form->Frame5a->BoundsRect();
        // The element type is spelled out so that buttons of different classes can stand in one
        // list.
        for (TControl* Button : std::initializer_list<TControl*>{
                 Form->ORAutoBtn, Form->ORAddBtn, Form->ORAddAllBtn, Form->ORDelFileBtn, Form->ORDelAllBtn,
                 Form->ORUpBtn, Form->ORDownBtn, Form->ORNewListBtn, Form->ORViewBtn, Form->ORPrintBtn}) {
            const TRect B = Button->BoundsRect();
            // Two rectangles are apart when one lies wholly to one side of the other, so one true
            // part is enough. Touching is allowed: with a panel from 200 to 400, a button that
            // starts at 400 passes.
            EXPECT_TRUE(B.Left >= Panel.Right || B.Right <= Panel.Left || B.Top >= Panel.Bottom ||
                        B.Bottom <= Panel.Top)
                << Button->Name();
        }
    }
    // The panel opened with an entry selected: Save adds a list and leaves the entry as it was.
    SavePanel(Form, "Autumn", "", "Leaves");
    EXPECT_EQ(Shape(), "A:Summer[a.jpg,a.jpg]Winter[w.jpg]Autumn[] V: M:Songs[]");
    EXPECT_EQ(List(0, 0)->Item(1)->Text(), "a.jpg - Second");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OrganizerCommands, ListsMadeInOneSessionComeBackInTheNext) {
    // A real file, because a missing icon is refused.
    const std::string Icon = Picture("sun.bmp");
    const std::string Photo = Picture("beach.png");
    Write("song.mp3", "not really a song");
    ASSERT_TRUE(Load("", ""));
    OrganizerOf(*Form).NewListBtnClick(nullptr);
    EXPECT_TRUE(Form->Frame5a->Visible());
    OrganizerOf(*Form).ORAddClick(Form->ORNewBtn);
    SavePanel(Form, "Summer", Icon, "Beach days");
    // No target is given and nothing is selected by hand: saving a new list makes it the one that
    // files are added to.
    OrganizerOf(*Form).AddFilesToOrganizer({Photo});
    OrganizerOf(*Form).ORAddClick(Form->ORNewBtn);
    Form->RDMUSIC->SetChecked(true);
    OrganizerOf(*Form).OrganizerTypeClick(Form->RDMUSIC);
    SavePanel(Form, "Quiet", "", "Evening");
    EXPECT_TRUE(OrganizerOf(*Form).AddFiletoOrganizer(PathOf("song.mp3")));
    // Closing the panel saves.
    OrganizerOf(*Form).AlbumExitBtnClick(nullptr);
    EXPECT_FALSE(Form->Frame5a->Visible());
    EXPECT_FALSE(Form->OrganizerModified);
    EXPECT_TRUE(Boxes.empty());

    // The program again: a new window loading the same files.
    const std::string Folder = Form->UserFolder;
    // The old window is destroyed before the new one is made. A single reset with the new window
    // would build it while the old one still existed.
    F.Form.reset();
    F.Form.reset(ComposedMainForm());
    // Form still points to the destroyed window until this line, and the helpers used below go
    // through it.
    Form = F.Form.get();
    Form->UserFolder = Folder;
    // The folder and the tables are set by hand on the new window and must be in place before the
    // lists are loaded.
    Form->FillExtTables();
    ASSERT_TRUE(OrganizerOf(*Form).LoadOrganizer());
    EXPECT_EQ(Shape(), "A:Summer[beach.png] V: M:Quiet[song.mp3]");
    TTreeNode* Album = List(0, 0);
    EXPECT_EQ(Album->Text(), "Summer - Beach days");
    // An icon of the list's own comes after the pictures of the three types, so its index is 3 or
    // more; Quiet has none and shows the music picture, 2.
    EXPECT_GE(Album->ImageIndex(), 3);
    // The part after the first dash is the description the picture was given when it was added,
    // and it must come back from the file unchanged.
    EXPECT_EQ(Album->Item(0)->Text(), "beach.png - beach.png Description Entry");
    TTreeNode* Music = List(2, 0);
    EXPECT_EQ(Music->ImageIndex(), 2);
    EXPECT_EQ(OrganizerTree::Rec(Music->Item(0))->ORPath, PathOf("song.mp3"));
}

}  // namespace
