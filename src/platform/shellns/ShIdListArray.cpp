/*
 * Packs a parent list and item lists into one relocatable block and unpacks such a block again.
 * Writing reserves the count and offset table first, then appends the lists and fills in each
 * offset as its list is placed. Reading treats the block as untrusted: count, table, offsets and
 * list lengths are checked against the size before a list is copied out with the shell allocator.
 */
#include "platform/shellns/ShIdListArray.h"

#include <cstring>

namespace ShIdListArrayImpl {

void PutUInt32(std::string& Out, size_t At, uint32_t Value) {
    for (int I = 0; I < 4; ++I) Out[At + I] = static_cast<char>((Value >> (8 * I)) & 0xFF);
}

uint32_t GetUInt32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
}

// The size of the well-formed list starting at Offset, 0 when there is none within Size.
size_t ListSizeAt(const uint8_t* Bytes, size_t Size, size_t Offset) {
    size_t At = Offset;
    while (At + 2 <= Size) {
        // Bytes are widened to int before the shift, so the upper byte is kept.
        const size_t Length = Bytes[At] | (Bytes[At + 1] << 8);
        if (Length == 0) return At + 2 - Offset;
        if (Length < 2 || Length > Size - At) return 0;
        At += Length;
    }
    return 0;
}

PItemIDList CopyList(const uint8_t* Bytes, size_t Length) {
    auto* List = static_cast<uint8_t*>(SHGetMalloc()->Alloc(Length));
    std::memcpy(List, Bytes, Length);
    return reinterpret_cast<PItemIDList>(List);
}

} // namespace ShIdListArrayImpl

std::string ShMakeIdListArray(PCItemIDList Parent, const std::vector<PCItemIDList>& Items) {
    using namespace ShIdListArrayImpl;
    const size_t Count = Items.size();
    // The table has one more entry than Count, for the parent. With two items the header is 4 + 4
    // * 3 = 16 bytes, so the parent's list starts at 16; if that is an empty list, the first item
    // follows at 18.
    std::string Out(4 + 4 * (Count + 1), '\0');
    PutUInt32(Out, 0, static_cast<uint32_t>(Count));
    const auto Append = [&](size_t Index, PCItemIDList List) {
        // A null list is stored as a real empty list, because the reader rejects an offset with no
        // terminator behind it. The owner frees this temporary after its bytes are appended.
        TItemIdListPtr Empty(List ? nullptr : ILClone(nullptr));
        PCItemIDList Source = List ? List : Empty.get();
        // The current size is the offset at which the next append lands, so it must be recorded
        // before appending.
        PutUInt32(Out, 4 + 4 * Index, static_cast<uint32_t>(Out.size()));
        Out.append(reinterpret_cast<const char*>(Source), ILGetSize(Source));
    };
    Append(0, Parent);
    for (size_t I = 0; I < Count; ++I) Append(I + 1, Items[I]);
    return Out;
}

bool ShParseIdListArray(const void* Bytes, size_t Size, PItemIDList& Parent, std::vector<PItemIDList>& Items) {
    using namespace ShIdListArrayImpl;
    // Resetting the outputs first means a false result leaves no lists with the caller. Lists
    // already held in them are not freed here.
    Parent = nullptr;
    Items.clear();
    const auto* P = static_cast<const uint8_t*>(Bytes);
    if (!P || Size < 4) return false;
    const uint32_t Count = GetUInt32(P);
    // Every item needs at least its offset and a terminator: a count beyond that is a lie.
    if (Count > (Size - 4) / 6) return false;
    const size_t HeaderEnd = 4 + 4 * (static_cast<size_t>(Count) + 1);
    // The count check alone lets a count of 0 through with only 4 bytes, while the header needs 8
    // for the parent's offset.
    if (HeaderEnd > Size) return false;
    std::vector<PItemIDList> Lists;
    for (size_t I = 0; I <= Count; ++I) {
        const size_t Offset = GetUInt32(P + 4 + 4 * I);
        // Offsets into the header are refused, but lists may come in any order or share bytes,
        // since each one is copied separately.
        const size_t Length = Offset >= HeaderEnd && Offset < Size ? ListSizeAt(P, Size, Offset) : 0;
        if (Length == 0) {
            // The copies made so far have not reached the caller yet, so they are released here.
            for (PItemIDList L : Lists) ILFree(L);
            return false;
        }
        Lists.push_back(CopyList(P + Offset, Length));
    }
    Parent = Lists[0];
    Items.assign(Lists.begin() + 1, Lists.end());
    return true;
}
