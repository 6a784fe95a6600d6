/*
 * Feeds handmade bytes to the readers of the options, colours and folder list files, and checks
 * what the writers leave on disk. A test puts a file into its own scratch folder, calls a reader
 * or writer, then looks at the settings or the bytes. The options are split between
 * TMainFormSettings and TGlobals, so GetPath and MakePath take both. The options and colours
 * readers store values in file order, so defaults set beforehand show how far a reading got before
 * it stopped.
 */
#include "app/SettingsFiles.h"

#include "AppTestSupport.h"
#include "app/Defaults.h"
#include "app/Globals.h"
#include "rtl/StringList.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
    QTemporaryDir Dir;
};

// One value to a line, 22 lines. The window's 85, 8, 561 and 711 are left, top, height and width:
// the height comes before the width. A real has a blank where a minus would stand, 14 decimals and
// a four-digit exponent.
const std::string DefaultOptions =
    "/prog\r\n\r\n85\r\n8\r\n561\r\n711\r\n0\r\n"
    " 2.20000000000000E+0000\r\n 2.20000000000000E+0000\r\n8\r\n"
    "500\r\n100\r\n400\r\n600\r\n9\r\n\r\n\r\n\r\n\r\nFALSE\r\nFALSE\r\nFALSE\r\n";

struct TReadCase {
    const char* Name;
    std::string Text;
    // False where a bad number stopped the reading. A file that merely ends early still counts as
    // read whole.
    bool ReadWhole;
    // What the fields hold afterwards.
    std::string StartFolder, LastFile;
    // WinLeft and WinWidth are the first and last of the four window numbers, so a slip in the
    // line order between them shows.
    int32_t WinLeft, WinWidth, FilterIndex;
    double ThumbHeightCm, ThumbWidthCm;
    int32_t ThumbBits, JpegQuality;
    std::string FromAddress, DefaultTo3;
    bool BoldText, GridLines, ShowSource;
};

TEST_F(SettingsFiles, OptionsReaderTable) {
    // In the LF case the blank line after "-3 px" is skipped, as a number is wanted next: 7, 8 and
    // 9 become top, height and width, and 37 the filter. The three blank lines after "x" are read
    // as empty addresses instead. TRUE counts in either letter case, while "1" and "yes" give
    // false. Lines past the end of the file give 0, empty or false, not the defaults.
    const TReadCase Cases[] = {
        {"whole file", "/pics\r\n/pics/a.jpg\r\n10\r\n20\r\n300\r\n400\r\n5\r\n2.2\r\n1.5\r\n24\r\n1\r\n2\r\n3\r\n4\r\n"
                       "75\r\nme@here\r\na\r\nb\r\nc\r\nTrue\r\n1\r\ntrue\r\n",
         true, "/pics", "/pics/a.jpg", 10, 400, 5, 2.2, 1.5, 24, 75, "me@here", "c", true, false, true},
        {"LF line ends, numbers with blanks and trailing words",
         "/a\n\n  -3 px\n\n7\n8\n9\n37\n 2.20000000000000E+0000\n0.5\n8\n1\n2\n3\n4\n5\nx\n\n\n\nyes\nTRUE\nFALSE\n", true,
         "/a", "", -3, 9, 37, 2.2, 0.5, 8, 5, "x", "", false, true, false},
        {"only six lines", "/a\r\n/a/b.png\r\n1\r\n2\r\n3\r\n4\r\n", true, "/a", "/a/b.png", 1, 4, 0, 0.0, 0.0, 0, 0, "",
         "", false, false, false},
        {"empty file", "", true, "", "", 0, 0, 0, 0.0, 0.0, 0, 0, "", "", false, false, false},
        {"filter index beyond the last filter", "/a\r\n\r\n1\r\n2\r\n3\r\n4\r\n99\r\n", true, "/a", "", 1, 4, 37, 0.0,
         0.0, 0, 0, "", "", false, false, false},
        {"filter index below -1", "/a\r\n\r\n1\r\n2\r\n3\r\n4\r\n-7\r\n", true, "/a", "", 1, 4, -1, 0.0, 0.0, 0, 0, "",
         "", false, false, false},
        // The reading stops at the bad number: what came before it is kept, the rest keeps the defaults.
        {"bad number stops reading", "/a\r\n/a/c.gif\r\n1\r\n2\r\n3\r\n4\r\n6\r\n1.0\r\n2.0\r\nabc\r\n1\r\n", false,
         "/a", "/a/c.gif", 1, 4, 6, 1.0, 2.0, 8, 9, "", "", false, false, false},
        {"real in an integer line", "/a\r\n\r\n1.5\r\n", false, "/a", "", 85, 711, 0, 2.2, 2.2, 8, 9, "", "", false,
         false, false},
        {"infinity is no number", "/a\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\ninf\r\n", false, "/a", "", 1, 4, 5, 2.2, 2.2, 8,
         9, "", "", false, false, false},
    };
    for (const TReadCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Path("Options.INI"), C.Text);
        TGlobals G;
        SetDefaultColors(G);
        SetDefaultOptions(G);
        TMainFormSettings Form;
        Form.StartFolder = "/prog";
        // No case expects this name, so a last file left over from before the reading fails the
        // test.
        Form.LastFile = "/old.jpg";
        // GetPath returns the file's own path after a whole reading and an empty string after a
        // broken one.
        EXPECT_EQ(GetPath(Path("Options.INI"), Form, G), C.ReadWhole ? Path("Options.INI") : "");
        EXPECT_EQ(Form.StartFolder, C.StartFolder);
        EXPECT_EQ(Form.LastFile, C.LastFile);
        EXPECT_EQ(Form.WinLeft, C.WinLeft);
        EXPECT_EQ(Form.WinWidth, C.WinWidth);
        EXPECT_EQ(Form.FilterIndex, C.FilterIndex);
        EXPECT_DOUBLE_EQ(G.ThumbHeightCm, C.ThumbHeightCm);
        EXPECT_DOUBLE_EQ(G.ThumbWidthCm, C.ThumbWidthCm);
        EXPECT_EQ(G.ThumbBits, C.ThumbBits);
        EXPECT_EQ(G.JpegQuality, C.JpegQuality);
        EXPECT_EQ(G.FromAddress, C.FromAddress);
        EXPECT_EQ(G.DefaultTo[2], C.DefaultTo3);
        EXPECT_EQ(G.BoldText, C.BoldText);
        EXPECT_EQ(G.GridLines, C.GridLines);
        EXPECT_EQ(G.ShowSource, C.ShowSource);
    }
}

