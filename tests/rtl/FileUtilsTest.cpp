/*
 * Exercises the file helpers on a real temporary folder: masks, path texts, listings, copies,
 * moves, and writes that fill a temporary before it takes the target's place. Most tests build a
 * small tree through Path, call a helper, and then check its result along with contents, modes and
 * the number of entries, where a forgotten temporary shows up as one entry too many. Tests about
 * killed writers and ended runs fork child processes and find the records of temporaries under the
 * folder named by LUMIVEX_HOME. The umask, the current folder and that variable belong to the
 * whole process, so a test that changes one puts it back.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "../support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "TempFolder.h"
#include "../support/SystemTestSupport.h"

using FileUtilsTest = TTempFolderTest;

TEST(MatchesMaskTest, Table) {
    const struct {
        const char* Name;
        const char* Mask;
        bool Matches;
    } Cases[] = {
        {"photo.jpg", "*.jpg", true},
        {"PHOTO.JPG", "*.jpg", true},
        {"photo.jpeg", "*.jpg", false},
        {"photo.jpg", "*.JP?", true},
        {"photo.jp", "*.jp?", false},
        {"a", "?", true},
        {"ab", "?", false},
        {"", "*", true},
        {"", "?", false},
        {"readme", "*.*", true},
        {"archive.tar.gz", "*.gz", true},
        {"archive.tar.gz", "*.tar", false},
        {"abcabd", "*abd", true},
        {"aaaa", "*a*a*a*a*", true},
        {"aaa", "*a*a*a*a*", false},
        {"IMG_0001.png", "img_????.PNG", true},
        {"\xC3\xA9t\xC3\xA9.txt", "?t?.txt", true},
        {"\xC3\xA9t\xC3\xA9.txt", "??t??.txt", false},
        {"file", "file*", true},
        {"file", "fil", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MatchesMask(C.Name, C.Mask), C.Matches) << C.Name << " ~ " << C.Mask;
}

TEST(PathTest, PartsAndJoins) {
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("c.txt"), "");
    EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
    // The slash of the root is kept, since without it the folder would become an empty text.
    EXPECT_EQ(ExtractFileDir("/c.txt"), "/");
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
    EXPECT_EQ(ExtractFileExt("/a/b.d/c.tar.gz"), ".gz");
    // Only the last part of the path is searched for a dot, so the one in the folder "b.d" does
    // not count.
    EXPECT_EQ(ExtractFileExt("/a/b.d/c"), "");
    EXPECT_EQ(ExtractFileDrive("/a/b"), "");
    EXPECT_EQ(ChangeFileExt("/a/b.d/c.txt", ".bak"), "/a/b.d/c.bak");
    EXPECT_EQ(ChangeFileExt("/a/b.d/c", ".bak"), "/a/b.d/c.bak");
    EXPECT_EQ(ChangeFileExt("c.txt", ""), "c");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    // The second part is always taken as relative to the first: its leading separator is dropped
    // and backslashes become slashes.
    EXPECT_EQ(JoinPath("/prog", "\\Options.INI"), "/prog/Options.INI");
    EXPECT_EQ(JoinPath("/prog/", "Bmps\\a.bmp"), "/prog/Bmps/a.bmp");
    EXPECT_EQ(JoinPath("/prog", "Help/x.htm"), "/prog/Help/x.htm");
    // An empty first part adds no slash, which would turn a relative path into one from the root.
    EXPECT_EQ(JoinPath("", "a\\b"), "a/b");
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(ExpandFileName("x/y"), GetCurrentDir() + "/x/y");
    EXPECT_EQ(ExpandFileName("."), GetCurrentDir());
}

TEST_F(FileUtilsTest, FilesAndFolders) {
    const std::string Deep = Path("x/y/z");
    EXPECT_FALSE(DirectoryExists(Deep));
    EXPECT_TRUE(ForceDirectories(Deep));
    EXPECT_TRUE(DirectoryExists(Deep));
    EXPECT_FALSE(FileExists(Deep));
    // False here means that the folder was there already, whereas ForceDirectories is about the
    // whole chain of folders.
    EXPECT_FALSE(CreateDir(Deep));
    EXPECT_TRUE(CreateDir(Path("x/w")));
    EXPECT_TRUE(RemoveDir(Path("x/w")));
    // The folder still holds "y/z", and RemoveDir does not remove contents.
    EXPECT_FALSE(RemoveDir(Path("x")));

    const std::string File = Path("x/f.bin");
    EXPECT_EQ(FileAge(File), -1);
    EXPECT_EQ(GetFileSize64(File), -1);
    AtomicWriteFile(File, "12345");
    EXPECT_TRUE(FileExists(File));
    EXPECT_EQ(GetFileSize64(File), 5);
    EXPECT_GT(FileAge(File), 1000000000);
    // A folder gives -1 just as a missing file does, so -1 alone does not prove that the name is
    // free.
    EXPECT_EQ(FileAge(Path("x")), -1);
    EXPECT_TRUE(DeleteFile(File));
    EXPECT_FALSE(DeleteFile(File));
}

TEST_F(FileUtilsTest, RenameAndMoveNeverReplace) {
    AtomicWriteFile(Path("a"), "A");
    AtomicWriteFile(Path("b"), "B");
    // RenameNoReplace returns an errno value, with 0 for success, while MoveFile answers only true
    // or false. Testing the first like a bool would turn its meaning round.
    EXPECT_EQ(RenameNoReplace(Path("a"), Path("b")), EEXIST);
    EXPECT_FALSE(MoveFile(Path("a"), Path("b")));
    EXPECT_EQ(Slurp(Path("a")), "A");
    EXPECT_EQ(Slurp(Path("b")), "B");
    EXPECT_EQ(RenameNoReplace(Path("a"), Path("c")), 0);
    EXPECT_FALSE(FileExists(Path("a")));
    EXPECT_TRUE(MoveFile(Path("c"), Path("d")));
    EXPECT_EQ(Slurp(Path("d")), "A");
    EXPECT_EQ(RenameNoReplace(Path("missing"), Path("e")), ENOENT);
}

TEST_F(FileUtilsTest, CopyFileFailIfExistsOrReplace) {
    AtomicWriteFile(Path("src"), "new");
    ::chmod(Path("src").c_str(), 0640);
    AtomicWriteFile(Path("dst"), "old");
    // The last argument true means to fail if the target exists, so the old contents must survive.
    EXPECT_FALSE(CopyFile(Path("src"), Path("dst"), true));
    EXPECT_EQ(Slurp(Path("dst")), "old");
    EXPECT_TRUE(CopyFile(Path("src"), Path("dst"), false));
    EXPECT_EQ(Slurp(Path("dst")), "new");
    EXPECT_TRUE(CopyFile(Path("src"), Path("fresh"), true));
    struct stat St;
    ASSERT_EQ(::stat(Path("fresh").c_str(), &St), 0);
    // The copy takes the permission bits of its source, 0640, and in the next check its time as
    // well.
    EXPECT_EQ(St.st_mode & 0777, 0640u);
    EXPECT_EQ(FileAge(Path("fresh")), FileAge(Path("src")));
    EXPECT_FALSE(CopyFile(Path("missing"), Path("other"), false));
    // The three entries are "src", "dst" and "fresh": the failed copy left neither "other" nor a
    // temporary.
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileUtilsTest, FindFirstFindNext) {
    ForceDirectories(Path("Sub"));
    AtomicWriteFile(Path("one.JPG"), "123");
    AtomicWriteFile(Path("two.jpg"), "");
    AtomicWriteFile(Path(".hidden.jpg"), "");
    AtomicWriteFile(Path("three.png"), "");
    ::symlink("one.JPG", Path("link.jpg").c_str());
    // Runs a whole search and gathers the names in a set, because a folder is listed in no fixed
    // order. FindFirst and FindNext return 0 while there is an entry; any other value ends the
    // loop. The checks inside run for whichever of the known names the mask lets through.
    const auto Find = [&](const std::string& Mask, int Attr) {
        std::set<std::string> Names;
        TSearchRec F;
        for (int R = FindFirst(Path(Mask), Attr, F); R == 0; R = FindNext(F)) {
            Names.insert(F.Name);
            if (F.Name == "one.JPG") {
                EXPECT_EQ(F.Size, 3);
                EXPECT_EQ(F.Attr & (faDirectory | faHidden | faSymLink), 0);
                EXPECT_EQ(F.Time, FileAge(Path("one.JPG")));
            }
            if (F.Name == "link.jpg") {
                EXPECT_EQ(F.Attr & faSymLink, faSymLink);
                // The size is that of the file the link leads to, 3 bytes; the link's own size
                // would be the 7 characters of "one.JPG".
                EXPECT_EQ(F.Size, 3);
            }
            if (F.Name == "Sub") {
                EXPECT_EQ(F.Attr & faDirectory, faDirectory);
            }
            if (F.Name == ".hidden.jpg") {
                EXPECT_EQ(F.Attr & faHidden, faHidden);
            }
        }
        FindClose(F);
        return Names;
    };
    using TNames = std::set<std::string>;
    // The attributes add kinds of entries to the plain files and do not narrow the search. With 0
    // the hidden file and the folder stay out; faAnyFile lets the hidden one in; faDirectory adds
    // "Sub" to the files, without "." and "..".
    EXPECT_EQ(Find("*.jpg", 0), (TNames{"one.JPG", "two.jpg", "link.jpg"}));
    EXPECT_EQ(Find("*.jpg", faAnyFile), (TNames{"one.JPG", "two.jpg", "link.jpg", ".hidden.jpg"}));
    EXPECT_EQ(Find("*", faDirectory), (TNames{"one.JPG", "two.jpg", "link.jpg", "three.png", "Sub"}));
    EXPECT_EQ(Find("*.gif", faAnyFile), TNames{});
    TSearchRec F;
    // A missing folder and a mask that nothing matches give the same ENOENT.
    EXPECT_EQ(FindFirst(Path("nofolder/*"), faAnyFile, F), ENOENT);
    EXPECT_EQ(FindFirst(Path("*.gif"), faAnyFile, F), ENOENT);
}

TEST_F(FileUtilsTest, FindFileNoCase) {
    ForceDirectories(Path("Bmps/Small"));
    AtomicWriteFile(Path("Bmps/Small/Arrow.BMP"), "");
    AtomicWriteFile(Path("Options.INI"), "");
    EXPECT_EQ(FindFileNoCase(Dir, "options.ini"), Path("Options.INI"));
    // Each part of the path is matched without regard to case, and the result carries the spelling
    // found on disk.
    EXPECT_EQ(FindFileNoCase(Dir, "BMPS\\small\\arrow.bmp"), Path("Bmps/Small/Arrow.BMP"));
    EXPECT_EQ(FindFileNoCase(Dir + "/", "bmps/SMALL"), Path("Bmps/Small"));
    EXPECT_EQ(FindFileNoCase(Dir, "missing.ini"), "");
    // "Options.INI" is a file, so nothing can lie beneath it, and the answer is empty as for a
    // missing name.
    EXPECT_EQ(FindFileNoCase(Dir, "options.ini/x"), "");
    // Names written as on disk, with any separators; the exact one of two names differing in case.
    AtomicWriteFile(Path("Bmps/small"), "");
    EXPECT_EQ(FindFileNoCase(Dir, "\\Bmps\\Small\\Arrow.BMP"), Path("Bmps/Small/Arrow.BMP"));
    EXPECT_EQ(FindFileNoCase(Dir, "Bmps//Small/"), Path("Bmps/Small"));
    // Both the folder "Small" and the file "small" now fit when case is ignored; the exact
    // spelling decides.
    EXPECT_EQ(FindFileNoCase(Dir, "Bmps/small"), Path("Bmps/small"));
    EXPECT_EQ(FindFileNoCase(Dir, ""), Dir);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndKeepsMode) {
    const std::string File = Path("settings.ini");
    AtomicWriteFile(File, "first");
    ::chmod(File.c_str(), 0600);
    // The callback may write in pieces; the target changes only once the callback has returned.
    AtomicWriteFile(File, [](TStream& S) {
        S.WriteBuffer("sec", 3);
        S.WriteBuffer("ond", 3);
    });
    EXPECT_EQ(Slurp(File), "second");
    struct stat St;
    ASSERT_EQ(::stat(File.c_str(), &St), 0);
    // The contents arrive in a new file, so the old file's mode has to be carried over to it on
    // purpose.
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    EXPECT_EQ(EntryCount(), 1u);

    ForceDirectories(Path("real"));
    AtomicWriteFile(Path("real/target.ini"), "target");
    ::symlink("real/target.ini", Path("link.ini").c_str());
    // Renaming a temporary over the link itself would leave a plain file there and the target
    // unchanged, so the link has to be resolved first.
    AtomicWriteFile(Path("link.ini"), "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ini")));
    EXPECT_EQ(Slurp(Path("real/target.ini")), "through the link");
}

TEST_F(FileUtilsTest, InterruptedAtomicWriteLeavesOldFileAndNoTemporary) {
    const std::string File = Path("settings.ini");
    AtomicWriteFile(File, "old contents");
    // The exception from the callback reaches the caller with its own type, and the bytes already
    // written go away with the temporary.
    EXPECT_THROW(AtomicWriteFile(File,
                                 [](TStream& S) {
                                     S.WriteBuffer("half of the new", 15);
                                     throw EAbort("interrupted");
                                 }),
                 EAbort);
    EXPECT_EQ(Slurp(File), "old contents");
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_THROW(AtomicWriteFile(Path("no/such/folder/file"), "x"), EInOutError);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileUtilsTest, CurrentDir) {
    const std::string Old = GetCurrentDir();
    EXPECT_TRUE(SetCurrentDir(Dir));
    // Both sides are made canonical because the system reports the current folder with links
    // resolved, while Dir may be spelled through one.
    EXPECT_EQ(std::filesystem::canonical(GetCurrentDir()), std::filesystem::canonical(Dir));
    EXPECT_FALSE(SetCurrentDir(Path("missing")));
    EXPECT_TRUE(SetCurrentDir(Old));
}

TEST_F(FileUtilsTest, MoveFileAcrossFileSystemsCopiesThenDeletes) {
    struct stat Here, Shm;
    // A rename cannot cross file systems, so the copying path is reached only if the two device
    // numbers differ.
    if (::stat(Dir.c_str(), &Here) != 0 || ::stat("/dev/shm", &Shm) != 0 || Here.st_dev == Shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The process id keeps runs that go on at the same time from sharing this file, which lies
    // outside the test's own folder.
    const std::string Source = "/dev/shm/lumivex-move-" + std::to_string(::getpid());
    AtomicWriteFile(Source, "moved");
    AtomicWriteFile(Path("taken"), "kept");
    EXPECT_FALSE(MoveFile(Source, Path("taken")));
    EXPECT_EQ(Slurp(Path("taken")), "kept");
    // The source may be deleted only after the copy has succeeded, so a refused move must leave it
    // in place.
    EXPECT_TRUE(FileExists(Source));
    EXPECT_TRUE(MoveFile(Source, Path("moved")));
    EXPECT_EQ(Slurp(Path("moved")), "moved");
    EXPECT_FALSE(FileExists(Source));
    EXPECT_EQ(EntryCount(), 2u);
    // Matters only if the move failed; after a good move the file is gone already and the call
    // just returns false.
    DeleteFile(Source);
}

// A move the user agreed to replace with: refused with EEXIST until then, and then done in one
// step, across file systems too (the finished copy renamed over the old file).
TEST_F(FileUtilsTest, MoveFileOrRaiseReplacesOnlyWhenAsked) {
    struct stat Shm;
    const bool Across = ::stat("/dev/shm", &Shm) == 0;
    // The first source lies beside the target, so a plain rename will do; the second may be on
    // another file system and need a copy.
    for (const std::string& Source : {Path("here"), "/dev/shm/lumivex-replace-" + std::to_string(::getpid())}) {
        if (Source.rfind("/dev/shm", 0) == 0 && !Across) continue;
        SCOPED_TRACE(Source);
        AtomicWriteFile(Source, "moved");
        AtomicWriteFile(Path("taken"), "kept");
        try {
            MoveFileOrRaise(Source, Path("taken"), false);
            ADD_FAILURE() << "replaced without being asked";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.ErrorCode, EEXIST);
        }
        EXPECT_EQ(Slurp(Path("taken")), "kept");
        MoveFileOrRaise(Source, Path("taken"), true);
        EXPECT_EQ(Slurp(Path("taken")), "moved");
        EXPECT_FALSE(FileExists(Source));
        EXPECT_EQ(EntryCount(), 1u);
        // Clears the folder, so that the count of one entry also holds in the second round.
        DeleteFile(Path("taken"));
    }
}

// Reads the entry itself and not what a link leads to. The mask 07777 keeps the set-user-ID,
// set-group-ID and sticky bits beside the nine permission bits. If lstat fails, the check is
// reported and the zeroed St gives 0.
mode_t ModeOf(const std::string& File) {
    struct stat St {};
    EXPECT_EQ(::lstat(File.c_str(), &St), 0) << File;
    return St.st_mode & 07777;
}

// After a failed lstat this returns 0, which is also root's id, so the reported failure is what
// tells the two apart.
uid_t OwnerOf(const std::string& File) {
    struct stat St {};
    EXPECT_EQ(::lstat(File.c_str(), &St), 0) << File;
    return St.st_uid;
}

TEST_F(FileUtilsTest, UmaskIsReadWithoutChangingIt) {
    // The system call umask can be read only by setting a new value, which is why an ordinary read
    // could disturb other threads.
    const mode_t Old = ::umask(027);
    EXPECT_EQ(CurrentUmask(), 027u);
    // Does two things at once: it puts the old mask back and returns the one in force, which shows
    // that CurrentUmask left 027 alone.
    EXPECT_EQ(::umask(Old), 027u);
}

// A set-user-ID program of one user copied by another must not become the copier's
// set-user-ID program; root keeps the owner and with it the bits.
TEST_F(FileUtilsTest, CopyKeepsSetIdBitsOnlyWithTheOwner) {
    SKIP_UNLESS_ROOT();
    const std::string Program = Path("program");
    AtomicWriteFile(Program, "#!/bin/sh\n");
    ASSERT_EQ(::chown(Program.c_str(), OtherUid + 1, OtherGid + 1), 0);
    // The mode is set after the owner, because on Linux a change of owner clears the set-ID bits
    // of an executable.
    ASSERT_EQ(::chmod(Program.c_str(), 06755), 0);
    // The other user needs to own the folder to be able to create the copy in it.
    ASSERT_EQ(::chown(Dir.c_str(), OtherUid, OtherGid), 0);

    EXPECT_TRUE(RunAsUser(OtherUid, OtherGid, [&] {
                    ::umask(027);
                    return CopyFile(Program, Path("copied"), true) ? 0 : 1;
                }).Succeeded());
    EXPECT_EQ(OwnerOf(Path("copied")), OtherUid);
    // Without the owner the 06000 bits go, leaving 0755, and the umask 027 takes that down to
    // 0750.
    EXPECT_EQ(ModeOf(Path("copied")), 0750u);

    const mode_t Old = ::umask(022);
    EXPECT_TRUE(CopyFile(Program, Path("by root"), true));
    ::umask(Old);
    // Root can give the copy the source's owner, so the set-ID bits still stand for the same user
    // and may stay.
    EXPECT_EQ(OwnerOf(Path("by root")), OtherUid + 1);
    EXPECT_EQ(ModeOf(Path("by root")), 06755u);
}

TEST_F(FileUtilsTest, AtomicWriteKeepsAPrivateFilePrivateAndItsOwner) {
    const std::string File = Path("secret.ini");
    AtomicWriteFile(File, "old");
    ASSERT_EQ(::chmod(File.c_str(), 0600), 0);
    const bool Root = RunningAsRoot();
    // Only root can give a file to another user, so the owner is checked just in that case.
    if (Root) {
        ASSERT_EQ(::chown(File.c_str(), OtherUid, OtherGid), 0);
    }
    std::vector<mode_t> TempModes;
    // Looks at the folder from inside the write, before any contents go in, to catch the
    // temporary's mode while it is still there.
    AtomicWriteFile(File, [&](TStream& S) {
        for (const auto& E : std::filesystem::directory_iterator(Dir))
            if (E.path().filename() != "secret.ini") TempModes.push_back(ModeOf(E.path().string()));
        S.WriteBuffer("new", 3);
    });
    // Exactly one temporary, already at 0600: a wider mode narrowed later would let others open
    // the private contents in between.
    EXPECT_EQ(TempModes, std::vector<mode_t>{0600u});
    EXPECT_EQ(Slurp(File), "new");
    EXPECT_EQ(ModeOf(File), 0600u);
    if (Root) {
        EXPECT_EQ(OwnerOf(File), OtherUid);
    }
}

TEST_F(FileUtilsTest, AtomicWriteRefusesAFileTheUserMayNotWrite) {
    SKIP_UNLESS_ROOT();
    const std::string File = Path("locked.ini");
    AtomicWriteFile(File, "kept");
    ASSERT_EQ(::chmod(File.c_str(), 0444), 0);
    ASSERT_EQ(::chown(File.c_str(), OtherUid, OtherGid), 0);
    // Owning the folder is enough to rename something over the locked file, so the refusal must
    // come from a look at the file itself and not from the rename.
    ASSERT_EQ(::chown(Dir.c_str(), OtherUid, OtherGid), 0);
    EXPECT_TRUE(RunAsUser(OtherUid, OtherGid, [&] {
                    try {
                        AtomicWriteFile(File, "replaced");
                    } catch (const EInOutError& E) {
                        // The child reports by its exit code: 0 for the expected EACCES, 2 for
                        // another error, 1 if the write went through.
                        return E.ErrorCode == EACCES ? 0 : 2;
                    }
                    return 1;
                }).Succeeded());
    EXPECT_EQ(Slurp(File), "kept");
    EXPECT_EQ(EntryCount(), 1u);
}

// A writer in a child process that stays inside its write of Path (its temporary made) until
// it is killed.
class TWriterInside {
public:
    // Returns once the child is inside its write, or has failed to get there. The child sends one
    // byte through the pipe from within the callback, and the parent waits to read it. Call Inside
    // before relying on the temporary.
    explicit TWriterInside(const std::string& Path) {
        int Pipe[2];
        if (::pipe(Pipe) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(Pipe[0]);
            AtomicWriteFile(Path, [&](TStream& S) {
                S.WriteBuffer("x", 1);
                // By this point the temporary exists and holds a byte; pause then keeps the
                // callback from returning, so the target is never replaced.
                if (::write(Pipe[1], "-", 1) == 1) ::pause();
            });
            ::_exit(0);
        }
        ::close(Pipe[1]);
        char Byte;
        // The parent has closed its own writing end, so if the child dies early, read returns 0
        // instead of waiting for ever.
        FInside = FPid > 0 && ::read(Pipe[0], &Byte, 1) == 1;
        ::close(Pipe[0]);
    }
    ~TWriterInside() { Kill(); }
    bool Inside() const { return FInside; }
    // SIGKILL cannot be caught, so the child has no chance to clean up. Waiting for it makes sure
    // that it is gone before the caller looks for leftovers. Setting FPid to 0 lets the destructor
    // call this again without harm, and a failed fork (-1) is skipped as well.
    void Kill() {
        if (FPid <= 0) return;
        ::kill(FPid, SIGKILL);
        ChildProcess::Wait(FPid);
        FPid = 0;
    }

private:
    pid_t FPid = 0;
    bool FInside = false;
};

// Makes Folder the user's folder (and so the home of the records of temporaries) while it lives.
class TUserFolderAt {
public:
    explicit TUserFolderAt(const std::string& Folder) {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* Was = std::getenv("LUMIVEX_HOME")) FWas = Was;
        ::setenv("LUMIVEX_HOME", Folder.c_str(), 1);
    }
    ~TUserFolderAt() {
        if (FWas)
            ::setenv("LUMIVEX_HOME", FWas->c_str(), 1);
        else
            ::unsetenv("LUMIVEX_HOME");
    }
    // A copy would restore the variable a second time, and perhaps too early.
    TUserFolderAt(const TUserFolderAt&) = delete;
    TUserFolderAt& operator=(const TUserFolderAt&) = delete;

private:
    // Empty if the variable was not set at all, which is different from being set to an empty text
    // and is restored by unsetenv.
    std::optional<std::string> FWas;
};

// The names of the records of temporaries in the user's folder.
std::set<std::string> TemporaryRecords() {
    std::set<std::string> Names;
    std::error_code Error;
    // With the error code a missing folder gives an empty range instead of an exception, so no
    // folder counts as no records. A record set aside ends in ".kept" and is not counted.
    for (const auto& Entry : std::filesystem::directory_iterator(TemporaryRecordFolder(), Error))
        if (Entry.path().extension() == ".list") Names.insert(Entry.path().string());
    return Names;
}

// A run that wrote files and ended (exit) leaves no record of temporaries behind; one that ended
// while a thread was inside a write removes that temporary as it ends, and leaves its record
// naming it (for one made after that look), which the next run removes.
TEST_F(FileUtilsTest, ACleanEndLeavesARecordOnlyForAWriteStillUnderWay) {
    const TUserFolderAt Home(Path("home"));
    std::filesystem::create_directories(Path("home"));
    const struct {
        const char* Name;
        bool EndInsideAWrite;
    } Cases[] = {{"after its writes", false}, {"inside a write", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const pid_t Child = ::fork();
        if (Child == 0) {
            AtomicWriteFile(Path("done.txt"), "done");
            if (Case.EndInsideAWrite) {
                int Inside[2];
                if (::pipe(Inside) != 0) ::_exit(2);
                // The thread stays paused inside its write and could never be joined, so it is
                // detached and the process ends around it.
                std::thread([&] {
                    AtomicWriteFile(Path("open.txt"), [&](TStream& S) {
                        S.WriteBuffer("x", 1);
                        if (::write(Inside[1], "-", 1) == 1) ::pause();
                    });
                }).detach();
                char Byte;
                // Waits for the thread's byte; exiting sooner could come before the temporary was
                // made, and the case would test nothing.
                if (::read(Inside[0], &Byte, 1) != 1) ::_exit(3);
            }
            // std::exit runs the exit handlers and static destructors, where a run can clean up
            // after itself; _exit would skip them.
            std::exit(0);
        }
        EXPECT_TRUE(ChildProcess::Wait(Child).Succeeded());
        EXPECT_EQ(Slurp(Path("done.txt")), "done");
        const std::set<std::string> Records = TemporaryRecords();
        if (!Case.EndInsideAWrite) {
            EXPECT_TRUE(Records.empty());
            continue;
        }
        ASSERT_EQ(Records.size(), 1u);
        const std::string Named = Slurp(*Records.begin());
        ASSERT_FALSE(Named.empty());
        // Each name in a record ends with a zero byte, so the first name is the text up to that
        // byte.
        const std::string Temp = Named.substr(0, Named.find('\0'));
        EXPECT_FALSE(FileExists(Temp)) << "the write's temporary outlived the run";
        // The parent plays the part of the next run here: the temporary is gone already, and only
        // its record is left to remove.
        RemoveDeadTemporaries();
        EXPECT_TRUE(TemporaryRecords().empty());
        EXPECT_FALSE(FileExists(Path("open.txt")));
    }
}

// The temporaries of a killed writer go, through the record it held; those of a writer at work
// stay, and so does every file of the user's shaped like a temporary, and every file a record
// names that is no temporary (that record is set aside).
TEST_F(FileUtilsTest, TheTemporariesOfKilledWritersGoThroughTheirRecordsOnly) {
    const TUserFolderAt Home(Path("home"));
    std::filesystem::create_directories(Path("pics"));
    const auto Hidden = [&] {
        std::set<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(Path("pics")))
            if (Entry.path().filename().string()[0] == '.') Names.insert(Entry.path().filename().string());
        return Names;
    };
    // A child that ends at once and is waited for supplies a process id that no longer belongs to
    // a running process.
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Gone).Succeeded());
    // Files of the user's in the shape of a temporary of a writer that is gone.
    const std::vector<std::string> Shaped = {".photo.jpg.lumivex-" + std::to_string(Gone) + "-0123456789abcdef.tmp",
                                             ".notes.lumivex-" + std::to_string(Gone) + "-3.tmp"};
    for (const std::string& F : Shaped) std::ofstream(Path("pics/" + F)) << "user's";
    // A record no writer holds that names a visible file.
    std::filesystem::create_directories(TemporaryRecordFolder());
    std::ofstream(Path("pics/keep.doc")) << "user's";
    // Written in the form of a real record, with the zero byte after the name, so that it is
    // refused for what it names and not for its shape.
    std::ofstream(TemporaryRecordFolder() + "/planted.list") << Path("pics/keep.doc") << '\0';

    TWriterInside Killed(Path("pics/a.jpg"));
    ASSERT_TRUE(Killed.Inside());
    // Taken before the second writer starts, since the difference between the two listings is what
    // identifies its temporary: 3 names now, 4 later, and 1 left after taking away the first set.
    const std::set<std::string> WithKilled = Hidden();
    TWriterInside AtWork(Path("pics/b.jpg"));
    ASSERT_TRUE(AtWork.Inside());
    std::set<std::string> OfAtWork = Hidden();
    for (const std::string& Name : WithKilled) OfAtWork.erase(Name);
    ASSERT_EQ(WithKilled.size(), Shaped.size() + 1);
    ASSERT_EQ(OfAtWork.size(), 1u);
    Killed.Kill();

    RemoveDeadTemporaries();
    // What must remain is the two files shaped like temporaries and the one of the writer still at
    // work.
    std::set<std::string> Left(Shaped.begin(), Shaped.end());
    Left.insert(*OfAtWork.begin());
    EXPECT_EQ(Hidden(), Left);
    for (const std::string& F : Shaped) EXPECT_EQ(Slurp(Path("pics/" + F)), "user's");
    EXPECT_EQ(Slurp(Path("pics/keep.doc")), "user's");
    EXPECT_FALSE(FileExists(Path("pics/a.jpg")));
    EXPECT_TRUE(FileExists(TemporaryRecordFolder() + "/planted.list.kept"));
    EXPECT_FALSE(FileExists(TemporaryRecordFolder() + "/planted.list"));

    // Once the other writer is killed too, its temporary goes and no record is left.
    AtWork.Kill();
    RemoveDeadTemporaries();
    EXPECT_EQ(Hidden(), std::set<std::string>(Shaped.begin(), Shaped.end()));
    // The planted record does not count here, because its name now ends in ".kept".
    EXPECT_TRUE(TemporaryRecords().empty());
}

// The temporary's name cannot be guessed ahead (a link planted there would only make the write
// fail, but a guessable name lets anyone block every write): it carries 64 random bits.
TEST_F(FileUtilsTest, AtomicWriteTemporaryNamesAreRandom) {
    // Sixteen hexadecimal digits of 4 bits each make the 64 bits; the process id before them is no
    // secret.
    const std::regex Pattern("\\.a\\.ini\\.lumivex-" + std::to_string(::getpid()) + "-([0-9a-f]{16})\\.tmp");
    std::set<std::string> Tags;
    for (int Write = 0; Write < 3; ++Write)
        AtomicWriteFile(Path("a.ini"), [&](TStream& S) {
            for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
                const std::string Name = Entry.path().filename().string();
                std::smatch Match;
                // From the second write on, the finished file of the write before lies beside the
                // temporary.
                if (Name == "a.ini") continue;
                // A failed ASSERT returns from this callback only, so the write and the loop go
                // on.
                ASSERT_TRUE(std::regex_match(Name, Match, Pattern)) << Name;
                Tags.insert(Match[1]);
            }
            S.WriteBuffer("x", 1);
        });
    // A repeated tag would be merged by the set and leave fewer than three.
    EXPECT_EQ(Tags.size(), 3u);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileUtilsTest, LastResortRenameNeverReplaces) {
    ForceDirectories(Path("from/inner"));
    ForceDirectories(Path("taken/content"));
    ForceDirectories(Path("empty"));
    using FileUtilsImpl::RenameFolderNoReplace;
    EXPECT_EQ(RenameFolderNoReplace(AT_FDCWD, Path("from"), AT_FDCWD, Path("taken"), true), EEXIST);
    EXPECT_TRUE(DirectoryExists(Path("taken/content")));
    // A plain rename puts a folder in the place of an empty one without an error, so this case
    // shows that the target is really being guarded.
    EXPECT_EQ(RenameFolderNoReplace(AT_FDCWD, Path("from"), AT_FDCWD, Path("empty"), true), EEXIST);
    EXPECT_TRUE(DirectoryExists(Path("empty")));
    EXPECT_EQ(RenameFolderNoReplace(AT_FDCWD, Path("from"), AT_FDCWD, Path("to"), true), 0);
    EXPECT_TRUE(DirectoryExists(Path("to/inner")));
    EXPECT_FALSE(DirectoryExists(Path("from")));
    AtomicWriteFile(Path("file"), "x");
    // A file is turned down even though the name "free" is not taken, and it stays where it was.
    EXPECT_EQ(RenameFolderNoReplace(AT_FDCWD, Path("file"), AT_FDCWD, Path("free"), false), EOPNOTSUPP);
    EXPECT_TRUE(FileExists(Path("file")));
}

// A series of copies: each refuses or replaces as a single copy does and keeps mode and times;
// a file of the user's shaped like a temporary stays; nothing temporary stays.
TEST_F(FileUtilsTest, CopySeriesCopiesAsSingleCopiesDo) {
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Gone).Succeeded());
    const std::string Leftover = ".a.jpg.lumivex-" + std::to_string(Gone) + "-0123456789abcdef.tmp";
    std::filesystem::create_directories(Path("in"));
    std::filesystem::create_directories(Path("out"));
    for (const char* Name : {"a.jpg", "b.jpg", "c.jpg"}) std::ofstream(Path(std::string("in/") + Name)) << Name;
    ::chmod(Path("in/a.jpg").c_str(), 0640);
    std::ofstream(Path("out/" + Leftover)) << "x";
    std::ofstream(Path("out/c.jpg")) << "theirs";
    {
        TCopySeries Series;
        Series.Copy(Path("in/a.jpg"), Path("out/a.jpg"), false);
        Series.Copy(Path("in/b.jpg"), Path("out/b.jpg"), false);
        // Looked at in the middle of the series, so a clean-up that ran at its start or between
        // copies would show.
        EXPECT_TRUE(FileExists(Path("out/" + Leftover)));
        try {
            Series.Copy(Path("in/c.jpg"), Path("out/c.jpg"), false);
            ADD_FAILURE() << "replaced without leave";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.ErrorCode, EEXIST);
        }
        EXPECT_EQ(Slurp(Path("out/c.jpg")), "theirs");
        Series.Copy(Path("in/c.jpg"), Path("out/c.jpg"), true);
        // Flush returns 0 on success; calling it here lets a failure be seen before the series
        // goes out of scope.
        EXPECT_EQ(Series.Flush(), 0);
    }
    // Each source holds its own name as contents, so this also shows that "c.jpg" no longer holds
    // "theirs".
    for (const char* Name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_EQ(Slurp(Path(std::string("out/") + Name)), Name);
    struct stat In, Out;
    ASSERT_EQ(::stat(Path("in/a.jpg").c_str(), &In), 0);
    ASSERT_EQ(::stat(Path("out/a.jpg").c_str(), &Out), 0);
    EXPECT_EQ(Out.st_mode & 07777, 0640u);
    EXPECT_EQ(Out.st_mtim.tv_sec, In.st_mtim.tv_sec);
    // Three copies and the file shaped like a temporary make four; a fifth would be something the
    // series left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("out")), {}), 4);
}
