/*
 * Implements the vector that keeps items of a run-time size in one malloc block and leaves
 * everything type-specific to a shared handler. A container counts itself as a user of its
 * handler, which locks the handler's setters for as long as the container lives. The block's
 * capacity is not stored but computed from FCount, so changes of the count call Resize while
 * FCount still has its old value. Items move as plain bytes when the block is reallocated, and
 * pointers to them are then stale. Loading and saving run the same sequence of optional signature,
 * version and header, then the count and the items.
 */
#include "shell/DcContainers.h"

#include "rtl/Streams.h"
#include "shell/DcConsts.h"
#include "shell/DcStreams.h"
#include "ui/Filer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// ClassName is virtual, so the message names the actual class of the object, as in "Class
// TDcVector: Container is empty".
void TDcErrorObject::RaiseError(std::string_view Text) const {
    throw EDcContainerError(std::string("Class ") + ClassName() + ": " + std::string(Text));
}

void TDcErrorObject::RaiseError(std::string_view Fmt, std::initializer_list<TVarRec> Args) const {
    RaiseError(Format(Fmt, Args));
}

// A change under a living container would break its items: another size would move their offsets,
// another free callback would not match how they were made.
void TDcItemHandler::CheckNotInUse(const char* Text) const {
    if (FUseCount != 0) RaiseError(Text);
}

void TDcItemHandler::SetItemSize(int32_t Value) {
    CheckNotInUse(SDcItemHandlerInUseItemSize);
    FItemSize = Value;
}

void TDcItemHandler::SetOnInitItem(TDcInitItemEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseInitItem);
    FOnInitItem = std::move(Value);
}

void TDcItemHandler::SetOnFreeItem(TDcFreeItemEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseFreeItem);
    FOnFreeItem = std::move(Value);
}

void TDcItemHandler::SetOnCompareItems(TDcCompareItemsEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseCompareItems);
    FOnCompareItems = std::move(Value);
}

void TDcItemHandler::SetOnCopyItem(TDcCopyItemEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseCopyItem);
    FOnCopyItem = std::move(Value);
}

void TDcItemHandler::SetOnReadItem(TDcReadItemEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseReadItem);
    FOnReadItem = std::move(Value);
}

void TDcItemHandler::SetOnWriteItem(TDcWriteItemEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseWriteItem);
    FOnWriteItem = std::move(Value);
}

void TDcItemHandler::SetOnReadHeader(TDcReadHeaderEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseReadHeader);
    FOnReadHeader = std::move(Value);
}

void TDcItemHandler::SetOnWriteHeader(TDcWriteHeaderEvent Value) {
    CheckNotInUse(SDcItemHandlerInUseWriteHeader);
    FOnWriteHeader = std::move(Value);
}

TDcContainer::TDcContainer(TDcItemHandler* AItemHandler) : FItemHandler(AItemHandler) {
    // The object is still a plain TDcContainer here, so the message names that class. After the
    // throw the destructor does not run, so the null handler is not touched again.
    if (!FItemHandler) RaiseError(SDcItemHandlerNil);
    ++FItemHandler->FUseCount;
}

// Runs after the derived destructor, so the handler still counts as in use while the items are
// freed. The handler must outlive the container.
TDcContainer::~TDcContainer() {
    --FItemHandler->FUseCount;
}

namespace DcContainersImpl {
constexpr int32_t FilerBufferSize = 4096;
}

void TDcContainer::LoadFromStream(TStream* Stream, int32_t Flags, intptr_t UserValue) {
    if (!Stream) RaiseError(SDcStreamNil);
    TDcBinaryReader Reader(*Stream, DcContainersImpl::FilerBufferSize);
    ReadItems(Reader, Flags, UserValue);
}

void TDcContainer::SaveToStream(TStream* Stream, int32_t Flags, intptr_t UserValue) {
    if (!Stream) RaiseError(SDcStreamNil);
    TDcBinaryWriter Writer(*Stream, DcContainersImpl::FilerBufferSize);
    WriteItems(Writer, Flags, UserValue);
    Writer.FlushBuffer();
}

