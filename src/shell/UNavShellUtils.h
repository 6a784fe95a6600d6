// The shell controls' toolbox over the namespace: ID-list comparison and containers, binding
// and naming, special folders, icon indices, link resolution and FormatStrPos.
//
// ID lists are those of platform/shellns/ShIdList.h: size, copy and join are ILGetSize,
// ILClone and ILCombine there (no list has size 0, copying no list gives an empty list).
// Everything here runs on the main thread.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "rtl/Exceptions.h"
#include "rtl/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A borrowed folder, as the controls' events hand it over.
using IShellFolder_NRC = IShellFolder;

// The exception for a failed shell call: the message is the system's text for the code.
class EOleSysError : public Exception {
public:
    EOleSysError(const std::string& Message, HRESULT ErrorCode) : Exception(Message), FErrorCode(ErrorCode) {}
    const char* ClassName() const noexcept override { return "EOleSysError"; }
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};
// Raises EOleSysError with the system's text for Code.
[[noreturn]] void NavRaiseSystemError(HRESULT Code);
// Raises for a failure code; does nothing for success.
void NavOleCheck(HRESULT Code);

// The answer of NavCompareIdLists when the comparison could not be made: callers treat it as
// "different", never as equal.
inline constexpr int NavCompareFailed = 2147483647;

// Compares two absolute lists: 0 when both are none; -1 when exactly one is none; 0 when both
// are empty; -1 when exactly one is empty; otherwise the sign of the desktop's CompareIDs
// (column 0), or NavCompareFailed when that fails.
int NavCompareIdLists(PCItemIDList A, PCItemIDList B);

// An indexed view of one list that it does not own.
class TNavIdListArray : public TObject {
public:
    explicit TNavIdListArray(PCItemIDList List);
    ~TNavIdListArray() override;
    const char* ClassName() const override { return "TNavIdListArray"; }

    int Count() const { return ILGetCount(FList); }
    // A list of the first Count - Levels items; nullptr when Levels > Count. The list stays
    // owned by this object until the next request; callers copy what they keep.
    PCItemIDList GetAncestorIdList(int Levels);
    // The item at Index as a one-item list; nullptr for a negative Index or one not below a
    // non-zero Count (an empty list gives the empty list). Owned as above.
    PCItemIDList GetItem(int Index);

private:
    PCItemIDList Keep(PItemIDList List);
    PCItemIDList FList;
    PItemIDList FResult = nullptr;
};

// A list of (ID list, data) entries, optionally sorted.
class TNavPidlList : public TObject {
public:
    // What adding an existing list does in a sorted list.
    enum : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

    TNavPidlList() = default;
    ~TNavPidlList() override;
    const char* ClassName() const override { return "TNavPidlList"; }

    virtual int Add(PItemIDList List);
    virtual int AddObject(PItemIDList List, void* Data);

    // Index of an equal list, -1 when absent (binary search when sorted).
    int IndexOf(PCItemIDList List);
    // Sorted: whether an equal list is present, and where it is or would go.
    bool Find(PCItemIDList List, int& Index);
    void Delete(int Index);
    void Clear();

