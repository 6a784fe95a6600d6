// The INI control's settings rules, its file name and the value encodings it chooses.
#include "buttons/KitIniCtrl.h"

#include "rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KitIniCtrl, MaxEntriesAndAlphaCounter) {
    TKitIniCtrl Ini(nullptr);
    Ini.SetMaxEntries(30);
    EXPECT_EQ(Ini.MaxEntries(), 30);
    // A single letter can number 26 entries at most, so switching over cuts the 30 to 26.
    Ini.SetAlphaCounter(true);
    EXPECT_EQ(Ini.MaxEntries(), 26);
    Ini.SetMaxEntries(30);  // above 26 while counting by letters: ignored
    EXPECT_EQ(Ini.MaxEntries(), 26);
    Ini.SetMaxEntries(20);
    EXPECT_EQ(Ini.MaxEntries(), 20);
}

TEST(KitIniCtrl, IniFileNameAndPrefix) {
    TKitIniCtrl Ini(nullptr);
    Ini.SetIniFile("Settings");
    // A name without an extension gets ".INI"; the one below with ".cfg" keeps its own.
    EXPECT_EQ(Ini.IniFile(), "Settings.INI");
    Ini.SetIniPrefix(ppProgram);
    EXPECT_EQ(Ini.IniName(), PathPrefix(ppProgram, true) + "Settings.INI");
    Ini.SetIniFile("/tmp/Other.cfg");
    // With ppFixed the name is used as given and no folder is put before it.
    Ini.SetIniPrefix(ppFixed);
    EXPECT_EQ(Ini.IniName(), "/tmp/Other.cfg");
    TKitIniCtrl Default(nullptr);
    EXPECT_EQ(Default.IniName().substr(Default.IniName().size() - 4), ".INI");
}

TEST(KitIniCtrl, TargetMakesAndDropsTheMemoryFile) {
    TKitIniCtrl Ini(nullptr);
    // The registry is the target until another is set. The memory file exists just while
    // itMemIniFile is chosen, and it follows a change of the file name.
    EXPECT_EQ(Ini.EffectiveTarget(), itRegistry);
    Ini.SetTarget(itMemIniFile);
    ASSERT_NE(Ini.MemIniFile(), nullptr);
    Ini.SetIniFile("/tmp/Renamed.ini");
    EXPECT_EQ(Ini.MemIniFile()->FileName(), "/tmp/Renamed.ini");
    Ini.SetTarget(itIniFile);
    EXPECT_EQ(Ini.MemIniFile(), nullptr);
}

TEST(KitIniCtrl, EncodingsByCryptMode) {
    TKitIniCtrl Ini(nullptr);
    EXPECT_EQ(Ini.EncodeValue("abc"), ScrambleText("abc", 27183));
    Ini.SetCryptMode(icmTextKey);
    // This mode scrambles as the default does and then turns the result into 6-bit text.
    EXPECT_EQ(Ini.EncodeValue("abc"), Encode6Bit(ScrambleText("abc", 27183)));
    EXPECT_EQ(Ini.DecodeValue(Ini.EncodeValue("Lumivex")), "Lumivex");
    Ini.SetCryptMode(icmCustom);
    // Without a handler the custom mode passes the value through unchanged.
    EXPECT_EQ(Ini.EncodeValue("plain"), "plain");
    Ini.OnEncodeString = [](TObject*, std::string& Data) { Data = "<" + Data + ">"; };
    EXPECT_EQ(Ini.EncodeValue("plain"), "<plain>");
}

// The user name comes from WindowsUserName, which a descendant may answer.
class TNamedIni : public TKitIniCtrl {
public:
    using TKitIniCtrl::TKitIniCtrl;
    std::string WindowsUserName() override { return "alice"; }
};

TEST(KitIniCtrl, NetUserTakesTheUserName) {
    TNamedIni Ini(nullptr);
    Ini.SetNetUser(true);
    EXPECT_EQ(Ini.User(), "alice");
    TKitIniCtrl Real(nullptr);
    Real.SetNetUser(true);
    // The real name depends on the machine, so being filled in is all that can be checked.
    EXPECT_FALSE(Real.User().empty());
}

} // namespace
