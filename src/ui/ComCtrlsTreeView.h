// TCustomTreeView / TTreeView: a tree of text nodes with images, shown by a Qt tree view over a
// model of its own that reads the nodes lazily (texts and image indices are asked for only
// when a node is drawn), with label editing, sorting, custom drawing through a canvas and hit
// testing in client coordinates. TTreeNodes holds the nodes; each node keeps its Data pointer
// through moves and sorts. The nodes live in the control, so they exist before and after its
// window.
#pragma once

#include "ui/ComCtrlsCustomDraw.h"
#include "ui/StdCtrlsHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QRect;
class TCanvas;
class TCustomImageList;
class TCustomTreeView;
class TTreeNode;
class TTreeNodes;
class TTreeViewModel;
class TTreeViewWidget;

// The item handle of a node, as custom-draw records carry it (dwItemSpec).
using HTREEITEM = struct TTreeItemTag*;

// Where MoveTo and the adding functions place a node relative to another.
enum TNodeAttachMode : uint8_t { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
enum TSortType : uint8_t { stNone, stData, stText, stBoth };

enum THitTest : uint8_t {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
class THitTests {
public:
    constexpr THitTests() = default;
    constexpr bool Contains(THitTest H) const { return (FBits & (1u << H)) != 0; }
    constexpr THitTests& Include(THitTest H) {
        FBits |= static_cast<uint16_t>(1u << H);
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }

private:
    uint16_t FBits = 0;
};

// Compares two nodes for CustomSort: negative, 0 or positive.
using TTVCompare = std::function<int(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data)>;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;
using TTVCompareEvent =
    std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, intptr_t Data, int& Compare)>;
using TTVCustomDrawEvent =
    std::function<void(TCustomTreeView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TTVCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)>;
using TTVAdvancedCustomDrawEvent = std::function<void(TCustomTreeView* Sender, const TRect& ARect,
                                                      TCustomDrawStage Stage, bool& DefaultDraw)>;
using TTVAdvancedCustomDrawItemEvent =
    std::function<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                       TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw)>;

