// What a name leads to, in the words every refusal of a file the user named uses: the rule for
// reading (UserFile.h) and the rule for writing (UserWriteTarget, FileUtils.h) name the kind of
// what they refuse the same way: "<path> is a named pipe, not a file".
#pragma once

#include <string>

// Whether a symbolic link is told by what it leads to ("a link to a named pipe") or as a link.
enum class TKindLinks { Follow, AsLink };

// "a file" (a regular file), "a named pipe", "a socket", "a device", "a folder", "a special file"
// (any other kind), "nothing" (missing, or not to be looked at); a symbolic link, followed to the
// end of its chain: "a link to a file", "a link to a named pipe", ..., "a link that leads nowhere";
// not followed: "a link".
std::string FileKindText(const std::string& Path, TKindLinks Links = TKindLinks::Follow);
// The refusal of Path for what it is: "<Path> is a named pipe, not a file" (no full stop).
std::string NotAFileText(const std::string& Path, TKindLinks Links = TKindLinks::Follow);
// The rule for a name the program is to write where a user named it: empty when Path is a
// regular file, a link (or chain of links) to one, or nothing; otherwise its refusal, NotAFileText
// (a named pipe, a socket, a device, a folder, a link to one of these, a link that leads nowhere).
std::string WriteTargetProblem(const std::string& Path);
// The same rule at the moment a finished file takes the place of Target: empty when Target itself
// (a link not followed) is a regular file or nothing; otherwise its refusal.
std::string ReplacedEntryProblem(const std::string& Path);
