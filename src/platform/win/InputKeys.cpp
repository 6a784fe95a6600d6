// Qt keys to virtual-key codes, for a US keyboard layout.
#include "platform/win/Input.h"

#include <Qt>

namespace InputKeysImpl {

// One row of a lookup table. FindKey stops at the first match, so of two rows with the same QtKey
// only the earlier one would count.
struct TKeyPair {
    int QtKey;
    UINT Vk;
};

// Keys off the keypad (or the same on both).
constexpr TKeyPair MainKeys[] = {
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},       {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},       {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_RMENU},       {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},         {Qt::Key_Select, VK_SELECT},     {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},         {Qt::Key_Meta, VK_LWIN},         {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},      {Qt::Key_Menu, VK_APPS},         {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Semicolon, VK_OEM_1},   {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Plus, VK_OEM_PLUS},     {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},    {Qt::Key_QuoteLeft, VK_OEM_3},   {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},   {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},         {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},  {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits.
    {Qt::Key_ParenRight, '0'},       {Qt::Key_Exclam, '1'},           {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},       {Qt::Key_Dollar, '4'},           {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},      {Qt::Key_Ampersand, '7'},        {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// Keys on the keypad whose code differs from the main keyboard's.
constexpr TKeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},         {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
};

// Linear search over the half-open range from Begin to End. 0 can stand for "not found" because no
// row in either table maps to 0.
UINT FindKey(const TKeyPair* Begin, const TKeyPair* End, int QtKey) {
    for (const TKeyPair* It = Begin; It != End; ++It)
        if (It->QtKey == QtKey)
            return It->Vk;
    return 0;
}

} // namespace InputKeysImpl

// Tries the narrowest rule first: the keypad's own codes, then the ranges that can be computed,
// then the main table. A keypad key without a code of its own falls through to the later steps, so
// Enter on the keypad still gives VK_RETURN and Home gives VK_HOME.
UINT QtKeyToVK(int QtKey, bool Keypad) {
    using namespace InputKeysImpl;
    if (Keypad) {
        // Must come before the general digit test below, which would turn a keypad 5 into '5'
        // (0x35) instead of 0x60 + 5 = 0x65.
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(QtKey - Qt::Key_0);
        // The keypad table has to be asked before MainKeys, where the same Qt key can mean another
        // key: Key_Asterisk is VK_MULTIPLY here but '8' (Shift+8) there.
        if (const UINT Vk = FindKey(std::begin(KeypadKeys), std::end(KeypadKeys), QtKey))
            return Vk;
    }
    // Letters run without gaps in both code sets, so the offset carries over: Key_C is 2 past
    // Key_A and gives 'C'.
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (QtKey - Qt::Key_A));
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (QtKey - Qt::Key_0));
    // VK_F1 to VK_F24 are contiguous as well: Key_F24 gives 0x70 + 23 = 0x87, which is VK_F24.
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(QtKey - Qt::Key_F1);
    // Shifted characters end up here and map back to the key that types them, for example
    // Key_Exclam to '1'.
    return FindKey(std::begin(MainKeys), std::end(MainKeys), QtKey);
}
