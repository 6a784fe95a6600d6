// How a save treats the file it replaces: links, owner and mode, hard links, read-only files,
// what the rule for writing refuses, long names and the temporaries of killed saves; a BMP,
// written as it streams, against the same file made in memory.
#include "PixTestSupport.h"
#include "../../support/BoundSocket.h"
#include "../../support/SystemTestSupport.h"
#include "../../support/WriteRefused.h"

#include "platform/pix/PixFile.h"
#include "platform/pix/PixStatus.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SystemErrors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>

namespace PixSaveFileTest {

namespace fs = std::filesystem;

int32_t SavePng(const std::string& Name, int32_t Width) {
    TBitmapHandleRecord B = PixTestBitmap(Width, 2, 24);
    const int32_t Code = Pix_SaveBitmap(Name, &B, FILE_PNG, 0, 0, nullptr);
    Pix_FreeBitmap(&B);
    return Code;
}

int32_t WidthOf(const std::string& Name) {
    FILEINFO Info{};
    Info.uStructSize = sizeof(Info);
    return Pix_FileInfo(Name, &Info, sizeof(Info), 0, nullptr) == PIX_SUCCESS ? Info.Width : 0;
}

struct stat StatOf(const std::string& Name) {
    struct stat St {};
    EXPECT_EQ(::lstat(Name.c_str(), &St), 0) << Name;
    return St;
}

TEST(PixSaveFile, SaveThroughALinkKeepsTheLinkOwnerAndMode) {
    TPixTempDir Dir;
    const std::string Real = Dir.Path("real.png"), Link = Dir.Path("link.png");
    ASSERT_EQ(SavePng(Real, 3), PIX_SUCCESS);
    ASSERT_EQ(::chmod(Real.c_str(), 0640), 0);
    if (RunningAsRoot()) {
        ASSERT_EQ(::chown(Real.c_str(), OtherUid, OtherGid), 0);
    }
    fs::create_symlink("real.png", Link);
    ASSERT_EQ(SavePng(Link, 5), PIX_SUCCESS);
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(WidthOf(Real), 5);
    EXPECT_EQ(StatOf(Real).st_mode & 07777, 0640u);
    if (RunningAsRoot()) {
        EXPECT_EQ(StatOf(Real).st_uid, OtherUid);
    }
}

TEST(PixSaveFile, HardLinkedPictureIsWrittenInPlace) {
    TPixTempDir Dir;
    const std::string A = Dir.Path("a.png"), B = Dir.Path("b.png");
    ASSERT_EQ(SavePng(A, 3), PIX_SUCCESS);
    ASSERT_EQ(::link(A.c_str(), B.c_str()), 0);
    ASSERT_EQ(SavePng(A, 7), PIX_SUCCESS);
    EXPECT_EQ(WidthOf(B), 7);
    EXPECT_EQ(StatOf(A).st_ino, StatOf(B).st_ino);
    ASSERT_EQ(SavePng(B, 2), PIX_SUCCESS); // a shorter file leaves no tail of the longer one
    EXPECT_EQ(WidthOf(A), 2);
    EXPECT_EQ(fs::file_size(A), PixReadFile(B).size());
}

// Whatever takes a hard-linked picture's name between its look and its write in place (another
// file, a link, nothing) is told as a name that changed while it was written, and left as it is;
// the picture's other name keeps the old picture.
TEST(PixSaveFile, ANameSwappedBeforeTheWriteInPlaceIsToldAndLeft) {
    const struct {
        const char* Name;
        void (*Swap)(const std::string& Picture, const std::string& Other);
    } Swaps[] = {
        {"another file", [](const std::string& Picture, const std::string& Other) { fs::rename(Other, Picture); }},
        {"a link", [](const std::string& Picture, const std::string& Other) {
             fs::remove(Picture);
             fs::create_symlink(Other, Picture);
         }},
        {"nothing", [](const std::string& Picture, const std::string&) { fs::remove(Picture); }},
    };
    for (const auto& Swap : Swaps) {
        SCOPED_TRACE(Swap.Name);
        TPixTempDir Dir;
        const std::string A = Dir.Path("a.png"), B = Dir.Path("b.png"), Other = Dir.Path("other");
        ASSERT_EQ(SavePng(A, 3), PIX_SUCCESS);
        ASSERT_EQ(::link(A.c_str(), B.c_str()), 0);
        PixWriteFile(Other, "other");
        const std::string Before = PixReadFile(B);
        ReplaceSeam = [&](const std::string& Name) {
            if (Name == A) Swap.Swap(A, Other);
        };
        try {
            SavePng(A, 7);
            ADD_FAILURE() << "the save went on";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), A + " changed while it was written. Nothing was written there.");
        }
        ReplaceSeam = nullptr;
        EXPECT_EQ(PixReadFile(B), Before);
        if (fs::exists(Other)) { EXPECT_EQ(PixReadFile(Other), "other"); }
        if (fs::exists(A)) { EXPECT_EQ(PixReadFile(A), "other"); }
    }
}

