/*
 * Checks on real files how items are copied, moved, linked, deleted and trashed, how taken names
 * are avoided, and how the progress dialog and the confirm hook behave. A typical test builds its
 * files in a TShTestFolder, runs an operation through RunOp on its own thread, then compares the
 * result code and the Made and Failed lists with what is on disk. MakeTree and ExpectTree form a
 * pair: what one lays out, the other looks for at the destination. Some state belongs to the whole
 * process, such as the working directory, XDG_DATA_HOME and the confirm hook, so the tests that
 * change it must put it back.
 */
#include "ShTestHome.h"
#include "../../support/SystemTestSupport.h"

#include "platform/shellns/ShFileOperation.h"
#include "rtl/FileUtils.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

// Named, not anonymous: the test sources are built as one unit.
namespace ShFileOperationTest {

namespace fs = std::filesystem;

// Runs on the calling thread, so a test that calls it directly gives the operation the GUI thread.
// Target stays empty for kinds that need no destination, such as Delete and Trash.
TShFileOpResult RunOp(TShFileOpKind Kind, std::vector<std::string> Items, const std::string& Target = {}) {
    return ShRunFileOperation({Kind, std::move(Items), Target});
}

// Counts direct entries only, but hidden ones too, so a leftover temporary whose name starts with
// a dot raises the count. A missing folder throws.
size_t EntryCount(const std::string& Folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(Folder), {}));
}

// Uses lstat, so a link gives its own inode and not that of its target. On failure the test is
// marked failed and 0 comes back from the zeroed St.
ino_t Inode(const std::string& Path) {
    struct stat St {};
    EXPECT_EQ(::lstat(Path.c_str(), &St), 0) << Path;
    return St.st_ino;
}

// Follows links, and gives 0 for a path that cannot be read, which then compares as different from
// a real device.
dev_t DeviceOf(const std::string& Path) {
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 ? St.st_dev : 0;
}

