// The program's command-line arguments.
#pragma once

#include <string>
#include <vector>

// The program's command-line arguments without the program's own name; set by StartProgram,
// read by the main form's first showing.
extern std::vector<std::string> ProgramArguments;

// The folder the arguments name for the folder tree and the file list: the last argument naming
// an existing folder, as an absolute path; empty when none does.
std::string CommandLineFolderOf(const std::vector<std::string>& Arguments);
