// The table of named control states: the first entry whose conditions all hold names the
// state of a control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Each condition: 0 any, 1 must be set, 2 must be clear.
struct TKitStateEntry {
    // Focused, MouseAbove, Down, Modified, ReadOnly, WrongData, Disabled.
    std::array<uint8_t, 7> Conditions{};
    std::string StateName;
};

// The names of the seven conditions, in the order of TKitStateEntry::Conditions.
extern const std::array<const char*, 7> KitStateConditionNames;

// The eight entries in priority order, from "Disabled" to "Normal".
const std::vector<TKitStateEntry>& StateTable();
