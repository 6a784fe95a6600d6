#include "platform/zip/UnZipCtrl.h"

#include "ZipTestSupport.h"
#include "../../support/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace ZipTest;

namespace {

class UnZipCtrlTest : public TScratch {
protected:
    void SetUp() override {
        TScratch::SetUp();
        Dest = Outer / "dest";
        fs::create_directory(Dest);
        Archive = Outer / "in.zip";
    }

    void MakeArchive(const std::vector<TEntry>& Entries) { ZipTest::MakeArchive(Archive, Entries); }

    // Extracts into Dest with the control Ctrl as the caller set it up.
    std::vector<std::string> Extract(Tduzactxctrl& Ctrl, const std::string& Filespec = "*.*") {
        Ctrl.SetZipFile(Archive.string());
        Ctrl.SetDestination(Dest.string());
        Ctrl.SetFilespec(Filespec);
        Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
        return Ctrl.Refused();
    }
    std::vector<std::string> Extract(const std::string& Filespec = "*.*") {
        Tduzactxctrl Ctrl;
        return Extract(Ctrl, Filespec);
    }

    fs::path Dest, Archive;
};

TEST_F(UnZipCtrlTest, ExtractsFilesAndFoldersWithTheirContents) {
    MakeArchive({{"a.txt", "alpha"},
                 {"empty/", ""},
                 {"sub/deeper/b.bin", std::string(200000, 'b')},
                 {"win\\c.txt", "gamma", S_IFREG, ZIP_CM_STORE},
                 {"./d.txt", "delta"}});
    EXPECT_TRUE(Extract().empty());
    EXPECT_EQ(Listing(Dest), (std::vector<std::string>{"a.txt", "d.txt", "empty", "sub", "sub/deeper",
                                                       "sub/deeper/b.bin", "win", "win/c.txt"}));
    EXPECT_EQ(ReadFile(Dest / "a.txt"), "alpha");
    EXPECT_EQ(ReadFile(Dest / "sub/deeper/b.bin"), std::string(200000, 'b'));
    EXPECT_EQ(ReadFile(Dest / "win/c.txt"), "gamma");
}

TEST_F(UnZipCtrlTest, HostileEntriesAreRefusedAndNothingIsWrittenOutside) {
    const std::string Absolute = (Outer / "abs.txt").string();
    MakeArchive({{"../x", "up"},
                 {Absolute, "abs"},
                 {"ok/../../y", "up twice"},
                 {"..\\z", "up with a backslash"},
                 {"C:\\w", "drive"},
                 {"link", "..", S_IFLNK},
                 {"link/escaped", "through the link"},
                 {"fifo", "", S_IFIFO},
                 {"same", "first"},
                 {"dupl", "second"},
                 {"mine.txt", "replaces the user's file"},
                 {"good.txt", "kept"}});
    WriteFile(Dest / "mine.txt", "the user's");
    // libzip will not write two entries of one name: rename the second in place.
    std::string Bytes = ReadFile(Archive);
    for (size_t At = Bytes.find("dupl"); At != std::string::npos; At = Bytes.find("dupl", At))
        Bytes.replace(At, 4, "same");
    WriteFile(Archive, Bytes);
    const std::vector<std::string> Refused = Extract();

    std::vector<std::string> Names;
    for (const std::string& Line : Refused)
        Names.push_back(Line.substr(0, Line.find(": ")));
    EXPECT_EQ(Names, (std::vector<std::string>{"../x", Absolute, "ok/../../y", "..\\z", "C:\\w", "link",
                                               "fifo", "same", "mine.txt"}));
    // "link/escaped" lands in a real folder named "link", since the link was never made.
    EXPECT_EQ(Listing(Outer),
              (std::vector<std::string>{"dest", "dest/good.txt", "dest/link", "dest/link/escaped",
                                        "dest/mine.txt", "dest/same", "in.zip"}));
    EXPECT_EQ(ReadFile(Dest / "same"), "first");
    EXPECT_EQ(ReadFile(Dest / "mine.txt"), "the user's");
}

// Deep and long names are refused by their shape, before any folder is made for them; the
// deepest and longest accepted still unpack.
TEST_F(UnZipCtrlTest, NamesTooDeepOrTooLongAreRefused) {
    auto Deep = [](size_t Levels) {
        std::string Name;
        for (size_t I = 0; I < Levels; ++I) Name += "d/";
        return Name + "f.txt";
    };
    const std::string Longest = std::string(200, 'n') + "/" + std::string(200, 'm');
    MakeArchive({{Deep(20000), "very deep"},
                 {Deep(Tduzactxctrl::MaxDepth), "one folder too deep"},
                 {Deep(Tduzactxctrl::MaxDepth - 1), "deepest"},
                 {std::string(Tduzactxctrl::MaxNameBytes - 1, 'x') + "/y", "too long"},
                 {Longest, "long"}});
    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 3u);
    EXPECT_NE(Refused[0].find("name longer than 4096 bytes"), std::string::npos);
    EXPECT_NE(Refused[1].find("more than 128 levels in its path"), std::string::npos);
    EXPECT_NE(Refused[2].find("name longer than 4096 bytes"), std::string::npos);
    EXPECT_EQ(ReadFile(Dest / Deep(Tduzactxctrl::MaxDepth - 1)), "deepest");
    EXPECT_EQ(ReadFile(Dest / Longest), "long");
}

