// Shortcut values and their texts, and accelerator marks in captions.
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "ui/Menus.h"

#include <cctype>

namespace MenusShortCutImpl {

// KeyNames is read both ways, so its names must be distinct; KeyAliases serves reading alone, and
// its spellings are not written back.
struct TKeyName {
    WORD Key;
    const char* Name;
};

// Keys whose names are not their character.
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},      {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},    {VK_NEXT, "PgDn"},       {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},     {VK_UP, "Up"},           {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},    {VK_DELETE, "Del"},      {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."},  {VK_DIVIDE, "Num /"},
    {0xBA, ";"},         {0xBB, "="},           {0xBC, ","},             {0xBD, "-"},
    {0xBE, "."},         {0xBF, "/"},           {0xC0, "`"},             {0xDB, "["},
    {0xDC, "\\"},        {0xDD, "]"},           {0xDE, "'"},
};

// The alternative spellings accepted when reading a text.
constexpr TKeyName KeyAliases[] = {
    {VK_BACK, "Backspace"}, {VK_ESCAPE, "Escape"}, {VK_RETURN, "Return"},  {VK_PRIOR, "PageUp"},
    {VK_NEXT, "PageDown"},  {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"},  {0xBB, "+"},
};

// The key codes of letters and digits equal their character codes. The others are counted from the
// first of their row: VK_F1 + 4 gives "F5". An empty result means the key has no name, and
// ShortCutToText then yields no text.
std::string KeyName(WORD Key) {
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F24) return "F" + std::to_string(Key - VK_F1 + 1);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return "Num " + std::to_string(Key - VK_NUMPAD0);
    for (const TKeyName& K : KeyNames)
        if (K.Key == Key) return K.Name;
    return {};
}

// Compares without regard to case. The cast is needed because toupper is undefined for negative
// char values.
bool SameText(const std::string& A, const char* B) {
    size_t I = 0;
    for (; I < A.size() && B[I]; ++I)
        if (std::toupper(static_cast<unsigned char>(A[I])) != std::toupper(static_cast<unsigned char>(B[I])))
            return false;
    // Both must end together, so a mere beginning such as "Page" does not match "PageUp".
    return I == A.size() && B[I] == 0;
}

// The key a name stands for, or 0.
WORD KeyOfName(const std::string& Name) {
    // A single letter or digit is its own key code once in upper case. Other single characters,
    // such as ";", go on to the tables.
    if (Name.size() == 1) {
        const char C = static_cast<char>(std::toupper(static_cast<unsigned char>(Name[0])));
        if ((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) return static_cast<WORD>(C);
    }
    // Compares with what KeyName writes, so both directions share one spelling: "f12" gives
    // VK_F12.
    for (WORD Key = VK_F1; Key <= VK_F24; ++Key)
        if (SameText(Name, KeyName(Key).c_str())) return Key;
    for (WORD Key = VK_NUMPAD0; Key <= VK_NUMPAD9; ++Key)
        if (SameText(Name, KeyName(Key).c_str())) return Key;
    for (const TKeyName& K : KeyNames)
        if (SameText(Name, K.Name)) return K.Key;
    for (const TKeyName& K : KeyAliases)
        if (SameText(Name, K.Name)) return K.Key;
    return 0;
}

}  // namespace MenusShortCutImpl

// The key has the low byte and the modifiers are bits above it. A key over 0xFF would run into
// those bits and is refused with scNone.
TShortCut ShortCut(WORD Key, TShiftState Shift) {
    if ((Key & 0xFF00) != 0) return scNone;
    TShortCut Result = Key;
    if (Shift.Contains(ssShift)) Result |= scShift;
    if (Shift.Contains(ssCtrl)) Result |= scCtrl;
    if (Shift.Contains(ssAlt)) Result |= scAlt;
    return Result;
}

// Undoes ShortCut. Both outputs are overwritten, so modifiers the caller had in Shift are lost.
void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift) {
    Key = static_cast<WORD>(Value & 0xFF);
    Shift = {};
    if (Value & scShift) Shift.Include(ssShift);
    if (Value & scCtrl) Shift.Include(ssCtrl);
    if (Value & scAlt) Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut Value) {
    const std::string Name = MenusShortCutImpl::KeyName(static_cast<WORD>(Value & 0xFF));
    if (Name.empty()) return {};
    std::string Text;
    // The order is fixed, whatever order a text was read in: "Alt+Ctrl+S" comes back as
    // "Ctrl+Alt+S".
    if (Value & scShift) Text += "Shift+";
    if (Value & scCtrl) Text += "Ctrl+";
    if (Value & scAlt) Text += "Alt+";
    return Text + Name;
}

TShortCut TextToShortCut(const std::string& Text) {
    using MenusShortCutImpl::SameText;
    struct TModifier {
        const char* Prefix;
        TShortCut Bit;
    };
    static constexpr TModifier Modifiers[] = {{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    TShortCut Bits = 0;
    size_t Pos = 0;
    // Repeats until a pass finds no prefix, so modifiers may come in any order. "alt+ctrl+f4": the
    // first pass takes "alt+" (Pos 4), the second "ctrl+" (Pos 9), the third nothing, and "f4" is
    // left for KeyOfName. Pos stays below the length once a prefix is taken, so the subtraction
    // below cannot wrap.
    for (bool Found = true; Found;) {
        Found = false;
        for (const TModifier& M : Modifiers) {
            const std::string Prefix = M.Prefix;
            // "Ctrl++": the last "+" is the key, not a separator.
            if (Text.size() - Pos > Prefix.size() && SameText(Text.substr(Pos, Prefix.size()), M.Prefix)) {
                Bits |= M.Bit;
                Pos += Prefix.size();
                Found = true;
            }
        }
    }
    // For "Ctrl++" the rest is "+", which the aliases map to 0xBB; ShortCutToText writes that key
    // as "=".
    const WORD Key = MenusShortCutImpl::KeyOfName(Text.substr(Pos));
    // An unknown key name discards the modifiers too: "Ctrl+Foo" gives scNone, not a bare Ctrl.
    return Key == 0 ? scNone : static_cast<TShortCut>(Bits | Key);
}

// Removes the accelerator marks: "Save && E&xit" becomes "Save & Exit".
std::string StripHotkey(const std::string& Text) {
    std::string Result;
    for (size_t I = 0; I < Text.size(); ++I) {
        // "&x" gives x, so "&&" gives "&"; a lone "&" at the end goes.
        if (Text[I] == '&' && ++I == Text.size()) break;
        Result += Text[I];
    }
    return Result;
}

char GetHotkey(const std::string& Text) { return MenuMnemonic(Text); }
