/*
 * Keeps an ordered list of items and moves it to and from a stream. WriteItems puts down the
 * count, an optional offset table and the items, whose header starts with a flag byte saying which
 * fields follow; ReadItems rebuilds the list in the same order. Larger operations such as Assign
 * and ReadItems hold change notifications until they are done, and Notification drops items that
 * are being destroyed.
 */
#include "buttons/KitContainer.h"

#include "buttons/KitStreams.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <typeinfo>

int32_t KitPixelFormatColors(TKitSavePixelFormat Format) {
    switch (Format) {
    case spfMono: return 2;
    case spf4bit: return 16;
    case spf8bit: return 256;
    case spf16bit: return 65536;
    case spfDefault: break;
    }
    return -1;
}

uint8_t TKitListItem::ItemFlags() {
    uint8_t Flags = 0;
    if (Compressed) Flags |= kifCompressed;
    if (!Description.empty()) Flags |= kifDescription;
    if (Ident != 0) Flags |= kifIdent;
    // The shift gives 0x10 for spfMono up to 0x80 for spf16bit, which leaves 0x08 free for
    // kifData.
    if (PixelFormat != spfDefault) Flags |= static_cast<uint8_t>(0x08 << PixelFormat);
    return Flags;
}

void TKitListItem::WriteItem(TStream& Stream) {
    const uint8_t Flags = ItemFlags();
    WriteByte(Stream, Flags);
    if (Flags & kifDescription) WriteShortString(Stream, Description);
    if (Flags & kifIdent) WriteInt32(Stream, Ident);
}

// Must read the fields in the order WriteItem writes them. A field whose flag is clear is reset,
// so nothing of the item's earlier state remains in it.
uint8_t TKitListItem::ReadHeader(TStream& Stream) {
    const uint8_t Flags = ReadByte(Stream);
    Compressed = (Flags & kifCompressed) != 0;
    Description = (Flags & kifDescription) ? ReadShortString(Stream) : std::string();
    Ident = (Flags & kifIdent) ? static_cast<uint16_t>(ReadInt32(Stream)) : 0;
    PixelFormat = spfDefault;
    for (TKitSavePixelFormat Format : {spfMono, spf4bit, spf8bit, spf16bit})
        if (Flags & (0x08 << Format)) {
            PixelFormat = Format;
            break;
        }
    return Flags;
}

void TKitListItem::ReadItem(TStream& Stream) { ReadHeader(Stream); }

void TKitListItem::NotifyChange() {
    if (ChangesHeld()) return;
    TKitCustomComponent::NotifyChange();
    if (auto* Container = dynamic_cast<TKitCustomContainer*>(Owner()))
        if (Container->OnChange) Container->OnChange(this);
}

int TKitCustomContainer::AddItem(TKitListItem* Item) {
    if (!Item) Item = CreateItem();
    FItems.push_back(Item);
    NotifyChange();
    return static_cast<int>(FItems.size()) - 1;
}

void TKitCustomContainer::ClearItems() {
    std::vector<TKitListItem*> Items;
    // Emptied before the items are freed: a removal reported to Notification erases from FItems,
    // which must not be the vector this loop walks.
    Items.swap(FItems);
    for (TKitListItem* Item : Items) Item->Free();
    NotifyChange();
}

void TKitCustomContainer::CopyItems(TKitCustomContainer* Source) {
    for (int I = 0; I < Source->Count(); ++I) {
        TKitListItem* Copy = CreateItem();
        FItems.push_back(Copy);
        Copy->Assign(Source->Item(I));
    }
    NotifyChange();
}

void TKitCustomContainer::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TKitCustomContainer*>(Source);
    if (!Other || typeid(*Other) != typeid(*this)) {
        TKitBaseController::Assign(Source);
        return;
    }
    BeginChange();
    ClearItems();
    AssignSettings(Other);
    CopyItems(Other);
    EndChange(true);
}

void TKitCustomContainer::WriteItems(TStream& Stream, bool Indexed) {
    const auto N = static_cast<int32_t>(FItems.size());
    WriteInt32(Stream, N);
    const int64_t OffsetsAt = Stream.Position();
    std::vector<int32_t> Offsets;
    if (Indexed)
        for (int32_t I = 0; I < N; ++I) WriteInt32(Stream, 0);
    for (TKitListItem* Item : FItems) {
        // Absolute positions, so the table holds only while the list stays at the same place in
        // the stream. With three items and the count at 0, the table takes 4 to 15 and the first
        // offset is 16.
        Offsets.push_back(static_cast<int32_t>(Stream.Position()));
        Item->WriteItem(Stream);
    }
    if (!Indexed || N == 0) return;
    const int64_t End = Stream.Position();
    Stream.SetPosition(OffsetsAt);
    for (int32_t Offset : Offsets) WriteInt32(Stream, Offset);
    Stream.SetPosition(End);
}

void TKitCustomContainer::ReadItems(TStream& Stream, bool Indexed) {
    BeginChange();
    // Ends the held change on every way out, also when a read below throws.
    struct TRelease {
        TKitCustomContainer& Self;
        ~TRelease() { Self.EndChange(true); }
    } Release{*this};
    ClearItems();
    const int32_t N = ReadInt32(Stream);
    if (N < 0) throw EReadError(SReadError);
    if (Indexed && N > 0) {
        // The table is skipped, not used, so its presence is checked against the stream size
        // before seeking past it.
        if (Stream.Size() - Stream.Position() < 4 * static_cast<int64_t>(N)) throw EReadError(SReadError);
        Stream.Seek(4 * static_cast<int64_t>(N), soFromCurrent);
    }
    // The item joins the list before it is read, so a failed read leaves it there, partly filled.
    for (int32_t I = 0; I < N; ++I) Item(AddItem(nullptr))->ReadItem(Stream);
}

void TKitCustomContainer::Notification(TComponent* AComponent, TOperation Operation) {
    TKitBaseController::Notification(AComponent, Operation);
    if (Operation == opRemove) FItems.erase(std::remove(FItems.begin(), FItems.end(), AComponent), FItems.end());
}

void TKitCustomImageList::AssignSettings(TKitCustomContainer* Source) {
    TKitCustomContainer::AssignSettings(Source);
    if (auto* Other = dynamic_cast<TKitCustomImageList*>(Source)) DefaultPixelFormat = Other->DefaultPixelFormat;
}