// Whole seconds, so a file system with coarse time stamps can still hold it exactly. It counts
// from the epoch of the file clock, which need not be 1970.
const fs::file_time_type PhotoTime(std::chrono::seconds(1'000'000'000));

// A source tree: a file with its own mode and time, and a folder holding a file in a subfolder,
// a relative link and a link to a folder outside.
void MakeTree(const TShTestFolder& T, const std::string& Root) {
    Write(Root + "/photo.jpg", "jpeg data");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a copy that loses
    // the mode is noticed.
    fs::permissions(Root + "/photo.jpg", fs::perms(0640));
    // Set after the contents are written, since writing would move the time to now.
    fs::last_write_time(Root + "/photo.jpg", PhotoTime);
    Write(Root + "/album/inner/b.png", "png data");
    // The link text is relative to album, so it leads to the copied b.png once the whole folder is
    // copied.
    fs::create_symlink("inner/b.png", Root + "/album/link");
    Write(T / "outside/keep.jpg", "keep");
    // An absolute link out of the tree: an operation that followed it would copy or delete
    // keep.jpg, which belongs to nobody's item list.
    fs::create_directory_symlink(T / "outside", Root + "/album/outside");
}

// The tree of MakeTree copied to Root, its links still links.
void ExpectTree(const TShTestFolder& T, const std::string& Root) {
    EXPECT_EQ(Slurp(Root + "/photo.jpg"), "jpeg data");
    EXPECT_EQ(fs::status(Root + "/photo.jpg").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::last_write_time(Root + "/photo.jpg"), PhotoTime);
    EXPECT_EQ(Slurp(Root + "/album/inner/b.png"), "png data");
    // The assertion comes first because read_symlink throws on anything that is not a link. It
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(fs::is_symlink(Root + "/album/link"));
    EXPECT_EQ(fs::read_symlink(Root + "/album/link"), "inner/b.png");
    ASSERT_TRUE(fs::is_symlink(Root + "/album/outside"));
    // Compares the stored link text, so the link must have been copied as it was and not rewritten
    // for its new place.
    EXPECT_EQ(fs::read_symlink(Root + "/album/outside"), T / "outside");
    EXPECT_EQ(Slurp(T / "outside/keep.jpg"), "keep");
}

// Finds the dialog even while it is hidden, so callers must test isVisible themselves. Gives
// nullptr when no such window exists.
QProgressDialog* ProgressDialog() {
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Dialog = qobject_cast<QProgressDialog*>(Widget)) return Dialog;
    return nullptr;
}

// Points XDG_DATA_HOME, which holds the home trash, into a test folder, and works in that folder
// so that anything trashed beside the trash would show there.
class TPrivateTrash {
public:
    // The old directory is saved before the body changes it. Declare this object after its
    // TShTestFolder, so that it is destroyed first and the process has left the folder by the time
    // the folder object goes.
    explicit TPrivateTrash(const std::string& Folder) : FOldDir(fs::current_path()) {
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // setenv.
        if (const char* Old = std::getenv("XDG_DATA_HOME")) FOldData = Old;
        setenv("XDG_DATA_HOME", (Folder + "/data").c_str(), 1);
        fs::current_path(Folder);
    }
    ~TPrivateTrash() {
        fs::current_path(FOldDir);
        if (FOldData)
            setenv("XDG_DATA_HOME", FOldData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    fs::path FOldDir;
    // Empty means the variable was not set at all, which differs from set to an empty text; the
    // destructor then unsets it.
    std::optional<std::string> FOldData;
};

TEST(ShFileOp, UniqueNames) {
    // Lengths chosen around the limit of 255 bytes: 251 + 4 for ".jpg" is exactly 255, and "a."
    // with 252 more is 254, so adding " (2)" would pass the limit in both.
    const std::string A251(251, 'a'), X252(252, 'x');
    std::string E125;
    for (int I = 0; I < 125; ++I) E125 += "\u00e9"; // two bytes each
    // Taken names: "/" at the end makes a folder, "@" a dangling link, anything else a file.
    struct TCase {
        std::vector<std::string> Taken;
        std::string Name;
        bool IsFolder;
        std::string Expected;
    };
    // A folder has no extension, so "x.y" gets its number at the end, and the leading dot of
    // ".profile" starts none either. For the long names, 247 + 4 + 4 is 255. With two-byte
    // characters 247 would cut the 124th in half, so the stem stops at 246, and the name has 254
    // bytes. "a." with its 252 bytes is cut as a whole to 251, the long tail not being kept as an
    // extension.
    const TCase Cases[] = {
        {{}, "a.jpg", false, "a.jpg"},
        {{"a.jpg"}, "a.jpg", false, "a (2).jpg"},
        {{"a.jpg", "a (2).jpg"}, "a.jpg", false, "a (3).jpg"},
        {{"x.y/"}, "x.y", true, "x.y (2)"},
        {{"notes"}, "notes", false, "notes (2)"},
        {{".profile"}, ".profile", false, ".profile (2)"},
        {{"gone.jpg@"}, "gone.jpg", false, "gone (2).jpg"},
        // Names that would pass 255 bytes lose the end of the stem, never part of a character.
        {{A251 + ".jpg"}, A251 + ".jpg", false, A251.substr(0, 247) + " (2).jpg"},
        {{A251 + ".jpg", A251.substr(0, 247) + " (2).jpg"}, A251 + ".jpg", false, A251.substr(0, 247) + " (3).jpg"},
        {{E125 + ".jpg"}, E125 + ".jpg", false, E125.substr(0, 246) + " (2).jpg"},
        {{A251 + "ffff/"}, A251 + "ffff", true, A251 + " (2)"},
        {{"a." + X252}, "a." + X252, false, ("a." + X252).substr(0, 251) + " (2)"},
    };
    for (const TCase& C : Cases) {
        // A new folder for each case, so names taken by one case cannot change the number another
        // gets.
        TShTestFolder T;
        for (const std::string& Name : C.Taken) {
            if (Name.back() == '/')
                T.MakeFolder(Name);
            else if (Name.back() == '@')
                fs::create_symlink(T / "nowhere", T / Name.substr(0, Name.size() - 1));
            else
                T.MakeFile(Name);
        }
        // The call gets the plain name, without the "/" or "@" marks. A dangling link must count
        // as taken although a check that follows links would report nothing there.
        EXPECT_EQ(ShUniqueName(T.Path(), C.Name, C.IsFolder), C.Expected) << C.Name;
    }
}

TEST(ShFileOp, CopiesFilesAndFoldersWithLinksAsLinks) {
    TShTestFolder T;
    MakeTree(T, T / "src");
    T.MakeFolder("dest");
    // The slash after album is deliberate: the copy must still be named "album" and not get an
    // empty last part.
    const auto R = RunOp(TShFileOpKind::Copy, {T / "src/photo.jpg", T / "src/album/"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_TRUE(R.Failed.empty());
    EXPECT_EQ(R.Made, (std::vector<std::string>{T / "dest/photo.jpg", T / "dest/album"}));
    ExpectTree(T, T / "dest");
    EXPECT_EQ(EntryCount(T / "dest"), 2u); // no temporary file left
    ExpectTree(T, T / "src");
}

TEST(ShFileOp, CopyNeverReplaces) {
    TShTestFolder T;
    Write(T / "a.jpg", "mine");
    Write(T / "album/x.jpg", "x");
    Write(T / "dest/a.jpg", "theirs");
    // Into a folder where the name is taken, and onto the items' own folder.
    auto R = RunOp(TShFileOpKind::Copy, {T / "a.jpg"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(R.Made, std::vector<std::string>{T / "dest/a (2).jpg"});
    EXPECT_EQ(Slurp(T / "dest/a.jpg"), "theirs");
    EXPECT_EQ(Slurp(T / "dest/a (2).jpg"), "mine");
    EXPECT_EQ(EntryCount(T / "dest"), 2u);

    // Here the names are taken by the items themselves, so copying into their own folder has to
    // number both.
    R = RunOp(TShFileOpKind::Copy, {T / "a.jpg", T / "album"}, T.Path());
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(R.Made, (std::vector<std::string>{T / "a (2).jpg", T / "album (2)"}));
    EXPECT_EQ(Slurp(T / "a (2).jpg"), "mine");
    EXPECT_EQ(Slurp(T / "album (2)/x.jpg"), "x");
    EXPECT_EQ(EntryCount(T.Path()), 5u); // a.jpg, album, dest and the two copies
}

TEST(ShFileOp, MoveWithinOneFileSystemRenames) {
    TShTestFolder T;
    Write(T / "src/a.jpg", "moved");
    Write(T / "src/album/x.jpg", "x");
    Write(T / "dest/a.jpg", "theirs");
    Write(T / "dest/here.jpg", "here");
    // Read before the move, while the source paths still exist.
    const ino_t FileInode = Inode(T / "src/a.jpg"), FolderInode = Inode(T / "src/album");
    // The third item already lies in the destination. It must keep its name instead of becoming
    // "here (2).jpg", and still counts in Made.
    const auto R =
        RunOp(TShFileOpKind::Move, {T / "src/a.jpg", T / "src/album", T / "dest/here.jpg"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(R.Made,
              (std::vector<std::string>{T / "dest/a (2).jpg", T / "dest/album", T / "dest/here.jpg"}));
    // A rename keeps the inode, while a copy made beside the original would get another. Equal
    // numbers therefore show that no data was copied.
    EXPECT_EQ(Inode(T / "dest/a (2).jpg"), FileInode);
    EXPECT_EQ(Inode(T / "dest/album"), FolderInode);
    EXPECT_EQ(Slurp(T / "dest/a.jpg"), "theirs");
    EXPECT_EQ(Slurp(T / "dest/here.jpg"), "here");
    EXPECT_EQ(EntryCount(T / "src"), 0u);
}

TEST(ShFileOp, MoveAcrossFileSystemsCopiesThenRemoves) {
    TShTestFolder T;
    char Template[] = "/dev/shm/lumivex-move-XXXXXX";
    // The devices are compared first, so the temporary folder is made only when the test can run.
    // mkdtemp writes the final name into Template, which is why that is a writable array.
    if (DeviceOf("/dev/shm") == DeviceOf(T.Path()) || !::mkdtemp(Template))
        GTEST_SKIP() << "no second file system to move from";
    const std::string Source = Template;
    MakeTree(T, Source);
    T.MakeFolder("dest");
    const auto R = RunOp(TShFileOpKind::Move, {Source + "/photo.jpg", Source + "/album"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(R.Made, (std::vector<std::string>{T / "dest/photo.jpg", T / "dest/album"}));
    // Only the two children were items, so the source folder itself remains, empty, and the test
    // removes it.
    EXPECT_EQ(EntryCount(Source), 0u);
    fs::remove_all(Source);
    ExpectTree(T, T / "dest");
}

TEST(ShFileOp, RefusesFolderIntoItself) {
    for (const TShFileOpKind Kind : {TShFileOpKind::Copy, TShFileOpKind::Move}) {
        // The empty string makes the target the album itself, "/sub" a folder below it. Both would
        // have the copy contain itself.
        for (const std::string Inside : {"", "/sub"}) {
            TShTestFolder T;
            T.MakeFolder("album/sub");
            const auto R = RunOp(Kind, {T / "album"}, T / "album" + Inside);
            EXPECT_EQ(R.Result, HResultFromErrno(EINVAL)) << Inside;
            EXPECT_EQ(R.Failed, std::vector<std::string>{T / "album"});
            EXPECT_TRUE(R.Made.empty());
            // The folder still holds just sub, and sub nothing, so the refusal came before
            // anything was made, hidden names included.
            EXPECT_EQ(EntryCount(T / "album"), 1u);
            EXPECT_EQ(EntryCount(T / "album/sub"), 0u);
        }
    }
}

TEST(ShFileOp, MissingItemFailsAndTheOthersAreDone) {
    for (const TShFileOpKind Kind :
         {TShFileOpKind::Copy, TShFileOpKind::Move, TShFileOpKind::Link, TShFileOpKind::Delete}) {
        TShTestFolder T;
        Write(T / "a.jpg", "a");
        T.MakeFolder("dest");
        // The missing item comes first, so a result for a.jpg proves that the run went on after
        // the error. The error must also survive the later success.
        const auto R = RunOp(Kind, {T / "missing.jpg", T / "a.jpg"}, T / "dest");
        EXPECT_EQ(R.Result, HResultFromErrno(ENOENT));
        EXPECT_EQ(R.Failed, std::vector<std::string>{T / "missing.jpg"});
        EXPECT_EQ(R.Made, Kind != TShFileOpKind::Delete ? std::vector<std::string>{T / "dest/a.jpg"}
                                                        : std::vector<std::string>{});
        // Copy and Link leave the source in place; Move and Delete take it away.
        EXPECT_EQ(fs::exists(T / "a.jpg"), Kind == TShFileOpKind::Copy || Kind == TShFileOpKind::Link);
    }
}

TEST(ShFileOp, FailedFolderCopyLeavesNothing) {
    TShTestFolder T;
    Write(T / "album/a.jpg", "a");
    Write(T / "album/sub/b.jpg", "b");
    // A pipe has no contents to copy, and reading one could wait for a writer without end. It sits
    // in a subfolder so that the failure comes below the top of the item.
    ASSERT_EQ(::mkfifo((T / "album/sub/pipe").c_str(), 0600), 0);
    T.MakeFolder("dest");
    const auto R = RunOp(TShFileOpKind::Copy, {T / "album"}, T / "dest");
    EXPECT_EQ(R.Result, HResultFromErrno(EOPNOTSUPP));
    // The failure is reported for the item that was passed in, not for the pipe inside it.
    EXPECT_EQ(R.Failed, std::vector<std::string>{T / "album"});
    EXPECT_TRUE(R.Made.empty());
    EXPECT_EQ(EntryCount(T / "dest"), 0u);
}

// A killed copy leaves its hidden, half-built folder or file, which its record of temporaries
// names; they go through that record, and nothing else does: not a name merely like ours, not
// what a link named there leads to. A copy leaves no temporary of its own.
TEST(ShFileOp, WhatKilledCopiesLeftGoesThroughTheirRecord) {
    TShTestFolder T;
    // A child that ends at once supplies the number of a process that existed and is gone. Waiting
    // for it matters, since an unreaped child would still occupy its number. _exit keeps the child
    // from running the test program's own exit work.
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Gone).Succeeded());
    const std::string Dead = ".lumivex-copy-" + std::to_string(Gone) + "-";
    Write(T / "a.jpg", "a");
    Write(T / ("dest/" + Dead + "0123456789abcdef/sub/half.jpg"), "half");
    // Without write permission on sub, an ordinary user cannot remove half.jpg from it, so the
    // clean-up has to cope with the mode first.
    fs::permissions(T / ("dest/" + Dead + "0123456789abcdef/sub"), fs::perms(0500));
    Write(T / ("dest/" + Dead + "fedcba9876543210"), "half a file");
    // The first name has no process number, the second ends in 14 hex digits where the real ones
    // have 16, and neither is in a record. The third is in a record, but is a link.
    const std::vector<std::string> Kept = {".lumivex-copy-notes", Dead + "00112233445566", Dead + "Link12"};
    Write(T / ("dest/" + Kept[0]), "the user's");
    Write(T / ("dest/" + Kept[1] + "/b.jpg"), "the user's");
    Write(T / "outside/keep.jpg", "keep");
    fs::create_directory_symlink(T / "outside", T / ("dest/" + Kept[2]));
    // The record of the killed copy (no process holds it).
    std::string Record;
    // Each path in a record ends with a zero byte, which no path can contain, so names with spaces
    // or line breaks stay whole.
    for (const std::string& Name : {Dead + "0123456789abcdef", Dead + "fedcba9876543210"})
        Record += T / ("dest/" + Name) + '\0';
    Write(TemporaryRecordFolder() + "/killed.list", Record);
    Write(TemporaryRecordFolder() + "/link.list", T / ("dest/" + Kept[2]) + '\0');
    ::chmod(TemporaryRecordFolder().c_str(), 0700);

    RemoveDeadTemporaries();
    EXPECT_FALSE(fs::exists(T / ("dest/" + Dead + "0123456789abcdef")));
    EXPECT_FALSE(fs::exists(T / ("dest/" + Dead + "fedcba9876543210")));
    // symlink_status looks at the entry itself, so the kept link is checked and not the folder it
    // leads to.
    for (const std::string& Name : Kept) EXPECT_TRUE(fs::exists(fs::symlink_status(T / ("dest/" + Name)))) << Name;
    EXPECT_EQ(Slurp(T / "outside/keep.jpg"), "keep");
    EXPECT_FALSE(fs::exists(TemporaryRecordFolder() + "/killed.list"));

    const auto R = RunOp(TShFileOpKind::Copy, {T / "a.jpg", T / "outside"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(Slurp(T / "dest/a.jpg"), "a");
    EXPECT_EQ(Slurp(T / "dest/outside/keep.jpg"), "keep");
    // The three kept names plus a.jpg and outside make 5; a temporary left by this copy would make
    // it 6.
    EXPECT_EQ(EntryCount(T / "dest"), Kept.size() + 2);
}

TEST(ShFileOp, LinkMakesSymlinksToTheItems) {
    TShTestFolder T;
    Write(T / "a.jpg", "a");
    T.MakeFolder("album");
    T.MakeFolder("dest");
    // Takes the name a.jpg in dest, so the next call has to number its link to the same file.
    RunOp(TShFileOpKind::Link, {T / "a.jpg"}, T / "dest");
    const auto R = RunOp(TShFileOpKind::Link, {T / "a.jpg", T / "album"}, T / "dest");
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_EQ(R.Made, (std::vector<std::string>{T / "dest/a (2).jpg", T / "dest/album"}));
    for (const std::string& Link : R.Made)
        EXPECT_TRUE(fs::is_symlink(Link)) << Link;
    EXPECT_EQ(fs::read_symlink(T / "dest/a (2).jpg"), T / "a.jpg");
    EXPECT_EQ(fs::read_symlink(T / "dest/album"), T / "album");
}

TEST(ShFileOp, DeleteRemovesTreesWithoutFollowingLinks) {
    TShTestFolder T;
    MakeTree(T, T / "src");
    // Here the item itself is a link, besides the one inside the tree; in both cases just the link
    // may go.
    fs::create_directory_symlink(T / "outside", T / "to-outside");
    const auto R = RunOp(TShFileOpKind::Delete, {T / "src", T / "to-outside"});
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_TRUE(R.Made.empty());
    // Plain exists follows links and would call a dangling one gone, so the entry itself is looked
    // up.
    EXPECT_FALSE(fs::exists(fs::symlink_status(T / "src")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(T / "to-outside")));
    EXPECT_EQ(Slurp(T / "outside/keep.jpg"), "keep");
}

TEST(ShFileOp, TrashMovesItemsToTheTrash) {
    TShTestFolder T;
    const TPrivateTrash Trash(T.Path());
    Write(T / "a.jpg", "a");
    Write(T / "album/x.jpg", "x");
    // The missing item stands between two good ones, so album reaches the trash only if the run
    // continues after the error.
    const auto R = RunOp(TShFileOpKind::Trash, {T / "a.jpg", T / "missing.jpg", T / "album"});
    EXPECT_EQ(R.Result, HResultFromErrno(ENOENT));
    EXPECT_EQ(R.Failed, std::vector<std::string>{T / "missing.jpg"});
    EXPECT_TRUE(R.Made.empty());
    EXPECT_EQ(Slurp(T / "data/Trash/files/a.jpg"), "a");
    EXPECT_EQ(Slurp(T / "data/Trash/files/album/x.jpg"), "x");
    EXPECT_EQ(EntryCount(T.Path()), 1u); // only data: nothing trashed into the working folder
}

TEST(ShFileOp, TrashInfoKeepsEveryByteOfTheNameInItsOneLine) {
    TShTestFolder T;
    const TPrivateTrash Trash(T.Path());
    // Holds a line break, a text that looks like a Path line, percent signs that already look like
    // escapes, and a byte that is not valid UTF-8.
    const std::string Name = "a\nPath=%2Fetc%0Apasswd \xff.jpg";
    Write(T / Name, "a");
    fs::create_symlink(T / "nowhere", T / "dangling");
    const auto R = RunOp(TShFileOpKind::Trash, {T / Name, T / "dangling"});
    EXPECT_EQ(R.Result, S_OK);
    EXPECT_TRUE(fs::is_symlink(T / "data/Trash/files/dangling"));
    EXPECT_EQ(Slurp(T / ("data/Trash/files/" + Name)), "a");
    const std::string Info = Slurp(T / ("data/Trash/info/" + Name + ".trashinfo"));
    // The line break becomes %0A, "=" %3D, the space %20 and the last byte %FF. A percent sign
    // becomes %25, so the "%2F" in the name reads "%252F" and decodes to the same name again. The
    // folder path is put in unescaped, so this holds only while it has no characters that need
    // escaping.
    const std::string Start = "[Trash Info]\nPath=" + T.Path() + "/a%0APath%3D%252Fetc%250Apasswd%20%FF.jpg\nDeletionDate=";
    EXPECT_EQ(Info.substr(0, Start.size()), Start);
    // One line break each after the heading, Path and DeletionDate; a raw one from the name would
    // make a fourth.
    EXPECT_EQ(std::count(Info.begin(), Info.end(), '\n'), 3);
    struct stat St {};
    ASSERT_EQ(::stat((T / ("data/Trash/info/" + Name + ".trashinfo")).c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
}

// On another volume the trash at its top is used only when nobody else can have planted it.
TEST(ShFileOp, VolumeTrashIsUsedOnlyWhenItIsSafe) {
    SKIP_UNLESS_ROOT();
    const std::string Uid = std::to_string(::geteuid());
    struct TCase {
        const char* Plant; // what is there before: "other" folder, "link", "open" folder, "sticky"/"plain" .Trash
        const char* Used;  // the trash that takes the item, or "" when refused
    };
    // The user's number is added to Used, so for user 0 the results are ".Trash-0" and ".Trash/0".
    // An unsuitable shared .Trash leads to the user's own folder, whereas an unsuitable own folder
    // leads to refusal.
    const TCase Cases[] = {
        {"", ".Trash-"},          {"other", ""},           {"link", ""},
        {"open", ""},             {"sticky", ".Trash/"},   {"plain", ".Trash-"},
        {"sticky-link", ".Trash-"},
    };
    for (const TCase& C : Cases) {
        TShTestFolder T;
        const TTmpfsMount Volume(T.Path());
        if (!Volume.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
        const std::string Top = Volume.Path();
        const std::string Own = Top + "/.Trash-" + Uid;
        const std::string Plant = C.Plant;
        T.MakeFolder("elsewhere");
        if (Plant == "other" || Plant == "open") {
            // "other" has the right mode but the wrong owner, "open" the right owner but a mode
            // that lets everyone write, so each check is tested alone.
            fs::create_directory(Own);
            ::chmod(Own.c_str(), Plant == "open" ? 0777 : 0700);
            if (Plant == "other") ::chown(Own.c_str(), OtherUid, OtherGid);
        } else if (Plant == "link" || Plant == "sticky-link") {
            ::chmod((T / "elsewhere").c_str(), 01777);
            // The link leads to a sticky folder open to everyone, so a check that followed it
            // would accept it as a shared .Trash. The link itself has to be noticed.
            fs::create_directory_symlink(T / "elsewhere", Plant == "link" ? Own : Top + "/.Trash");
        } else if (Plant == "sticky" || Plant == "plain") {
            // The mode is set in a separate step because the umask limits what create_directory
            // gives.
            fs::create_directory(Top + "/.Trash");
            ::chmod((Top + "/.Trash").c_str(), Plant == "sticky" ? 01777 : 0777);
        }
        Write(Top + "/a.jpg", "a");
        const auto R = RunOp(TShFileOpKind::Trash, {Top + "/a.jpg"});
        const std::string Used = C.Used;
        EXPECT_EQ(R.Result == S_OK, !Used.empty()) << Plant;
        EXPECT_TRUE(fs::is_empty(T / "elsewhere")) << Plant;
        if (Used.empty()) {
            // After a refusal the item must still be in its place, not deleted for want of a
            // trash.
            EXPECT_EQ(Slurp(Top + "/a.jpg"), "a") << Plant;
            continue;
        }
        const std::string Trash = Top + "/" + Used + Uid;
        EXPECT_EQ(Slurp(Trash + "/files/a.jpg"), "a") << Plant;
        // The 24 bytes are 13 for the heading line and 11 for the Path line. On a volume the path
        // is relative to its top, unlike the full path in the home trash.
        EXPECT_EQ(Slurp(Trash + "/info/a.jpg.trashinfo").substr(0, 24), "[Trash Info]\nPath=a.jpg\n") << Plant;
        struct stat St {};
        ASSERT_EQ(::lstat(Trash.c_str(), &St), 0);
        EXPECT_EQ(St.st_mode & 07777, 0700u) << Plant;
    }
}

TEST(ShFileOp, ProgressShowsAfterAMomentAndCancelStops) {
    TShTestFolder T;
    // Sparse, so cheap to make, and long enough to copy that the dialog shows before it ends;
    // the copy writes real blocks until it is cancelled, so it needs room.
    if (fs::space(T.Path()).available < (8ull << 30)) GTEST_SKIP() << "not enough free space for the copy";
    std::ofstream(T / "big.raw").close();
    // 4 GiB; the check above asks for 8 GiB, twice the size of the copy.
    fs::resize_file(T / "big.raw", 4ull << 30);
    Write(T / "small.jpg", "s");
    T.MakeFolder("dest");
    bool HiddenAtFirst = false;
    QString Label;
    // Fires once events are handled, which happens inside the operation, and sees the dialog
    // already made but not yet shown.
    QTimer::singleShot(0, [&] { HiddenAtFirst = ProgressDialog() && !ProgressDialog()->isVisible(); });
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        if (QProgressDialog* Dialog = ProgressDialog(); Dialog && Dialog->isVisible()) {
            // Stopped before the click, so no later tick presses the button a second time.
            Watch.stop();
            Label = Dialog->labelText();
            Dialog->findChild<QPushButton*>()->click();
        }
    });
    Watch.start(20);
    const auto R = RunOp(TShFileOpKind::Copy, {T / "big.raw", T / "small.jpg"}, T / "dest");
    EXPECT_TRUE(HiddenAtFirst);
    EXPECT_EQ(Label.toStdString(), "Copying...\nbig.raw");
    EXPECT_EQ(R.Result, E_ABORT);
    // Cancelling is neither success nor failure of an item: both lists stay empty, and small.jpg
    // is not copied after the cancelled file.
    EXPECT_TRUE(R.Made.empty());
    EXPECT_TRUE(R.Failed.empty());
    EXPECT_EQ(EntryCount(T / "dest"), 0u); // no half-written file, under any name
    EXPECT_EQ(ProgressDialog(), nullptr);
}

TEST(ShFileOp, RunsOffTheGuiThreadWithoutDialog) {
    TShTestFolder T;
    Write(T / "a.jpg", "a");
    TShFileOpResult R;
    // join makes it sound to read R afterwards. The target is the item's own folder, hence the
    // numbered name.
    std::thread([&] { R = RunOp(TShFileOpKind::Copy, {T / "a.jpg"}, T.Path()); }).join();
    EXPECT_EQ(R.Made, std::vector<std::string>{T / "a (2).jpg"});
}

TEST(ShFileOp, ConfirmAsksTheHook) {
    std::string Asked;
    bool Answer = true;
    // The hook holds references to Asked and Answer, so changing Answer later changes its reply
    // without setting it again. It must be cleared before these locals go, and the checks are
    // EXPECT and not ASSERT so that the last line is reached.
    ShSetConfirmHook([&](const std::string& Text, const std::string& Caption) {
        Asked = Caption + ": " + Text;
        return Answer;
    });
    EXPECT_TRUE(ShConfirm("Delete a.jpg for good?", "Trash"));
    EXPECT_EQ(Asked, "Trash: Delete a.jpg for good?");
    Answer = false;
    EXPECT_FALSE(ShConfirm("Delete a.jpg for good?", "Trash"));
    ShSetConfirmHook(nullptr);
}

} // namespace ShFileOperationTest
