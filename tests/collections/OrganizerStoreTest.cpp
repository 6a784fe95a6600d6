// The organizer's files: loading them into the tree, saving the tree back, the lists' icons and
// what a load that could not read everything leaves for the next save.
#include "OrganizerSupport.h"

#include "collections/OrganizerFile.h"
#include "ui/ImgList.h"
#include "ui/OcxGradient.h"

#include <QBuffer>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using OrganizerStore = OrganizerFixture;

// Checks the organizer's two text files from the line format up to the main form. The first tests
// split, build and parse single lines. The later ones write both files into a temporary folder,
// load them into the form's tree, compare a one-line description of it, and then save and compare
// bytes. What a load could not read decides whether the next save asks first and keeps the old
// files, so the order of load, answer and save matters. The fixture records message boxes in Boxes
// and replies with Answer, so tests that loop over cases clear Boxes between rounds.
TEST(OrganizerFile, LinesSplitIntoFieldsAndWriteBack) {
    using namespace OrganizerFile;
    // Missing fields are filled up with empty strings, so two fields given out of four still
    // return four.
    EXPECT_EQ(SplitFields("a|@|b", 4), (std::vector<std::string>{"a", "b", "", ""}));
    // The last field takes the rest of the line: after three cuts "d|@|e" stays whole, separator
    // included.
    EXPECT_EQ(SplitFields("a|@|b|@|c|@|d|@|e", 4), (std::vector<std::string>{"a", "b", "c", "d|@|e"}));
    // Either line end is accepted, blank lines are dropped, and the last line needs no line end.
    EXPECT_EQ(SplitLines("one\r\ntwo\n\r\nthree"), (std::vector<std::string_view>{"one", "two", "three"}));
    const TORRec R{"Rock - Live", " ", "Loud", "M"};
    EXPECT_EQ(ListLine(R), "Rock - Live|@| |@|Loud|@|M\r\n");
    EXPECT_EQ(EntryLine("Rock - Live", R), "Rock - Live|@|Rock - Live|@| |@|Loud|@|M\r\n");
    // A trailing "|@" is refused without being a whole separator: followed by "|@|" it gives
    // "pictures/beach|@|@|", and a search from the left cuts after "beach" and leaves "@|" to the
    // next field.
    for (const char* Bad : {"a|@|b", "a\rb", "a\nb", "pictures/beach|@", "|@"})
        EXPECT_TRUE(FieldRefused(Bad)) << Bad;
    for (const char* Good : {"a|@b", "a | @ b", ""})
        EXPECT_FALSE(FieldRefused(Good)) << Good;
}

// Every text the organizer keeps reads back as written, whichever field of either file holds it.
TEST(OrganizerFile, EveryKeptFieldReadsBackAsWritten) {
    using namespace OrganizerFile;
    const std::vector<std::string> Texts{"", " ", "x", "|", "@", "|@", "@|", "x|", "x|@", "x||@", "|@x", "@|@",
                                         "a|@b|@", "a|@|b", "a@|", "||", "x|@|", "@@|@@"};
    for (const std::string& Text : Texts) {
        // Texts holds some that FieldRefused turns down, such as "a|@|b"; only accepted ones have
        // to come back unchanged.
        if (FieldRefused(Text)) continue;
        // The position matters: an inner field ends at a separator, the last one at the line end,
        // so each text is tried in every place.
        for (size_t Field = 0; Field < 5; ++Field) {
            std::vector<std::string> F{"Name", "Path", "Desc", "Type", "More"};
            F[Field] = Text;
            // A list line has four fields, so the fifth place exists only in an entry line.
            if (Field < 4) {
                const std::vector<TORRec> Read = ParseLists(ListLine(TORRec{F[0], F[1], F[2], F[3]}));
                ASSERT_EQ(Read.size(), 1u) << Text;
                EXPECT_EQ((std::vector<std::string>{Read[0].ORName, Read[0].ORPath, Read[0].ORDesc, Read[0].ORType}),
                          (std::vector<std::string>(F.begin(), F.begin() + 4)))
                    << "list field " << Field << ": " << Text;
            }
            // The same texts shift by one here: F[0] is the list's name and F[1] to F[4] make the
            // record.
            const std::vector<TEntryLine> Read = ParseEntries(EntryLine(F[0], TORRec{F[1], F[2], F[3], F[4]}));
            ASSERT_EQ(Read.size(), 1u) << Text;
            const TORRec& R = Read[0].Rec;
            EXPECT_EQ((std::vector<std::string>{Read[0].ListName, R.ORName, R.ORPath, R.ORDesc, R.ORType}), F)
                << "entry field " << Field << ": " << Text;
        }
    }
}

