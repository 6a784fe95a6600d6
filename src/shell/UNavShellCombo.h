// TNavCustomShellCombo / TNavShellCombo: the path combo above the folder tree. Its list holds
// the desktop, the desktop's folders, Computer's children (the file system's root and the
// volumes) and the chain of folders down to the current one, each with its shell icon and
// indented by its depth. Choosing an entry moves the linked tree (or, without a tree, the
// linked list); when the tree or list moves, the combo rebuilds its list around the new folder.
#pragma once

#include "shell/UNavImageCombo.h"
#include "shell/UNavShellLocator.h"
#include "shell/UNavShellUtils.h"

#include <cstdint>
#include <memory>

class TNavCustomShellList;
class TNavCustomShellTree;
class TNavSysImageList;
class TTreeNode;

enum TNavShellComboOption : uint8_t { navscoAutofill = 0, navscoNonFilesystemAncestors = 1 };
// A set of TNavShellComboOption (bit n = option n).
class TNavShellComboOptions {
public:
    constexpr TNavShellComboOptions() = default;
    constexpr explicit TNavShellComboOptions(uint8_t Bits) : FBits(Bits) {}
    constexpr bool Contains(TNavShellComboOption O) const { return (FBits & (1u << O)) != 0; }
    constexpr TNavShellComboOptions& Include(TNavShellComboOption O) {
        FBits = static_cast<uint8_t>(FBits | (1u << O));
        return *this;
    }
    constexpr TNavShellComboOptions& Exclude(TNavShellComboOption O) {
        FBits = static_cast<uint8_t>(FBits & ~(1u << O));
        return *this;
    }
    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const TNavShellComboOptions&) const = default;

private:
    uint8_t FBits = 0;
};
inline constexpr TNavShellComboOptions NavDefaultShellComboOptions{0x03};

// The shell data of one entry: the parent folder, the parent's absolute list, the entry's
// relative list and the joined absolute list (all owned).
class TNavShComboData : public TObject {
public:
    TNavShComboData(TShellFolderPtr ParentFolder, PCItemIDList ParentAbsoluteList, PCItemIDList RelativeList);
    ~TNavShComboData() override;
    const char* ClassName() const override { return "TNavShComboData"; }

    IShellFolder* ParentFolder() const { return FParentFolder.get(); }
    const TShellFolderPtr& ParentFolderPtr() const { return FParentFolder; }
    PCItemIDList ParentAbsoluteIdList() const { return FParentAbsolute; }
    PCItemIDList RelativeIdList() const { return FRelative; }
    PCItemIDList AbsoluteIdList() const { return FAbsolute; }

private:
    TShellFolderPtr FParentFolder;
    PItemIDList FParentAbsolute;
    PItemIDList FRelative;
    PItemIDList FAbsolute;
};

class TNavCustomShellCombo : public TNavCustomImageCombo {
public:
    explicit TNavCustomShellCombo(TComponent* AOwner);
    ~TNavCustomShellCombo() override;
    const char* ClassName() const override { return "TNavCustomShellCombo"; }

    // The current folder; setting it moves the combo and its linked control.
    TNavShellLocator* Folder() const { return FFolder.get(); }
    TNavCustomShellTree* ShellTree() const { return FShellTree; }
    // Ignored while a list is linked.
    void SetShellTree(TNavCustomShellTree* Value);
    TNavCustomShellList* ShellList() const { return FShellList; }
    // Ignored while a tree is linked.
    void SetShellList(TNavCustomShellList* Value);
    TNavShellComboOptions Options() const { return FOptions; }
    void SetOptions(TNavShellComboOptions Value) { FOptions = Value; }
    bool AutoDropDownCount() const { return FAutoDropDownCount; }
    void SetAutoDropDownCount(bool Value) { FAutoDropDownCount = Value; }
    int BusyCount() const { return FBusy; }

    // Moves Folder Levels levels up the chain of entries (past the top: the desktop).
    void GoUpLevels(int Levels);
    // Rebuilds the list around Folder.
    void FillItems();
    // With Propagate, the linked tree's and list's pending refreshes run now.
    void FlushPendingRefresh(bool Propagate);
    // The data of entry Index (nullptr when it has none).
    TNavShComboData* ShComboData(int Index) const;

    // Called by the linked tree after its selection synchronised.
    virtual void FollowTreeNode(TTreeNode* Node);

protected:
    // Whether a child of Folder gets an entry (always here).
    virtual bool AcceptItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, int Level, uint32_t Attributes,
                            PCItemIDList ItemList);
    virtual void FolderChanged();
    virtual void AddFolderItems(const TShellFolderPtr& Folder, PCItemIDList ParentAbsoluteList, int Level);
    void PrepareItem(TNavImageComboItem* Item) override;
    void DoDeleteItem(void* ItemData) override;
    void DoSelEndOk() override;
    void DropDown() override;
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class TBusy;
    void InsertPathChain(TNavImageComboItem* Item, int Level);
    void AddEntry(TNavImageComboItem* Item, const TShellFolderPtr& Folder, PCItemIDList ParentList,
                  PCItemIDList ItemList, uint32_t Attributes);

    int FBusy = 0;
    TNavCustomShellTree* FShellTree = nullptr;
    TNavCustomShellList* FShellList = nullptr;
    std::unique_ptr<TNavShellLocator> FFolder;
    TNavShellComboOptions FOptions = NavDefaultShellComboOptions;
    bool FAutoDropDownCount = true;
    TNavSysImageList* FImageList = nullptr; // owned as a component
    // The path being placed while FillItems runs: the current folder's items.
    std::unique_ptr<TNavIdListArray> FPath;
    PItemIDList FPathList = nullptr;
    bool FPathPending = false;
};

class TNavShellCombo : public TNavCustomShellCombo {
public:
    using TNavCustomShellCombo::TNavCustomShellCombo;
    const char* ClassName() const override { return "TNavShellCombo"; }
};