class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    HTREEITEM ItemId() const { return reinterpret_cast<HTREEITEM>(const_cast<TTreeNode*>(this)); }

    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value);
    // Overlay slot of the tree's Images (-1: none).
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value);
    // Image of the tree's StateImages drawn left of the node (-1: none).
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value);
    // Drawn ghosted (half transparent), as a cut item.
    bool Cut() const { return FCut; }
    void SetCut(bool Value);
    // Drawn highlighted as the target of a drag.
    bool DropTarget() const { return FDropTarget; }
    void SetDropTarget(bool Value);
    // Shows an expand button; set by adding a child, cleared when the last child goes.
    bool HasChildren() const { return FHasChildren; }
    void SetHasChildren(bool Value);

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    // Expanding asks the tree (CanExpand / OnExpanding) first; Recurse does the same below.
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    // True when every parent is expanded.
    bool IsVisible() const;
    void MakeVisible();

    TTreeNode* Parent() const;
    // 0 for a top-level node.
    int Level() const;
    // Position among its siblings.
    int Index() const { return FIndex; }
    // Position in the whole tree, every node counted in display order (expanded or not).
    int AbsoluteIndex() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int Index) const;
    TTreeNode* getFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next / previous node in display order (expanded or not).
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    int IndexOf(const TTreeNode* Child) const;
    bool HasAsParent(const TTreeNode* Value) const;

    // Moves the node, with its children and Data, relative to Destination: naAdd as the last
    // sibling of Destination, naAddFirst as its first sibling, naAddChild / naAddChildFirst as
    // its last / first child, naInsert before it. A null Destination stands for the top level
    // with naAdd / naAddFirst. Moving a node below itself is refused (EInvalidOperation).
    void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
    // Deletes the node and its children (OnDeletion fires for each, children first).
    void Delete();
    void DeleteChildren();
    // Starts label editing (when the tree allows it); false when refused.
    bool EditText();
    void EndEdit(bool Cancel);
    // The node's row, or with TextOnly its label, in client coordinates; empty when the node is
    // not shown (hidden in a collapsed parent, scrolled out or without a window).
    TRect DisplayRect(bool TextOnly) const;
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const { return Selected(); }

    // Sorts the children with the tree's comparison (OnCompare, else text).
    void AlphaSort(bool Recurse = false);
    void CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse = false);

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    friend class TTreeViewModel;
    friend class TTreeViewDelegate;
    explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
    ~TTreeNode() = default;
    void Changed();
    void Renumber(int From);

    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr; // the hidden root for top-level nodes
    std::vector<TTreeNode*> FChildren;
    int FIndex = 0;
    std::string FText;
    void* FData = nullptr;
    int FImageIndex = 0;
    int FSelectedIndex = 0;
    int FOverlayIndex = -1;
    int FStateIndex = -1;
    bool FCut = false;
    bool FDropTarget = false;
    bool FHasChildren = false;
    bool FExpanded = false;
    bool FDeleting = false;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* AOwner);
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView* Owner() const { return FOwner; }
    // Number of nodes in the whole tree.
    int Count() const { return FCount; }
    // The node at an absolute index (display order, expanded or not).
    TTreeNode* Item(int Index);
    TTreeNode* operator[](int Index) { return Item(Index); }
    TTreeNode* GetFirstNode() const;
    // The node of an item handle (from a custom-draw record), or null for 0.
    TTreeNode* GetNode(HTREEITEM ItemId) const { return reinterpret_cast<TTreeNode*>(ItemId); }

    // Adding: Sibling null means the top level. Add / AddObject append after the last sibling
    // of Sibling, AddFirst before the first; AddChild / AddChildFirst under Parent; Insert
    // before Sibling. A tree with SortType stText or stBoth places the node in sorted order.
    TTreeNode* Add(TTreeNode* Sibling, const std::string& S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
    TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S) {
        return AddObjectFirst(Sibling, S, nullptr);
    }
    TTreeNode* AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr);
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& S) {
        return AddChildObject(Parent, S, nullptr);
    }
    TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S) {
        return AddChildObjectFirst(Parent, S, nullptr);
    }
    TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr);
    TTreeNode* Insert(TTreeNode* Sibling, const std::string& S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode* InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
    void Delete(TTreeNode* Node);
    void Clear();

    // Brackets a series of changes: the view is told once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    friend class TTreeViewModel;
    TTreeNode* AttachNew(TTreeNode* Parent, int Position, const std::string& S, void* Ptr);
    TTreeNode* SiblingParent(TTreeNode* Sibling) const;
    void Attach(TTreeNode* Node, TTreeNode* Parent, int Position);
    void Detach(TTreeNode* Node);
    // A parent left without children loses its expand button and its expanded state.
    void ChildrenGone(TTreeNode* Parent);
    void FreeNode(TTreeNode* Node);
    int SortedPosition(TTreeNode* Parent, TTreeNode* Node) const;
    void IndexNeeded();

    TCustomTreeView* FOwner;
    TTreeNode* FRoot;
    int FCount = 0;
    int FUpdateCount = 0;
    std::vector<TTreeNode*> FFlat; // display order, rebuilt on demand
    bool FFlatValid = false;
};

class TCustomTreeView : public TQtControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    ~TCustomTreeView() override;
    const char* ClassName() const override { return "TCustomTreeView"; }

    TTreeNodes* Items() const { return FTreeNodes.get(); }
    TTreeNode* Selected() const { return FSelected; }
    // Selecting asks CanChange (OnChanging) and then fires Change (OnChange), as a click does.
    void SetSelected(TTreeNode* Value);
    TTreeNode* DropTarget() const;
    void SetDropTarget(TTreeNode* Value);
    // The image lists are shared: the tree keeps a pointer and forgets it when the list goes.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    // Kept for the callers; the Qt styles draw no lines between the nodes.
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Whether dragging a node starts a drag (BeginItemDrag) of the selected node.
    bool ItemDrag() const { return FItemDrag; }
    void SetItemDrag(bool Value);
    TSortType SortType() const { return FSortType; }
    // stText / stBoth sort the whole tree now and keep new nodes in order.
    void SetSortType(TSortType Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // Sorts the top level (and with Recurse every level) with OnCompare, else by text.
    bool AlphaSort(bool Recurse = true);
    bool CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse = true);
    void FullExpand();
    void FullCollapse();

    // The node whose row contains the client point, or null.
    TTreeNode* GetNodeAt(int X, int Y) const;
    THitTests GetHitTestInfoAt(int X, int Y) const;
    // The first node shown at the top of the client area.
    TTreeNode* TopItem() const;
    bool IsEditing() const;
    // The canvas the custom-draw events draw on (valid inside them).
    TCanvas* Canvas() const { return FCanvas.get(); }

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnGetImageIndex;
    TTVExpandedEvent OnGetSelectedIndex;
    TTVExpandedEvent OnDeletion;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVCompareEvent OnCompare;
    TTVCustomDrawEvent OnCustomDraw;
    TTVCustomDrawItemEvent OnCustomDrawItem;
    TTVAdvancedCustomDrawEvent OnAdvancedCustomDraw;
    TTVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;

