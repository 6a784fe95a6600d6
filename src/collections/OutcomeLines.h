// An outcome's lines and its sections in a message.
#pragma once

#include "rtl/OutcomeLines.h"

#include <string>
#include <vector>

// Appends to Text, a blank line after what it holds, Heading and the Lines under it; nothing when
// there are no Lines.
inline void AddOutcomeSection(std::string& Text, const std::string& Heading, const std::vector<std::string>& Lines) {
    if (Lines.empty()) return;
    Text += (Text.empty() ? "" : "\n\n") + Heading + OutcomeLines(Lines);
}
