// Shared column widths and the "DirectoryCols" setting read from the settings store.
#include "shell/UNavShellColumns.h"

#include "platform/win/Registry.h"
#include "ui/ComCtrlsListView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The cases share one settings file, so the empty one has to run first: it writes nothing and must
// find no stored value. A value of 23 bytes is expected to be ignored as a whole, which gives the
// default widths and Length 10 again, not the first 22 bytes.
TEST(NavShellColumns, DirectoryColsReadsValuesUpTo22Bytes) {
    QTemporaryDir Temp;
    const std::string File = Temp.path().toStdString() + "/conf/registry.ini";
    struct {
        std::vector<uint8_t> Value;
        std::vector<int> Want;
        int Length;
    } Cases[] = {
        {{}, {200, 60, 100, 120}, 10},
        {{10, 1, 20, 0, 30, 0, 40, 0}, {266, 20, 30, 40}, 8},
        {std::vector<uint8_t>(22, 1), {257, 257, 257, 257}, 22},
        {std::vector<uint8_t>(23, 1), {200, 60, 100, 120}, 10},
    };
    for (const auto& C : Cases) {
        if (!C.Value.empty()) {
            // Reg is gone before the read below, so NavReadDirectoryCols has to find the value
            // through the file name alone.
            TRegistry Reg(File);
            ASSERT_TRUE(Reg.OpenKey(NavDirectoryColsKey, true));
            Reg.WriteBinaryData(NavDirectoryColsValue, C.Value.data(), static_cast<int>(C.Value.size()));
        }
        const TNavDirectoryCols D = NavReadDirectoryCols(File);
        EXPECT_EQ(D.Length, C.Length);
        // A width is two bytes, low byte first: {10, 1} reads as 10 + 1 * 256 = 266.
        for (int I = 0; I < 4; ++I) EXPECT_EQ(D.Word(I), C.Want[static_cast<size_t>(I)]) << I;
    }
}

TEST(NavShellColumns, RegistryOpensOnlyExistingKeysReadOnly) {
    QTemporaryDir Temp;
    const std::string File = Temp.path().toStdString() + "/registry.ini";
    TRegistry Reg(File);
    EXPECT_FALSE(Reg.OpenKeyReadOnly("Software\\Nothing"));
    EXPECT_FALSE(Reg.ValueExists("X"));
    ASSERT_TRUE(Reg.OpenKey("Software\\Some", true));
    const uint8_t Bytes[] = {0, 255, 16};
    Reg.WriteBinaryData("X", Bytes, 3);
    // Reg is still open here, so its write has to be visible to a second object without closing
    // the first.
    TRegistry Again(File);
    ASSERT_TRUE(Again.OpenKeyReadOnly("Software\\Some"));
    EXPECT_EQ(Again.GetDataSize("X"), 3);
    // The buffer is one byte shorter than the value: the read stops at 2 bytes and returns that
    // count.
    uint8_t Out[2] = {};
    EXPECT_EQ(Again.ReadBinaryData("X", Out, 2), 2);
    EXPECT_EQ(Out[1], 255);
}

TEST(NavShellColumns, SavedWidthsApplyToTheLeadingColumns) {
    TListView View(nullptr);
    TListColumns& Cols = *View.Columns();
    for (int W : {11, 22, 33}) Cols.Add()->SetWidth(W);
    TNavColumnWidths Widths;
    EXPECT_TRUE(Widths.Empty());
    Widths.Save(Cols);
    Cols.Clear();
    for (int I = 0; I < 4; ++I) Cols.Add()->SetWidth(5);
    Widths.Apply(Cols);
    EXPECT_EQ(Cols.Items(0)->Width(), 11);
    EXPECT_EQ(Cols.Items(2)->Width(), 33);
    EXPECT_EQ(Cols.Items(3)->Width(), 5);
    TNavDirectoryCols D;
    // Nothing has been remembered yet, so even default settings must not match.
    EXPECT_FALSE(Widths.MatchesRemembered(D));
    Widths.Remember(D);
    EXPECT_TRUE(Widths.MatchesRemembered(D));
    D.Bytes[0] = 1;
    EXPECT_FALSE(Widths.MatchesRemembered(D));
}
