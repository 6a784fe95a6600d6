/*
 * Maps each button style to its fixed painting traits, so that drawing and theme code look them up
 * in one table.
 */
#include "buttons/KitButtonStyles.h"

const TKitStyleInfo& KitStyleInfo(TKitUserButtonStyle Style) {
    // Indexed by the enum value, so the rows must keep the enum's order and a new style needs its
    // row at the same position.
    static const TKitStyleInfo Table[] = {
        {3, "BUTTON", false, false, false, false},    // ubsWin31
        {2, "BUTTON", false, false, false, false},    // ubsWin40
        {2, "BUTTON", true, false, false, false},     // ubsDelphi
        {2, "TOOLBAR", true, true, false, false},     // ubsDelphiFlat
        {1, "TOOLBAR", true, true, false, false},     // ubsFlat
        {1, "TOOLBAR", false, true, false, true},     // ubsFlatUnColored
        {2, "TOOLBAR", true, true, false, true},      // ubsNavigator
        {1, "TOOLBAR", true, true, true, true},       // ubsExplorer
        {1, "TOOLBAR", true, true, true, false},      // ubsExplorerColored
        {2, "BUTTON", false, false, false, false},    // ubsIntegrated
        {1, "COMBOBOX", false, false, false, false},  // ubsCombo
        {1, "TOOLBAR", true, true, false, false},     // ubsOffice
        {1, "TOOLBAR", true, true, true, false},      // ubsOfficeTransp
        {2, "BUTTON", false, true, false, false},     // ubsWin40Ext
    };
    // A value past ubsWin40Ext (13), such as 14, gets the ubsWin40 row instead of reading beyond
    // the table.
    return Table[Style <= ubsWin40Ext ? Style : ubsWin40];
}
