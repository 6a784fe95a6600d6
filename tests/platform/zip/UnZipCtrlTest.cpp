#include "platform/zip/UnZipCtrl.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TEntry {
    std::string Name;
    std::string Data;
    mode_t Type = S_IFREG; // S_IFLNK makes a symbolic link whose target is Data
    zip_int32_t Method = ZIP_CM_DEFLATE;
};

std::string ReadFile(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

void WriteFile(const fs::path& Path, const std::string& Data) {
    std::ofstream(Path, std::ios::binary) << Data;
}

// Names below Folder, relative and sorted, links not followed.
std::vector<std::string> Listing(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const auto& Item : fs::recursive_directory_iterator(Folder))
        Names.push_back(fs::relative(Item.path(), Folder).string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

class UnZipCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "unzip-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Outer = Template;
        Dest = Outer / "dest";
        fs::create_directory(Dest);
        Archive = Outer / "in.zip";
    }
    void TearDown() override { fs::remove_all(Outer); }

    void MakeArchive(const std::vector<TEntry>& Entries) {
        int Error = 0;
        zip_t* Zip = zip_open(Archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
        ASSERT_NE(Zip, nullptr);
        for (const TEntry& E : Entries) {
            zip_source_t* Source = zip_source_buffer(Zip, E.Data.data(), E.Data.size(), 0);
            const zip_int64_t Index = zip_file_add(Zip, E.Name.c_str(), Source, ZIP_FL_ENC_UTF_8);
            ASSERT_GE(Index, 0) << E.Name;
            zip_set_file_compression(Zip, static_cast<zip_uint64_t>(Index), E.Method, 0);
            zip_file_set_external_attributes(Zip, static_cast<zip_uint64_t>(Index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(E.Type | 0644) << 16);
        }
        ASSERT_EQ(zip_close(Zip), 0);
    }

    std::vector<std::string> Extract(const std::string& Filespec = "*.*") {
        Tduzactxctrl Ctrl;
        Ctrl.SetZipFile(Archive.string());
        Ctrl.SetDestination(Dest.string());
        Ctrl.SetFilespec(Filespec);
        Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
        return Ctrl.Refused();
    }

    fs::path Outer, Dest, Archive;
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

TEST_F(UnZipCtrlTest, ReplacesAnExistingFileWhole) {
    WriteFile(Dest / "a.txt", "an older and longer text");
    MakeArchive({{"a.txt", "new"}});
    EXPECT_TRUE(Extract().empty());
    EXPECT_EQ(ReadFile(Dest / "a.txt"), "new");
    EXPECT_EQ(Listing(Dest), std::vector<std::string>{"a.txt"});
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
                 {"good.txt", "kept"}});
    // libzip will not write two entries of one name: rename the second in place.
    std::string Bytes = ReadFile(Archive);
    for (size_t At = Bytes.find("dupl"); At != std::string::npos; At = Bytes.find("dupl", At)) Bytes.replace(At, 4, "same");
    WriteFile(Archive, Bytes);
    const std::vector<std::string> Refused = Extract();

    std::vector<std::string> Names;
    for (const std::string& Line : Refused) Names.push_back(Line.substr(0, Line.find(": ")));
    EXPECT_EQ(Names, (std::vector<std::string>{"../x", Absolute, "ok/../../y", "..\\z", "C:\\w", "link", "fifo", "same"}));
    // "link/escaped" lands in a real folder named "link", since the link was never made.
    EXPECT_EQ(Listing(Outer), (std::vector<std::string>{"dest", "dest/good.txt", "dest/link", "dest/link/escaped",
                                                        "dest/same", "in.zip"}));
    EXPECT_EQ(ReadFile(Dest / "same"), "first");
}

TEST_F(UnZipCtrlTest, LinksAlreadyInTheDestinationAreNotFollowed) {
    fs::create_directory(Outer / "outside");
    WriteFile(Outer / "secret", "unchanged");
    fs::create_directory_symlink(Outer / "outside", Dest / "dir");
    fs::create_symlink(Outer / "secret", Dest / "file");
    MakeArchive({{"dir/planted", "x"}, {"file", "replaces the link only"}});

    const std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].substr(0, 12), "dir/planted:");
    EXPECT_TRUE(fs::is_empty(Outer / "outside"));
    EXPECT_EQ(ReadFile(Outer / "secret"), "unchanged");
    EXPECT_FALSE(fs::is_symlink(Dest / "file"));
    EXPECT_EQ(ReadFile(Dest / "file"), "replaces the link only");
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
    EXPECT_EQ(Refused[0].substr(0, 12), "damaged.txt:");
    EXPECT_EQ(Listing(Dest), std::vector<std::string>{"fine.txt"});
}

TEST_F(UnZipCtrlTest, UnreadableArchiveOrMissingDestinationIsReportedWithoutWriting) {
    WriteFile(Archive, "not a zip archive");
    std::vector<std::string> Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].rfind(Archive.string() + ": ", 0), 0u);

    MakeArchive({{"a.txt", "a"}});
    fs::remove(Dest);
    Refused = Extract();
    ASSERT_EQ(Refused.size(), 1u);
    EXPECT_EQ(Refused[0].rfind(Dest.string() + ": ", 0), 0u);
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
