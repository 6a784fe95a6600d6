// Reading what the system tells of itself in /proc and /sys.
#pragma once

#include <string>
#include <string_view>

// The contents of a file of the system's, or "" when it cannot be read.
std::string ReadSystemFile(const std::string& Path);

// Field Number of the text of /proc/<pid>/stat, counted as proc(5) counts them (1 the process's
// number, 2 its name in brackets, 3 its state, ...); "" when the text has no such field. The name
// may hold spaces and brackets: the fields after it are counted from the last ")".
std::string_view ProcStatField(std::string_view Stat, int Number);
