// What list boxes and combo boxes share: their item list (strings with objects, optionally
// sorted, kept by the control and shown by its widget), the owner-draw state and the
// owner-draw events.
#pragma once

#include "rtl/StringList.h"
#include "ui/Control.h"

#include <functional>
#include <string>
#include <vector>

class TWinControl;

// The state of an item being drawn (bits).
enum TOwnerDrawStateItem : uint32_t {
    odSelected = 1u << 0,
    odGrayed = 1u << 1,
    odDisabled = 1u << 2,
    odChecked = 1u << 3,
    odFocused = 1u << 4,
    odDefault = 1u << 5,
    odHotLight = 1u << 6,
    odInactive = 1u << 7,
    odNoAccel = 1u << 8,
    odNoFocusRect = 1u << 9,
    odComboBoxEdit = 1u << 12,  // the item is drawn in a combo box's edit field
};
using TOwnerDrawState = uint32_t;

// Draws item Index into Rect (client coordinates) on the control's Canvas.
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
// Sets the height of item Index (variable owner-draw styles).
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

// What an item list tells its control.
class TItemsHost {
public:
    virtual ~TItemsHost() = default;
    virtual void ItemInserted(int Index) = 0;
    virtual void ItemDeleted(int Index) = 0;
    virtual void ItemChanged(int Index) = 0;
    // The whole list changed (cleared, sorted).
    virtual void ItemsReset() = 0;
    virtual void ItemsUpdating(bool Updating) = 0;
};

// The items of a list or combo box. In a sorted list Add and AddObject insert in order
// (compared without regard to case; equal strings keep the order they came in); Insert puts
// the string where it is told.
class TControlItems : public TStrings {
public:
    explicit TControlItems(TItemsHost& AHost) : FHost(AHost) {}
    const char* ClassName() const override { return "TControlItems"; }
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void* GetObject(int Index) const override;
    void PutObject(int Index, void* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, void* AObject) override;
    int Add(const std::string& S) override { return AddObject(S, nullptr); }
    int AddObject(const std::string& S, void* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    void Move(int CurIndex, int NewIndex) override;
    void Exchange(int Index1, int Index2) override;

    bool Sorted() const { return FSorted; }
    // Sorting sorts the items at once; unsorting leaves the order.
    void SetSorted(bool Value);
    // The selection flag of an item (list boxes keep it with the item, so it follows the item
    // when others are inserted or deleted).
    bool ItemSelected(int Index) const;
    void SetItemSelected(int Index, bool Value);

protected:
    void SetUpdateState(bool Updating) override;

private:
    struct TItem {
        std::string Text;
        void* Object = nullptr;
        bool Selected = false;
    };
    void CheckIndex(int Index, int Limit) const;
    TItemsHost& FHost;
    std::vector<TItem> FItems;
    bool FSorted = false;
};
