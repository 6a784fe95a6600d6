#include "app/StartSettings.h"

#include "AppTestSupport.h"
#include "app/Globals.h"
#include "app/SettingsFiles.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include <vector>

namespace {

ino_t Inode(const std::string& FileName) {
    struct stat St {};
    ::stat(FileName.c_str(), &St);
    return St.st_ino;
}

class StartSettings : public ::testing::Test {
protected:
    std::string Folder() const { return Dir.path().toStdString(); }
    std::string Path(const std::string& Name) const { return Folder() + "/" + Name; }
    bool Start() {
        return LoadStartSettings(UserPaths(Folder()), Form, G, FolderList,
                                 [this](const std::string& Message) { Reports.push_back(Message); });
    }

    QTemporaryDir Dir;
    TMainFormSettings Form;
    TGlobals G;
    TStringList FolderList;
    std::vector<std::string> Reports;
};

TEST_F(StartSettings, FirstStartInAnEmptyUsersFolder) {
    EXPECT_FALSE(Start());
    for (const char* Sub : {"BackUpOrganizer", "SlideShow", "Temp", "Pictures"})
        EXPECT_TRUE(DirectoryExists(Path(Sub))) << Sub;
    EXPECT_FALSE(DirectoryExists(Path("Help")));
    EXPECT_EQ(ReadBytes(Path("Options.INI")),
              Folder() + "\r\n\r\n85\r\n8\r\n561\r\n711\r\n0\r\n"
                         " 2.20000000000000E+0000\r\n 2.20000000000000E+0000\r\n8\r\n"
                         "500\r\n100\r\n400\r\n600\r\n9\r\n\r\n\r\n\r\n\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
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

TEST_F(StartSettings, ASettingsFileNotReadWholeIsKeptBesideTheNewOne) {
    const std::string Old = "/pics\r\n/pics/a.jpg\r\n-40\r\n-2\r\n300\r\n400\r\n3\r\n1.0\r\nbad\r\n8\r\n";
    WriteBytes(Path("Options.INI"), Old);
    WriteBytes(Path("Colors.Ini"), "255\r\n");
    EXPECT_FALSE(Start());
    EXPECT_EQ(ReadBytes(Path("Options.INI.bak")), Old);
    // The settings in force: what was read before the bad line, the window kept on screen.
    EXPECT_EQ(ReadBytes(Path("Options.INI")),
              "/pics\r\n/pics/a.jpg\r\n0\r\n0\r\n300\r\n400\r\n3\r\n 1.00000000000000E+0000\r\n"
              " 2.20000000000000E+0000\r\n8\r\n500\r\n100\r\n400\r\n600\r\n9\r\n\r\n\r\n\r\n\r\nFALSE\r\nFALSE\r\nFALSE\r\n");
    EXPECT_EQ(G.MainColor, 0xFF);
    EXPECT_EQ(G.MainTextColor, 0);
}

TEST_F(StartSettings, TheStoredWindowComesBackInsideTheWorkArea) {
    const QRect Q = QGuiApplication::primaryScreen()->availableGeometry();
    const TRect Area(Q.left(), Q.top(), Q.right() + 1, Q.bottom() + 1);
    WriteBytes(Path("Options.INI"), "/pics\r\n\r\n-5000\r\n-5000\r\n30000\r\n30000\r\n");
    Start();
    EXPECT_EQ(TRect(Form.WinLeft, Form.WinTop, Form.WinLeft + Form.WinWidth, Form.WinTop + Form.WinHeight), Area);

    struct TCase {
        int32_t Left, Top, Width, Height;
        TRect Expected;
    };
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

TEST_F(StartSettings, AnUnreadFileThatCannotBeBackedUpIsNotWrittenOver) {
    WriteBytes(Path("Options.INI"), "/pics\r\n\r\nbad\r\n");
    ASSERT_TRUE(QDir().mkdir(Dir.filePath("Options.INI.bak")));
    EXPECT_FALSE(Start());
    EXPECT_EQ(ReadBytes(Path("Options.INI")), "/pics\r\n\r\nbad\r\n");
}

TEST_F(StartSettings, ASubFolderThatCannotBeMadeIsReportedOnceAndTheRestGoesOn) {
    WriteBytes(Path("SlideShow"), "in the way");
    WriteBytes(Path("FldrList.Ini"), "/pics - BMP Formats - 2\r\n");
    Start();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find(Path("SlideShow")), std::string::npos) << Reports[0];
    for (const char* Sub : {"BackUpOrganizer", "Temp", "Pictures"})
        EXPECT_TRUE(DirectoryExists(Path(Sub))) << Sub;
    EXPECT_EQ(FolderList.Count(), 1);
}

// The first start makes the user's folder with its missing parents, private to the user, and
// writes Options.INI into it.
TEST_F(StartSettings, AMissingUsersFolderIsMadeWithItsParents) {
    const std::string User = Path("data/lumivex");
    EXPECT_FALSE(LoadStartSettings(UserPaths(User), Form, G, FolderList,
                                   [this](const std::string& Message) { Reports.push_back(Message); }));
    EXPECT_TRUE(Reports.empty());
    struct stat St {};
    ASSERT_EQ(::stat(User.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    EXPECT_TRUE(FileExists(User + "/Options.INI"));
    EXPECT_TRUE(DirectoryExists(User + "/Temp"));
    EXPECT_EQ(Form.StartFolder, User);
}

TEST_F(StartSettings, AUsersFolderThatCannotBeMadeIsReportedOnce) {
    WriteBytes(Path("data"), "a file in the way");
    LoadStartSettings(UserPaths(Path("data/lumivex")), Form, G, FolderList,
                      [this](const std::string& Message) { Reports.push_back(Message); });
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_NE(Reports[0].find(Path("data/lumivex")), std::string::npos) << Reports[0];
}

TEST_F(StartSettings, ProgramFilesAreFoundWithoutRegardToCase) {
    ASSERT_TRUE(QDir().mkdir(Dir.filePath("pictures")));
    WriteBytes(Path("options.ini"), "/elsewhere\r\n");
    const TUserPaths Paths = UserPaths(Folder() + "/");
    EXPECT_EQ(Paths.UserFolder, Folder());
    EXPECT_EQ(Paths.SettingsFile, Path("options.ini"));
    EXPECT_EQ(Paths.ColorsFile, Path("Colors.Ini"));
    EXPECT_EQ(Paths.TempFolder, Path("Temp/"));
    EXPECT_TRUE(Start());
    EXPECT_EQ(Form.StartFolder, "/elsewhere");
    EXPECT_FALSE(DirectoryExists(Path("Pictures")));
}

} // namespace
