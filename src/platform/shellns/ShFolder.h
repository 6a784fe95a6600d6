// The folder interface of the shell namespace and the desktop at its top.
//
// Folders behind it: the virtual desktop (its children: the user's home folder, "Computer"
// and the items of the desktop directory), the virtual "Computer" (the file system's root and
// the mounted volumes) and the file-system folders. Folders are shared objects: whoever keeps
// one holds a std::shared_ptr; a raw IShellFolder* is a borrowed reference.
//
// ID lists given to a folder are relative to it and may have several items (the desktop takes
// absolute lists). Lists handed out are new lists made with SHGetMalloc; the caller frees them.
// Symbolic links are items of their own kind: never folders, so the namespace is never walked
// through one by itself, although a path through a link still parses and binds.
#pragma once

#include "platform/shellns/ShIdList.h"

#include <memory>
#include <string>
#include <string_view>

// One detail of an item or a column header (GetDetailsOf).
struct TShellDetails {
    int Fmt = LVCFMT_LEFT; // LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER
    int CxChar = 0;        // suggested width in characters
    std::string Text;
};

// Hands out the items of one folder, one at a time.
class IEnumIDList {
public:
    virtual ~IEnumIDList() = default;
    // The next item as a new one-item list: S_OK; S_FALSE (and nullptr) at the end; a failure
    // code when the folder cannot be read further.
    virtual HRESULT Next(PItemIDList& Item) = 0;
};

class IShellFolder;
class IContextMenu;
class IDropTarget;
using TShellFolderPtr = std::shared_ptr<IShellFolder>;

// Columns of every folder's details.
inline constexpr int SHCOL_NAME = 0;
inline constexpr int SHCOL_SIZE = 1;
inline constexpr int SHCOL_TYPE = 2;
inline constexpr int SHCOL_MODIFIED = 3;
inline constexpr int SHCOL_COUNT = 4;

class IShellFolder {
public:
    virtual ~IShellFolder() = default;

    // Parses Name into a list relative to this folder. The desktop takes absolute paths
    // ("/home/user/a.jpg"); a file-system folder takes a name or a relative path below it
    // ("a.jpg", "sub/a.jpg"). Every part must exist. Attributes, when given, is a requested
    // mask answered as by GetAttributesOf.
    virtual HRESULT ParseDisplayName(std::string_view Name, PItemIDList& List, uint32_t* Attributes) = 0;
    // Enumerates the children (SHCONTF_FOLDERS, SHCONTF_NONFOLDERS, SHCONTF_INCLUDEHIDDEN).
    virtual HRESULT EnumObjects(uint32_t Flags, std::unique_ptr<IEnumIDList>& Enum) = 0;
    // The folder of a (relative, non-empty) list.
    virtual HRESULT BindToObject(PCItemIDList List, TShellFolderPtr& Folder) = 0;
    // Orders two relative lists by a column (SHCOL_*): the result's low word holds the signed
    // 16-bit answer (ShortFromResult): folders first, then by the column, then by name without
    // regard to case; two items are 0 only when they are the same item. A failure code when
    // either list is not an item of this folder.
    virtual HRESULT CompareIDs(int Column, PCItemIDList A, PCItemIDList B) = 0;
    // The attributes all Count items share, within the mask given in InOut. Count 0 (with
    // SFGAO_VALIDATE) succeeds and validates nothing: nothing is cached. Whether a file-system
    // item is a folder, a link or a file is taken from the kind its list was made with; the
    // file is looked at (and must exist) when the mask holds SFGAO_VALIDATE or asks what only
    // the file tells (SFGAO_CANMOVE, SFGAO_CANRENAME, SFGAO_CANDELETE, SFGAO_READONLY).
    virtual HRESULT GetAttributesOf(int Count, const PCItemIDList* Lists, uint32_t& InOut) = 0;
    // The name of an item by SHGDN_* flags: normal and in-folder names are the file names
    // (virtual items have fixed names); for parsing without in-folder, the absolute path;
    // for editing, the file name.
    virtual HRESULT GetDisplayNameOf(PCItemIDList List, uint32_t Flags, std::string& Name) = 0;
    // Renames a one-item list of this folder. Never replaces an existing item; refuses empty
    // names, ".", ".." and names holding "/". NewList, when given, gets the new relative list.
    virtual HRESULT SetNameOf(PCItemIDList List, std::string_view Name, uint32_t Flags, PItemIDList* NewList) = 0;
    // Details of an item (List) or of a column header (List nullptr): E_INVALIDARG past the
    // last column. Size, type and modified texts as ShDetailTexts gives them.
    virtual HRESULT GetDetailsOf(PCItemIDList List, int Column, TShellDetails& Details) = 0;
    // The default state of a column (SHCOLSTATE_ONBYDEFAULT for every column there is).
    virtual HRESULT GetDefaultColumnState(int Column, uint32_t& State) = 0;
    // The folder's file-system path, "" for a virtual folder.
    virtual std::string Path() const = 0;

    // The context menu of Count items of this folder (ShContextMenu.h); E_NOTIMPL when an
    // item has no file-system path, E_INVALIDARG for no items or a list not of this folder.
    HRESULT GetUIObjectOf(int Count, const PCItemIDList* Lists, std::unique_ptr<IContextMenu>& Menu);
    // The drop target of one item that is a file-system folder.
    HRESULT GetUIObjectOf(int Count, const PCItemIDList* Lists, std::unique_ptr<IDropTarget>& Target);
};

// The desktop folder (always available, shared).
HRESULT SHGetDesktopFolder(TShellFolderPtr& Folder);
TShellFolderPtr ShDesktopFolder();
// The folder of an absolute list: the desktop for no list or the empty list.
HRESULT SHBindToFolder(PCItemIDList AbsoluteList, TShellFolderPtr& Folder);
// The file-system path of an absolute list (no list: the desktop directory); false for a
// virtual folder (Computer) or a malformed list.
bool SHGetPathFromIDList(PCItemIDList AbsoluteList, std::string& Path);
// Parses an absolute path into an absolute list (a new list) through the desktop folder.
HRESULT SHParseDisplayName(std::string_view Path, PItemIDList& List, uint32_t* Attributes = nullptr);
