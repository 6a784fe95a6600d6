/*
 * Wraps the namespace's shell calls for the controls, turning failures into exceptions, result
 * codes, empty strings or fallback values. Absolute ID lists connect the parts: paths and special
 * folders are resolved to them, binding and splitting turn them into folders, and folders name
 * their items. TNavIdListArray cuts pieces out of one list, while TNavPidlList keeps many, with
 * one comparison shared by sorting, inserting and searching. New lists are handed out as raw
 * pointers for the receiver to free, except those of TNavIdListArray, which live until its next
 * request.
 */
#include "shell/UNavShellUtils.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/shellns/ShSpecialFolders.h"
#include "shell/UNavShConsts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

void NavRaiseSystemError(HRESULT Code) { throw EOleSysError(ShellErrorText(Code), Code); }

void NavOleCheck(HRESULT Code) {
    if (FAILED(Code)) NavRaiseSystemError(Code);
}

int NavCompareIdLists(PCItemIDList A, PCItemIDList B) {
    // Null and an empty list count as different here, although binding takes both for the desktop.
    if (!A || !B) return A == B ? 0 : -1;
    const bool EmptyA = ILIsEmpty(A), EmptyB = ILIsEmpty(B);
    if (EmptyA || EmptyB) return EmptyA == EmptyB ? 0 : -1;
    const TShellFolderPtr Desktop = NavDesktopFolder();
    if (!Desktop) return NavCompareFailed;
    const HRESULT Hr = Desktop->CompareIDs(0, A, B);
    // CompareIDs carries the order in the low 16 bits of a success code, so failure is tested
    // first; an error code read that way could pass for an order.
    return FAILED(Hr) ? NavCompareFailed : ShortFromResult(Hr);
}

// --- TNavIdListArray ---

TNavIdListArray::TNavIdListArray(PCItemIDList List) : FList(List) {}

TNavIdListArray::~TNavIdListArray() { ILFree(FResult); }

PCItemIDList TNavIdListArray::Keep(PItemIDList List) {
    // Frees the previous result, so a pointer from an earlier request is dead after this call.
    ILFree(FResult);
    FResult = List;
    return FResult;
}

PCItemIDList TNavIdListArray::GetAncestorIdList(int Levels) {
    const int N = Count();
    if (Levels > N) return Keep(nullptr);
    // With 3 items, Levels 1 gives the first two and Levels 3 an empty list; Levels 4 was answered
    // with nullptr above.
    return Keep(ILCloneFirstN(FList, N - Levels));
}

PCItemIDList TNavIdListArray::GetItem(int Index) {
    const int N = Count();
    if (Index < 0 || (N != 0 && Index >= N) || !FList) return Keep(nullptr);
    PCItemIDList P = FList;
    for (int I = 0; I < Index; ++I) P = ILGetNext(P);
    return Keep(ILCloneFirst(P));
}

// --- TNavPidlList ---

TNavPidlList::~TNavPidlList() { Clear(); }

int TNavPidlList::CompareBytes(PCItemIDList A, PCItemIDList B) {
    const size_t SizeA = ILGetSize(A), SizeB = ILGetSize(B);
    const size_t N = std::min(SizeA, SizeB);
    const auto* PA = reinterpret_cast<const uint8_t*>(A);
    const auto* PB = reinterpret_cast<const uint8_t*>(B);
    // Bytes compare unsigned: F0 against 10 gives 240 - 16 = 224, so the larger byte sorts later.
    // Size decides only when the common part is equal.
    for (size_t I = 0; I < N; ++I)
        if (PA[I] != PB[I]) return static_cast<int>(PA[I]) - static_cast<int>(PB[I]);
    return static_cast<int>(SizeA) - static_cast<int>(SizeB);
}

int TNavPidlList::Compare(PCItemIDList A, PCItemIDList B) const {
    if (!FCompareFolder) return CompareBytes(A, B);
    const HRESULT Hr = FCompareFolder->CompareIDs(0, A, B);
    // A failed comparison must not make two items equal: fall back to the bytes.
    return FAILED(Hr) ? CompareBytes(A, B) : ShortFromResult(Hr);
}