// The entry limit, on archives of few entries and a lowered limit: the entries themselves, and the
// files and folders their names would make, each folder counted once however many entries name it
// and however its name is spelled (a folder entry included). Entries refused one by one and files
// the file specification leaves out do not count. An archive over the limit is refused whole
// before any folder is made; "@" stands for the archive's path.
TEST_F(UnZipCtrlTest, TheEntryLimitCountsEntriesAndTheFilesAndFoldersTheyMake) {
    struct TCase {
        const char* What;
        std::vector<TEntry> Entries;
        const char* Filespec;
        uint64_t Limit;
        std::vector<std::string> Refused;
        std::vector<std::string> Unpacked;
    };
    const std::vector<TEntry> ThreeFiles = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    const std::vector<TEntry> Tree = {{"a/", ""}, {"a/b/c/f1", ""}, {"a/b/d/f2", ""}, {"x/f3", ""}};
    const std::vector<TEntry> OneFolder = {{"a/f1", ""}, {"b/g", ""}, {"./a//f2", ""}, {"a\\f3", ""}};
    const std::vector<std::string> TreeListed = {"a", "a/b", "a/b/c", "a/b/c/f1", "a/b/d", "a/b/d/f2", "x", "x/f3"};
    const std::vector<TCase> Cases = {
        {"more entries than the limit", ThreeFiles, "*.*", 2, {"@: holds 3 entries, more than the 2 unpacked at once"}, {}},
        {"as many entries as the limit", ThreeFiles, "*.*", 3, {}, {"a", "b", "c"}},
        {"a tree of 3 files in 5 folders over 7",
         Tree, "*.*", 7, {"@: holds at least 3 files in 5 folders, more than the 7 files and folders unpacked at once"}, {}},
        {"a tree of 3 files in 5 folders within 8", Tree, "*.*", 8, {}, TreeListed},
        {"a folder spelled three ways, another between, over 5",
         OneFolder, "*.*", 5, {"@: holds at least 4 files in 2 folders, more than the 5 files and folders unpacked at once"}, {}},
        {"a folder spelled three ways, another between, within 6", OneFolder, "*.*", 6, {}, {"a", "a/f1", "a/f2", "a/f3", "b", "b/g"}},
        {"a refused entry does not count",
         {{"s/t/link", "x", S_IFLNK}, {"d/f", ""}}, "*.*", 2, {"s/t/link: not a file or folder"}, {"d", "d/f"}},
        {"files left out do not count", {{"p/a.jpg", ""}, {"q/b.txt", ""}}, "*.txt", 2, {}, {"q", "q/b.txt"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        fs::remove_all(Dest);
        fs::create_directory(Dest);
        MakeArchive(C.Entries);
        Tduzactxctrl Ctrl;
        Ctrl.SetEntryLimit(C.Limit);
        std::vector<std::string> Expected;
        for (const std::string& Line : C.Refused)
            Expected.push_back(Line[0] == '@' ? Archive.string() + Line.substr(1) : Line);
        EXPECT_EQ(Extract(Ctrl, C.Filespec), Expected);
        EXPECT_EQ(Listing(Dest), C.Unpacked);
    }
}

// The entries are counted as they are read: an archive of as many entries as the limit, whose
// first eleven make more files and folders than that (five each), is refused at the eleventh, its
// later entries not read at all (the cancel function, asked before each entry, tells how far the
// reading went); the counts told are those reached there.
TEST_F(UnZipCtrlTest, ReadingStopsAtTheEntryThatPassesTheLimit) {
    std::vector<TEntry> Entries;
    for (int I = 0; I < 50; ++I) Entries.push_back({"d" + std::to_string(I) + "/a/b/c/f", ""});
    MakeArchive(Entries);
    Tduzactxctrl Ctrl;
    Ctrl.SetEntryLimit(50);
    int Asked = 0;
    Ctrl.OnCancel = [&Asked] {
        ++Asked;
        return false;
    };
    EXPECT_EQ(Extract(Ctrl), std::vector<std::string>{Archive.string() + ": holds at least 11 files in 44 folders, more than the "
                                                                          "50 files and folders unpacked at once"});
    EXPECT_EQ(Asked, 11);
    EXPECT_FALSE(Ctrl.Cancelled());
    EXPECT_TRUE(fs::is_empty(Dest));
}

// Stopping while the entries are read ends the action there: nothing is written, nothing is listed
// as refused, and no entry is read after the answer.
TEST_F(UnZipCtrlTest, StoppingWhileTheEntriesAreReadWritesNothing) {
    std::vector<TEntry> Entries;
    for (int I = 0; I < 50; ++I) Entries.push_back({"f" + std::to_string(I), "data"});
    MakeArchive(Entries);
    Tduzactxctrl Ctrl;
    int Asked = 0;
    Ctrl.OnCancel = [&Asked] { return ++Asked == 10; };
    EXPECT_TRUE(Extract(Ctrl).empty());
    EXPECT_TRUE(Ctrl.Cancelled());
    EXPECT_EQ(Asked, 10);
    EXPECT_TRUE(fs::is_empty(Dest));
}

// Progress counts the bytes written against the declared total; stopping it removes the file
// being written, keeps the files already complete and lists nothing as refused.
TEST_F(UnZipCtrlTest, ProgressReportsTheBytesAndStoppingKeepsWhatIsComplete) {
    MakeArchive({{"first.bin", std::string(100000, 'a')}, {"second.bin", std::string(300000, 'b')},
                 {"third.bin", "c"}});
    Tduzactxctrl Ctrl;
    std::vector<uint64_t> Seen;
    Ctrl.OnProgress = [&Seen](uint64_t Done, uint64_t Total) {
        EXPECT_EQ(Total, 400001u);
        Seen.push_back(Done);
    };
    Ctrl.OnCancel = [&Seen] { return !Seen.empty() && Seen.back() > 200000; };
    EXPECT_TRUE(Extract(Ctrl).empty());
    EXPECT_TRUE(Ctrl.Cancelled());
    EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
    EXPECT_GT(Seen.back(), 200000u);
    EXPECT_EQ(Listing(Dest), (std::vector<std::string>{"first.bin"}));
    Ctrl.OnCancel = nullptr;
    fs::remove(Dest / "first.bin");
    EXPECT_TRUE(Extract(Ctrl).empty());
    EXPECT_FALSE(Ctrl.Cancelled());
    EXPECT_EQ(Listing(Dest), (std::vector<std::string>{"first.bin", "second.bin", "third.bin"}));
}

TEST_F(UnZipCtrlTest, LinksAlreadyInTheDestinationAreNotFollowed) {
    fs::create_directory(Outer / "outside");
    WriteFile(Outer / "secret", "unchanged");
    fs::create_directory_symlink(Outer / "outside", Dest / "dir");
    fs::create_symlink(Outer / "secret", Dest / "file");
    MakeArchive({{"dir/planted", "x"}, {"file", "replaces the link only"}});

    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 2u);
    EXPECT_EQ(Refused[0].substr(0, 12), "dir/planted:");
    EXPECT_EQ(Refused[1], "file: exists already, kept");
    EXPECT_TRUE(fs::is_empty(Outer / "outside"));
    EXPECT_EQ(ReadFile(Outer / "secret"), "unchanged");
    EXPECT_TRUE(fs::is_symlink(Dest / "file"));
}

// Whole archives refused for what their entries declare, before anything is written: a small
// archive declaring a large size, a real bomb (highly compressible) over a lowered cap, the
// question asked over the cap and its answer.
TEST_F(UnZipCtrlTest, ArchivesOverTheSizeCapAreRefusedUnlessTheUserAgrees) {
    const std::string Zeros(1 << 20, '\0');
    struct TCase {
        const char* What;
        uint32_t Declared;           // patched into the headers of "big"; 0 keeps the real size
        std::optional<uint64_t> Cap; // unset: the default
        int Answer;                  // -1: no question handler; 0 no, 1 yes
        bool Unpacked;
    };
    for (const TCase& C : {TCase{"declares 1 GB", 0x40000000u, std::nullopt, -1, false},
                           TCase{"declares 1 GB, answered no", 0x40000000u, std::nullopt, 0, false},
                           TCase{"bomb over a lowered cap", 0, 64 << 10, -1, false},
                           TCase{"bomb over a lowered cap, answered no", 0, 64 << 10, 0, false},
                           TCase{"bomb over a lowered cap, answered yes", 0, 64 << 10, 1, true},
                           TCase{"bomb within the cap", 0, 2 << 20, -1, true}}) {
        SCOPED_TRACE(C.What);
        fs::remove_all(Dest);
        fs::create_directory(Dest);
        MakeArchive({{"small.txt", "small"}, {"big", Zeros}});
        ASSERT_LT(fs::file_size(Archive), 8000u);
        if (C.Declared) PatchDeclaredSize(Archive, "big", C.Declared);
        Tduzactxctrl Ctrl;
        Ctrl.SetSizeCap(C.Cap);
        std::vector<uint64_t> Asked;
        if (C.Answer >= 0)
            Ctrl.OnConfirmSize = [&](const std::string& ZipFile, uint64_t Declared) {
                EXPECT_EQ(ZipFile, Archive.string());
                Asked.push_back(Declared);
                return C.Answer == 1;
            };
        const std::vector<std::string> Refused = Extract(Ctrl);
        const uint64_t Total = (C.Declared ? C.Declared : Zeros.size()) + 5;
        const bool OverCap = Total > (C.Cap ? *C.Cap : Tduzactxctrl::DefaultSizeCap(fs::file_size(Archive)));
        EXPECT_EQ(Asked, OverCap && C.Answer >= 0 ? std::vector<uint64_t>{Total} : std::vector<uint64_t>{});
        if (C.Unpacked) {
            EXPECT_TRUE(Refused.empty());
            EXPECT_EQ(ReadFile(Dest / "big"), Zeros);
        } else {
            ASSERT_EQ(Refused.size(), 1u);
            EXPECT_EQ(Refused[0].rfind(Archive.string() + ": unpacks to ", 0), 0u) << Refused[0];
            EXPECT_TRUE(fs::is_empty(Dest));
        }
    }
}

// A small archive packed by bzip2, far tighter than deflate can pack, is refused at the default
// cap: it may unpack to no more than deflate could have packed into it.
TEST_F(UnZipCtrlTest, SmallArchivePackedBeyondWhatDeflateCanIsRefused) {
    MakeArchive({{"big", std::string(2 << 20, '\0'), S_IFREG, ZIP_CM_BZIP2}});
    ASSERT_LT(fs::file_size(Archive) * Tduzactxctrl::MostDeflateRatio, uint64_t(2) << 20);
    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].rfind(Archive.string() + ": unpacks to ", 0), 0u) << Refused[0];
    EXPECT_TRUE(fs::is_empty(Dest));
}

