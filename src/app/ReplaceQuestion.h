// The question asked before a save or a copy replaces a file that is already there.
#pragma once

#include <string>

// True when nothing is at Target, or when the user answers Yes to replacing what is there.
bool MayReplace(const std::string& Target);
