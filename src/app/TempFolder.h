// The Temp sub-folder of the user's folder, where the undo steps of pictures are written. Each
// running copy of the program writes into a private folder of its own inside Temp, named after
// its process id, so two copies never share a file name. The copy holds the folder's lock for as
// long as it runs (rtl/HeldFolders.h): what a copy that is gone left behind is removed when the
// next copy starts, and a live copy's folder stays, whatever PID namespace either runs in. Nothing here follows a symbolic link: a Temp that is a link
// is neither used nor emptied.
#pragma once

#include <chrono>
#include <string>

// Deletes the regular files directly inside Folder (not the hidden ones, not links, not
// sub-folders); failures are ignored. Nothing happens when Folder is a symbolic link or no
// folder. The process's current folder is left alone.
void DeleteTempFiles(const std::string& Folder);

// Removes the folders that copies no longer running left in TempFolder, then makes this copy's
// folder (TempFolder/<pid>, or <pid>-<n> when a live copy elsewhere has that name; private to the
// user) and holds its lock. Returns it with a trailing "/", or "" when it
// cannot be made (no Temp, a Temp that is a file or a link, a folder that cannot be written).
std::string MakeOwnTempFolder(const std::string& TempFolder);

// Empties and removes the folder MakeOwnTempFolder made, and lets go of its lock; nothing happens
// for "".
void RemoveOwnTempFolder(const std::string& OwnFolder);
// The same on a thread of its own, for the program's end: the undo steps of a large picture are
// files of tens of megabytes, each of which takes the file system a while to free. What an end
// cuts short stays held by no one and goes at the next start.
void RemoveOwnTempFolderLater(const std::string& OwnFolder);
// Waits until the removals handed over have ended, or until Until; whether they have ended.
bool AwaitTempFolderRemoval(std::chrono::steady_clock::time_point Until);
