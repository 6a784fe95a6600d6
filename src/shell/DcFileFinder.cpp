/*
 * Keeps the state of a depth-first folder walk between calls, so that Next can return one hit and
 * later carry on from it. FFindHandle is the current listing; the listings of its parents wait on
 * FFolderStack beside their folder paths, and both hold indices into TSearches, which keeps the
 * open DIR streams. OpenSearch and ReadEntry put the entry under examination into FFindData, Next
 * builds FCurrentPath from it and asks the virtual Accept, whose overrides test attributes first
 * and path patterns after that. These members are shared by the whole walk, so calls on one finder
 * must not overlap.
 */
#include "shell/DcFileFinder.h"

#include "rtl/FileUtils.h"
#include "shell/DcUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace DcFileFinderImpl {

// One open folder listing and the identity of its folder (for the loop test).
struct TSearch {
    // Null marks a free slot in TSearches. The struct has no destructor, so the stream must be
    // closed through CloseHandle before the slot is dropped.
    DIR* Dir = nullptr;
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool IsRoot = false; // the listing of "/": the virtual file systems are left out
};

// Compares whole names, and is asked only for the listing of "/", so a folder such as "/home/dev"
// is still walked.
bool IsVirtualRootEntry(const char* Name) {
    static const char* const Names[] = {"proc", "sys", "dev", "run"};
    for (const char* N : Names)
        if (std::string_view(Name) == N) return true;
    return false;
}

// The attributes that readdir's type and the name tell, plus faDirectory for a link to a folder.
int TypeAttributes(int DirFd, const char* Name, unsigned char Type) {
    struct stat St {};
    // Some file systems do not report a type through readdir, so it is taken from the entry
    // itself, without following a link. An entry that cannot be examined gets 0 and is then
    // handled like a file.
    if (Type == DT_UNKNOWN) {
        if (fstatat(DirFd, Name, &St, AT_SYMLINK_NOFOLLOW) != 0) return 0;
        Type = S_ISDIR(St.st_mode)    ? DT_DIR
               : S_ISREG(St.st_mode)  ? DT_REG
               : S_ISLNK(St.st_mode)  ? DT_LNK
               : S_ISCHR(St.st_mode)  ? DT_CHR
               : S_ISBLK(St.st_mode)  ? DT_BLK
               : S_ISFIFO(St.st_mode) ? DT_FIFO
                                      : DT_SOCK;
    }
    int Attr = Name[0] == '.' ? DcFileFinder::faHidden : 0;
    switch (Type) {
    case DT_DIR:
        return Attr | DcFileFinder::faDirectory;
    case DT_REG:
        return Attr | DcFileFinder::faArchive;
    case DT_LNK:
        Attr |= DcFileFinder::faSymLink;
        // This second call follows the link. A dangling link fails here and keeps only faSymLink,
        // plus faHidden for a dot name.
        if (fstatat(DirFd, Name, &St, 0) == 0 && S_ISDIR(St.st_mode)) Attr |= DcFileFinder::faDirectory;
        return Attr;
    default:
        return Attr | DcFileFinder::faSysFile;
    }
}

} // namespace DcFileFinderImpl

// The open listings, addressed by the handles the finder and its folder stack keep.
struct TDcCustomFileFinder::TSearches {
    std::vector<DcFileFinderImpl::TSearch> List;

    // Returns null for InvalidHandle, an index out of range or a closed slot. The pointer leads
    // into List, so it must not be kept across Add, which may move the elements.
    DcFileFinderImpl::TSearch* Find(uint32_t Handle) {
        return Handle < List.size() && List[Handle].Dir ? &List[Handle] : nullptr;
    }
    uint32_t Add(const DcFileFinderImpl::TSearch& Search) {
        // Closed slots are reused first, so List grows only to the number of listings open at
        // once, and an old handle value can later name another listing.
        for (size_t I = 0; I < List.size(); ++I)
            if (!List[I].Dir) {
                List[I] = Search;
                return static_cast<uint32_t>(I);
            }
        List.push_back(Search);
        return static_cast<uint32_t>(List.size() - 1);
    }
};

