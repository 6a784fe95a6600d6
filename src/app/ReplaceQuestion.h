// The question asked before a save or a copy replaces a file that is already there, and the rule
// asked before it: what is not a file, and another user's link (the rule for writing, TWriteTarget
// in rtl/FileUtils.h), is never offered for replacing.
#pragma once

#include "rtl/FileKind.h"

#include <optional>
#include <string>

// True, after telling the user why (by name and kind: "<Target> is a named pipe, not a file",
// "<link> is a link of another user's, not followed", "The folder <folder> does not exist"; by
// what keeps the user from writing there: "The folder <folder> cannot be written: Permission
// denied", "<Target> cannot be written (read-only)"; each followed by "Nothing was written
// there."), when Target is not a name the program writes: anything but a regular file the user
// may write, a trusted link to one, or nothing, in a folder that is there and that the user may
// write.
bool RefusedTarget(const std::string& Target);
// Empty when RefusedTarget refuses Target or when the user does not answer Yes to replacing what is
// there; otherwise what Target led to when it was looked at (a file, or nothing there), which the
// caller hands the write (TAskedTarget) so that only that is written. The question names the file
// replaced: "<Target> already exists", or, for a link, "<Target> leads to <file>. Replace <file>?".
std::optional<TWriteIdentity> MayReplace(const std::string& Target);
