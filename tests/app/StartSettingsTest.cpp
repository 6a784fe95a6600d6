/*
 * Runs the program's start-up loading against a scratch user's folder and checks the folders it
 * makes, the files it writes and the settings it leaves in force. Start passes the fixture's form
 * settings, globals, folder list and store to LoadStartSettings, so a second Start in a test works
 * on what the first left there. Trouble arrives by two ways: folders that cannot be made go to
 * Reports, and settings files that cannot be read whole go to message boxes, which a hook records
 * and answers. Later writes must first ask Stores.MayWrite.
 */
#include "app/StartSettings.h"

#include "AppTestSupport.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"
#include "app/UserStore.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "ui/MessageDialogs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include <vector>

namespace {

// Tells a file written anew from one left alone, since a new file renamed into place brings
// another inode. The struct starts zeroed so that a failed stat does not hand back an
// uninitialised number.
ino_t Inode(const std::string& FileName) {
    struct stat St {};
    ::stat(FileName.c_str(), &St);
    return St.st_ino;
}

class StartSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook holds this fixture's pointer, so TearDown has to take it out before the fixture
        // is destroyed. Answer is read when a box comes up, so a test can change it between two
        // boxes.
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request.Text);
            return Answer;
        });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }
    std::string Folder() const { return Dir.path().toStdString(); }
    std::string Path(const std::string& Name) const { return Folder() + "/" + Name; }
    bool Start() { return Start(Folder()); }
    bool Start(const std::string& User) {
        return LoadStartSettings(UserPaths(User), Form, G, FolderList, Stores,
                                 [this](const std::string& Message) { Reports.push_back(Message); });
    }

    QTemporaryDir Dir;
    TMainFormSettings Form;
    TGlobals G;
    TStringList FolderList;
    // Lives as long as the test: what Start finds unreadable here decides whether a later MayWrite
    // has to ask.
    TUserStore Stores{"A settings file"};
    std::vector<std::string> Reports;
    std::vector<std::string> Boxes;
    // No by default, so a question a test did not prepare for is refused.
    int Answer = IDNO;
};

