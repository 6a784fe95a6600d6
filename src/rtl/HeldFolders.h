// Folders of a run's own that another run removes once the run is gone: the undo steps' folder in
// Temp, the mail window's folders in the cache. Each folder has a lock file beside it,
// "<name>.lock", which the run that made it holds (flock) for as long as it lives; the kernel
// drops the lock when the process ends, however it ends. So whether a folder's run is gone is told
// by its lock, never by its process number: that holds across PID namespaces that share the file
// system, and a number used again plays no part.
//
// The lock file is made (and locked) before its folder, under a name nobody used: a folder without
// a lock file is none of a live run's.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* HeldFolderLockExt = ".lock";

// Makes a folder (0700) in the open folder Dir, whose path is DirPath, with its lock file, held by
// this process until ReleaseHeldFolder(Path). Its name is the first of NameOf(0), NameOf(1), ...
// (a hundred at most) whose name and lock file's name are free. Returns 0 with the folder's full
// path in Path, or the errno code (EEXIST when every name was taken).
int MakeHeldFolder(int Dir, const std::string& DirPath, const std::function<std::string(int Attempt)>& NameOf,
                   std::string& Path);
// Lets go of the folder at Path that MakeHeldFolder made, and removes its lock file (the folder
// itself is the caller's to remove first). Nothing happens for a folder this process does not hold.
void ReleaseHeldFolder(const std::string& Path);
// The folders this process holds directly in the folder DirPath, by their full paths.
std::vector<std::string> HeldFoldersIn(const std::string& DirPath);
// Calls Remove(Name) for each folder Name of the open folder Dir that Ours accepts, that is a
// folder of the user's own (no link) and that no live run holds (its lock file missing, or free);
// the lock is held here while Remove runs, and its file goes afterwards, as do the free lock files
// of folders that are gone. A lock taken on a file that no longer stands under the folder's lock
// name (its run let go of it and a new run took the name before the lock was taken) is no
// folder's: the folder stays. Ends early once Stop is set.
void RemoveUnheldFolders(int Dir, const std::function<bool(const std::string& Name)>& Ours,
                         const std::function<void(const std::string& Name)>& Remove, const std::atomic<bool>& Stop);
// For tests: when set, RemoveUnheldFolders calls it with the folder's name each time it has found
// a lock free and holds it, before it makes sure that the lock is the folder's and removes.
extern std::function<void(const std::string& Name)> HeldFolderSweepSeam;

// The names in the open folder Dir, without "." and "..".
std::vector<std::string> EntryNamesAt(int Dir);
