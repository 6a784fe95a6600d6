// Acquiring from a scanner (SANE's test backend with its document feeder of ten pages): every page
// saved as a numbered JPEG in the user's Pictures folder and opened, an existing file of the name
// replaced only after Yes, a modified picture offered for saving once before the first page, a
// page that cannot be written told with its reason.
#include "AppTestSupport.h"
#include "MainFormSupport.h"

#include "../support/SaneTestConfig.h"

#include "app/Globals.h"
#include "imaging/PixTwain.h"
#include "platform/win/ManualTime.h"
#include "rtl/DateTime.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "ui/MessageDialogs.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

struct ScanFixture : ::testing::Test, TMainFormFixture {
    QTemporaryDir Dir;
    // The clock reads 2 January 2026, 03:04:05, whatever the system's date formats.
    TManualTime Time{EncodeDate(2026, 1, 2) + EncodeTime(3, 4, 5, 0)};
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDNO;

    void SetUp() override {
        QDir(Dir.path()).mkpath("Pictures");
        QDir(Dir.path()).mkpath("Temp");
        Form->UserFolder = Dir.path().toStdString();
        Form->TempFolder = Dir.filePath("Temp/").toStdString();
        Form->FillExtTables();
        Globals().OpenAcquiredPage = true;
        Globals().JpegQuality = 75;
        WriteSaneTestConfig(true, "mode Color\ndepth 8\nscan-source \"Automatic Document Feeder\"\n");
        ASSERT_EQ(Form->PixTwain1->InitSession(Form->Handle()), PIX_SUCCESS);
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return Answer;
        });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    std::string Page(int N) const {
        return Dir.filePath(QString("Pictures/Twn20260102030405.%1.JPG").arg(N)).toStdString();
    }
    QStringList Pictures() const { return QDir(Dir.filePath("Pictures")).entryList(QDir::Files | QDir::Hidden); }
    void Acquire() { Form->TwainAcquireFiles1Click(nullptr); }
};

TEST_F(ScanFixture, TenPagesFromTheFeederBecomeTenNumberedPictures) {
    // The window's events go on while the scanner works.
    int PagesWhenAnEventRan = -1;
    QTimer::singleShot(0, [&] { PagesWhenAnEventRan = Form->TwainPageCounter; });
    Acquire();
    EXPECT_GE(PagesWhenAnEventRan, 0);
    EXPECT_LT(PagesWhenAnEventRan, 10);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text;
    ASSERT_EQ(Pictures().size(), 10);
    for (int N = 0; N < 10; ++N) {
        const QImage Picture(QString::fromStdString(Page(N)));
        EXPECT_EQ(Picture.size(), QSize(157, 196)) << Page(N);
    }
    EXPECT_EQ(Form->TwainPageCounter, 10);
    // Each page was opened in turn: the last one is the picture.
    EXPECT_EQ(Form->PictureName, Page(9));
    EXPECT_EQ(Form->NavShList1->Folder()->GetPathName(), Dir.filePath("Pictures").toStdString());

    // The count goes on in the next acquisition.
    Acquire();
    EXPECT_EQ(Pictures().size(), 20);
    EXPECT_TRUE(QImage(QString::fromStdString(Page(19))).width() == 157);
}

// With the option to open each page off, the pages are written and the last one is only shown.
TEST_F(ScanFixture, AnExistingPageFileIsReplacedOnlyAfterYes) {
    Globals().OpenAcquiredPage = false;
    const struct {
        int Answer;
        bool Replaced;
    } Cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Answer);
        QDir(Dir.filePath("Pictures")).removeRecursively();
        QDir(Dir.path()).mkpath("Pictures");
        Form->TwainPageCounter = 0;
        Boxes.clear();
        Answer = C.Answer;
        WriteBytes(Page(3), "the user's own file");
        Acquire();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "File - " + Page(3) + " - Already Exists. Do you want to Replace");
        EXPECT_EQ(QImage(QString::fromStdString(Page(3))).isNull(), !C.Replaced);
        if (!C.Replaced) {
            EXPECT_EQ(ReadBytes(Page(3)), "the user's own file");
        }
        // Declining one page skips that page only.
        EXPECT_EQ(Form->TwainPageCounter, 10);
        for (int N : {2, 4, 9}) EXPECT_FALSE(QImage(QString::fromStdString(Page(N))).isNull());
        EXPECT_EQ(Form->Caption(), "Twain Acquired Image10");
        // The last page shown was written to its file, which it belongs to.
        EXPECT_EQ(Form->PictureName, Page(9));
    }
}