    int Count() const { return static_cast<int>(FEntries.size()); }
    int Capacity() const { return static_cast<int>(FEntries.capacity()); }
    void SetCapacity(int Value);
    PItemIDList IdList(int Index) const;
    void* Data(int Index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    uint8_t Duplicates() const { return FDuplicates; }
    void SetDuplicates(uint8_t Value) { FDuplicates = Value; }
    // When set, entries compare by that folder's CompareIDs (column 0); else by raw bytes.
    IShellFolder* CompareFolder() const { return FCompareFolder; }
    void SetCompareFolder(IShellFolder* Folder) { FCompareFolder = Folder; }
    // When set, an entry's list is freed with it (Delete, Clear, destruction).
    IMalloc* ItemAllocator() const { return FItemAllocator; }
    void SetItemAllocator(IMalloc* Malloc) { FItemAllocator = Malloc; }

    // The byte order used without a comparison folder (sizes include the terminator).
    static int CompareBytes(PCItemIDList A, PCItemIDList B);

private:
    struct TEntry {
        PItemIDList List;
        void* Data;
    };
    int Compare(PCItemIDList A, PCItemIDList B) const;
    const TEntry& Entry(int Index) const;

    std::vector<TEntry> FEntries;
    bool FSorted = false;
    uint8_t FDuplicates = dupError;
    IShellFolder* FCompareFolder = nullptr;
    IMalloc* FItemAllocator = nullptr;
};

// Binding and naming.
TShellFolderPtr NavDesktopFolder();
// The folder of an absolute list (the desktop for none or empty).
HRESULT NavBindToIdList(PCItemIDList AbsoluteList, TShellFolderPtr& Folder);
// Splits an absolute list into its parent folder, the parent's absolute list (nullptr for a
// one-item list) and a copy of the last item. The empty list splits the desktop directory's list.
HRESULT NavSplitIdList(PCItemIDList AbsoluteList, TShellFolderPtr& ParentFolder, PItemIDList& ParentList,
                       PItemIDList& LastItem);
// Parses an absolute path: a result code and a new absolute list.
HRESULT NavPathToIdList(const std::string& Path, PItemIDList& List);
// The file-system path of a list (none = desktop); "" for a folder without one.
std::string NavIdListToPath(PCItemIDList List);
// The path of a special folder; "" on failure.
std::string NavGetSpecialFolderPath(int Folder);
// The location of a special folder (number masked to its low 7 bits).
HRESULT NavGetSpecialFolderLocation(int Folder, PItemIDList& List);
// The first special-folder number 0..50 whose location equals List; 50 when none does.
int NavGetSpecialFolderNumber(PCItemIDList List);

// Display-name kinds of NavGetDisplayName.
enum TNavDisplayNameKind : uint8_t { dnkNormal = 0, dnkInFolder = 1, dnkForParsing = 2, dnkInFolderForEditing = 3 };
// The display name of a relative list in Folder (none: the desktop); "" when it cannot be had.
std::string NavGetDisplayName(IShellFolder* Folder, PCItemIDList List, TNavDisplayNameKind Kind);
// GetDisplayNameOf with explicit SHGDN_ flags; "" on failure.
std::string NavGetInFolderNameFlags(IShellFolder* Folder, PCItemIDList List, uint32_t Flags);
// The in-folder name of the last item of an absolute list; EOleSysError when its parent
// cannot be bound.
std::string NavGetInFolderName(PCItemIDList AbsoluteList);
// Text with Ch appended unless it already ends with it; "" stays "".
std::string NavAddTrailingDelimiter(const std::string& Text, char Ch);

// The image index (ShFileInfo.h) of an absolute list; 0 when it cannot be had.
int NavGetIconIndex(PCItemIDList AbsoluteList, uint32_t Flags);

// A link resolved by NavResolveLink.
struct TLinkData {
    std::string TargetPath;
    uint32_t ValidFields = 0; // 63 after a full read
    std::string Description;
    std::string Arguments;
    std::string IconPath;
    int32_t IconIndex = 0;
    std::string WorkingDirectory;
    int32_t ShowCommand = 1;
    uint16_t HotKey = 0;
    uint8_t ResolveMode = 0; // set by the caller; links resolve without any interaction here
    PItemIDList TargetIdList = nullptr; // filled when wanted; owned by the caller
    bool TargetIsFolder = false;
};
// Resolves the symbolic link at Path (through every level; loops fail): S_OK, or the failure
// when Path is no link or its target is missing. Fills TargetIdList when WantIdList is set.
HRESULT NavResolveLink(const std::string& Path, TLinkData& Link, bool WantIdList);

// Puts Strings into the %1, %2, ... of Format ("%%" is a percent sign, "%n" a line break, "%0"
// ends the text, "!s!" after a number is allowed); "" for an empty format or one that names a
// string that is not given; more than 50 strings raise SNavTooManySubstitutions.
std::string FormatStrPos(const std::string& Format, const std::vector<std::string>& Strings);
