/*
 * Translates shortcut values to text and back, and holds the process-wide table of command keys.
 * Reading a text strips the modifier prefixes, then searches for the value whose written form
 * equals the rest, so both directions share the names in KeyName. NavKeyMatches converts the table
 * on first use, and the table and its flag are plain shared state without a lock.
 */
#include "shell/UNavShellKeys.h"

#include "platform/win/Input.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShConsts.h"
#include "ui/Menus.h"

namespace UNavShellKeysImpl {

// The values tried when reading a key name, in order; the first whose text fits wins.
constexpr uint16_t FirstNamedValue = 8;
// Above 255 the low byte repeats: 321 also reads "A", but 65 is met first. A "#" number is
// therefore understood only up to this limit.
constexpr uint16_t LastNamedValue = 597;

// Names of the keys from Space (32) to Down (40).
constexpr const char* NavigationNames[] = {"Space", "PgUp", "PgDn",  "End", "Home",
                                           "Left",  "Up",   "Right", "Down"};

// The name of a virtual key, or empty.
std::string KeyName(uint8_t Key) {
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return std::to_string(Key - VK_NUMPAD0);
    // F5 is VK_F1 + 4, which gives 4 + 1 = 5.
    if (Key >= VK_F1 && Key <= VK_F24) return "F" + std::to_string(Key - VK_F1 + 1);
    // The array is indexed by distance from Space, so its order must follow the key codes.
    if (Key >= VK_SPACE && Key <= VK_DOWN) return NavigationNames[Key - VK_SPACE];
    switch (Key) {
    case VK_BACK:
        return "BkSp";
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    default:
        return {};
    }
}

// Strips Prefix from the front of Text when it is there (no case); answers whether it was.
bool StripPrefix(std::string_view& Text, std::string_view Prefix) {
    if (Text.size() < Prefix.size() || !SameText(Text.substr(0, Prefix.size()), Prefix)) return false;
    Text.remove_prefix(Prefix.size());
    return true;
}

// The rows must stay in the order of TNavShellKey, because NavKeyMatches uses the command number
// as the index.
TNavShellKeyTable Keys = {{
    {SNavKeySelectAll},
    {SNavKeyDelete},
    {SNavKeyCopy},
    {SNavKeyCut},
    {SNavKeyPaste},
    {SNavKeyRefresh},
    {SNavKeyRename},
}};
bool Converted = false;

} // namespace UNavShellKeysImpl

using namespace UNavShellKeysImpl;

const TNavShellKeyTable& NavShellKeys() {
    return Keys;
}

void NavConvertKeyTable() {
    if (Converted) return;
    for (TNavShellControlDefKeyRec& Rec : Keys)
        Rec.ShortCut = NavTextToShortCut(NavResString(Rec.KeyText.c_str()));
    Converted = true;
}

std::string NavShortCutToText(uint16_t ShortCut) {
    std::string Result = KeyName(static_cast<uint8_t>(ShortCut & 0xFF));
    if (Result.empty()) return "#" + std::to_string(ShortCut);
    // Each test puts its prefix in front, so the last one tested is read first:
    // "Alt+Ctrl+Shift+F5".
    if (ShortCut & scShift) Result = "Shift+" + Result;
    if (ShortCut & scCtrl) Result = "Ctrl+" + Result;
    if (ShortCut & scAlt) Result = "Alt+" + Result;
    return Result;
}

uint16_t NavTextToShortCut(const std::string& Text) {
    std::string_view Rest = Text;
    uint16_t Modifiers = 0;
    // Prefixes are taken off until none fits, and a repeated one changes nothing. "Ctrl+Shift+a"
    // leaves "a" and gives 0x4000 + 0x2000 + 65 = 0x6041.
    while (true) {
        if (StripPrefix(Rest, "Shift+"))
            Modifiers |= scShift;
        else if (StripPrefix(Rest, "^") || StripPrefix(Rest, "Ctrl+"))
            Modifiers |= scCtrl;
        else if (StripPrefix(Rest, "Alt+"))
            Modifiers |= scAlt;
        else
            break;
    }
    if (Rest.empty()) return 0;
    for (uint16_t Value = FirstNamedValue; Value <= LastNamedValue; ++Value)
        if (SameText(NavShortCutToText(Value), Rest)) return static_cast<uint16_t>(Value | Modifiers);
    return 0;
}

uint16_t NavKeyShortCut(WORD Key, TShiftState Shift) {
    return ShortCut(Key, Shift);
}

bool NavKeyMatches(int Index, uint16_t ShortCut) {
    // The range is checked before the cast, which would turn a negative index into a huge one.
    if (Index < 0 || Index >= NavShellKeyCount) return false;
    NavConvertKeyTable();
    return Keys[static_cast<size_t>(Index)].ShortCut == ShortCut;
}