// A page whose file the user declined to replace is shown under no file's name: the question
// calls it the new picture, and Yes never writes it over the page opened before it.
TEST_F(ScanFixture, ADeclinedPageIsNoOtherFilesPicture) {
    WriteBytes(Page(9), "the user's own file");
    Acquire();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Form->PictureName, Page(8));
    const std::string Before = ReadBytes(Page(8));
    Boxes.clear();
    Form->PictureModified = true;
    Answer = IDYES;
    // Save As (whose dialogs are not made here) names nothing.
    EXPECT_FALSE(Form->AskSavePicture());
    ASSERT_GE(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Do You want to Save the Picture - the new picture?");
    EXPECT_EQ(ReadBytes(Page(8)), Before);
    EXPECT_EQ(ReadBytes(Page(9)), "the user's own file");
}

// A modified picture is offered for saving once, before the first page replaces it; Cancel
// acquires nothing.
TEST_F(ScanFixture, AModifiedPictureIsOfferedForSavingOnce) {
    const struct {
        int Answer;
        int Pages;
    } Cases[] = {{IDNO, 10}, {IDCANCEL, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Answer);
        QDir(Dir.filePath("Pictures")).removeRecursively();
        QDir(Dir.path()).mkpath("Pictures");
        Boxes.clear();
        Answer = C.Answer;
        Form->PictureModified = true;
        const std::string Edited = Dir.filePath("edited.jpg").toStdString();
        Form->PictureName = Edited;
        Acquire();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "Do You want to Save the Picture - " + Edited + "?");
        EXPECT_EQ(Pictures().size(), C.Pages);
    }
}

// Without any scanner, choosing one and acquiring say why in the error box; nothing is written.
TEST_F(ScanFixture, NoScannerIsReported) {
    WriteSaneTestConfig(false);
    ASSERT_EQ(Form->PixTwain1->InitSession(Form->Handle()), PIX_SUCCESS);
    Form->TwainSelectSource1Click(nullptr);
    Acquire();
    ASSERT_EQ(Boxes.size(), 2u);
    for (const TMessageBoxRequest& Box : Boxes) {
        EXPECT_EQ(Box.Text.rfind("An error occured in your application ...,\nError: ", 0), 0u) << Box.Text;
        EXPECT_GT(Box.Text.size(), 50u);
        EXPECT_EQ(Box.Caption, "Error");
    }
    EXPECT_TRUE(Pictures().empty());
}

// A page that cannot be written (here: the files this process may write end after 100 bytes, as
// on a full disk) ends the acquisition with the page's name and the reason in the program's own
// words; nothing half-written is left among the pictures.
TEST_F(ScanFixture, APageThatCannotBeWrittenEndsTheAcquisitionWithItsReason) {
    Globals().OpenAcquiredPage = false;
    rlimit Before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Before), 0);
    const rlimit Small{100, Before.rlim_max};
    const auto OldSignal = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
    Acquire();
    ::setrlimit(RLIMIT_FSIZE, &Before);
    ::signal(SIGXFSZ, OldSignal);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "An error occured in your application ...,\nError: The page could not be saved to " + Page(0) +
                                 ": the file could not be written to its end (the disk may be full).");
    EXPECT_EQ(Form->TwainPageCounter, 1);
    EXPECT_TRUE(Pictures().empty()) << Pictures().join(", ").toStdString();
}

// A page whose name leads to no file (here a named pipe, which Yes does not make one) ends the
// acquisition with the page's name and the refusal in the words of the rule for writing; the
// pipe stays.
TEST_F(ScanFixture, APageWhoseNameIsNoFileIsRefusedInTheRulesWords) {
    Globals().OpenAcquiredPage = false;
    ASSERT_EQ(::mkfifo(Page(0).c_str(), 0600), 0);
    Answer = IDYES;
    Acquire();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, "File - " + Page(0) + " - Already Exists. Do you want to Replace");
    EXPECT_EQ(Boxes[1].Text, "An error occured in your application ...,\nError: The page could not be saved to " +
                                 Page(0) + ": " + Page(0) + " is a named pipe, not a file.");
    EXPECT_EQ(Form->TwainPageCounter, 1);
    struct stat St {};
    ASSERT_EQ(::lstat(Page(0).c_str(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}