void TDcContainer::DefineProperties(TFiler& Filer) {
    TDcErrorObject::DefineProperties(Filer);
    // The class name is also the property name, so renaming a class changes what is stored.
    Filer.DefineBinaryProperty(
        ClassName(), [this](TStream& Stream) { LoadFromStream(&Stream); },
        [this](TStream& Stream) { SaveToStream(&Stream); }, IsNotEmpty());
}

// Finds the largest power of two B up to Count, then adds steps of a quarter of B, or of 2 below
// 8. For 11, B is 8 and the step 2, giving 12; for 33, B is 32 and the step 8, giving 40.
int64_t CapacityFor(int64_t Count) {
    if (Count <= 0) return 0;
    int64_t B = 1;
    while (B * 2 <= Count)
        B *= 2;
    if (B == Count) return Count;
    const int64_t C = B >= 8 ? B / 4 : 2;
    int64_t Cap = B + C;
    while (Cap < Count)
        Cap += C;
    return Cap;
}

// Walks the same steps up to the last capacity below Cap; one more than that is the lowest count
// needing Cap. For 11, Cap is 12 and the capacity before it 10, so the result is 11.
int64_t ShrinkThreshold(int64_t Count) {
    const int64_t Cap = CapacityFor(Count);
    if (Cap <= 1) return Cap;
    // The class below Cap: the previous quarter step, or the previous power of two.
    int64_t B = 1;
    // The strict comparison matters when Cap is itself a power of two: for 16, B must stop at 8 so
    // that the steps reach 14 and the result is 15.
    while (B * 2 < Cap)
        B *= 2;
    const int64_t C = B >= 8 ? B / 4 : 2;
    int64_t Prev = B;
    while (Prev + C < Cap)
        Prev += C;
    return Prev + 1;
}

TDcVector::TDcVector(TDcItemHandler* AItemHandler) : TDcLinearContainer(AItemHandler) {}

TDcVector::~TDcVector() {
    // An exception must not leave a destructor. If Clear throws before it frees the block, the
    // free below does so; otherwise FItems is null and that call does nothing.
    try {
        Clear();
    } catch (...) {
    }
    std::free(FItems);
}

void TDcVector::Assign(TPersistent* Source) {
    if (auto* Vector = dynamic_cast<TDcVector*>(Source)) {
        AssignVector(Vector);
        return;
    }
    TDcLinearContainer::Assign(Source);
}

void TDcVector::AssignVector(TDcVector* Source) {
    // The same handler object is required, not just an equal item size, since its callbacks define
    // what the bytes mean.
    if (!Source || Source->FItemHandler != FItemHandler) RaiseError(SDcItemHandlersMismatch);
    if (!FItemHandler->OnCopyItem()) FItemHandler->RaiseError(SDcCopyItemsNotAssigned);
    if (Source == this) return;
    // Items that exist in both vectors are kept and overwritten, so OnCopyItem must cope with a
    // destination that already holds a value. Going from 5 items to 3 frees items 4 and 3, then
    // copies over 0 to 2.
    SetCount(Source->FCount);
    for (int32_t I = 0; I < FCount; ++I)
        FItemHandler->OnCopyItem()(Source->ItemPtr(I), ItemPtr(I));
}

// Expects FCount to be the old count, from which the present capacity is derived. With 9 items the
// capacity is 10: a new count of 10 changes nothing, 11 reallocates to 12, and 8 shrinks to 8.
void TDcVector::Resize(int64_t NewCount) {
    const int64_t OldCap = CapacityFor(FCount);
    const bool Grow = NewCount > OldCap;
    const bool Shrink = NewCount < ShrinkThreshold(FCount);
    if (!Grow && !Shrink) return;
    const int64_t NewCap = CapacityFor(NewCount);
    uint8_t* NewItems = nullptr;
    if (NewCap > 0) {
        const size_t Bytes = static_cast<size_t>(NewCap) * ItemSizeBytes();
        NewItems = static_cast<uint8_t*>(std::malloc(Bytes));
        if (!NewItems) throw std::bad_alloc();
        const int64_t Keep = std::min<int64_t>(FCount, NewCount);
        // Items are moved bitwise without the handler, so an item type must not hold pointers into
        // itself.
        if (Keep > 0) std::memcpy(NewItems, FItems, static_cast<size_t>(Keep) * ItemSizeBytes());
    }
    std::free(FItems);
    FItems = NewItems;
}