TEST_F(UnZipCtrlTest, DefaultCapGrowsWithTheArchive) {
    EXPECT_EQ(Tduzactxctrl::DefaultSizeCap(218), 218u * Tduzactxctrl::MostDeflateRatio);
    EXPECT_EQ(Tduzactxctrl::DefaultSizeCap(300 << 10), uint64_t(100) << 20);
    EXPECT_EQ(Tduzactxctrl::DefaultSizeCap(uint64_t(1) << 30), uint64_t(20) << 30);
}

TEST_F(UnZipCtrlTest, ArchiveLargerThanTheFreeSpaceIsRefused) {
    TTmpfsMount Volume(Outer.string()); // 16 MB
    if (!Volume.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    Dest = Volume.Path();
    MakeArchive({{"big", std::string(64 << 10, 'z')}});
    PatchDeclaredSize(Archive, "big", 20 << 20);
    Tduzactxctrl Ctrl;
    Ctrl.SetSizeCap(UINT64_MAX);
    const std::vector<std::string> Refused = Extract(Ctrl);
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_NE(Refused[0].find(" free in " + Dest.string()), std::string::npos) << Refused[0];
    EXPECT_TRUE(fs::is_empty(Dest));
}

TEST_F(UnZipCtrlTest, EntryHoldingMoreThanItDeclaresLeavesNoFile) {
    MakeArchive({{"liar", std::string(200000, 'l')}, {"fine.txt", "fine"}});
    PatchDeclaredSize(Archive, "liar", 1000);
    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].rfind("liar: ", 0), 0u);
    EXPECT_EQ(Listing(Dest), std::vector<std::string>{"fine.txt"});
}

