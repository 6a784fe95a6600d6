// The lines of an outcome as a message shows them: a screenful at most, whatever the names in them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How many lines a message lists before it only counts the rest.
inline constexpr size_t OutcomeLinesShown = 10;
// About how many characters of a line a message shows.
inline constexpr size_t OutcomeLineChars = 200;

// Line as a message shows it: a longer one than OutcomeLineChars keeps its start and its end
// (where a refusal says why) with "..." between them, cut between whole characters. The work
// done is bounded by OutcomeLineChars, however long Line is.
std::string ShownLine(std::string_view Line);

// Each of the first OutcomeLinesShown Lines on a line of its own (ShownLine), each after a line
// break, then "\n... and N more" for the rest.
std::string OutcomeLines(const std::vector<std::string>& Lines);
