// The writers that put a file where the user named it, each writing Source's content ("new") to
// Target: the table the tests of the rule for writing go through.
#pragma once

#include "rtl/FileUtils.h"

#include <functional>
#include <string>

struct TWriter {
    const char* Name;
    std::function<void(const std::string& Source, const std::string& Target)> Write;
};

inline const TWriter Writers[] = {
    {"AtomicWriteFile", [](const std::string&, const std::string& Target) { AtomicWriteFile(Target, "new"); }},
    {"CopyFileOrRaise", [](const std::string& Source, const std::string& Target) { CopyFileOrRaise(Source, Target, true); }},
    {"MoveFileOrRaise", [](const std::string& Source, const std::string& Target) { MoveFileOrRaise(Source, Target, true); }},
    {"TCopySeries", [](const std::string& Source, const std::string& Target) { TCopySeries().Copy(Source, Target, true); }},
};
