/*
 * Puts ini text on disk, reads or changes it through TIniFile and TMemIniFile, and then looks at
 * the raw bytes of the file. Changes are held in memory and seen by later reads at once, but reach
 * the disk only through UpdateFile or, for TIniFile, when the object is destroyed. That is why
 * several tests put the object in an inner block and look at the file after it.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

class IniFilesTest : public TTempFolderTest {
protected:
    // Only names the file; a test that needs it on disk writes it first.
    void SetUp() override {
        TTempFolderTest::SetUp();
        File = Path("layout.ini");
    }
    // This hides the base class's Slurp, which takes a path, so the call has to name the base
    // class.
    std::string Slurp() const { return TTempFolderTest::Slurp(File); }
    static std::vector<std::string> Items(const TStrings& L) {
        std::vector<std::string> Result;
        for (int I = 0; I < L.Count(); ++I)
            Result.push_back(L[I]);
        return Result;
    }
    std::string File;
};

// Sections and names match in any case, yet the lists at the end give them as spelled in the file.
// Blanks around a name or value are dropped, and a line without "=" is no value. Text that does
// not convert gives the default: "$10" is 16 as an integer but not a number for ReadFloat, which
// returns 1.5.
TEST_F(IniFilesTest, ReadsWithoutRegardToCase) {
    AtomicWriteFile(File, "; settings\r\n[Dock]\r\nToolBarCount = 3\r\nName1=Main\r\n  flag=0\r\nbad line\r\n"
                          "[Other]\nReal=2.5\nHex=$10\n");
    TIniFile Ini(File);
    EXPECT_EQ(Ini.ReadString("dock", "NAME1", "x"), "Main");
    EXPECT_EQ(Ini.ReadString("Dock", "Name2", "x"), "x");
    EXPECT_EQ(Ini.ReadString("Missing", "Name1", "d"), "d");
    EXPECT_EQ(Ini.ReadInteger("DOCK", "toolbarcount", 0), 3);
    EXPECT_EQ(Ini.ReadInteger("Dock", "Name1", 7), 7);
    EXPECT_EQ(Ini.ReadInteger("Other", "Hex", 0), 16);
    EXPECT_FALSE(Ini.ReadBool("Dock", "Flag", true));
    EXPECT_TRUE(Ini.ReadBool("Dock", "ToolBarCount", false));
    EXPECT_TRUE(Ini.ReadBool("Dock", "Nothing", true));
    EXPECT_EQ(Ini.ReadFloat("other", "real", 0), 2.5);
    EXPECT_EQ(Ini.ReadFloat("other", "hex", 1.5), 1.5);
    EXPECT_TRUE(Ini.SectionExists("DOCK"));
    EXPECT_FALSE(Ini.SectionExists("Nope"));
    EXPECT_TRUE(Ini.ValueExists("dock", "FLAG"));
    EXPECT_FALSE(Ini.ValueExists("dock", "bad line"));

    // One list serves all three calls, so each must replace what the call before left in it.
    TStringList L;
    Ini.ReadSection("dock", L);
    EXPECT_EQ(Items(L), (std::vector<std::string>{"ToolBarCount", "Name1", "flag"}));
    Ini.ReadSectionValues("Other", L);
    EXPECT_EQ(Items(L), (std::vector<std::string>{"Real=2.5", "Hex=$10"}));
    Ini.ReadSections(L);
    EXPECT_EQ(Items(L), (std::vector<std::string>{"Dock", "Other"}));
}

// A changed value keeps its line and the spelling of its name, so writing "Y" gives "y=two". A new
// name goes after the section's last value, before the blank line. Section B stays as a bare
// heading once its only value is gone, and the new section C goes to the end after a blank line.
TEST_F(IniFilesTest, WritesKeepLinesAndCommentsAndWaitForUpdateFile) {
    const std::string Original = "; top comment\r\n[A]\r\nx=1\r\n; about y\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    AtomicWriteFile(File, Original);
    TIniFile Ini(File);
    Ini.WriteString("a", "Y", "two");
    Ini.WriteInteger("A", "new", 5);
    Ini.WriteBool("C", "On", true);
    Ini.WriteFloat("C", "Size", 2.2);
    Ini.DeleteKey("b", "Z");
    EXPECT_EQ(Slurp(), Original);
    EXPECT_EQ(Ini.ReadString("A", "y", ""), "two");
    EXPECT_EQ(Ini.ReadFloat("c", "size", 0), 2.2);
    Ini.UpdateFile();
    EXPECT_EQ(Slurp(), "; top comment\r\n[A]\r\nx=1\r\n; about "
                       "y\r\ny=two\r\nnew=5\r\n\r\n[B]\r\n\r\n[C]\r\nOn=1\r\nSize=2.2\r\n");
}

TEST_F(IniFilesTest, EraseSectionAndDestructorWrites) {
    AtomicWriteFile(File, "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n");
    {
        TIniFile Ini(File);
        // Both [A] and [a] go, since they are the same section when case is ignored.
        Ini.EraseSection("A");
        EXPECT_FALSE(Ini.ValueExists("a", "z"));
        Ini.WriteString("B", "line", "one\r\ntwo");
    }
    // The line break inside the value became two spaces, one for each of its characters, so the
    // value stays on one line. The lines now end in CR LF although the file was written with LF
    // alone.
    EXPECT_EQ(Slurp(), "[B]\r\ny=2\r\nline=one  two\r\n");
    TIniFile Missing(Path("new.ini"));
    EXPECT_EQ(Missing.ReadString("A", "x", "default"), "default");
    EXPECT_FALSE(FileExists(Missing.FileName()));
}

TEST_F(IniFilesTest, UpdateFileReportsWriteFailures) {
    // The folder "no" does not exist; creating the object passes, and the error comes only with
    // the write.
    TIniFile Ini(Path("no/such.ini"));
    Ini.WriteString("A", "x", "1");
    EXPECT_THROW(Ini.UpdateFile(), EInOutError);
}

TEST_F(IniFilesTest, MemIniFileWritesOnlyOnUpdateFile) {
    AtomicWriteFile(File, "[A]\nx=1\n");
    {
        TMemIniFile Ini(File);
        Ini.WriteString("A", "x", "2");
    }
    EXPECT_EQ(Slurp(), "[A]\nx=1\n");  // dropped unwritten
    const std::string Other = Path("other.ini");
    AtomicWriteFile(Other, "[B]\ny=5\n");
    TMemIniFile Ini(File);
    Ini.Rename(Other, false);  // keeps what is in memory
    EXPECT_EQ(Ini.ReadString("A", "x", ""), "1");
    EXPECT_FALSE(Ini.SectionExists("B"));
    // Loading replaces the contents in memory, so B can now be read.
    Ini.Rename(Other, true);
    EXPECT_EQ(Ini.ReadInteger("B", "y", 0), 5);
    Ini.Clear();
    EXPECT_FALSE(Ini.SectionExists("B"));
    Ini.WriteInteger("C", "z", 7);
    // The text goes to the file of the last Rename, and since Clear emptied the memory, the old
    // section B is gone from it.
    Ini.UpdateFile();
    EXPECT_EQ(TTempFolderTest::Slurp(Other), "[C]\r\nz=7\r\n");
}
