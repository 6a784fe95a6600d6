// The user-interface objects of namespace items: the context menu with its verbs (open, cut,
// copy, paste, delete, rename) and the drop target of a folder. Folders hand them out through
// IShellFolder::GetUIObjectOf; only items with a file-system path have them.
//
// Verbs: "open" opens a file with the desktop's application for its type (a folder in the
// file manager); "cut" and "copy" put the items on the clipboard as a URI list (with the
// marker Linux file managers read and our "Shell IDList Array"); "paste" (folders only)
// copies or moves the clipboard's files into the folder; "delete" asks, then sends the items
// to the trash, and asks again before removing for good what cannot go there; "rename" is
// carried out by the control showing the menu (in-place editing). Nothing is ever replaced
// (see ShFileOperation.h).
#pragma once

#include "platform/shellns/ShFolder.h"
#include "platform/win/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QUrl;

// QueryContextMenu flags.
inline constexpr uint32_t CMF_NORMAL = 0x00;
inline constexpr uint32_t CMF_DEFAULTONLY = 0x01;
inline constexpr uint32_t CMF_EXPLORE = 0x04;
inline constexpr uint32_t CMF_CANRENAME = 0x10;
// GetCommandString kinds.
inline constexpr uint32_t GCS_VERBA = 0x0;
inline constexpr uint32_t GCS_HELPTEXTA = 0x1;

// The command offsets of our menus. They never change, so a control can recognise rename.
inline constexpr uint32_t ShCmdOpen = 0;
inline constexpr uint32_t ShCmdDelete = 17;
inline constexpr uint32_t ShCmdRename = 18;
inline constexpr uint32_t ShCmdCut = 24;
inline constexpr uint32_t ShCmdCopy = 25;
inline constexpr uint32_t ShCmdPaste = 26;

// One entry of a context menu, top down.
struct TShMenuEntry {
    uint32_t Offset = 0;  // the command offset (unused for separators)
    std::string Caption;  // "-" for a separator line; "&" marks the accelerator
    bool Default = false; // the command a double click runs
    bool Enabled = true;
};

struct TCMInvokeCommandInfo {
    uint32_t Offset = 0;
    int Show = 1; // SW_SHOWNORMAL
};

class IContextMenu {
public:
    virtual ~IContextMenu() = default;
    // The menu's entries for the CMF_* flags (CMF_CANRENAME adds rename when one renamable
    // item is shown; CMF_DEFAULTONLY gives the default command only).
    virtual HRESULT QueryContextMenu(uint32_t Flags, std::vector<TShMenuEntry>& Entries) = 0;
    // The verb (GCS_VERBA) or the help text (GCS_HELPTEXTA) of a command; E_INVALIDARG for an
    // offset the menu does not have.
    virtual HRESULT GetCommandString(uint32_t Offset, uint32_t Kind, std::string& Text) = 0;
    // Runs a command: S_OK, a failure code, or E_ABORT when the user declined or cancelled.
    virtual HRESULT InvokeCommand(const TCMInvokeCommandInfo& Info) = 0;
};


// A folder that takes dropped files. Key states hold the MK_* bits and effects the
// DROPEFFECT_* values of platform/win/Messages.h. The effect asked for is chosen from the key state (Ctrl:
// copy; Shift: move; Ctrl+Shift or Alt: link; none: move within one file system, else copy)
// and narrowed to the effects allowed on entry; Effect answers what a drop would do
// (DROPEFFECT_NONE when the data holds no local files or the folder would take itself).
class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    virtual HRESULT DragEnter(const QMimeData& Data, uint32_t KeyState, uint32_t& Effect) = 0;
    virtual HRESULT DragOver(uint32_t KeyState, uint32_t& Effect) = 0;
    virtual HRESULT DragLeave() = 0;
    // Copies, moves or links the files; Effect answers what was done.
    virtual HRESULT Drop(const QMimeData& Data, uint32_t KeyState, uint32_t& Effect) = 0;
};

// The files a piece of drag or clipboard data names: the local files of its URI list (read as
// bytes; other hosts, relative paths and "." or ".." segments are skipped), else of its
// "Shell IDList Array"; Cut tells whether they were cut rather than copied.
std::vector<std::string> ShDataFiles(const QMimeData& Data, bool* Cut = nullptr);
// The MIME data of cut or copied files.
QMimeData* ShMakeFilesData(const std::vector<std::string>& Paths, bool Cut);
// The MIME type our "Shell IDList Array" travels as.
inline constexpr const char* ShIdListArrayMimeType = "application/x-lumivex-Shell IDList Array";

// How "open" starts the application of a file; tests replace it. The default hands the file
// to the desktop (its default application for the type). False when that failed.
using TShOpenHook = std::function<bool(const std::string& Path)>;
void ShSetOpenHook(TShOpenHook Hook);
// The URL "open" hands the desktop for Path: its bytes percent-encoded, whatever their encoding.
QUrl ShFileUrl(const std::string& Path);