// A hard link of one of the user's files, which another user may have put where others write too
// (/tmp's kind, sticky, or a shared folder), saved over as a picture: its name is replaced and the
// user's file keeps what it held. In a folder of the user's alone, the save is in place as above.
TEST(PixSaveFile, AHardLinkWhereOthersWriteIsReplacedNotWrittenInPlace) {
    const struct {
        const char* Name;
        fs::perms Mode;
        bool InPlace;
    } Folders[] = {
        {"sticky", fs::perms::all | fs::perms::sticky_bit, false},
        {"shared", fs::perms::all, false},
        {"own", fs::perms::owner_all, true},
    };
    for (const auto& Folder : Folders) {
        SCOPED_TRACE(Folder.Name);
        TPixTempDir Dir;
        const std::string Mine = Dir.Path("bashrc"), Planted = Dir.Path(std::string(Folder.Name) + "/shot.png");
        PixWriteFile(Mine, "mine");
        fs::create_directory(Dir.Path(Folder.Name));
        fs::permissions(Dir.Path(Folder.Name), Folder.Mode);
        ASSERT_EQ(::link(Mine.c_str(), Planted.c_str()), 0);
        ASSERT_EQ(SavePng(Planted, 4), PIX_SUCCESS);
        EXPECT_EQ(WidthOf(Planted), 4);
        EXPECT_EQ(PixReadFile(Mine) == "mine", !Folder.InPlace);
        EXPECT_EQ(StatOf(Mine).st_ino == StatOf(Planted).st_ino, Folder.InPlace);
    }
}

// A save leaves no temporary of its own; a file merely shaped like a killed save's temporary is
// the user's and stays (a killed save's own goes through its record, rtl/FileUtils.h).
TEST(PixSaveFile, LongNamesSaveAndLeaveNothingButTheUsersFiles) {
    TPixTempDir Dir;
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Gone).Succeeded());
    const std::string Stale = Dir.Path(".x.png.lumivex-" + std::to_string(Gone) + "-0.tmp");
    PixWriteFile(Stale, "half a picture");
    std::string LongName(251, 'p');
    LongName += ".png";
    const std::string Long = Dir.Path(LongName);
    ASSERT_EQ(SavePng(Long, 4), PIX_SUCCESS);
    EXPECT_EQ(WidthOf(Long), 4);
    EXPECT_EQ(PixReadFile(Stale), "half a picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(Long).parent_path()), {}), 2);
}

TEST(PixSaveFile, ReadOnlyPictureIsRefused) {
    SKIP_UNLESS_ROOT();
    TPixTempDir Dir;
    const std::string Name = Dir.Path("locked.png");
    ASSERT_EQ(SavePng(Name, 3), PIX_SUCCESS);
    ASSERT_EQ(::chmod(Name.c_str(), 0444), 0);
    ASSERT_EQ(::chown(Name.c_str(), OtherUid, OtherGid), 0);
    ASSERT_EQ(::chown(fs::path(Name).parent_path().c_str(), OtherUid, OtherGid), 0);
    EXPECT_TRUE(
        RunAsUser(OtherUid, OtherGid, [&] { return SavePng(Name, 6) == PIX_ERROR_FILE_READONLY ? 0 : 1; }).Succeeded());
    EXPECT_EQ(WidthOf(Name), 3);
}

// What the rule for writing refuses is raised in the rule's own words, which no code carries: a
// name that leads to no file, another user's link where others write, a name in a folder no file
// can be made in. What has the name stays as it was, and so does the user's file a link leads to.
TEST(PixSaveFile, TheRulesRefusalsAreRaisedInItsWords) {
    TPixTempDir Dir;
    const std::string Shared = Dir.Path("shared"), Mine = Dir.Path("bashrc"), Closed = Dir.Path("closed");
    const std::string Pipe = Shared + "/pipe.png", Socket = Shared + "/socket.png", Folder = Shared + "/folder.png",
                      Theirs = Shared + "/theirs.png", InClosed = Closed + "/new.png";
    fs::create_directory(Shared);
    fs::permissions(Shared, fs::perms::all);
    PixWriteFile(Mine, "mine");
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const TBoundSocket Bound(Socket);
    fs::create_directory(Folder);
    fs::create_symlink(Mine, Theirs);
    const bool GivenAway = ::lchown(Theirs.c_str(), OtherUid, OtherGid) == 0;
    fs::create_directory(Closed);
    const TWriteRefused Refused(Closed);
    const struct {
        const char* Name;
        std::string File;
        std::string Told;
        bool Ready;        // the case could be set up by whoever runs the test
        const char* Skip;  // why not
    } Cases[] = {
        {"a named pipe", Pipe, Pipe + " is a named pipe, not a file", true, ""},
        {"a socket", Socket, Socket + " is a socket, not a file", true, ""},
        {"a folder", Folder, Folder + " is a folder, not a file", true, ""},
        {"another user's link where others write", Theirs, Theirs + " is a link of another user's, not followed",
         GivenAway, "lchown needs root"},
        {"a folder the user cannot write", InClosed, Format(SFCreateError, {InClosed, SystemErrorSentence(EACCES)}),
         Refused.Refused(), WriteRefusedSkip},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (!Case.Ready) {
            std::cout << "[ SKIPPED  ] " << Case.Name << ": " << Case.Skip << "\n";
            continue;
        }
        struct stat Was {};
        const bool There = ::lstat(Case.File.c_str(), &Was) == 0;
        try {
            const int32_t Code = SavePng(Case.File, 4);
            ADD_FAILURE() << "the save ended with " << Code;
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.Message(), Case.Told);
        }
        struct stat Now {};
        ASSERT_EQ(::lstat(Case.File.c_str(), &Now) == 0, There);
        if (There) {
            EXPECT_EQ(Now.st_ino, Was.st_ino);
            EXPECT_EQ(Now.st_mode & S_IFMT, Was.st_mode & S_IFMT);
        }
    }
    EXPECT_EQ(PixReadFile(Mine), "mine");
    EXPECT_TRUE(fs::is_empty(Folder));
}

