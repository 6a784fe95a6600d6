/*
 * Checks the conversion between shortcut texts and 16-bit codes, the converted table of shell keys
 * and the matching of key presses against it. The code is a key plus modifier bits: Shift 0x2000,
 * Ctrl 0x4000, Alt 0x8000.
 */
#include "shell/UNavShellKeys.h"

#include <gtest/gtest.h>

namespace {

struct TKeyTextCase {
    const char* Text;
    uint16_t ShortCut;
};

// Text that names no key, or only modifiers, gives 0. For all three modifiers with Home, 0x2000 +
// 0x4000 + 0x8000 + 0x24 = 0xE024.
TEST(UNavShellKeys, TextToShortCut) {
    const TKeyTextCase Cases[] = {
        {"Ctrl+A", 0x4041},
        {"^A", 0x4041},
        {"ctrl+a", 0x4041},
        {"Del", 0x2E},
        {"F2", 0x71},
        {"F24", 0x87},
        {"0", 0x30},
        {"#186", 0xBA},
        {"Shift+Ctrl+", 0},
        {"", 0},
        {"Ctrl+Nope", 0},
        {"Num 0", 0},
        {"Ctrl+Alt+Shift+Home", 0xE024},
        {"alt+^BKSP", 0xC008},
    };
    for (const TKeyTextCase& C : Cases)
        EXPECT_EQ(NavTextToShortCut(C.Text), C.ShortCut) << C.Text;
}

// Not a strict inverse of the parser: 0x60 is written as "0", but "0" parses to 0x30. A key
// without a name becomes "#" and the whole code in decimal, modifiers included.
TEST(UNavShellKeys, ShortCutToText) {
    const TKeyTextCase Cases[] = {
        {"Ctrl+A", 0x4041}, {"#186", 0xBA}, {"0", 0x60},
        {"9", 0x69},        {"F24", 0x87},  {"Space", 0x20},
        {"Down", 0x28},     {"Esc", 0x1B},  {"Alt+Ctrl+Shift+F5", 0xE074},
        {"#16570", 0x40BA},
    };
    for (const TKeyTextCase& C : Cases)
        EXPECT_EQ(NavShortCutToText(C.ShortCut), C.Text) << C.ShortCut;
}

TEST(UNavShellKeys, ConvertedTable) {
    NavConvertKeyTable();
    const uint16_t Expected[NavShellKeyCount] = {0x4041, 0x2E, 0x4043, 0x4058, 0x4056, 0x74, 0x71};
    for (int I = 0; I < NavShellKeyCount; ++I)
        EXPECT_EQ(NavShellKeys()[static_cast<size_t>(I)].ShortCut, Expected[I]) << I;
}

TEST(UNavShellKeys, KeyPressMatches) {
    EXPECT_TRUE(NavKeyMatches(nkSelectAll, NavKeyShortCut('A', {ssCtrl})));
    EXPECT_TRUE(NavKeyMatches(nkRename, NavKeyShortCut(0x71, {})));
    EXPECT_FALSE(NavKeyMatches(nkRename, NavKeyShortCut(0x71, {ssShift})));
    EXPECT_FALSE(NavKeyMatches(nkCopy, NavKeyShortCut('C', {ssCtrl, ssAlt})));
    // An index one past the last key matches nothing.
    EXPECT_FALSE(NavKeyMatches(NavShellKeyCount, 0));
}

} // namespace
