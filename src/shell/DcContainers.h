// Containers of fixed-size items kept in one block of memory. Everything that depends on the
// item type (initialising, freeing, copying, comparing, streaming) is delegated to a shared
// item handler.
#pragma once

#include "rtl/Exceptions.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

class TDcContainer;
class TDcReader;
class TDcWriter;
class TStream;

LUMIVEX_EXCEPTION(EDcContainerError, Exception);

using TDcInitItemEvent = std::function<void(void* Item)>;
using TDcFreeItemEvent = std::function<void(void* Item)>;
using TDcCompareItemsEvent = std::function<int32_t(const void* Item1, const void* Item2)>;
using TDcCopyItemEvent = std::function<void(const void* Source, void* Dest)>;
using TDcReadItemEvent =
    std::function<void(TDcContainer& Container, TDcReader& Reader, void* Item, intptr_t UserValue)>;
using TDcWriteItemEvent =
    std::function<void(TDcContainer& Container, TDcWriter& Writer, const void* Item, intptr_t UserValue)>;
using TDcReadHeaderEvent =
    std::function<void(TDcContainer& Container, TDcReader& Reader, intptr_t UserValue)>;
using TDcWriteHeaderEvent =
    std::function<void(TDcContainer& Container, TDcWriter& Writer, intptr_t UserValue)>;
// A container's search test: whether Item equals the value the caller looks for.
using TDcSameItemsFunc = std::function<bool(const void* Item, const void* Value)>;
using TDcIterateItemsProc = std::function<void(void* Item)>;

// Flags of ReadItems / WriteItems.
inline constexpr int32_t dcSignature = 1; // the four bytes "DIVC"
inline constexpr int32_t dcVersion = 2;   // the version, cardinal element 1
inline constexpr int32_t dcHeader = 4;    // the handler's header
inline constexpr int32_t dcAllFlags = dcSignature | dcVersion | dcHeader;

// Raises EDcContainerError "Class <class name>: <text>".
class TDcErrorObject : public TPersistent {
public:
    const char* ClassName() const override { return "TDcErrorObject"; }

    [[noreturn]] void RaiseError(std::string_view Text) const;
    [[noreturn]] void RaiseError(std::string_view Fmt, std::initializer_list<TVarRec> Args) const;
};

class TDcBaseHandler : public TDcErrorObject {
public:
    TDcBaseHandler() = default;
    const char* ClassName() const override { return "TDcBaseHandler"; }

    int32_t UseCount() const { return FUseCount; }

protected:
    int32_t FUseCount = 0;

    friend class TDcContainer;
};

// Every setter refuses the change while a container uses the handler.
class TDcItemHandler : public TDcBaseHandler {
public:
    explicit TDcItemHandler(int32_t AItemSize = 0) : FItemSize(AItemSize) {}
    const char* ClassName() const override { return "TDcItemHandler"; }

    // Bytes per item in a container's block.
    int32_t ItemSize() const { return FItemSize; }
    void SetItemSize(int32_t Value);

    const TDcInitItemEvent& OnInitItem() const { return FOnInitItem; }
    const TDcFreeItemEvent& OnFreeItem() const { return FOnFreeItem; }
    const TDcCompareItemsEvent& OnCompareItems() const { return FOnCompareItems; }
    const TDcCopyItemEvent& OnCopyItem() const { return FOnCopyItem; }
    const TDcReadItemEvent& OnReadItem() const { return FOnReadItem; }
    const TDcWriteItemEvent& OnWriteItem() const { return FOnWriteItem; }
    const TDcReadHeaderEvent& OnReadHeader() const { return FOnReadHeader; }
    const TDcWriteHeaderEvent& OnWriteHeader() const { return FOnWriteHeader; }
    void SetOnInitItem(TDcInitItemEvent Value);
    void SetOnFreeItem(TDcFreeItemEvent Value);
    void SetOnCompareItems(TDcCompareItemsEvent Value);
    void SetOnCopyItem(TDcCopyItemEvent Value);
    void SetOnReadItem(TDcReadItemEvent Value);
    void SetOnWriteItem(TDcWriteItemEvent Value);
    void SetOnReadHeader(TDcReadHeaderEvent Value);
    void SetOnWriteHeader(TDcWriteHeaderEvent Value);

private:
    void CheckNotInUse(const char* Text) const;

    int32_t FItemSize;
    TDcInitItemEvent FOnInitItem;
    TDcFreeItemEvent FOnFreeItem;
    TDcCompareItemsEvent FOnCompareItems;
    TDcCopyItemEvent FOnCopyItem;
    TDcReadItemEvent FOnReadItem;
    TDcWriteItemEvent FOnWriteItem;
    TDcReadHeaderEvent FOnReadHeader;
    TDcWriteHeaderEvent FOnWriteHeader;
};

class TDcContainer : public TDcErrorObject {
public:
    // Raises "ItemHandler is nil" for a nil handler; the handler is not owned.
    explicit TDcContainer(TDcItemHandler* AItemHandler);
    ~TDcContainer() override;
    const char* ClassName() const override { return "TDcContainer"; }