// Frees the block directly instead of through Resize; an empty vector has a null block, as
// CapacityFor(0) is 0.
void TDcVector::Clear() {
    if (const auto& Free = FItemHandler->OnFreeItem())
        for (int32_t I = 0; I < FCount; ++I)
            Free(ItemPtr(I));
    std::free(FItems);
    FItems = nullptr;
    FCount = 0;
}

// Returns the lowest matching index, or -1, on which the Contains and Match methods build.
int32_t TDcVector::FindForward(const void* Value, const TDcSameItemsFunc& Test) {
    if (!Test) RaiseError(SDcSameItemsNotAssigned);
    for (int32_t I = 0; I < FCount; ++I)
        if (Test(ItemPtr(I), Value)) return I;
    return -1;
}

int32_t TDcVector::FindBackward(const void* Value, const TDcSameItemsFunc& Test) {
    if (!Test) RaiseError(SDcSameItemsNotAssigned);
    for (int32_t I = FCount - 1; I >= 0; --I)
        if (Test(ItemPtr(I), Value)) return I;
    return -1;
}

bool TDcVector::ContainsForward(const void* Value, const TDcSameItemsFunc& Test) {
    return FindForward(Value, Test) >= 0;
}

bool TDcVector::ContainsBackward(const void* Value, const TDcSameItemsFunc& Test) {
    return FindBackward(Value, Test) >= 0;
}

void* TDcVector::FirstMatch(const void* Value, const TDcSameItemsFunc& Test) {
    const int32_t I = FindForward(Value, Test);
    return I >= 0 ? ItemPtr(I) : nullptr;
}

void* TDcVector::LastMatch(const void* Value, const TDcSameItemsFunc& Test) {
    const int32_t I = FindBackward(Value, Test);
    return I >= 0 ? ItemPtr(I) : nullptr;
}

void TDcVector::IterateItems(const TDcIterateItemsProc& Proc) {
    if (!Proc) RaiseError(SDcIterateItemsNotAssigned);
    for (int32_t I = 0; I < FCount; ++I)
        Proc(ItemPtr(I));
}

void* TDcVector::InsertAtFront(bool Init) {
    // Checked first because the count could not be raised any further without overflow.
    if (FCount == INT32_MAX) RaiseError(SListCountError, {FCount});
    Resize(int64_t(FCount) + 1);
    if (FCount > 0) std::memmove(ItemPtr(1), ItemPtr(0), static_cast<size_t>(FCount) * ItemSizeBytes());
    // After the shift this slot still has the bytes of the old first item. Zeroing them keeps two
    // items from owning the same pointer, also for a raw insert.
    std::memset(ItemPtr(0), 0, ItemSizeBytes());
    if (Init && FItemHandler->OnInitItem()) FItemHandler->OnInitItem()(ItemPtr(0));
    ++FCount;
    return ItemPtr(0);
}

void* TDcVector::InsertAtBack(bool Init) {
    if (FCount == INT32_MAX) RaiseError(SListCountError, {FCount});
    Resize(int64_t(FCount) + 1);
    // The address is taken after Resize, which may have moved the block.
    void* Item = ItemPtr(FCount);
    std::memset(Item, 0, ItemSizeBytes());
    if (Init && FItemHandler->OnInitItem()) FItemHandler->OnInitItem()(Item);
    ++FCount;
    return Item;
}

void* TDcVector::InsertFirst() {
    return InsertAtFront(true);
}
// Raw inserts skip OnInitItem only; the item's bytes are still zeroed.
void* TDcVector::InsertFirstRaw() {
    return InsertAtFront(false);
}
void* TDcVector::InsertLast() {
    return InsertAtBack(true);
}
void* TDcVector::InsertLastRaw() {
    return InsertAtBack(false);
}

void* TDcVector::FirstItem() {
    if (FCount <= 0) RaiseError(SListIndexError, {FCount});
    return ItemPtr(0);
}

void* TDcVector::LastItem() {
    if (FCount <= 0) RaiseError(SListIndexError, {FCount});
    return ItemPtr(FCount - 1);
}

void TDcVector::CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= FCount) RaiseError(SListIndexError, {Index});
}

