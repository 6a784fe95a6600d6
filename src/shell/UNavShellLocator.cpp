/*
 * Holds one shell location, either as an ID list it owns or as a special folder number, and saves
 * it to a stream. FKind decides what FIdList means: the location itself, or merely the looked-up
 * list of the special folder. Setting a path goes through SetIdList, which copies the list and
 * reports a change only if the location differs. Loading from a stream replaces the state without
 * calling OnChange.
 */
#include "shell/UNavShellLocator.h"

#include "shell/UNavShellUtils.h"
#include "ui/Filer.h"

TNavShellLocator::~TNavShellLocator() { FreeList(); }

void TNavShellLocator::FreeList() {
    ILFree(FIdList);
    FIdList = nullptr;
}

void TNavShellLocator::Changed() {
    if (OnChange) OnChange(this);
}

PCItemIDList TNavShellLocator::GetIdList() {
    if (FKind == lkIdList) return FIdList;
    if (FKind != lkSpecialFolder) return nullptr;
    if (!FIdList) {
        PItemIDList List = nullptr;
        // A failed lookup leaves FIdList null, so the next request tries again.
        if (SUCCEEDED(NavGetSpecialFolderLocation(FSpecialFolder, List))) FIdList = List;
    }
    return FIdList;
}

void TNavShellLocator::SetIdList(PCItemIDList List) {
    // The old kind is kept because leaving a special folder counts as a change, even when its
    // looked-up list equals the new one.
    const uint8_t OldKind = FKind;
    FKind = lkIdList;
    bool Changed = false;
    if (FIdList) {
        // A comparison that fails (NavCompareFailed) counts as a change, never as "same".
        Changed = OldKind == lkSpecialFolder || NavCompareIdLists(FIdList, List) != 0;
    } else {
        Changed = OldKind == lkSpecialFolder || !ILIsEmpty(List);
    }
    // A list of 2 bytes is just the terminator, so an empty list is stored as null.
    PItemIDList Copy = List && ILGetSize(List) > 2 ? ILClone(List) : nullptr; // List may be FIdList
    FreeList();
    FIdList = Copy;
    FSpecialFolder = NoSpecialFolder;
    // The handler runs last, when the fields are consistent and it may read them. The local flag
    // hides the method, hence the explicit this.
    if (Changed) this->Changed();
}

std::string TNavShellLocator::GetPathName() { return NavIdListToPath(GetIdList()); }

void TNavShellLocator::SetPathName(const std::string& Path) {
    PItemIDList List = nullptr;
    if (!Path.empty() && SUCCEEDED(NavPathToIdList(Path, List))) {
        // SetIdList makes its own copy, so the list from the lookup is freed here.
        TItemIdListPtr Own(List);
        SetIdList(List);
    } else {
        SetIdList(nullptr);
    }
}

bool TNavShellLocator::IsEqual(TNavShellLocator* Other) {
    // Locators of different kinds are unequal even if they lead to the same folder.
    if (!Other || FKind != Other->FKind) return false;
    if (Other == this) return true;
    if (FKind == lkIdList) return NavCompareIdLists(FIdList, Other->FIdList) == 0;
    if (FKind == lkSpecialFolder) return FSpecialFolder == Other->FSpecialFolder;
    return false;
}

void TNavShellLocator::Assign(TPersistent* Source) {
    if (!Source) {
        if (!FIdList) return;
        FreeList();
        FKind = lkIdList;
        Changed();
        return;
    }
    auto* Other = dynamic_cast<TNavShellLocator*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    // This also catches assignment to itself, which would otherwise go on to free and replace its
    // own list.
    if (IsEqual(Other)) return;
    // The looked-up list of a special folder is not copied; this locator finds its own on request.
    PItemIDList Copy = Other->FKind == lkIdList ? ILClone(Other->FIdList) : nullptr;
    FreeList();
    FKind = Other->FKind;
    if (FKind == lkSpecialFolder) FSpecialFolder = Other->FSpecialFolder;
    else FIdList = Copy;
    Changed();
}

void TNavShellLocator::DefineProperties(TFiler& Filer) {
    TPersistent::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "Pidl", [this](TStream& S) { ReadPidl(S); }, [this](TStream& S) { WritePidl(S); },
        FIdList != nullptr || FKind == lkSpecialFolder);
}

void TNavShellLocator::ReadPidl(TStream& Stream) {
    // A nonzero first byte is followed by one byte, the folder number. A zero is followed by a
    // 4-byte little-endian length and the list itself.
    const uint8_t Kind = ReadUInt8(Stream);
    if (Kind != 0) {
        const uint8_t Folder = ReadUInt8(Stream);
        FreeList();
        FKind = lkSpecialFolder;
        FSpecialFolder = Folder;
        return;
    }
    const uint32_t Length = ReadUInt32LE(Stream);
    if (Length == 0) {
        FreeList();
        FKind = lkSpecialFolder;
        FSpecialFolder = 0;
        return;
    }
    // The length comes from outside: it must fit the stream before anything is allocated,
    // and the bytes must hold one well-formed list before they are used as one.
    if (Length > Stream.Size() - Stream.Position()) throw EReadError("Stream read error");
    TItemIdListPtr List(static_cast<PItemIDList>(SHGetMalloc()->Alloc(Length)));
    Stream.ReadBuffer(List.get(), Length);
    if (!ILIsWellFormed(List.get(), Length)) throw EReadError(SInvalidStream);
    // The fields change only after the checks, so an exception above leaves the old location in
    // place.
    FreeList();
    FKind = lkIdList;
    FIdList = ILGetSize(List.get()) > 2 ? List.release() : nullptr;
}

void TNavShellLocator::WritePidl(TStream& Stream) {
    // Special folder 5 is written as the bytes 1, 5; a list of 6 bytes takes 1 + 4 + 6 = 11.
    if (FKind != lkIdList) {
        WriteUInt8(Stream, 1);
        WriteUInt8(Stream, FSpecialFolder);
        return;
    }
    const auto Length = static_cast<uint32_t>(ILGetSize(FIdList));
    WriteUInt8(Stream, 0);
    WriteUInt32LE(Stream, Length);
    Stream.WriteBuffer(FIdList, Length);
}