    TDcItemHandler* ItemHandler() const { return FItemHandler; }
    int32_t Count() const { return FCount; }
    bool IsEmpty() const { return FCount == 0; }
    bool IsNotEmpty() const { return FCount != 0; }

    virtual void Clear() = 0;
    virtual bool ContainsForward(const void* Value, const TDcSameItemsFunc& Test) = 0;
    virtual bool ContainsBackward(const void* Value, const TDcSameItemsFunc& Test) = 0;
    virtual void IterateItems(const TDcIterateItemsProc& Proc) = 0;
    virtual void* FirstMatch(const void* Value, const TDcSameItemsFunc& Test) = 0;
    virtual void* LastMatch(const void* Value, const TDcSameItemsFunc& Test) = 0;
    virtual void ReadItems(TDcReader& Reader, int32_t Flags, intptr_t UserValue) = 0;
    virtual void WriteItems(TDcWriter& Writer, int32_t Flags, intptr_t UserValue) = 0;

    // Reads / writes the items through a binary reader / writer with a 4096-byte buffer.
    // Raises "Stream is nil" for a nil stream.
    void LoadFromStream(TStream* Stream, int32_t Flags = dcAllFlags, intptr_t UserValue = 0);
    void SaveToStream(TStream* Stream, int32_t Flags = dcAllFlags, intptr_t UserValue = 0);

protected:
    // One binary property named after the class, present when the container holds items.
    void DefineProperties(TFiler& Filer) override;

    TDcItemHandler* FItemHandler;
    int32_t FCount = 0;
};

class TDcLinearContainer : public TDcContainer {
public:
    using TDcContainer::TDcContainer;
    const char* ClassName() const override { return "TDcLinearContainer"; }

    virtual void* InsertFirst() = 0;
    virtual void* InsertFirstRaw() = 0;
    virtual void* InsertLast() = 0;
    virtual void* InsertLastRaw() = 0;
    virtual void* FirstItem() = 0;
    virtual void* LastItem() = 0;
};

// The number of items the block holds for Count items: 0, 1, 2, 4, 6, 8, 10, 12, 14, 16, 20,
// 24, 28, 32, 40, 48, ... (powers of two, and quarter steps between them from 8 on).
int64_t CapacityFor(int64_t Count);
// The lowest count that has the same capacity as Count.
int64_t ShrinkThreshold(int64_t Count);

class TDcVector : public TDcLinearContainer {
public:
    explicit TDcVector(TDcItemHandler* AItemHandler);
    ~TDcVector() override;
    const char* ClassName() const override { return "TDcVector"; }

    // From another vector through AssignVector; anything else is refused by the framework.
    void Assign(TPersistent* Source) override;
    // Raises "Itemhandlers do not match" for another handler, "OnCopyItems not assigned" when
    // the handler cannot copy.
    void AssignVector(TDcVector* Source);

    void Clear() override;
    bool ContainsForward(const void* Value, const TDcSameItemsFunc& Test) override;
    bool ContainsBackward(const void* Value, const TDcSameItemsFunc& Test) override;
    void IterateItems(const TDcIterateItemsProc& Proc) override;
    void* FirstMatch(const void* Value, const TDcSameItemsFunc& Test) override;
    void* LastMatch(const void* Value, const TDcSameItemsFunc& Test) override;
    void ReadItems(TDcReader& Reader, int32_t Flags, intptr_t UserValue) override;
    void WriteItems(TDcWriter& Writer, int32_t Flags, intptr_t UserValue) override;

    void* InsertFirst() override;
    void* InsertFirstRaw() override;
    void* InsertLast() override;
    void* InsertLastRaw() override;
    // Raise "List index out of bounds (%d)" with the count when the vector is empty.
    void* FirstItem() override;
    void* LastItem() override;

    // Raises "List index out of bounds (%d)" for a negative count.
    void SetCount(int32_t NewCount);
    // Raises "Container is empty" when there is no item.
    void DeleteLast();

    // The block of CapacityFor(Count) items (null when that is 0); item i lies at
    // i * ItemSize.
    uint8_t* Items() const { return FItems; }

protected:
    void* ItemPtr(int32_t Index) const { return FItems + static_cast<size_t>(Index) * ItemSizeBytes(); }
    // Raises "List index out of bounds (%d)" with Index outside 0 .. Count - 1.
    void CheckIndex(int32_t Index) const;

private:
    size_t ItemSizeBytes() const { return static_cast<size_t>(FItemHandler->ItemSize()); }
    // Reallocates the block when NewCount needs another capacity than the current count.
    void Resize(int64_t NewCount);
    void* InsertAtFront(bool Init);
    void* InsertAtBack(bool Init);
    int32_t FindForward(const void* Value, const TDcSameItemsFunc& Test);
    int32_t FindBackward(const void* Value, const TDcSameItemsFunc& Test);

    uint8_t* FItems = nullptr;
};