void TDcVector::SetCount(int32_t NewCount) {
    if (NewCount < 0) RaiseError(SListIndexError, {NewCount});
    if (NewCount > FCount) {
        Resize(NewCount);
        std::memset(ItemPtr(FCount), 0, static_cast<size_t>(NewCount - FCount) * ItemSizeBytes());
        if (const auto& Init = FItemHandler->OnInitItem())
            for (int32_t I = FCount; I < NewCount; ++I)
                Init(ItemPtr(I));
    } else if (NewCount < FCount) {
        // The items cut off must be freed before Resize, which drops their bytes without calling
        // the handler.
        if (const auto& Free = FItemHandler->OnFreeItem())
            for (int32_t I = FCount - 1; I >= NewCount; --I)
                Free(ItemPtr(I));
        Resize(NewCount);
    }
    FCount = NewCount;
}

void TDcVector::DeleteLast() {
    if (FCount <= 0) RaiseError(SDcContainerEmpty);
    if (const auto& Free = FItemHandler->OnFreeItem()) Free(ItemPtr(FCount - 1));
    // FCount is lowered only afterwards, because Resize reads the old count from it.
    Resize(FCount - 1);
    --FCount;
}

namespace DcContainersImpl {
// An array of exactly four characters without a terminator, so sizeof gives the number of bytes to
// write and compare.
constexpr char Signature[4] = {'D', 'I', 'V', 'C'};
constexpr uint32_t StreamVersion = 1;
} // namespace DcContainersImpl

// The flags are not stored, so the reader must be given the same ones. With all flags, a string
// vector holding "a" writes DIVC, cardinal 1, integer 4, integer 1 and the string.
void TDcVector::WriteItems(TDcWriter& Writer, int32_t Flags, intptr_t UserValue) {
    using namespace DcContainersImpl;
    const auto& WriteItem = FItemHandler->OnWriteItem();
    if (!WriteItem) FItemHandler->RaiseError(SDcWriteItemNotAssigned);
    if (Flags & dcSignature) Writer.WriteBuffer(Signature, sizeof Signature);
    if (Flags & dcVersion) Writer.WriteCardinal(StreamVersion);
    if ((Flags & dcHeader) && FItemHandler->OnWriteHeader())
        FItemHandler->OnWriteHeader()(*this, Writer, UserValue);
    Writer.WriteInteger(FCount);
    for (int32_t I = 0; I < FCount; ++I)
        WriteItem(*this, Writer, ItemPtr(I), UserValue);
}

void TDcVector::ReadItems(TDcReader& Reader, int32_t Flags, intptr_t UserValue) {
    using namespace DcContainersImpl;
    const auto& ReadItem = FItemHandler->OnReadItem();
    if (!ReadItem) FItemHandler->RaiseError(SDcReadItemNotAssigned);
    if (Flags & dcSignature) {
        char Read[4];
        Reader.ReadBuffer(Read, sizeof Read);
        // Raised through the handler, so the message names the handler's class and not the
        // vector's.
        if (std::memcmp(Read, Signature, sizeof Signature) != 0) FItemHandler->RaiseError(SInvalidStream);
    }
    if ((Flags & dcVersion) && Reader.ReadCardinal() != StreamVersion)
        FItemHandler->RaiseError(SInvalidStream);
    if ((Flags & dcHeader) && FItemHandler->OnReadHeader())
        FItemHandler->OnReadHeader()(*this, Reader, UserValue);
    // The old items go only now, so a wrong signature or version raises while they are still in
    // place.
    Clear();
    const int32_t NewCount = Reader.ReadInteger();
    // A negative count is a corrupt stream. Items are added one at a time, so a count larger
    // than the stream holds ends in a read error before it is allocated.
    if (NewCount < 0) FItemHandler->RaiseError(SInvalidStream);
    for (int32_t I = 0; I < NewCount; ++I) {
        void* Item = InsertLast();
        try {
            ReadItem(*this, Reader, Item, UserValue);
        } catch (...) {
            // If the third of 5 items fails, the vector ends up with the first 2. Deleting the
            // item also frees whatever part of it was already read.
            DeleteLast(); // the item was not read; the items before it stay
            throw;
        }
    }
}