TEST_F(OrganizerStore, LoadingAndSavingGivesTheSameBytes) {
    const std::string Icon = Picture("sun.bmp");
    // A single space stands where a list has no icon, and Quiet has an empty description; both
    // must be written back exactly so.
    const std::string Lists =
        "Summer|@|" + Icon + "|@|Beach days|@|A\r\nNo icon|@| |@|Clips|@|V\r\nQuiet|@| |@||@|M\r\n";
    const std::string Entries =
        "Summer|@|a.jpg|@|/p/a.jpg|@|First|@|A\r\nSummer|@|b.jpg|@|/p/b.jpg|@|Second|@|A\r\n";
    ASSERT_TRUE(Load(Lists, Entries));
    EXPECT_EQ(Shape(), "A:Summer[a.jpg,b.jpg] V:No icon[] M:Quiet[]");
    TTreeNode* Album = List(0, 0);
    EXPECT_EQ(Album->Text(), "Summer - Beach days");
    // Images 0 to 2 serve the three headings and whatever has no icon of its own, so a loaded icon
    // starts at 3.
    EXPECT_GE(Album->ImageIndex(), 3);
    EXPECT_EQ(Album->SelectedIndex(), Album->ImageIndex());
    EXPECT_EQ(Album->Item(1)->Text(), "b.jpg - Second");
    EXPECT_EQ(Album->Item(1)->ImageIndex(), 0);
    EXPECT_EQ(List(1, 0)->ImageIndex(), 1);
    EXPECT_EQ(List(2, 0)->ImageIndex(), 2);
    // The first list is the current one.
    EXPECT_EQ(Form->TreeView2->Selected(), Album);
    EXPECT_EQ(OrganizerOf(*Form).OrganizerListName, "Summer");
    EXPECT_EQ(Form->Label10->Caption(), "Summer - Beach days");
    EXPECT_FALSE(Form->OrganizerModified);

    // Nothing was edited, so the flag is set by hand to show that a successful save clears it.
    Form->OrganizerModified = true;
    Form->SaveOrganizer();
    EXPECT_FALSE(Form->OrganizerModified);
    EXPECT_EQ(Read("Organizer.Ini"), Lists);
    EXPECT_EQ(Read("OrganizerD.Ini"), Entries);
    // A load that read everything leaves nothing to rescue, so the save makes no backup.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Organizer.Ini.bak"))));
}

TEST_F(OrganizerStore, LoadTable) {
    struct TCase {
        const char* Name;
        std::string Lists, Entries;
        const char* Shape;
        bool Faithful;
    };
    // In the Mix case the entry's type M picks the list below the third heading, although the V
    // list of the same name comes first.
    const TCase Cases[] = {
        {"only video lists", "Clips|@| |@|d|@|V\r\nMore|@| |@|d|@|V\r\n",
         "Clips|@|c.mp4|@|/c.mp4|@|d|@|V\r\nMore|@|e.avi|@|/e.avi|@|d|@|V\r\n",
         "A: V:Clips[c.mp4]More[e.avi] M:", true},
        {"names in any case", "SUMMER|@| |@|d|@|A\r\n", "summer|@|a.jpg|@|/a.jpg|@|d|@|A\r\n",
         "A:SUMMER[a.jpg] V: M:", true},
        {"same name, other heading", "Mix|@| |@|d|@|V\r\nMix|@| |@|d|@|M\r\n",
         "Mix|@|s.mp3|@|/s.mp3|@|d|@|M\r\n", "A: V:Mix[] M:Mix[s.mp3]", true},
        {"unknown type left out", "Odd|@| |@|d|@|Q\r\nFine|@| |@|d|@|A\r\n", "", "A:Fine[] V: M:", false},
        {"entry of no list left out", "Fine|@| |@|d|@|A\r\n", "Gone|@|a.jpg|@|/a.jpg|@|d|@|A\r\n",
         "A:Fine[] V: M:", false},
        {"LF line ends and blank lines", "Fine|@| |@|d|@|A\n\n", "Fine|@|a.jpg|@|/a.jpg|@|d|@|A\n",
         "A:Fine[a.jpg] V: M:", true},
        {"no files at all", "", "", "A: V: M:", true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Load(Case.Lists, Case.Entries), Case.Faithful);
        EXPECT_EQ(Shape(), Case.Shape);
        // The lists file is marked even when the line left out was in the entries file, and the
        // next complete load clears the mark without a save in between.
        EXPECT_EQ(OrganizerOf(*Form).OrganizerStore.Unsettled(OrganizerOf(*Form).OrganizerListsFile()),
                  !Case.Faithful);
        EXPECT_EQ(Boxes.size(), Case.Faithful ? 0u : 1u);
        Boxes.clear();
    }
}

