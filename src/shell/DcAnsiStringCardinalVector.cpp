/*
 * Builds the one item handler that lets a string vector store pairs, and gives access to the
 * number half. The string helpers work on a pair unchanged because String is the first member of
 * both item types. The base vector calls the handler when pairs are inserted, copied, freed and
 * streamed, so the inherited Add and GetString serve pairs too.
 */
#include "shell/DcAnsiStringCardinalVector.h"

#include "shell/DcStreams.h"

#include <memory>

namespace DcAnsiStringCardinalVectorImpl {

TDcAnsiStringCardinalItem* Pair(void* Item) {
    return static_cast<TDcAnsiStringCardinalItem*>(Item);
}
const TDcAnsiStringCardinalItem* Pair(const void* Item) {
    return static_cast<const TDcAnsiStringCardinalItem*>(Item);
}

std::unique_ptr<TDcItemHandler> MakeHandler() {
    // This is the size in memory, 16 bytes on a 64-bit build; the stream header carries the fixed
    // value 8 instead.
    auto Handler = std::make_unique<TDcItemHandler>(static_cast<int32_t>(sizeof(TDcAnsiStringCardinalItem)));
    Handler->SetOnInitItem([](void* Item) {
        Pair(Item)->String = nullptr;
        Pair(Item)->Cardinal = 0;
    });
    // Only the string half owns memory, so releasing it is enough.
    Handler->SetOnFreeItem(DcReleaseItemString);
    Handler->SetOnCopyItem([](const void* Source, void* Dest) {
        DcAssignItemString(Dest, DcItemString(Source));
        Pair(Dest)->Cardinal = Pair(Source)->Cardinal;
    });
    Handler->SetOnReadItem([](TDcContainer&, TDcReader& Reader, void* Item, intptr_t) {
        DcAssignItemString(Item, Reader.ReadString());
        Pair(Item)->Cardinal = Reader.ReadCardinal();
    });
    Handler->SetOnWriteItem([](TDcContainer&, TDcWriter& Writer, const void* Item, intptr_t) {
        Writer.WriteString(DcItemString(Item));
        Writer.WriteCardinal(Pair(Item)->Cardinal);
    });
    Handler->SetOnReadHeader([](TDcContainer& Container, TDcReader& Reader, intptr_t) {
        DcCheckStreamItemSize(Container, Reader, DcAnsiStringCardinalStreamItemSize);
    });
    Handler->SetOnWriteHeader([](TDcContainer&, TDcWriter& Writer, intptr_t) {
        Writer.WriteInteger(DcAnsiStringCardinalStreamItemSize);
    });
    return Handler;
}

} // namespace DcAnsiStringCardinalVectorImpl

TDcItemHandler* AnsiStringCardinalItemHandler() {
    static const std::unique_ptr<TDcItemHandler> Handler = DcAnsiStringCardinalVectorImpl::MakeHandler();
    return Handler.get();
}

// The inherited Add sets only the string; the pair's Cardinal stays 0 from OnInitItem.
TDcAnsiStringCardinalVector::TDcAnsiStringCardinalVector()
    : TDcAnsiStringVector(AnsiStringCardinalItemHandler()) {}

uint32_t TDcAnsiStringCardinalVector::GetCardinal(int32_t Index) const {
    CheckIndex(Index);
    return DcAnsiStringCardinalVectorImpl::Pair(ItemPtr(Index))->Cardinal;
}