TEST_F(UnZipCtrlTest, FilespecChoosesTheFiles) {
    MakeArchive({{"a.txt", "a"}, {"b.jpg", "b"}, {"sub/c.TXT", "c"}});
    EXPECT_TRUE(Extract("*.txt").empty());
    EXPECT_EQ(Listing(Dest), (std::vector<std::string>{"a.txt", "sub", "sub/c.TXT"}));
}

TEST_F(UnZipCtrlTest, DamagedEntryLeavesNoFileBehind) {
    const std::string Data = "0123456789abcdefghij";
    MakeArchive({{"damaged.txt", Data, S_IFREG, ZIP_CM_STORE}, {"fine.txt", "fine"}});
    std::string Bytes = ReadFile(Archive);
    const size_t At = Bytes.find(Data);
    ASSERT_NE(At, std::string::npos);
    Bytes[At] = 'X';
    WriteFile(Archive, Bytes);

    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    // Said in the program's words, not libzip's ("CRC error").
    EXPECT_EQ(Refused[0], "damaged.txt: the archive is damaged: a file in it does not match its check sum");
    EXPECT_EQ(Listing(Dest), std::vector<std::string>{"fine.txt"});
}

TEST_F(UnZipCtrlTest, UnreadableArchiveOrMissingDestinationIsReportedWithoutWriting) {
    WriteFile(Archive, "not a zip archive");
    std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0], Archive.string() + ": it is not a zip archive");

    // A named pipe is refused at once by name and kind, never waited on.
    fs::remove(Archive);
    ASSERT_EQ(::mkfifo(Archive.c_str(), 0600), 0);
    EXPECT_EQ(Extract(), std::vector<std::string>{Archive.string() + " is a named pipe, not a file"});
    EXPECT_TRUE(fs::is_fifo(Archive));
    fs::remove(Archive);

    MakeArchive({{"a.txt", "a"}});
    fs::remove(Dest);
    Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0], Dest.string() + ": it does not exist");
    EXPECT_EQ(Listing(Outer), std::vector<std::string>{"in.zip"});
}

TEST_F(UnZipCtrlTest, OtherActionsDoNothing) {
    MakeArchive({{"a.txt", "a"}});
    Tduzactxctrl Ctrl;
    Ctrl.SetZipFile(Archive.string());
    Ctrl.SetDestination(Dest.string());
    Ctrl.SetActionDZ(4);
    EXPECT_TRUE(fs::is_empty(Dest));
}

} // namespace
