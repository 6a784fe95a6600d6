/*
 * Owns one list of each of four kinds and passes their changes on as the container's own change.
 * Global lists are translated to and from signature text by comparing pointers with the lists of
 * the shared container, which any such lookup of a non-null list creates if needed. List files use
 * the same signature table: the header is written or checked first, then the list handles its own
 * items.
 */
#include "buttons/KitMultiContainer.h"

#include "buttons/KitBitmapList.h"
#include "buttons/KitImageList.h"
#include "buttons/KitModuleExit.h"
#include "buttons/KitTextLists.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <array>
#include <cstring>

namespace {

// The position is the list kind: ListKind() indexes this table when writing, and KitListFileKind
// returns the matching index when reading. Reordering entries would change the signature each kind
// writes and accepts.
constexpr std::array<const char*, 6> Signatures = {"KitIML30", "KitBML30", "KitWVL30", "KitSLL30", "KitGLL50", "KitRTL50"};
constexpr int NoListKind = 6;



} // namespace

TKitContainer::TKitContainer(TComponent* AOwner)
    : TKitBaseController(AOwner), FBitmapList(new TKitBitmapList(this)), FImageList(new TKitImageList(this)),
      FStringList(new TKitStringList(this)), FWaveList(new TKitWaveList(this)) {
    for (TKitCustomContainer* List : std::initializer_list<TKitCustomContainer*>{FBitmapList, FImageList, FStringList, FWaveList})
        List->OnChange = [this](TObject* Sender) { ListChanged(Sender); };
}

TKitContainer::~TKitContainer() {
    // The handlers capture this, so they are removed before the container goes; a list changing
    // during later teardown then has no handler to call.
    for (TKitCustomContainer* List : std::initializer_list<TKitCustomContainer*>{FBitmapList, FImageList, FStringList, FWaveList})
        List->OnChange = nullptr;
}

void TKitContainer::ListChanged(TObject* Sender) {
    // There is no designer: the lists are never pushed into the global container here.
    (void)Sender;
    NotifyChange();
}

TKitContainer* GlobalContainer() {
    return KitGlobalObject<TKitContainer>([] { return new TKitContainer(nullptr); });
}

bool IsGlobalList(TKitCustomImageList* List) {
    return List && (List == GlobalContainer()->BitmapList() || List == GlobalContainer()->ImageList());
}

std::string GlobalListRef(TKitCustomImageList* List) {
    if (!List) return {};
    if (List == GlobalContainer()->BitmapList()) return Signatures[1];
    if (List == GlobalContainer()->ImageList()) return Signatures[0];
    return {};
}

TKitCustomImageList* ReadGlobalListRef(const std::string& Signature) {
    if (Signature == Signatures[1]) return GlobalContainer()->BitmapList();
    if (Signature == Signatures[0]) return GlobalContainer()->ImageList();
    return nullptr;
}

const char* KitListSignature(int Kind) { return Kind >= 0 && Kind < NoListKind ? Signatures[Kind] : ""; }

int KitListFileKind(TStream& Stream) {
    char Header[9];
    // The nine bytes are consumed whatever the result, and the position is not restored. A short
    // read or a length byte other than 8 gives kind 6.
    if (Stream.Read(Header, 9) != 9 || Header[0] != 8) return NoListKind;
    for (int Kind = 0; Kind < NoListKind; ++Kind)
        if (std::memcmp(Header + 1, Signatures[Kind], 8) == 0) return Kind;
    return NoListKind;
}

void WriteListFile(TStream& Stream, TKitCustomContainer* List) {
    const char Length = 8;
    Stream.WriteBuffer(&Length, 1);
    Stream.WriteBuffer(Signatures[List->ListKind()], 8);
    List->WriteItems(Stream, true);
}

void ReadListFile(TStream& Stream, TKitCustomContainer* List) {
    // This check also moves the stream past the signature, which leaves it where WriteListFile
    // began the items.
    if (KitListFileKind(Stream) != List->ListKind()) throw EReadError(SReadError);
    List->ReadItems(Stream, true);
}
