// Item ID lists: the byte format every folder reference of the namespace travels in.
//
// A list is a chain of items, each a 16-bit little-endian length that counts itself followed
// by the item's payload, ended by a 16-bit zero. The empty list (only the terminator) and no
// list (nullptr) both mean the desktop; an absolute list starts at the desktop, a relative
// one at its parent folder. Our payload is one kind byte followed by the item's name in UTF-8
// (see TShItemKind). Lists are allocated with an IMalloc (SHGetMalloc when none is given) and
// freed with the same one.
#pragma once

#include "platform/shellns/ShTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Never defined: a list is only ever read as bytes (ILBytes), so no walk steps through a
// struct's array bound.
struct ITEMIDLIST;
using PItemIDList = ITEMIDLIST*;
using PCItemIDList = const ITEMIDLIST*;

// The task allocator every ID list goes through.
class IMalloc {
public:
    virtual ~IMalloc() = default;
    virtual void* Alloc(size_t Size) = 0;
    virtual void Free(void* Block) = 0; // freeing nullptr does nothing
};
// The process's allocator (malloc and free); never nullptr.
IMalloc* SHGetMalloc();

// The payload kinds of our items.
enum class TShItemKind : uint8_t {
    Computer = 1, // the virtual "Computer" below the desktop; empty name
    Home = 2,     // the user's home folder below the desktop; empty name
    Root = 3,     // the file system's root "/" below Computer; empty name
    Volume = 4,   // a mounted volume below Computer; name = its absolute mount point
    Folder = 5,   // a directory; name = its file name
    File = 6,     // anything else that is not a symbolic link; name = its file name
    Link = 7,     // a symbolic link (to anything); name = its file name
};

// One decoded item.
struct TShItem {
    TShItemKind Kind = TShItemKind::File;
    std::string Name;
};

// The list's bytes, starting with the first item's little-endian length.
inline const uint8_t* ILBytes(PCItemIDList List) { return reinterpret_cast<const uint8_t*>(List); }

// Size in bytes including the terminator; 0 for no list.
size_t ILGetSize(PCItemIDList List);
// Number of items; 0 for no list.
int ILGetCount(PCItemIDList List);
// True for no list and for the empty list.
bool ILIsEmpty(PCItemIDList List);
// The item after the first one (nullptr at the terminator or for no list).
PCItemIDList ILGetNext(PCItemIDList List);
// The last item of a non-empty list, pointing into List (nullptr for an empty or no list).
PCItemIDList ILFindLastID(PCItemIDList List);
// A new list with the same bytes; no list gives a new empty list.
PItemIDList ILClone(PCItemIDList List, IMalloc* Malloc = nullptr);
// A new list of the first Count items (Count is clamped to the list's count).
PItemIDList ILCloneFirstN(PCItemIDList List, int Count, IMalloc* Malloc = nullptr);
// A new one-item list of the first item (empty list for an empty or no list).
PItemIDList ILCloneFirst(PCItemIDList List, IMalloc* Malloc = nullptr);
// A new list: Parent's items, then Child's, then the terminator (either may be empty or none).
PItemIDList ILCombine(PCItemIDList Parent, PCItemIDList Child, IMalloc* Malloc = nullptr);
// Frees a list (nullptr does nothing).
void ILFree(PItemIDList List, IMalloc* Malloc = nullptr);
// True when both hold exactly the same bytes (no list equals no list only).
bool ILIsEqualBytes(PCItemIDList A, PCItemIDList B);

// A one-item list made from a kind and a name; EConvertError when the name does not fit an item.
PItemIDList ILCreateItem(TShItemKind Kind, std::string_view Name, IMalloc* Malloc = nullptr);
// Decodes the first item; false when it is not one of ours (bad kind, bad name, bad length).
bool ILDecodeItem(PCItemIDList Item, TShItem& Out);
// The same, without copying: Name points into Item's bytes.
bool ILDecodeItemView(PCItemIDList Item, TShItemKind& Kind, std::string_view& Name);
// Decodes every item of a list; false when any item is not one of ours.
bool ILDecodeList(PCItemIDList List, std::vector<TShItem>& Out);
// True when Bytes (Size bytes) hold one well-formed list: item lengths within the buffer,
// every item at least 2 bytes, ended by the terminator exactly at the end.
bool ILIsWellFormed(const void* Bytes, size_t Size);

// Owning pointer for lists made by the shell allocator.
struct TItemIdListDeleter {
    void operator()(PItemIDList List) const { ILFree(List); }
};
using TItemIdListPtr = std::unique_ptr<ITEMIDLIST, TItemIdListDeleter>;
