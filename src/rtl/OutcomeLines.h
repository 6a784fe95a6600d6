// The lines of an outcome as a message shows them: at most 20, then how many more there are.
#pragma once

#include <string>
#include <vector>

inline std::string OutcomeLines(const std::vector<std::string>& Lines) {
    constexpr size_t Shown = 20;
    std::string Text;
    for (size_t I = 0; I < Lines.size() && I < Shown; ++I)
        Text += "\n" + Lines[I];
    if (Lines.size() > Shown) Text += "\n... and " + std::to_string(Lines.size() - Shown) + " more";
    return Text;
}