TEST_F(SettingsFiles, MissingOptionsFileKeepsTheDefaultsAndEmptiesTheLastFile) {
    TGlobals G;
    SetDefaultOptions(G);
    TMainFormSettings Form;
    Form.StartFolder = "/prog";
    Form.LastFile = "/old.jpg";
    EXPECT_EQ(GetPath(Path("Options.INI"), Form, G), "");
    EXPECT_EQ(Form.StartFolder, "/prog");
    EXPECT_EQ(Form.LastFile, "");
    // SetDefaultOptions is given just the globals, so this height comes with a fresh
    // TMainFormSettings.
    EXPECT_EQ(Form.WinHeight, 561);
    EXPECT_EQ(G.HelpWidth, 600);
}

TEST_F(SettingsFiles, OptionsAreWrittenInTheDefaultFormsAndReadBack) {
    TGlobals G;
    SetDefaultColors(G);
    SetDefaultOptions(G);
    TMainFormSettings Form;
    Form.StartFolder = "/prog";
    ASSERT_TRUE(MakePath(Path("Options.INI"), Form, G));
    EXPECT_EQ(ReadBytes(Path("Options.INI")), DefaultOptions);

    // "2.2" read from a file is written back in the default real form.
    WriteBytes(Path("Options.INI"), "/p\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n2.2\r\n-0.75\r\n");
    // H is given no defaults. The file ends after nine lines and GetPath fills the rest, hence the
    // six zeros after the reals below.
    TGlobals H;
    TMainFormSettings Read;
    ASSERT_FALSE(GetPath(Path("Options.INI"), Read, H).empty());
    H.BoldText = true;
    H.DefaultTo[0] = "you@there";
    ASSERT_TRUE(MakePath(Path("Options.INI"), Read, H));
    EXPECT_EQ(ReadBytes(Path("Options.INI")), "/p\r\n\r\n1\r\n2\r\n3\r\n4\r\n5\r\n 2.20000000000000E+0000\r\n"
                                              "-7.50000000000000E-0001\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n"
                                              "you@there\r\n\r\n\r\nTRUE\r\nFALSE\r\nFALSE\r\n");
}