TEST_F(OrganizerStore, LoadingTwiceLeavesEachListOnce) {
    const std::string Icon = Picture("sun.bmp");
    const std::string Lists = "Summer|@|" + Icon + "|@|d|@|A\r\n";
    const std::string Entries = "Summer|@|a.jpg|@|/a.jpg|@|d|@|A\r\n";
    ASSERT_TRUE(Load(Lists, Entries));
    // Counted after the first load, so sun.bmp is already included; a reload that simply added its
    // icon again would end one higher.
    const int Images = Form->ImageList2->Count();
    ASSERT_TRUE(Load(Lists, Entries));
    EXPECT_EQ(Shape(), "A:Summer[a.jpg] V: M:");
    EXPECT_EQ(Form->ImageList2->Count(), Images);
}

TEST_F(OrganizerStore, MissingIconFallsBackToTheHeadingsAndLosesNothing) {
    const std::string Lists = "Gone|@|/no/such/icon.bmp|@|d|@|V\r\nNext|@| |@|d|@|V\r\n";
    const std::string Entries = "Gone|@|c.mp4|@|/c.mp4|@|d|@|V\r\nNext|@|e.mp4|@|/e.mp4|@|d|@|V\r\n";
    // A missing icon does not count as something left out, so the load still reports success.
    ASSERT_TRUE(Load(Lists, Entries));
    EXPECT_EQ(Shape(), "A: V:Gone[c.mp4]Next[e.mp4] M:");
    EXPECT_EQ(List(1, 0)->ImageIndex(), 1);
    Form->SaveOrganizer();
    // The fallback image is for display only: the record keeps the path that was not found, and
    // the save writes it back.
    EXPECT_EQ(Read("Organizer.Ini"), Lists);
    EXPECT_EQ(Read("OrganizerD.Ini"), Entries);
}

TEST_F(OrganizerStore, IconsAreOneImageEachAndSharedByPath) {
    // Four times as wide as high: cut into square images it would add four, but it must add one.
    const std::string Wide = Picture("wide.bmp", 64, 16);
    const std::string Png = Picture("round.png", 20, 20);
    const int Before = Form->ImageList2->Count();
    const std::string Lists = "One|@|" + Wide + "|@|d|@|A\r\nTwo|@|" + Wide + "|@|d|@|V\r\nThree|@|" + Png +
                              "|@|d|@|M\r\nFour|@| |@|d|@|M\r\n";
    ASSERT_TRUE(Load(Lists, ""));
    // Three lists name an icon but One and Two share a path, so only two images are added.
    EXPECT_EQ(Form->ImageList2->Count(), Before + 2);
    EXPECT_EQ(List(0, 0)->ImageIndex(), Before);
    EXPECT_EQ(List(1, 0)->ImageIndex(), Before);
    EXPECT_EQ(List(2, 0)->ImageIndex(), Before + 1);
    EXPECT_EQ(List(2, 1)->ImageIndex(), 2);
}

// Stands by at the named pipe Path while it lives: whenever a reader holds the pipe open, puts
// Bytes into it and closes its end, so that a reader that would wait there is never held, but
// reads the picture.
class TPipeFeeder {
public:
    TPipeFeeder(std::string Path, QByteArray Bytes)
        : FPath(std::move(Path)), FBytes(std::move(Bytes)), FThread([this] { Run(); }) {}
    ~TPipeFeeder() {
        // The flag has to be set before the join, or Run would loop on and the join would never
        // return.
        FStop = true;
        FThread.join();
    }

private:
    void Run() {
        // A reader gone before the write ends it with EPIPE, not with the signal.
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        // The mask applies to this thread alone; the rest of the test program keeps its handling
        // of SIGPIPE.
        pthread_sigmask(SIG_BLOCK, &Pipe, nullptr);
        while (!FStop) {
            // Without O_NONBLOCK the open would wait for a reader and FStop would go unseen; with
            // it, the open fails at once while nobody reads.
            const int Fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (Fd < 0) {
                std::this_thread::yield();
                continue;
            }
            (void)!::write(Fd, FBytes.constData(), static_cast<size_t>(FBytes.size()));
            ::close(Fd);
        }
    }
    const std::string FPath;
    const QByteArray FBytes;
    std::atomic<bool> FStop{false};
    // Declared last because members are built in this order and Run uses the other three as soon
    // as the thread starts.
    std::thread FThread;
};