TEST_F(StartSettings, FirstStartInAnEmptyUsersFolder) {
    // False because there was no options file to read. The second Start below returns true
    // although Colors.Ini is still missing, so that file does not count against the result.
    EXPECT_FALSE(Start());
    for (const char* Sub : {"BackUpOrganizer", "SlideShow", "Temp", "Pictures"})
        EXPECT_TRUE(DirectoryExists(Path(Sub))) << Sub;
    EXPECT_FALSE(DirectoryExists(Path("Help")));
    EXPECT_EQ(ReadBytes(Path("Options.INI")),
              Folder() + "\r\n\r\n85\r\n8\r\n561\r\n711\r\n0\r\n"
                         " 2.20000000000000E+0000\r\n 2.20000000000000E+0000\r\n8\r\n"
                         "500\r\n100\r\n400\r\n600\r\n9\r\n\r\n\r\n\r\n\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
    // There was no earlier file to keep a copy of.
    EXPECT_FALSE(FileExists(Path("Options.INI.bak")));
    EXPECT_FALSE(FileExists(Path("Colors.Ini")));
    EXPECT_EQ(G.MainColor, clWindow);
    EXPECT_EQ(G.ThumbHeightCm, 2.2);
    EXPECT_EQ(Form.LastFile, "");
    EXPECT_EQ(FolderList.Count(), 0);
    EXPECT_TRUE(Reports.empty());

    // The second start reads what the first wrote and writes nothing (a write renames a new
    // file into place).
    const ino_t Written = Inode(Path("Options.INI"));
    EXPECT_TRUE(Start());
    EXPECT_EQ(Inode(Path("Options.INI")), Written);
    EXPECT_EQ(Form.StartFolder, Folder());
}

TEST_F(StartSettings, ASettingsFileNotReadWholeIsToldAndWrittenOverOnlyAfterYesWithACopyKept) {
    const std::string Old = "/pics\r\n/pics/a.jpg\r\n-40\r\n-2\r\n300\r\n400\r\n3\r\n1.0\r\nbad\r\n8\r\n";
    const std::string Colors = "255\r\nbad\r\n";
    // Both passes share one fixture, so the Yes pass also shows that a new Start tells of the same
    // files again after an earlier No.
    for (const int Yes : {IDNO, IDYES}) {
        SCOPED_TRACE(Yes == IDYES ? "Yes" : "No");
        for (const char* Name : {"Options.INI.bak", "Colors.Ini.bak"}) QFile::remove(QString::fromStdString(Path(Name)));
        WriteBytes(Path("Options.INI"), Old);
        WriteBytes(Path("Colors.Ini"), Colors);
        Boxes.clear();
        EXPECT_FALSE(Start());
        // Told at the start, each file once, and nothing written.
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_NE(Boxes[0].find("could not be read - " + Path("Options.INI")), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[1].find("could not be read - " + Path("Colors.Ini")), std::string::npos) << Boxes[1];
        EXPECT_EQ(ReadBytes(Path("Options.INI")), Old);
        // The settings in force: what was read before the bad line, the window kept on screen.
        EXPECT_EQ(Form.WinLeft, 0);
        // The eighth line, 1.0, was stored before "bad" on the ninth stopped the reading.
        EXPECT_EQ(G.ThumbHeightCm, 1.0);
        EXPECT_EQ(G.MainColor, 0xFF);
        // The next write asks first.
        Answer = Yes;
        // The question is asked in MayWrite, not in MakePath, so a caller that skips this check
        // would write over the file unasked. A No makes it return false and the file stays as it
        // was.
        if (Stores.MayWrite(Path("Options.INI"))) {
            EXPECT_TRUE(MakePath(Path("Options.INI"), Form, G));
        }
        if (Stores.MayWrite(Path("Colors.Ini"))) {
            EXPECT_EQ(SaveColors(Path("Colors.Ini"), G), "");
        }
        EXPECT_EQ(Boxes.size(), 4u);
        EXPECT_NE(Boxes[2].find("Replace it with what is shown now?"), std::string::npos) << Boxes[2];
        if (Yes == IDYES) {
            EXPECT_EQ(ReadBytes(Path("Options.INI.bak")), Old);
            EXPECT_EQ(ReadBytes(Path("Colors.Ini.bak")), Colors);
            // Searching backwards from position 0 can match just at the start, so this tests a
            // prefix. The stored left -40 and top -2 have become 0 and 0, followed by the height
            // 300: the corrected window is what gets written.
            EXPECT_EQ(ReadBytes(Path("Options.INI")).rfind("/pics\r\n/pics/a.jpg\r\n0\r\n0\r\n300\r\n", 0), 0u);
        } else {
            EXPECT_EQ(ReadBytes(Path("Options.INI")), Old);
            EXPECT_EQ(ReadBytes(Path("Colors.Ini")), Colors);
            EXPECT_FALSE(FileExists(Path("Options.INI.bak")));
        }
        Answer = IDNO;
    }
}

TEST_F(StartSettings, TheStoredWindowComesBackInsideTheWorkArea) {
    const QRect Q = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() and bottom() name the last pixel inside, while TRect's edges lie one past
    // it, hence the + 1.
    const TRect Area(Q.left(), Q.top(), Q.right() + 1, Q.bottom() + 1);
    // Both sizes are larger than the screen, so the window is cut to the work area as well as
    // moved.
    WriteBytes(Path("Options.INI"), "/pics\r\n\r\n-5000\r\n-5000\r\n30000\r\n30000\r\n");
    Start();
    EXPECT_EQ(TRect(Form.WinLeft, Form.WinTop, Form.WinLeft + Form.WinWidth, Form.WinTop + Form.WinHeight), Area);

    struct TCase {
        int32_t Left, Top, Width, Height;
        TRect Expected;
    };
    // The last two cases hold the extremes: a left edge of INT32_MAX plus a width of INT32_MAX
    // does not fit in 32 bits, yet must end as the whole area. A width of -5 and a height of 0
    // become 1 by 1, which puts the top at Bottom - 1 when the stored top is far below.
    const TCase Cases[] = {
        {Area.Left + 10, Area.Top + 8, 300, 200, TRect(Area.Left + 10, Area.Top + 8, Area.Left + 310, Area.Top + 208)},
        // Off to the right and below: moved back, size kept, the title bar on screen.
        {Area.Right + 5000, Area.Bottom + 50, 300, 200,
         TRect(Area.Right - 300, Area.Bottom - 200, Area.Right, Area.Bottom)},
        {Area.Left - 250, Area.Top - 100, 300, 200, TRect(Area.Left, Area.Top, Area.Left + 300, Area.Top + 200)},
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, Area},
        {INT32_MIN, INT32_MAX, -5, 0, TRect(Area.Left, Area.Bottom - 1, Area.Left + 1, Area.Bottom)},
    };
    for (const TCase& C : Cases) {
        Form.WinLeft = C.Left;
        Form.WinTop = C.Top;
        Form.WinWidth = C.Width;
        Form.WinHeight = C.Height;
        KeepWindowOnScreen(Form);
        EXPECT_EQ(TRect(Form.WinLeft, Form.WinTop, Form.WinLeft + Form.WinWidth, Form.WinTop + Form.WinHeight),
                  C.Expected)
            << C.Left << "," << C.Top << " " << C.Width << "x" << C.Height;
    }
}

