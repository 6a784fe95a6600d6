// The question asked before a save or a copy replaces a file that is already there, and the rule
// asked before it: what is not a file (UserWriteTarget's rule, rtl/FileUtils.h) is never offered
// for replacing.
#pragma once

#include <string>

// True, after telling the user why (by name and kind: "<Target> is a named pipe, not a file";
// "The folder <folder> does not exist"), when Target is not a name the program writes: anything but
// a regular file, a link to one, or nothing, in a folder that is there.
bool RefusedTarget(const std::string& Target);
// False when RefusedTarget refuses Target; otherwise true when nothing is at Target, or when the
// user answers Yes to replacing what is there.
bool MayReplace(const std::string& Target);