int32_t AbortAtTheEnd(int32_t Percent, void*) { return Percent >= 100 ? 0 : 1; }

// A BMP goes to its file row by row, without the file in memory: the bytes are those of the same
// picture saved to memory (red and blue changed round for pictures held in RGB order), the file
// loads back as the picture, a hard-linked file is written in place and an aborted save leaves the
// old file with no temporary beside it.
TEST(PixSaveFile, BmpWrittenAsItStreamsIsTheFileMadeInMemory) {
    const struct {
        int32_t Bits;
        int32_t Order;
    } Depths[] = {{1, ORDER_BGR}, {4, ORDER_BGR}, {8, ORDER_BGR}, {24, ORDER_BGR}, {24, ORDER_RGB}, {32, ORDER_BGR}};
    for (const auto& D : Depths)
        for (int32_t Width : {1, 2, 5, 8}) {
            SCOPED_TRACE("depth " + std::to_string(D.Bits) + " order " + std::to_string(D.Order) + " width " +
                         std::to_string(Width));
            TPixTempDir Dir;
            const std::string A = Dir.Path("a.bmp"), B = Dir.Path("b.bmp");
            TBitmapHandleRecord Picture = PixTestBitmap(Width, 3, D.Bits);
            if (D.Order == ORDER_RGB) {
                for (int32_t Y = 0; Y < Picture.Height; ++Y) {
                    uint8_t* Row = PixBitmapRow(Picture, Y);
                    for (int32_t X = 0; X < Width; ++X) std::swap(Row[3 * X], Row[3 * X + 2]);
                }
                Picture.Order = ORDER_RGB;
            }
            std::string Memory;
            ASSERT_EQ(Pix_SaveBitmapMemory(Memory, &Picture, FILE_BMP, 0, 0, nullptr), PIX_SUCCESS);
            ASSERT_EQ(Pix_SaveBitmap(A, &Picture, FILE_BMP, 0, 0, nullptr), PIX_SUCCESS);
            EXPECT_EQ(PixReadFile(A), Memory);
            TBitmapHandleRecord Back;
            ASSERT_EQ(Pix_LoadFile(A, &Back, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                                   nullptr, nullptr, nullptr, nullptr),
                      PIX_SUCCESS);
            for (int32_t Y = 0; Y < 3; ++Y)
                for (int32_t X = 0; X < Width; ++X)
                    ASSERT_EQ(PixTestPixel(Back, X, Y), PixTestPixel(Picture, X, Y)) << X << "," << Y;
            Pix_FreeBitmap(&Back);

            ASSERT_EQ(::link(A.c_str(), B.c_str()), 0);
            TBitmapHandleRecord Other = PixTestBitmap(Width + 3, 2, 24);
            ASSERT_EQ(Pix_SaveBitmap(A, &Other, FILE_BMP, 0, 0, nullptr), PIX_SUCCESS);
            EXPECT_EQ(StatOf(A).st_ino, StatOf(B).st_ino);
            EXPECT_EQ(WidthOf(B), Width + 3);

            const std::string Before = PixReadFile(A);
            STATUSCALLBACK Old = nullptr;
            void* OldUser = nullptr;
            Pix_SetStatusCallBack(AbortAtTheEnd, nullptr, &Old, &OldUser);
            EXPECT_EQ(Pix_SaveBitmap(Dir.Path("new.bmp"), &Picture, FILE_BMP, 0, 0, nullptr), PIX_ERROR_USER_ABORT);
            Pix_SetStatusCallBack(Old, OldUser, nullptr, nullptr);
            EXPECT_EQ(PixReadFile(A), Before);
            EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(A).parent_path()), {}), 2);
            Pix_FreeBitmap(&Other);
            Pix_FreeBitmap(&Picture);
        }
}

} // namespace PixSaveFileTest