const TNavPidlList::TEntry& TNavPidlList::Entry(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
    return FEntries[static_cast<size_t>(Index)];
}

// The entries must already be in the order of Compare; on unsorted ones the halving may miss an
// equal list.
bool TNavPidlList::Find(PCItemIDList List, int& Index) {
    int Lower = 0, Upper = Count() - 1;
    bool Found = false;
    while (Upper >= Lower) {
        const int Middle = (Lower + Upper) / 2;
        const int C = Compare(FEntries[static_cast<size_t>(Middle)].List, List);
        if (C < 0) {
            Lower = Middle + 1;
        } else {
            Upper = Middle - 1;
            if (C == 0) {
                Found = true;
                // Unless duplicates are accepted, a match ends the search, since Lower now exceeds
                // Upper. With dupAccept it goes on to the left: for 7 in 5, 7, 7, 9 it hits index
                // 1, steps past 5 at index 0 and ends with Index 1, the first equal entry.
                if (FDuplicates != dupAccept) Lower = Middle;
            }
        }
    }
    Index = Lower;
    return Found;
}

int TNavPidlList::Add(PItemIDList List) { return AddObject(List, nullptr); }

// An unsorted list appends and takes duplicates whatever FDuplicates says. In a sorted one,
// dupIgnore returns the index of the entry already there. List is then neither stored nor freed,
// and likewise when dupError raises, so it stays the caller's.
int TNavPidlList::AddObject(PItemIDList List, void* Data) {
    int Index = Count();
    if (FSorted) {
        if (Find(List, Index)) {
            if (FDuplicates == dupIgnore) return Index;
            if (FDuplicates == dupError) throw EListError(NavResString(SNavDuplicatePidl));
        }
    }
    FEntries.insert(FEntries.begin() + Index, TEntry{List, Data});
    return Index;
}

int TNavPidlList::IndexOf(PCItemIDList List) {
    if (FSorted) {
        int Index = -1;
        return Find(List, Index) ? Index : -1;
    }
    for (int I = 0; I < Count(); ++I)
        if (Compare(FEntries[static_cast<size_t>(I)].List, List) == 0) return I;
    return -1;
}

void TNavPidlList::Delete(int Index) {
    // A copy, because erase would invalidate a reference to the entry before its list is freed.
    const TEntry E = Entry(Index);
    FEntries.erase(FEntries.begin() + Index);
    if (FItemAllocator) ILFree(E.List, FItemAllocator);
}

void TNavPidlList::Clear() {
    if (FItemAllocator)
        for (const auto& E : FEntries) ILFree(E.List, FItemAllocator);
    FEntries.clear();
}

void TNavPidlList::SetCapacity(int Value) {
    if (Value < Count()) throw EListError(SListCapacityError, {Value});
    if (Value < Capacity()) {
        // reserve does not lower the capacity, so spare room is released first.
        FEntries.shrink_to_fit();
        FEntries.reserve(static_cast<size_t>(Value));
    } else {
        FEntries.reserve(static_cast<size_t>(Value));
    }
}

PItemIDList TNavPidlList::IdList(int Index) const { return Entry(Index).List; }

void* TNavPidlList::Data(int Index) const { return Entry(Index).Data; }

void TNavPidlList::SetSorted(bool Value) {
    // Sorts only when sorting is switched on. After a change of comparison folder, switch it off
    // and on again to restore an order that Find can use.
    if (Value && !FSorted)
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [this](const TEntry& A, const TEntry& B) { return Compare(A.List, B.List) < 0; });
    FSorted = Value;
}

// --- binding and naming ---

TShellFolderPtr NavDesktopFolder() { return ShDesktopFolder(); }

HRESULT NavBindToIdList(PCItemIDList AbsoluteList, TShellFolderPtr& Folder) {
    return SHBindToFolder(AbsoluteList, Folder);
}