TEST_F(SettingsFiles, AFailedWriteReportsFalseAndLeavesNothing) {
    TGlobals G;
    EXPECT_FALSE(MakePath(Path("missing/Options.INI"), TMainFormSettings(), G));
    // SaveColors answers with a message, empty on success, where MakePath answers with a bool.
    EXPECT_NE(SaveColors(Path("missing/Colors.Ini"), G).find("missing/Colors.Ini"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("missing")));
}

TEST_F(SettingsFiles, ColorsRoundTripWithSystemColoursAsNegativeNumbers) {
    TGlobals G;
    SetDefaultColors(G);
    G.ButtonTextColor = 0x123456;
    EXPECT_EQ(SaveColors(Path("Colors.Ini"), G), "");
    const std::string Text = ReadBytes(Path("Colors.Ini"));
    // A system colour has FF in its top byte, so as a signed 32-bit number it is negative:
    // clWindow, 0xFF000005, is written as -16777211. The 38 characters cover three lines and the
    // start of a fourth.
    EXPECT_EQ(Text.substr(0, 38), "-16777211\r\n8421504\r\n-16777208\r\n-167771");
    // These 22 characters are the last three lines; 1193046 is 0x123456, the button text colour
    // set above.
    EXPECT_EQ(Text.substr(Text.size() - 22), "16711680\r\n0\r\n1193046\r\n");

    TGlobals H;
    ASSERT_TRUE(LoadColors(Path("Colors.Ini"), H));
    EXPECT_EQ(H.MainColor, clWindow);
    EXPECT_EQ(H.MainTextColor, clWindowText);
    EXPECT_EQ(H.ToolbarColor, cl3DLight);
    EXPECT_EQ(H.MainEndColor, 0x808080);
    EXPECT_EQ(H.TipsTextColor, 0x800000);
    EXPECT_EQ(H.PictureBackColor, 0xFF0000);
    EXPECT_EQ(H.ButtonTextColor, 0x123456);
}

TEST_F(SettingsFiles, AShortColorsFileTurnsTheMissingColoursBlackAndABadLineStops) {
    TGlobals G;
    SetDefaultColors(G);
    WriteBytes(Path("Colors.Ini"), "255\r\n65280\r\n");
    EXPECT_TRUE(LoadColors(Path("Colors.Ini"), G));
    EXPECT_EQ(G.MainColor, 0xFF);
    EXPECT_EQ(G.MainEndColor, 0xFF00);
    // The file ended after two lines, and the zero replaces the default set above.
    EXPECT_EQ(G.MainTextColor, 0);
    EXPECT_EQ(G.PictureBackColor, 0);

    // The short file left zeros behind. Without fresh defaults the checks below could not tell a
    // kept colour from a missing one.
    SetDefaultColors(G);
    WriteBytes(Path("Colors.Ini"), "255\r\nred\r\n0\r\n");
    EXPECT_FALSE(LoadColors(Path("Colors.Ini"), G));
    EXPECT_EQ(G.MainColor, 0xFF);
    EXPECT_EQ(G.MainEndColor, 0x808080);
    EXPECT_EQ(G.MainTextColor, clWindowText);
    EXPECT_FALSE(LoadColors(Path("None.Ini"), G));
}

TEST_F(SettingsFiles, FolderListKeepsEveryLineAsItStands) {
    TStringList List;
    List.Add("stale");
    WriteBytes(Path("FldrList.Ini"), "/pics - BMP Formats - 2\r\n\r\n/docs - Text Files - 34\n");
    ASSERT_TRUE(LoadFolderList(Path("FldrList.Ini"), List));
    // The blank line is an entry of its own, the final line end starts no fourth one, and "stale"
    // is gone.
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.Strings(0), "/pics - BMP Formats - 2");
    EXPECT_EQ(List.Strings(1), "");
    EXPECT_EQ(List.Strings(2), "/docs - Text Files - 34");
    EXPECT_FALSE(LoadFolderList(Path("None.Ini"), List));
    // A list file that is not there still empties the list, so old entries do not outlive a failed
    // load.
    EXPECT_EQ(List.Count(), 0);
}

} // namespace