// An icon the lists name that is a named pipe is refused at once by the rule every named file is
// read by: never waited on, and never read, though a picture stands ready in the pipe.
TEST_F(OrganizerStore, AnIconThatIsANamedPipeIsRefusedAtOnceAndNeverRead) {
    const std::string Pipe = PathOf("x.png");
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    QByteArray Png;
    QBuffer Out(&Png);
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(Qt::blue);
    ASSERT_TRUE(Image.save(&Out, "PNG"));
    const int Before = Form->ImageList2->Count();
    {
        // The feeder lives only around the load. Should the load open the pipe, it gets a valid
        // picture instead of hanging, and the image count below gives it away.
        const TPipeFeeder Feeder(Pipe, Png);
        ASSERT_TRUE(Load("Piped|@|" + Pipe + "|@|d|@|A\r\n", ""));
    }
    EXPECT_EQ(Form->ImageList2->Count(), Before) << "the pipe was read";
    EXPECT_EQ(List(0, 0)->ImageIndex(), 0);
    struct stat St;
    // lstat looks at the name without opening it, and shows that the pipe itself is still in
    // place.
    ASSERT_EQ(::lstat(Pipe.c_str(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

TEST_F(OrganizerStore, NoMoreIconsThanTheTableHolds) {
    const int Before = Form->ImageList2->Count();
    std::string Lists;
    // Running up to and including the limit makes one list more than there is room for icons.
    for (size_t I = 0; I <= TOrganizerFeature::OrganizerIconLimit; ++I) {
        const std::string Name = "L" + std::to_string(I);
        // Each list gets a picture file of its own, since lists with the same path would share one
        // image and never reach the limit.
        Lists += Name + "|@|" + Picture(Name + ".bmp", 2, 2) + "|@|d|@|A\r\n";
    }
    ASSERT_TRUE(Load(Lists, ""));
    EXPECT_EQ(Form->ImageList2->Count(), Before + static_cast<int>(TOrganizerFeature::OrganizerIconLimit));
    // The last list finds the table full and shows its heading's image, but is still loaded, as
    // the count below confirms.
    EXPECT_EQ(Heading(0)->GetLastChild()->ImageIndex(), 0);
    EXPECT_EQ(Heading(0)->Count(), static_cast<int>(TOrganizerFeature::OrganizerIconLimit) + 1);
}

TEST_F(OrganizerStore, ALoadThatLeftSomethingOutIsToldAndTheNextSaveAsksAndKeepsTheOldFiles) {
    const std::string Lists = "Fine|@| |@|d|@|A\r\nOdd|@| |@|d|@|Q\r\n";
    const std::string Entries = "Fine|@|a.jpg|@|/a.jpg|@|d|@|A\r\n";
    // No comes first because it must leave no backup; after Yes the .bak files exist and that
    // check could not hold.
    for (const int Yes : {IDNO, IDYES}) {
        SCOPED_TRACE(Yes == IDYES ? "Yes" : "No");
        Boxes.clear();
        EXPECT_FALSE(Load(Lists, Entries));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].Text.find("could not be read - " + PathOf("Organizer.Ini")), std::string::npos);
        EXPECT_NE(Boxes[0].Text.find("1 line could not be read"), std::string::npos) << Boxes[0].Text;
        Answer = Yes;
        Form->OrganizerModified = true;
        Form->SaveOrganizer();
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_NE(Boxes[1].Text.find("Replace it"), std::string::npos);
        // Declining the replacement leaves the changes unsaved, so the flag stays set; after Yes
        // it is cleared.
        EXPECT_EQ(Form->OrganizerModified, Yes != IDYES);
        if (Yes == IDNO) {
            EXPECT_EQ(Read("Organizer.Ini"), Lists);
            EXPECT_EQ(Read("OrganizerD.Ini"), Entries);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Organizer.Ini.bak"))));
            continue;
        }
        EXPECT_EQ(Read("Organizer.Ini.bak"), Lists);
        EXPECT_EQ(Read("OrganizerD.Ini.bak"), Entries);
        // The line of unknown type is gone from the new file and survives only in the backup.
        EXPECT_EQ(Read("Organizer.Ini"), "Fine|@| |@|d|@|A\r\n");
        // Only the first save after such a load asks and keeps them.
        Form->SaveOrganizer();
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Organizer.Ini.1.bak"))));
    }
}

TEST_F(OrganizerStore, AnUnreadableFileIsNeverSavedOver) {
    Write("Organizer.Ini", "Fine|@| |@|d|@|A\r\n");
    // A folder under the file's name exists but cannot be read as a file, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir(Home.path()).mkdir("OrganizerD.Ini"));
    // Occupies the usual backup name, so the save has to move on to ".1.bak" instead of
    // overwriting it.
    Write("OrganizerD.Ini.bak", "an older backup");
    EXPECT_FALSE(OrganizerOf(*Form).LoadOrganizer());
    EXPECT_EQ(Shape(), "A:Fine[] V: M:");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("OrganizerD.Ini could not be read."), std::string::npos) << Boxes[0].Text;
    Form->SaveOrganizer();
    EXPECT_TRUE(QDir(QString::fromStdString(PathOf("OrganizerD.Ini.1.bak"))).exists());
    EXPECT_EQ(Read("OrganizerD.Ini.bak"), "an older backup");
    // Read also returns an empty text for a missing file, so this only says that no entries were
    // written.
    EXPECT_EQ(Read("OrganizerD.Ini"), "");
}

TEST_F(OrganizerStore, AFailedSaveSaysWhyAndStaysToBeSaved) {
    ASSERT_TRUE(Load("Fine|@| |@|d|@|A\r\n", ""));
    Form->OrganizerModified = true;
    Write("not a folder", "x");
    // The user folder now names a plain file, so no file can be created below it and the save must
    // fail.
    Form->UserFolder = PathOf("not a folder");
    Form->SaveOrganizer();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(Form->OrganizerModified);
    EXPECT_EQ(Read("not a folder"), "x");
}

TEST_F(OrganizerStore, ChangesThatCannotBeSavedAtCloseAskToTryAgainCloseWithoutOrStay) {
    struct TCase {
        const char* Name;
        int Answer;       // to the question after the failed save
        bool MendFolder;  // the folder is back before the answer
        bool CanClose;
        bool Saved;
    };
    for (const TCase& C : {TCase{"stay", IDCANCEL, false, false, false}, TCase{"close without", IDNO, false, true, false},
                           TCase{"try again", IDYES, true, true, true}}) {
        SCOPED_TRACE(C.Name);
        const std::string Home = Form->UserFolder;
        ASSERT_TRUE(Load("Fine|@| |@|d|@|A\r\n", ""));
        // Removed so that the last check of the round tells whether this round's close wrote the
        // file.
        QFile::remove(QString::fromStdString(PathOf("Organizer.Ini")));
        Form->OrganizerModified = true;
        Write("not a folder", "x");
        Form->UserFolder = PathOf("not a folder");
        Boxes.clear();
        SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            // The low four bits of Flags hold the kind of buttons: the failure notice just gets
            // OK, and only the question gets the case's answer.
            if ((Request.Flags & 0xF) != MB_YESNOCANCEL) return IDOK;
            // The folder is put back before the answer returns, so the save that follows "try
            // again" succeeds.
            if (C.MendFolder) Form->UserFolder = Home;
            return C.Answer;
        });
        bool CanClose = true;
        Form->FormCloseQuery(Form, CanClose);
        EXPECT_EQ(CanClose, C.CanClose);
        ASSERT_GE(Boxes.size(), 2u);
        EXPECT_NE(Boxes[0].Text.find("could not be saved"), std::string::npos);
        EXPECT_NE(Boxes[1].Text.find("not saved"), std::string::npos);
        // Exactly one notice and one question, also for "try again", whose second save raises no
        // further box.
        EXPECT_EQ(Boxes.size(), 2u);
        // Closing without saving clears the flag as well; it stays set only when the form stays
        // open.
        EXPECT_EQ(Form->OrganizerModified, !C.CanClose);
        EXPECT_EQ(Read("not a folder"), "x");
        EXPECT_EQ(Read("Organizer.Ini"), C.Saved ? "Fine|@| |@|d|@|A\r\n" : "");
        // The next round copies UserFolder at its start, so the real folder has to be back by
        // then.
        Form->UserFolder = Home;
    }
}

}  // namespace