TDcCustomFileFinder::TDcCustomFileFinder(TComponent* AOwner)
    : TComponent(AOwner), FFolderStack(std::make_unique<TDcAnsiStringCardinalVector>()),
      FSearches(std::make_unique<TSearches>()) {}

// The listings are raw DIR pointers that the vector would not close by itself.
TDcCustomFileFinder::~TDcCustomFileFinder() {
    CloseAll();
}

void TDcCustomFileFinder::CloseHandle(uint32_t Handle) {
    if (auto* Search = FSearches->Find(Handle)) {
        // closedir also closes the descriptor under the stream. Clearing the slot afterwards frees
        // it for Add and makes a second close of the same handle do nothing.
        closedir(Search->Dir);
        *Search = {};
    }
}

void TDcCustomFileFinder::CloseAll() {
    if (FFindHandle != InvalidHandle) CloseHandle(FFindHandle);
    FFindHandle = InvalidHandle;
    for (int32_t I = 0; I < FFolderStack->Count(); ++I) {
        const uint32_t Handle = FFolderStack->GetCardinal(I);
        if (Handle != InvalidHandle) CloseHandle(Handle);
    }
    FFolderStack->Clear();
    // Must come after the loop, because clearing the vector closes nothing.
    FSearches->List.clear();
}

void TDcCustomFileFinder::SetSearchFolder(const std::string& Value) {
    CloseAll();
    FSearchFolder = Value == "\\" ? std::string(1, PathDelim) : Value;
    if (!FSearchFolder.empty()) AddTrailingChar(FSearchFolder, PathDelim);
}

// After a reported folder FFindHandle is already InvalidHandle, so a call here drops that folder
// unopened and resumes its parent: this is how a caller skips it.
bool TDcCustomFileFinder::PopFolder() {
    if (FFindHandle != InvalidHandle) CloseHandle(FFindHandle);
    if (FFolderStack->IsEmpty()) {
        FFindHandle = InvalidHandle;
        return false;
    }
    const auto* Top = static_cast<const TDcAnsiStringCardinalItem*>(FFolderStack->LastItem());
    // Path and handle are taken out before DeleteLast, which removes the item Top points to.
    FSearchFolder = DcItemString(Top);
    FFindHandle = Top->Cardinal;
    FFolderStack->DeleteLast();
    return true;
}

bool TDcCustomFileFinder::ReadEntry(uint32_t Handle) {
    auto* Search = FSearches->Find(Handle);
    if (!Search) return false;
    // A null from readdir ends the listing, whether it came from the end or from an error.
    while (const dirent* Entry = readdir(Search->Dir)) {
        if (Search->IsRoot && DcFileFinderImpl::IsVirtualRootEntry(Entry->d_name)) continue;
        FFindData.FileName = Entry->d_name;
        FFindData.Attributes =
            DcFileFinderImpl::TypeAttributes(dirfd(Search->Dir), Entry->d_name, Entry->d_type);
        FFindData.AttributesComplete = false;
        // EntryAttributes needs the listing the name belongs to, since it looks the name up
        // relative to that folder.
        FEntryHandle = Handle;
        return true;
    }
    return false;
}

bool TDcCustomFileFinder::FetchNext() {
    return ReadEntry(FFindHandle);
}

uint32_t TDcCustomFileFinder::OpenSearch(int AtFd, const std::string& Path, bool SubFolder) {
    // O_NOFOLLOW makes the open fail if a subfolder has been replaced by a link since it was
    // listed. The top folder may itself be a link.
    const int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (SubFolder ? O_NOFOLLOW : 0);
    const int Fd = openat(AtFd, Path.c_str(), Flags);
    if (Fd < 0) return InvalidHandle;
    struct stat St {};
    // Device and inode together identify a folder whatever path led to it. Only the suspended
    // ancestors are compared, so a folder reachable at two separate places is still walked at
    // both.
    bool Usable = fstat(Fd, &St) == 0;
    // A folder that is already being walked (reached again through a bind mount) is not
    // entered a second time.
    for (int32_t I = 0; Usable && SubFolder && I < FFolderStack->Count(); ++I)
        if (const auto* Ancestor = FSearches->Find(FFolderStack->GetCardinal(I)))
            Usable = !(Ancestor->Dev == St.st_dev && Ancestor->Ino == St.st_ino);
    DIR* Dir = Usable ? fdopendir(Fd) : nullptr;
    // On success the stream takes over Fd, so it is closed by hand only on this path.
    if (!Dir) {
        close(Fd);
        return InvalidHandle;
    }
    // Path may refer to FFindData.FileName, as in the call from Next, so it has to be used before
    // ReadEntry overwrites that string.
    const bool IsRoot = !SubFolder && Path == std::string(1, PathDelim);
    const uint32_t Handle = FSearches->Add({Dir, St.st_dev, St.st_ino, IsRoot});
    if (!ReadEntry(Handle)) {
        CloseHandle(Handle);
        return InvalidHandle;
    }
    return Handle;
}