protected:
    QWidget* MakeWidget() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The framework hooks, each firing its event; descendants override them.
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    virtual bool CanExpand(TTreeNode* Node);
    virtual void Expand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    virtual void Collapse(TTreeNode* Node);
    // Asked when a node is drawn: fire OnGetImageIndex / OnGetSelectedIndex, which may set the
    // node's ImageIndex / SelectedIndex.
    virtual void GetImageIndex(TTreeNode* Node);
    virtual void GetSelectedIndex(TTreeNode* Node);
    // A node is being deleted (fires OnDeletion); its Data is still set.
    virtual void Delete(TTreeNode* Node);
    // May the node's label be edited (ReadOnly, OnEditing)? An override may call
    // SetEditorText to give the editor another starting text than the node's.
    virtual bool CanEdit(TTreeNode* Node);
    // Label editing ended with Enter: fires OnEdited, which may change S; the node then takes S.
    virtual void Edit(TTreeNode* Node, std::string& S);
    void SetEditorText(const std::string& Value) {
        FEditorText = Value;
        FHasEditorText = true;
    }
    // Compares two nodes for AlphaSort and sorted insertion: OnCompare, else the texts.
    virtual int CompareNodes(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data);
    // One custom-draw notification (see ComCtrlsCustomDraw.h). The default runs the
    // custom-draw events; descendants may answer it themselves.
    virtual LRESULT CustomDrawNotify(NMTVCUSTOMDRAW& Info);
    // True when one of the custom-draw events is assigned.
    bool CustomDrawEventsAssigned() const;
    // A right click on the client area (before the context menu request follows as
    // WM_CONTEXTMENU). The default does nothing.
    virtual void RightClick(TPoint ClientPos);
    // With ItemDrag: the user began to drag the selected node with that mouse button.
    virtual void BeginItemDrag(TMouseButton Button) { (void)Button; }

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class TTreeViewModel;
    friend class TTreeViewWidget;
    friend class TTreeViewDelegate;
    void NodeRemoving(TTreeNode* Node);
    void NodeFreed(TTreeNode* Node);
    TRect NodeRect(const TTreeNode* Node, bool TextOnly) const;
    // The label of a node shown in Row (the node's cell in the view), in the view's coordinates.
    QRect LabelRect(const TTreeNode* Node, const QRect& Row) const;
    void ExpandedByView(TTreeNode* Node, bool Expanded);
    void CurrentChangedByView(TTreeNode* Node);
    void ApplyOptions();
    void SortChildren(TTreeNode* Parent, const std::function<int(TTreeNode*, TTreeNode*)>& Compare,
                      bool Recurse);
    void SyncExpansion(TTreeNode* From);
    void ShowSelected();
    void ImagesChanged();

    std::unique_ptr<TTreeNodes> FTreeNodes;
    std::unique_ptr<TTreeViewModel> FModel;
    std::unique_ptr<TCanvas> FCanvas;
    TTreeViewWidget* FView = nullptr;
    TTreeNode* FSelected = nullptr;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    bool FShowRoot = true;
    bool FShowButtons = true;
    bool FShowLines = true;
    int FIndent = 19;
    bool FHideSelection = true;
    bool FReadOnly = false;
    bool FItemDrag = false;
    TSortType FSortType = stNone;
    TBorderStyle FBorderStyle = bsSingle;
    int FChanging = 0; // selection or expansion being written into the view
    std::string FEditorText;
    bool FHasEditorText = false;
};

class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
    const char* ClassName() const override { return "TTreeView"; }
};
