// File operations of the namespace's verbs and drops: copy, move or link items into a folder,
// send items to the trash, delete them for good.
//
// Nothing is ever replaced: an item whose name is taken in the target folder gets the first
// free name "<stem> (2)<ext>", "<stem> (3)<ext>", ... (a folder keeps its whole name as the
// stem; a stem too long for the 255 bytes of a name is cut between two characters). Copies of
// folders are recursive; symbolic links are copied as links, never followed.
// A copy is built under a hidden name beside its final one, flushed, and then renamed, so an
// interrupted copy never shows under the final name; what a killed copy left there is removed
// by the next copy into that folder. Copies take the umask; set-user-ID and
// set-group-ID bits stay only where the owner is kept (root). A move within one file system is
// a rename; across file systems it is a copy followed by the removal of the source, done only
// when the whole copy succeeded and only for entries still as they were copied (the others
// stay: SH_E_SOURCECHANGED). Copying a folder into itself or below itself is refused (EINVAL);
// so are relative items and targets. Copy, move and delete never enter another file system
// mounted below an item, and move and delete leave a mount point item alone (SH_E_MOUNTBELOW);
// trees of any depth are walked with a few descriptors.
//
// The work runs on a worker thread. With a QApplication present the calling thread keeps
// its event loop turning and, when the work lasts longer than a moment, shows a progress
// dialog whose Cancel button stops it between two files (a half-written file is removed).
// Questions (confirming a deletion) go through a replaceable hook so tests can answer them.
#pragma once

#include "platform/shellns/ShTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What to do with the items of a file operation.
enum class TShFileOpKind : uint8_t {
    Copy,   // copy into the target folder
    Move,   // move into the target folder
    Link,   // make a symbolic link to each item in the target folder
    Trash,  // send to the desktop's trash (see ShTrash.h; the target is ignored)
    Delete, // remove for good, folders with their contents (the target is ignored)
};

struct TShFileOperation {
    TShFileOpKind Kind = TShFileOpKind::Copy;
    std::vector<std::string> Items; // absolute paths
    std::string Target;             // absolute path of an existing folder (Copy, Move, Link)
    // Copy and Move: an item that already is in the target folder (a copy onto itself) is
    // copied under a new name for Copy and left alone for Move.
};

// The outcome of one operation.
struct TShFileOpResult {
    HRESULT Result = S_OK;           // S_OK; the first failure (errno code); E_ABORT when cancelled
    std::vector<std::string> Failed; // items that could not be done (with Result for the first)
    std::vector<std::string> Made;   // the new paths (Copy, Move, Link), in the order of Items
};

inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);

// Runs the operation to its end (see above). Items missing on disk fail with ENOENT; the
// other items are still done.
TShFileOpResult ShRunFileOperation(const TShFileOperation& Operation);

// The first free name for Name in Folder: Name itself when free, else "<stem> (n)<ext>", at
// most 255 bytes (the extension kept, the stem cut on a UTF-8 character boundary).
std::string ShUniqueName(const std::string& Folder, const std::string& Name, bool IsFolder);
// The same with the names Taken holds taken besides those on disk (Taken is given full paths).
std::string ShUniqueName(const std::string& Folder, const std::string& Name, bool IsFolder,
                         const std::function<bool(const std::string& Path)>& Taken);

// Questions the namespace asks the user: Text is the question, Caption the window's title;
// true for "yes". The default shows a Yes/No message box parented to the active window.
using TShConfirmHook = std::function<bool(const std::string& Text, const std::string& Caption)>;
void ShSetConfirmHook(TShConfirmHook Hook);
bool ShConfirm(const std::string& Text, const std::string& Caption);