HRESULT NavSplitIdList(PCItemIDList AbsoluteList, TShellFolderPtr& ParentFolder, PItemIDList& ParentList,
                       PItemIDList& LastItem) {
    ParentFolder.reset();
    ParentList = nullptr;
    LastItem = nullptr;
    if (ILIsEmpty(AbsoluteList)) {
        PItemIDList Desktop = nullptr;
        const HRESULT Hr = NavPathToIdList(ShDesktopDirectory(), Desktop);
        if (FAILED(Hr)) return Hr;
        TItemIdListPtr Own(Desktop);
        // An empty list here would lead back into this branch without end.
        if (ILIsEmpty(Desktop)) return E_FAIL;
        return NavSplitIdList(Desktop, ParentFolder, ParentList, LastItem);
    }
    const int N = ILGetCount(AbsoluteList);
    // For three items LastItem copies the third and ParentList the first two; a single item has
    // the desktop as its parent and needs no ParentList.
    LastItem = ILCloneFirst(ILFindLastID(AbsoluteList));
    if (N == 1) {
        ParentFolder = NavDesktopFolder();
        return S_OK;
    }
    ParentList = ILCloneFirstN(AbsoluteList, N - 1);
    const HRESULT Hr = NavBindToIdList(ParentList, ParentFolder);
    if (FAILED(Hr)) {
        ILFree(ParentList);
        ILFree(LastItem);
        ParentList = LastItem = nullptr;
    }
    return Hr;
}

HRESULT NavPathToIdList(const std::string& Path, PItemIDList& List) {
    List = nullptr;
    return SHParseDisplayName(Path, List);
}

std::string NavIdListToPath(PCItemIDList List) {
    std::string Path;
    TItemIdListPtr Empty;
    if (!List) Empty.reset(ILClone(nullptr));
    return SHGetPathFromIDList(List ? List : Empty.get(), Path) ? Path : std::string();
}

std::string NavGetSpecialFolderPath(int Folder) {
    std::string Path;
    return SHGetSpecialFolderPath(Folder, Path) ? Path : std::string();
}

HRESULT NavGetSpecialFolderLocation(int Folder, PItemIDList& List) {
    return SHGetSpecialFolderLocation(Folder & 0x7F, List);
}

// Folders that cannot be located are skipped; when two numbers share a location, the lower one
// wins.
int NavGetSpecialFolderNumber(PCItemIDList List) {
    for (int Folder = 0; Folder < 50; ++Folder) {
        PItemIDList Location = nullptr;
        if (FAILED(NavGetSpecialFolderLocation(Folder, Location))) continue;
        TItemIdListPtr Own(Location);
        if (NavCompareIdLists(Location, List) == 0) return Folder;
    }
    return 50;
}

std::string NavGetInFolderNameFlags(IShellFolder* Folder, PCItemIDList List, uint32_t Flags) {
    // Holds the desktop folder while the raw pointer Folder refers to it.
    TShellFolderPtr Desktop;
    if (!Folder) {
        Desktop = NavDesktopFolder();
        Folder = Desktop.get();
    }
    std::string Name;
    return Folder && SUCCEEDED(Folder->GetDisplayNameOf(List, Flags, Name)) ? Name : std::string();
}

std::string NavGetDisplayName(IShellFolder* Folder, PCItemIDList List, TNavDisplayNameKind Kind) {
    static constexpr uint32_t Flags[] = {SHGDN_NORMAL, SHGDN_INFOLDER, SHGDN_FORPARSING,
                                         SHGDN_INFOLDER | SHGDN_FOREDITING};
    return NavGetInFolderNameFlags(Folder, List, Flags[Kind <= dnkInFolderForEditing ? Kind : 0]);
}

