/*
 * Keeps strings as items that are each one owning pointer, and supplies the handler through which
 * the generic vector initialises, compares, copies, frees and streams them. Changes to an item's
 * string go through DcAssignItemString, which keeps the rule that an empty string is stored as
 * null.
 */
#include "shell/DcAnsiStringVector.h"

#include "shell/DcConsts.h"
#include "shell/DcStreams.h"
#include "shell/DcUtils.h"

#include <memory>

// A null pointer reads as one shared empty string, so callers need no null check.
const std::string& DcItemString(const void* Item) {
    static const std::string Empty;
    const std::string* S = static_cast<const TDcAnsiStringItem*>(Item)->String;
    return S ? *S : Empty;
}

// The old pointer is deleted or reused, so the item must already be initialised or zeroed.
void DcAssignItemString(void* Item, std::string_view Value) {
    std::string*& S = static_cast<TDcAnsiStringItem*>(Item)->String;
    if (Value.empty()) {
        delete S;
        S = nullptr;
    } else if (S) {
        S->assign(Value);
    } else {
        S = new std::string(Value);
    }
}

// Assigning an empty value deletes the string and leaves null, so a second release does nothing.
void DcReleaseItemString(void* Item) {
    DcAssignItemString(Item, {});
}

// Signature and version are the same for both vector types; this number tells them apart. A string
// vector expects 4, so loading a pair stream raises "Invalid ItemSize (8)" under the container's
// class name.
void DcCheckStreamItemSize(TDcContainer& Container, TDcReader& Reader, int32_t Expected) {
    const int32_t Size = Reader.ReadInteger();
    if (Size != Expected) Container.RaiseError(SDcInvalidItemSize, {Size});
}

namespace DcAnsiStringVectorImpl {

std::unique_ptr<TDcItemHandler> MakeHandler() {
    auto Handler = std::make_unique<TDcItemHandler>(static_cast<int32_t>(sizeof(TDcAnsiStringItem)));
    Handler->SetOnInitItem([](void* Item) { static_cast<TDcAnsiStringItem*>(Item)->String = nullptr; });
    Handler->SetOnFreeItem(DcReleaseItemString);
    Handler->SetOnCompareItems(
        [](const void* A, const void* B) { return CompareAnsiStrings(DcItemString(A), DcItemString(B)); });
    Handler->SetOnCopyItem(
        [](const void* Source, void* Dest) { DcAssignItemString(Dest, DcItemString(Source)); });
    Handler->SetOnReadItem([](TDcContainer&, TDcReader& Reader, void* Item, intptr_t) {
        DcAssignItemString(Item, Reader.ReadString());
    });
    Handler->SetOnWriteItem([](TDcContainer&, TDcWriter& Writer, const void* Item, intptr_t) {
        Writer.WriteString(DcItemString(Item));
    });
    Handler->SetOnReadHeader([](TDcContainer& Container, TDcReader& Reader, intptr_t) {
        DcCheckStreamItemSize(Container, Reader, DcAnsiStringStreamItemSize);
    });
    Handler->SetOnWriteHeader(
        [](TDcContainer&, TDcWriter& Writer, intptr_t) { Writer.WriteInteger(DcAnsiStringStreamItemSize); });
    return Handler;
}

} // namespace DcAnsiStringVectorImpl

TDcItemHandler* AnsiStringItemHandler() {
    static const std::unique_ptr<TDcItemHandler> Handler = DcAnsiStringVectorImpl::MakeHandler();
    return Handler.get();
}

TDcAnsiStringVector::TDcAnsiStringVector() : TDcVector(AnsiStringItemHandler()) {}

void* TDcAnsiStringVector::Add(std::string_view Value) {
    // InsertLast returns an item whose pointer is null, so the assignment has nothing old to
    // delete.
    void* Item = InsertLast();
    DcAssignItemString(Item, Value);
    return Item;
}

const std::string& TDcAnsiStringVector::GetString(int32_t Index) const {
    CheckIndex(Index);
    return DcItemString(ItemPtr(Index));
}