TEST_F(StartSettings, ASubFolderThatCannotBeMadeIsReportedOnceAndTheRestGoesOn) {
    // A plain file with the folder's name makes the mkdir fail, also for a user to whom
    // permissions do not apply.
    WriteBytes(Path("SlideShow"), "in the way");
    WriteBytes(Path("FldrList.Ini"), "/pics - BMP Formats - 2\r\n");
    Start();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find(Path("SlideShow")), std::string::npos) << Reports[0];
    for (const char* Sub : {"BackUpOrganizer", "Temp", "Pictures"})
        EXPECT_TRUE(DirectoryExists(Path(Sub))) << Sub;
    // The folder list is still loaded after the failed folder.
    EXPECT_EQ(FolderList.Count(), 1);
}

// The first start makes the user's folder with its missing parents, private to the user, and
// writes Options.INI into it.
TEST_F(StartSettings, AMissingUsersFolderIsMadeWithItsParents) {
    const std::string User = Path("data/lumivex");
    EXPECT_FALSE(Start(User));
    EXPECT_TRUE(Reports.empty());
    struct stat St {};
    ASSERT_EQ(::stat(User.c_str(), &St), 0);
    // The mask drops the file type bits and leaves the permissions: the owner alone may read,
    // write and enter.
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    EXPECT_TRUE(FileExists(User + "/Options.INI"));
    EXPECT_TRUE(DirectoryExists(User + "/Temp"));
    EXPECT_EQ(Form.StartFolder, User);
}

TEST_F(StartSettings, AUsersFolderThatCannotBeMadeIsReportedOnce) {
    WriteBytes(Path("data"), "a file in the way");
    Start(Path("data/lumivex"));
    // One report stands for the whole failure; the subfolders and Options.INI, which cannot be
    // made either, add none of their own.
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find(Path("data/lumivex")), std::string::npos) << Reports[0];
}

TEST_F(StartSettings, ProgramFilesAreFoundWithoutRegardToCase) {
    ASSERT_TRUE(QDir().mkdir(Dir.filePath("pictures")));
    WriteBytes(Path("options.ini"), "/elsewhere\r\n");
    // The slash at the end is dropped from UserFolder, while TempFolder carries one. A name found
    // on disk is used as spelt there, as options.ini is; Colors.Ini and Temp do not exist yet and
    // get the program's spelling.
    const TUserPaths Paths = UserPaths(Folder() + "/");
    EXPECT_EQ(Paths.UserFolder, Folder());
    EXPECT_EQ(Paths.SettingsFile, Path("options.ini"));
    EXPECT_EQ(Paths.ColorsFile, Path("Colors.Ini"));
    EXPECT_EQ(Paths.TempFolder, Path("Temp/"));
    EXPECT_TRUE(Start());
    EXPECT_EQ(Form.StartFolder, "/elsewhere");
    // The existing "pictures" was taken as the folder, so no second one was made beside it. This
    // check needs a file system that tells the two spellings apart.
    EXPECT_FALSE(DirectoryExists(Path("Pictures")));
}

} // namespace