bool TDcCustomFileFinder::StartSearch() {
    // After a reported folder the parent's listing is on the stack: open the folder inside it.
    if (FFolderStack->IsNotEmpty()) {
        const auto* Top = static_cast<const TDcAnsiStringCardinalItem*>(FFolderStack->LastItem());
        const std::string& Parent = DcItemString(Top);
        if (const auto* ParentSearch = FSearches->Find(Top->Cardinal);
            ParentSearch && FSearchFolder.size() > Parent.size() + 1 &&
            FSearchFolder.compare(0, Parent.size(), Parent) == 0) {
            // Cuts the parent's path and the trailing delimiter off: with Parent "/a/" and
            // FSearchFolder "/a/b/", one character from position 3 gives "b". Opening that name
            // relative to the parent's descriptor avoids resolving the full path again.
            const std::string Name =
                FSearchFolder.substr(Parent.size(), FSearchFolder.size() - Parent.size() - 1);
            FFindHandle = OpenSearch(dirfd(ParentSearch->Dir), Name, true);
            return FFindHandle != InvalidHandle;
        }
    }
    FFindHandle = OpenSearch(AT_FDCWD, FSearchFolder.empty() ? std::string(".") : FSearchFolder, false);
    return FFindHandle != InvalidHandle;
}

bool TDcCustomFileFinder::Next() {
    for (;;) {
        // InvalidHandle means a fresh walk, a restart after exhaustion, or a reported folder still
        // to be opened. StartSearch already delivers the first entry, so FetchNext must not be
        // called as well.
        bool Have = FFindHandle == InvalidHandle ? StartSearch() : FetchNext();
        while (Have) {
            const std::string& Name = FFindData.FileName;
            const bool IsFolder = (FFindData.Attributes & DcFileFinder::faDirectory) != 0;
            bool Entered = false;
            if (IsFolder && (Name == "." || Name == "..")) {
                // nothing
            } else if (IsFolder && FRecurse && !(FFindData.Attributes & DcFileFinder::faSymLink)) {
                // The parent is pushed before its subfolder is opened, so that the loop test in
                // OpenSearch sees it and PopFolder can return to it.
                const uint32_t ParentHandle = FFindHandle;
                auto* Pair = static_cast<TDcAnsiStringCardinalItem*>(FFolderStack->InsertLast());
                DcAssignItemString(Pair, FSearchFolder);
                Pair->Cardinal = ParentHandle;
                FSearchFolder += Name;
                FSearchFolder += PathDelim;
                if (FFolderFilter) {
                    FCurrentPath = FSearchFolder;
                    // A refusal only keeps the folder from being reported; its contents are walked
                    // all the same.
                    if (Accept()) {
                        // The folder is left unopened until the next call, which gives the caller
                        // the chance to skip it.
                        FFindHandle = InvalidHandle;
                        return true;
                    }
                }
                // The parent's listing is looked up again: Accept may have reset the finder.
                const auto* ParentSearch = FSearches->Find(ParentHandle);
                FFindHandle = ParentSearch ? OpenSearch(dirfd(ParentSearch->Dir), FFindData.FileName, true)
                                           : InvalidHandle;
                Entered = true;
            } else if (IsFolder) {
                if (FFolderFilter) {
                    FCurrentPath = FSearchFolder;
                    FCurrentPath += Name;
                    FCurrentPath += PathDelim;
                    if (Accept()) return true;
                }
            } else if (FFileFilter) {
                FCurrentPath = FSearchFolder;
                FCurrentPath += Name;
                if (Accept()) return true;
            }
            if (OnProgress) OnProgress(this);
            // A folder just entered: its first entry is in FindData (or it could not be listed).
            Have = Entered ? FFindHandle != InvalidHandle : FetchNext();
        }
        // With a parent resumed, the next round fetches the entry after the finished folder. On
        // exhaustion FSearchFolder is back at the starting folder, so a later call repeats the
        // walk.
        if (!PopFolder()) return false;
    }
}

