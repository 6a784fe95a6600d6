#include "app/ProgramArguments.h"

std::vector<std::string> ProgramArguments;
