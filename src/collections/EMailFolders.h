// Where the e-mail window keeps files: a private folder (0700) in the user's cache,
// $XDG_CACHE_HOME/lumivex/mail (~/.cache/lumivex/mail), holding one fresh folder for each message
// shown (its attachments, unpacked archives beside them) and one for each archive being sent.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// The mail cache folder, made 0700 with its parents when missing; "" with the reason in Error
// when it cannot be made or is not a folder of the user's own (a link, another owner).
std::string MailCacheFolder(std::string& Error);

// A new, empty 0700 folder in the mail cache named Prefix, this process's id, "-" and six random
// characters, held by this run until RemoveMailFolder removes it (rtl/HeldFolders.h: its lock
// file lies beside it); "" with the reason in Error. The first call of a run that did not sweep the cache
// yet hands that sweep (RemoveLeftoverMailFoldersLater) to the thread of MailFolderRemoval.
std::string NewMailFolder(const std::string& Prefix, std::string& Error);
// Removes the folders of Cache that ended runs left (named so, no live run holding their lock, in
// whatever PID namespace, the user's own), until Stop is set.
void RemoveLeftoverMailFolders(const std::string& Cache, const std::atomic<bool>& Stop);
// Hands the sweep of the mail cache (when it exists) to the thread of MailFolderRemoval, behind
// the folders of this run: the program's start, once its main window is shown.
void RemoveLeftoverMailFoldersLater();

// Hands every folder of the mail cache this run holds to the removal: the program's end, which
// may never come back to the mail window's own end (a message box up when the session ends).
void RemoveThisRunsMailFoldersLater();

// Removes a folder this window made, with everything in it, deepest first (links are removed,
// never followed), then lets go of its lock. Once Stop is set it ends at the next entry: false
// then (the lock stays held until the run ends).
bool RemoveMailFolder(const std::string& Folder, const std::atomic<bool>& Stop);
void RemoveMailFolder(const std::string& Folder);

// True when Path names a regular file (not a link) directly inside Folder under a clean name:
// not empty, not "." or "..", not hidden, without "/" or control characters.
bool IsFileInFolder(const std::string& Path, const std::string& Folder);

// The regular files under Folder, sub-folders included (links are not followed), sorted by
// path; at most Limit of them.
std::vector<std::string> FilesUnder(const std::string& Folder, size_t Limit);