int TDcCustomFileFinder::EntryAttributes(bool WithStat) {
    if (!WithStat || FFindData.AttributesComplete) return FFindData.Attributes;
    // Set before the call, so a failed statx is not repeated for the same entry.
    FFindData.AttributesComplete = true;
    const auto* Search = FSearches->Find(FEntryHandle);
    if (!Search) return FFindData.Attributes;
    struct statx Stx {};
    // For a link the target is examined, so faReadOnly and faCompressed describe what it points
    // to.
    const int Follow = (FFindData.Attributes & DcFileFinder::faSymLink) ? 0 : AT_SYMLINK_NOFOLLOW;
    if (statx(dirfd(Search->Dir), FFindData.FileName.c_str(), Follow, STATX_MODE, &Stx) != 0)
        return FFindData.Attributes;
    if ((Stx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) FFindData.Attributes |= DcFileFinder::faReadOnly;
    // The mask tells which attribute bits the file system supports; a bit outside it carries no
    // information.
    if (Stx.stx_attributes & Stx.stx_attributes_mask & STATX_ATTR_COMPRESSED)
        FFindData.Attributes |= DcFileFinder::faCompressed;
    return FFindData.Attributes;
}

namespace DcFileFinderImpl {

bool Passes(TDcAttributeFilter Filter, int Attributes, int Bit) {
    switch (Filter) {
    case afInclude:
        return (Attributes & Bit) != 0;
    case afExclude:
        return (Attributes & Bit) == 0;
    default:
        return true;
    }
}

} // namespace DcFileFinderImpl

bool TDcCustomAttributeFileFinder::Accept() {
    using DcFileFinderImpl::Passes;
    // Without these two filters the walk is spared a statx for each entry tested.
    const bool NeedStat = FCompressedFilter != afIgnore || FReadOnlyFilter != afIgnore;
    const int Attributes = EntryAttributes(NeedStat);
    // Folders are tested too when they are to be reported. As faArchive is set for regular files
    // only, afInclude on it refuses every folder.
    return Passes(FArchiveFilter, Attributes, DcFileFinder::faArchive) &&
           Passes(FCompressedFilter, Attributes, DcFileFinder::faCompressed) &&
           Passes(FHiddenFilter, Attributes, DcFileFinder::faHidden) &&
           Passes(FReadOnlyFilter, Attributes, DcFileFinder::faReadOnly) &&
           Passes(FSystemFilter, Attributes, DcFileFinder::faSysFile);
}

TDcWildFileFinder::TDcWildFileFinder(TComponent* AOwner)
    : TDcCustomAttributeFileFinder(AOwner), FExcludeFilters(std::make_unique<TDcAnsiStringVector>()),
      FIncludeFilters(std::make_unique<TDcAnsiStringVector>()) {}

TDcWildFileFinder::~TDcWildFileFinder() {
    FIncludeFilters.reset();
    FExcludeFilters.reset();
}

// A folder's path ends in "/" here, which a pattern meant for folders has to allow for.
bool TDcWildFileFinder::AnyMatches(const TDcAnsiStringVector& Patterns) const {
    for (int32_t I = 0; I < Patterns.Count(); ++I)
        if (DcWildMatch(CurrentPath(), Patterns.GetString(I), FWildChar, FMaskChar)) return true;
    return false;
}

bool TDcWildFileFinder::Accept() {
    if (!TDcCustomAttributeFileFinder::Accept()) return false;
    // Exclusion is tested first, so a path matching both lists is refused.
    if (AnyMatches(*FExcludeFilters)) return false;
    return FIncludeFilters->IsEmpty() || AnyMatches(*FIncludeFilters);
}
