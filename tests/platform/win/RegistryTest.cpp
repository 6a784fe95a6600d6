// The settings store: values, keys, and its INI form.
#include "platform/win/Registry.h"
#include "rtl/StringList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a folder and a store path of its own, so no values carry over between tests.
struct TRegistryTest : ::testing::Test {
    // Must stay ahead of Store, whose initializer asks it for the path.
    QTemporaryDir Dir;
    // Nothing here creates the cfg folder; a store has to cope with its absence.
    std::string Store = (Dir.path() + "/cfg/registry.ini").toStdString();

    // Copies the list into a vector, which an assertion can compare and print as a whole.
    static std::vector<std::string> Items(const TStrings& L) {
        std::vector<std::string> Result;
        for (int I = 0; I < L.Count(); ++I)
            Result.push_back(L[I]);
        return Result;
    }
};

TEST_F(TRegistryTest, StringAndIntegerValuesUnderKeys) {
    TRegistry Reg(Store);
    // With false a missing key is refused; with true, as in the next line, it is created.
    EXPECT_FALSE(Reg.OpenKey("Software\\Lumivex", false));
    ASSERT_TRUE(Reg.OpenKey("Software\\Lumivex", true));
    Reg.WriteString("Name", "Left pane");
    Reg.WriteInteger("Width", -120);
    Reg.WriteString("Junk", "12x");
    EXPECT_EQ(Reg.ReadString("Name"), "Left pane");
    EXPECT_EQ(Reg.ReadString("Missing"), "");
    EXPECT_EQ(Reg.ReadInteger("Width"), -120);
    // Leading digits are not enough: "12x" throws instead of giving 12. A missing integer throws
    // too, whereas a missing string reads as empty.
    EXPECT_THROW(Reg.ReadInteger("Junk"), ERegistryException);
    EXPECT_THROW(Reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_TRUE(Reg.DeleteValue("Junk"));
    EXPECT_FALSE(Reg.DeleteValue("Junk"));

    // Keys are found without regard to case; the parent of a key exists through it.
    TRegistry Other(Store);
    EXPECT_TRUE(Other.KeyExists("software\\LUMIVEX"));
    EXPECT_TRUE(Other.KeyExists("Software"));
    ASSERT_TRUE(Other.OpenKeyReadOnly("Software\\Lumivex"));
    EXPECT_EQ(Other.ReadInteger("Width"), -120);
    TStringList Names;
    Other.GetValueNames(Names);
    // Junk was deleted through Reg before, so this second store must not list it.
    EXPECT_EQ(Items(Names), (std::vector<std::string>{"Name", "Width"}));
    Reg.CloseKey();
    // Without an open key a write has nowhere to go and throws.
    EXPECT_THROW(Reg.WriteString("Name", "x"), ERegistryException);
}

// Both stores open the key before either writes. If B wrote back only what it knew on opening, A's
// value would be lost; the third store reads what both left behind.
TEST_F(TRegistryTest, TwoStoresOnOneFileKeepEachOthersWrites) {
    TRegistry A(Store), B(Store);
    A.OpenKey("K", true);
    B.OpenKey("K", true);
    A.WriteString("a", "1");
    B.WriteString("b", "2");
    TRegistry C(Store);
    C.OpenKeyReadOnly("K");
    EXPECT_EQ(C.ReadString("a"), "1");
    EXPECT_EQ(C.ReadString("b"), "2");
}

TEST_F(TRegistryTest, RegistryIniFileKeepsSectionsAsSubKeys) {
    {
        // Each section becomes a key below this path, so Main is read later as Toolbars\Main. The
        // inner scope ends this object before the store is read in another way.
        TRegistryIniFile Ini("Software\\Lumivex\\Toolbars", Store);
        Ini.WriteString("Main", "Visible", "1");
        Ini.WriteInteger("Main", "Left", 40);
        Ini.WriteInteger("Tools", "Left", 7);
        Ini.WriteString("Tools", "Caption", "Tools");
        Ini.DeleteKey("Tools", "Caption");
    }
    TRegistry Reg(Store);
    ASSERT_TRUE(Reg.OpenKeyReadOnly("Software\\Lumivex\\Toolbars\\Main"));
    EXPECT_EQ(Reg.ReadInteger("Left"), 40);
    // The path counts from the root even though a deeper key is open.
    ASSERT_TRUE(Reg.OpenKeyReadOnly("Software\\Lumivex"));
    TStringList Keys;
    Reg.GetKeyNames(Keys);
    // Only direct children are listed: Main and Tools lie one level further down.
    EXPECT_EQ(Items(Keys), std::vector<std::string>{"Toolbars"});

    TRegistryIniFile Ini("Software\\Lumivex\\Toolbars", Store);
    TStringList Sections, Values;
    Ini.ReadSections(Sections);
    EXPECT_EQ(Items(Sections), (std::vector<std::string>{"Main", "Tools"}));
    Ini.ReadSectionValues("Tools", Values);
    // Each value comes as name=value; Caption is gone because it was deleted above.
    EXPECT_EQ(Items(Values), std::vector<std::string>{"Left=7"});
    EXPECT_EQ(Ini.ReadInteger("Main", "Left", 0), 40);
    EXPECT_EQ(Ini.ReadString("Main", "Missing", "dflt"), "dflt");
    // A missing section falls back to the default just as a missing value does.
    EXPECT_EQ(Ini.ReadString("Gone", "Left", "dflt"), "dflt");
    Ini.EraseSection("Main");
    EXPECT_FALSE(Ini.SectionExists("Main"));
    EXPECT_TRUE(Ini.ValueExists("Tools", "Left"));
}

TEST_F(TRegistryTest, BinaryValuesReadFromAFileWrittenByHand) {
    const std::string Path = (Dir.path() + "/registry.ini").toStdString();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens it.
    std::ofstream(Path) << "[Key]\nEmpty=\nData=0A0bFF\nOdd=ABC\n";
    TRegistry Registry(Path);
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Key"));
    struct TCase {
        const char* Name;
        int Size;
        std::vector<uint8_t> Bytes;
    };
    // Two hex digits of either case make a byte, so 0A0bFF has size 3. An empty value exists with
    // size 0, while an odd count of digits and a missing value both give -1.
    const TCase Cases[] = {
        {"Empty", 0, {}},
        {"Data", 3, {0x0A, 0x0B, 0xFF}},
        {"Odd", -1, {}},
        {"Missing", -1, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Registry.GetDataSize(C.Name), C.Size);
        uint8_t Buffer[8] = {};
        const int Read = Registry.ReadBinaryData(C.Name, Buffer, sizeof Buffer);
        // Even where the size is -1, the count read must be 0, or this range would end before the
        // buffer starts.
        EXPECT_EQ(std::vector<uint8_t>(Buffer, Buffer + Read), C.Bytes);
    }
}

}  // namespace