std::string NavGetInFolderName(PCItemIDList AbsoluteList) {
    const TShellFolderPtr Desktop = NavDesktopFolder();
    if (!Desktop) return {};
    // One item or none is named by the desktop itself. For longer lists the parent is bound,
    // because an item is named by the folder that contains it.
    if (ILGetCount(AbsoluteList) < 2) return NavGetDisplayName(Desktop.get(), AbsoluteList, dnkInFolder);
    const int N = ILGetCount(AbsoluteList);
    TItemIdListPtr Parent(ILCloneFirstN(AbsoluteList, N - 1));
    TShellFolderPtr Folder;
    NavOleCheck(NavBindToIdList(Parent.get(), Folder));
    return NavGetDisplayName(Folder.get(), ILFindLastID(AbsoluteList), dnkInFolder);
}

std::string NavAddTrailingDelimiter(const std::string& Text, char Ch) {
    if (Text.empty() || Text.back() == Ch) return Text;
    return Text + Ch;
}

int NavGetIconIndex(PCItemIDList AbsoluteList, uint32_t Flags) {
    try {
        return SHGetIconIndex(AbsoluteList, Flags);
    } catch (const std::exception&) {
        return 0;
    }
}

HRESULT NavResolveLink(const std::string& Path, TLinkData& Link, bool WantIdList) {
    Link.TargetIdList = nullptr;
    struct stat St {};
    // lstat looks at the link itself; stat would follow it, and the S_ISLNK test could not
    // succeed.
    if (lstat(Path.c_str(), &St) != 0) return HResultFromErrno(errno);
    if (!S_ISLNK(St.st_mode)) return E_INVALIDARG;
    char Resolved[PATH_MAX];
    if (!realpath(Path.c_str(), Resolved)) return HResultFromErrno(errno);
    if (stat(Resolved, &St) != 0) return HResultFromErrno(errno);
    Link.TargetPath = Resolved;
    Link.TargetIsFolder = S_ISDIR(St.st_mode);
    Link.Description.clear();
    Link.Arguments.clear();
    Link.IconPath.clear();
    Link.IconIndex = 0;
    // A file's directory is the path up to the last slash: /usr/x.txt gives /usr. For /x.txt the
    // slash is at 0, and the minimum length of 1 keeps the root.
    Link.WorkingDirectory = Link.TargetIsFolder ? Link.TargetPath
                                                : Link.TargetPath.substr(0, std::max<size_t>(1, Link.TargetPath.rfind('/')));
    Link.ShowCommand = 1;
    Link.HotKey = 0;
    Link.ValidFields = 63;
    if (WantIdList) return NavPathToIdList(Link.TargetPath, Link.TargetIdList);
    return S_OK;
}

std::string FormatStrPos(const std::string& Format, const std::vector<std::string>& Strings) {
    if (Format.empty()) return {};
    if (Strings.size() > 50) throw Exception(NavResString(SNavTooManySubstitutions));
    std::string Out;
    // A single pass over Format: inserted strings are not scanned, so a percent sign in a file
    // name stays as it is. A lone % at the end is copied.
    for (size_t I = 0; I < Format.size(); ++I) {
        const char C = Format[I];
        if (C != '%' || I + 1 >= Format.size()) {
            Out += C;
            continue;
        }
        const char Next = Format[++I];
        if (Next >= '1' && Next <= '9') {
            int Number = Next - '0';
            // At most two digits are read: %12 names string 12, and %105 is string 10 followed by
            // the character 5.
            if (I + 1 < Format.size() && Format[I + 1] >= '0' && Format[I + 1] <= '9')
                Number = Number * 10 + (Format[++I] - '0');
            // Discards the text built so far, unlike %0, which returns it.
            if (Number > static_cast<int>(Strings.size())) return {};
            if (Format.compare(I + 1, 3, "!s!") == 0) I += 3;
            Out += Strings[static_cast<size_t>(Number - 1)];
        } else if (Next == '0') {
            return Out;
        } else if (Next == 'n') {
            Out += "\r\n";
        } else {
            Out += Next; // "%%", "%.", "%!" and the like give the character itself
        }
    }
    return Out;
}
