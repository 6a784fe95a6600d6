// The program's command-line arguments.
#pragma once

#include <string>
#include <vector>

// The program's command-line arguments without the program's own name; set by StartProgram,
// read by the main form's first showing.
extern std::vector<std::string> ProgramArguments;
