/*
 * Keeps the contents of the two item kinds, a sound or lines of text, and moves them to and from a
 * stream. Writing runs the base item's part first and then the payload; reading takes the header
 * first and lets its flags decide whether a payload follows. The kifData bit ties both sides
 * together: it must be set exactly when a payload is written, or the reader would misread the
 * bytes that follow. Empty contents are therefore left out of the stream and cleared on reading.
 */
#include "buttons/KitTextLists.h"

#include "buttons/KitStreams.h"
#include "buttons/KitWave.h"
#include "rtl/StringList.h"
#include "ui/ClassRegistry.h"

TKitWaveListItem::TKitWaveListItem(TComponent* AOwner) : TKitListItem(AOwner), FWave(std::make_unique<TKitWave>()) {}

TKitWaveListItem::~TKitWaveListItem() = default;

// Copies the sound, so Value stays the caller's; a null Value empties the item's wave.
void TKitWaveListItem::SetWave(TKitWave* Value) { FWave->Assign(Value); }

uint8_t TKitWaveListItem::ItemFlags() {
    uint8_t Flags = TKitListItem::ItemFlags();
    if (!FWave->IsEmptyWave()) Flags |= kifData;
    return Flags;
}

void TKitWaveListItem::WriteItem(TStream& Stream) {
    const bool HasData = (ItemFlags() & kifData) != 0;
    TKitListItem::WriteItem(Stream);
    if (HasData) WriteWave(Stream, FWave.get(), Compressed);
}

// Without the data bit the wave is cleared, so a reused item does not hold on to the sound it had
// before.
void TKitWaveListItem::ReadItem(TStream& Stream) {
    if (ReadHeader(Stream) & kifData)
        ReadWave(Stream, FWave.get(), Compressed);
    else
        FWave->ClearWave();
}

void TKitWaveListItem::ClearItem() { FWave->ClearWave(); }

bool TKitWaveListItem::IsEmptyItem() { return FWave->IsEmptyWave(); }

void TKitWaveListItem::Assign(TPersistent* Source) {
    // Other kinds of source go to the base class, and so does null, since dynamic_cast of null
    // gives null.
    auto* Other = dynamic_cast<TKitWaveListItem*>(Source);
    if (!Other) {
        TKitListItem::Assign(Source);
        return;
    }
    Ident = Other->Ident;
    Description = Other->Description;
    Compressed = Other->Compressed;
    FWave->Assign(Other->FWave.get());
}

TKitWaveList::TKitWaveList(TComponent* AOwner) : TKitCustomContainer(AOwner) {
    RegisterClass<TKitWaveListItem>("TKitWaveListItem");
}

TKitStringListItem::TKitStringListItem(TComponent* AOwner)
    : TKitListItem(AOwner), FItems(std::make_unique<TStringList>()) {}

TKitStringListItem::~TKitStringListItem() = default;

TStrings* TKitStringListItem::Items() const { return FItems.get(); }

void TKitStringListItem::SetItems(const TStrings& Value) { FItems->Assign(Value); }

uint8_t TKitStringListItem::ItemFlags() {
    uint8_t Flags = TKitListItem::ItemFlags();
    if (FItems->Count() > 0) Flags |= kifData;
    return Flags;
}

void TKitStringListItem::WriteItem(TStream& Stream) {
    TKitListItem::WriteItem(Stream);
    // This test must stay the same as in ItemFlags, whose kifData bit tells ReadItem that lines
    // follow.
    if (FItems->Count() > 0) WriteStringList(Stream, FItems.get(), Compressed);
}

void TKitStringListItem::ReadItem(TStream& Stream) {
    if (ReadHeader(Stream) & kifData)
        ReadStringList(Stream, FItems.get(), Compressed);
    else
        FItems->Clear();
}

void TKitStringListItem::ClearItem() { FItems->Clear(); }

bool TKitStringListItem::IsEmptyItem() { return FItems->Count() == 0; }

void TKitStringListItem::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TKitStringListItem*>(Source);
    if (!Other) {
        TKitListItem::Assign(Source);
        return;
    }
    FItems->Assign(*Other->FItems);
    Compressed = Other->Compressed;
    Description = Other->Description;
    Ident = Other->Ident;
}

TKitStringList::TKitStringList(TComponent* AOwner) : TKitCustomContainer(AOwner) {
    RegisterClass<TKitStringListItem>("TKitStringListItem");
}
