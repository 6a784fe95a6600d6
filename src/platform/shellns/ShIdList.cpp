/*
 * Builds, walks, copies and decodes item ID lists held as raw bytes in one allocated block.
 * Copying and joining go through Build, which takes its byte counts from ItemBytes and writes the
 * closing zero; ILCreateItem lays out its single item itself. The walking functions follow the
 * stored lengths with no buffer size to check against, so bytes from elsewhere need a bounds check
 * such as ILIsWellFormed first. Decoding then judges kind and name on top of that structure.
 */
#include "platform/shellns/ShIdList.h"

#include "rtl/Exceptions.h"

#include <cstdlib>
#include <cstring>

namespace ShIdListImpl {

class TProcessMalloc final : public IMalloc {
public:
    void* Alloc(size_t Size) override {
        // malloc may return null for a size of zero, which the next line would take for
        // exhaustion, so one byte is requested instead.
        void* Block = std::malloc(Size == 0 ? 1 : Size);
        if (!Block) throw EOutOfMemory("Out of memory");
        return Block;
    }
    void Free(void* Block) override { std::free(Block); }
};

uint16_t ItemLength(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

void PutLength(uint8_t* P, size_t Length) {
    P[0] = static_cast<uint8_t>(Length & 0xFF);
    P[1] = static_cast<uint8_t>((Length >> 8) & 0xFF);
}

// Bytes of the items (without the terminator) of the first Count items; Count < 0: all.
size_t ItemBytes(PCItemIDList List, int Count) {
    if (!List) return 0;
    const uint8_t* P = ILBytes(List);
    size_t Total = 0;
    // With a negative Count only a zero length ends the loop. A Count beyond the last item stops
    // there too, which gives ILCloneFirstN its clamping.
    for (int I = 0; Count < 0 || I < Count; ++I) {
        const uint16_t Length = ItemLength(P + Total);
        if (Length == 0) break;
        Total += Length;
    }
    return Total;
}

// A or B may be nullptr as long as its byte count is 0, because the copy is then skipped. With
// both counts 0 the result is the two-byte empty list, which is how ILClone turns nullptr into a
// list.
PItemIDList Build(IMalloc* Malloc, PCItemIDList A, size_t ABytes, PCItemIDList B, size_t BBytes) {
    if (!Malloc) Malloc = SHGetMalloc();
    auto* P = static_cast<uint8_t*>(Malloc->Alloc(ABytes + BBytes + 2));
    if (ABytes) std::memcpy(P, ILBytes(A), ABytes);
    if (BBytes) std::memcpy(P + ABytes, ILBytes(B), BBytes);
    PutLength(P + ABytes + BBytes, 0);
    return reinterpret_cast<PItemIDList>(P);
}

bool ValidKind(uint8_t Kind) { return Kind >= 1 && Kind <= 7; }

} // namespace ShIdListImpl

IMalloc* SHGetMalloc() {
    static ShIdListImpl::TProcessMalloc Malloc;
    return &Malloc;
}

size_t ILGetSize(PCItemIDList List) { return List ? ShIdListImpl::ItemBytes(List, -1) + 2 : 0; }

int ILGetCount(PCItemIDList List) {
    int Count = 0;
    // After the last item ILGetNext gives the address of the terminator, not nullptr, so it is the
    // zero length that ends the count.
    for (PCItemIDList P = List; P && ShIdListImpl::ItemLength(ILBytes(P)) != 0; P = ILGetNext(P)) ++Count;
    return Count;
}

bool ILIsEmpty(PCItemIDList List) { return !List || ShIdListImpl::ItemLength(ILBytes(List)) == 0; }

PCItemIDList ILGetNext(PCItemIDList List) {
    if (ILIsEmpty(List)) return nullptr;
    const uint8_t* P = ILBytes(List);
    return reinterpret_cast<PCItemIDList>(P + ShIdListImpl::ItemLength(P));
}

PCItemIDList ILFindLastID(PCItemIDList List) {
    if (ILIsEmpty(List)) return nullptr;
    PCItemIDList Last = List;
    // The result can be used as a one-item list without copying, since the terminator of List
    // directly follows it.
    for (PCItemIDList P = ILGetNext(List); !ILIsEmpty(P); P = ILGetNext(P)) Last = P;
    return Last;
}

PItemIDList ILClone(PCItemIDList List, IMalloc* Malloc) {
    return ShIdListImpl::Build(Malloc, List, ShIdListImpl::ItemBytes(List, -1), nullptr, 0);
}

PItemIDList ILCloneFirstN(PCItemIDList List, int Count, IMalloc* Malloc) {
    // ItemBytes reads a negative count as "all items", so counts of zero or less are turned into
    // zero bytes before it is called.
    return ShIdListImpl::Build(Malloc, List, Count <= 0 ? 0 : ShIdListImpl::ItemBytes(List, Count), nullptr, 0);
}

PItemIDList ILCloneFirst(PCItemIDList List, IMalloc* Malloc) { return ILCloneFirstN(List, 1, Malloc); }

PItemIDList ILCombine(PCItemIDList Parent, PCItemIDList Child, IMalloc* Malloc) {
    return ShIdListImpl::Build(Malloc, Parent, ShIdListImpl::ItemBytes(Parent, -1), Child,
                               ShIdListImpl::ItemBytes(Child, -1));
}

void ILFree(PItemIDList List, IMalloc* Malloc) {
    if (!List) return;
    (Malloc ? Malloc : SHGetMalloc())->Free(List);
}

bool ILIsEqualBytes(PCItemIDList A, PCItemIDList B) {
    if (!A || !B) return A == B;
    // Comparing sizes first keeps memcmp inside both blocks. nullptr and the empty list are
    // unequal here, although ILIsEmpty treats them alike.
    const size_t Size = ILGetSize(A);
    return Size == ILGetSize(B) && std::memcmp(ILBytes(A), ILBytes(B), Size) == 0;
}

PItemIDList ILCreateItem(TShItemKind Kind, std::string_view Name, IMalloc* Malloc) {
    // The length covers itself (2), the kind (1) and the name, but not the terminator. A Folder
    // named "ab" gets length 5 and takes 7 bytes: 05 00 05 61 62 00 00. The longest name that fits
    // is 65532 bytes.
    const size_t Length = 2 + 1 + Name.size();
    if (Length > 0xFFFF) throw EConvertError("Name too long for an item ID");
    if (!Malloc) Malloc = SHGetMalloc();
    auto* P = static_cast<uint8_t*>(Malloc->Alloc(Length + 2));
    ShIdListImpl::PutLength(P, Length);
    P[2] = static_cast<uint8_t>(Kind);
    if (!Name.empty()) std::memcpy(P + 3, Name.data(), Name.size());
    ShIdListImpl::PutLength(P + Length, 0);
    return reinterpret_cast<PItemIDList>(P);
}

bool ILDecodeItemView(PCItemIDList Item, TShItemKind& Kind, std::string_view& Name) {
    if (ILIsEmpty(Item)) return false;
    const uint8_t* P = ILBytes(Item);
    const uint16_t Length = ShIdListImpl::ItemLength(P);
    if (Length < 3 || !ShIdListImpl::ValidKind(P[2])) return false;
    // Kind and Name are set before the name is checked, so after a false result they may hold
    // rejected values.
    Kind = static_cast<TShItemKind>(P[2]);
    Name = std::string_view(reinterpret_cast<const char*>(P + 3), Length - 3);
    if (Name.find('\0') != std::string_view::npos) return false;
    switch (Kind) {
    case TShItemKind::Computer:
    case TShItemKind::Home:
    case TShItemKind::Root:
        if (!Name.empty()) return false;
        break;
    case TShItemKind::Volume:
        if (Name.size() < 2 || Name[0] != '/') return false;
        break;
    case TShItemKind::Folder:
    case TShItemKind::File:
    case TShItemKind::Link:
        if (Name.empty() || Name == "." || Name == ".." || Name.find('/') != std::string_view::npos) return false;
        break;
    }
    return true;
}

bool ILDecodeItem(PCItemIDList Item, TShItem& Out) {
    TShItemKind Kind;
    std::string_view Name;
    // Decoding into locals leaves Out untouched when the item is rejected.
    if (!ILDecodeItemView(Item, Kind, Name)) return false;
    Out.Kind = Kind;
    Out.Name.assign(Name);
    return true;
}

bool ILDecodeList(PCItemIDList List, std::vector<TShItem>& Out) {
    Out.clear();
    for (PCItemIDList P = List; !ILIsEmpty(P); P = ILGetNext(P)) {
        TShItem Item;
        // On failure Out keeps the items decoded before the bad one.
        if (!ILDecodeItem(P, Item)) return false;
        Out.push_back(std::move(Item));
    }
    return true;
}

bool ILIsWellFormed(const void* Bytes, size_t Size) {
    const auto* P = static_cast<const uint8_t*>(Bytes);
    size_t Offset = 0;
    while (Offset + 2 <= Size) {
        const uint16_t Length = ShIdListImpl::ItemLength(P + Offset);
        // A zero length must sit in the last two bytes: trailing data makes the buffer malformed.
        // For the 7-byte Folder "ab", the walk goes from offset 0 to 5, and 5 + 2 == 7.
        if (Length == 0) return Offset + 2 == Size;
        // A length of 1 would not even cover its own field. The loop condition keeps Offset below
        // Size, so the subtraction cannot wrap.
        if (Length < 2 || Length > Size - Offset) return false;
        Offset += Length;
    }
    return false;
}
