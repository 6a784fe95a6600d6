/*
 * Holds the state table, built on the first call and shared afterwards. Each row requires the
 * conditions that select earlier rows to be clear, so exactly one row fits any combination; a new
 * row must keep this pattern.
 */
#include "buttons/KitStates.h"

const std::array<const char*, 7> KitStateConditionNames = {
    "Focused", "MouseAbove", "Down", "Modified", "ReadOnly", "WrongData", "Disabled"};

const std::vector<TKitStateEntry>& StateTable() {
    static const std::vector<TKitStateEntry> Table = {
        {{0, 0, 0, 0, 0, 0, 1}, "Disabled"},
        {{0, 0, 0, 0, 0, 1, 2}, "Error"},
        {{1, 0, 0, 0, 0, 2, 2}, "Focused"},
        {{2, 0, 0, 0, 1, 2, 2}, "ReadOnly"},
        {{2, 1, 0, 0, 2, 2, 2}, "Hot"},
        {{2, 2, 1, 0, 2, 2, 2}, "Pressed"},
        {{2, 2, 2, 1, 2, 2, 2}, "Modified"},
        {{2, 2, 2, 2, 2, 2, 2}, "Normal"},
    };
    return Table;
}
