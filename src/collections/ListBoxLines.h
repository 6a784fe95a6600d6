// The lines of a list box, in order.
#pragma once

#include "ui/StdCtrlsListBox.h"

#include <string>
#include <vector>

inline std::vector<std::string> ListBoxLines(const TListBox& List) {
    std::vector<std::string> Result;
    for (int I = 0; I < List.Count(); ++I) Result.push_back(List.Items()->Strings(I));
    return Result;
}
