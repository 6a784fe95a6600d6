// TRowCollection: the rows of a dock panel. Each TRowCollectionItem is an ordered list of
// docked toolbars and the rectangle the row takes in the panel; the row slides, lengthens and
// shortens its toolbars within their size constraints so that none overlaps another or the
// row's ends, and the collection stacks the rows and moves toolbars between them.
#pragma once

#include "platform/win/WinTypes.h"
#include "toolbars/StyToolBarList.h"
#include "ui/Collection.h"

class TStyDockPanel;
class TStyCustomToolBar;
class TRowCollection;

class TRowCollectionItem : public TCollectionItem {
public:
    explicit TRowCollectionItem(TCollection* Collection);
    const char* ClassName() const override { return "TRowCollectionItem"; }

    TRect GetRect() const { return FRect; }
    void SetRect(const TRect& Value) { FRect = Value; }
    int ToolBarCount() const { return FToolBars.Count(); }
    TStyCustomToolBar* ToolBar(int Index) const;
    int IndexOf(const void* ToolBar) const { return FToolBars.IndexOf(ToolBar); }

    // The largest thickness of the row's toolbars, at least 26.
    int GetThickness() const;
    // Free length between A and B (A alone: up to the row end; B alone: from the row start);
    // negative for an overlap.
    int GetSpace(TStyCustomToolBar* A, TStyCustomToolBar* B) const;
    // A full-size first toolbar takes the row alone; a full-size toolbar needs an empty row.
    bool CanAccept(TStyCustomToolBar* ToolBar) const;
    // Appends the toolbar; its index in the row, or -1 when refused (nothing changes then).
    int AddToolBar(TStyCustomToolBar* ToolBar);
    void RemoveToolBar(TStyCustomToolBar* ToolBar, bool DeleteIfEmpty);
    // Appends the toolbar to the list only: the caller places it and lays the rows out.
    void AppendToolBar(TStyCustomToolBar* ToolBar) { FToolBars.Add(ToolBar); }
    // Fits the toolbars into the row: free space lengthens them, an overflow slides them back
    // and shortens them, nearest first.
    void Arrange();
    // An in-row move or resize requested for a docked toolbar, rewritten to what the row allows.
    // Raises "Invalid ToolBar Index" when the toolbar is not in the row.
    void MoveToolBarHorz(TStyCustomToolBar* ToolBar, int& Left, int& Width);
    void MoveToolBarVert(TStyCustomToolBar* ToolBar, int& Top, int& Height);

private:
    TRowCollection* Rows() const;
    void MoveInRow(TStyCustomToolBar* ToolBar, int& Start, int& Length);

    TDbgList FToolBars;
    TRect FRect;
};

class TRowCollection : public TCollection {
public:
    explicit TRowCollection(TStyDockPanel* DockPanel);
    const char* ClassName() const override { return "TRowCollection"; }

    TRowCollectionItem* Add();
    TRowCollectionItem* Insert(int Index);
    TRowCollectionItem* Items(int Index) const;
    TPersistent* GetOwner() override;
    TStyDockPanel* DockPanel() const { return FDockPanel; }
    int RowGap() const { return FRowGap; }
    int ToolBarSpacing() const { return FToolBarSpacing; }

    int IndexOfToolBar(const void* ToolBar) const;
    // Moves a toolbar into another existing row; "Invalid Row Index" for an index out of range.
    void MoveToolBar(TStyCustomToolBar* ToolBar, int Index);
    void DeleteIfEmpty(TRowCollectionItem* Row);
    void LayoutRows();
    // The panel's size from its rows.
    void AdjustDockSize();
    // Gives a toolbar that became full size a row of its own.
    void PlaceFullSize(TStyCustomToolBar* ToolBar);
    // A row change requested for a docked toolbar on a horizontal (vertical) dock.
    void MoveToolBarByTop(TStyCustomToolBar* ToolBar, int& Top, int& Height);
    void MoveToolBarByLeft(TStyCustomToolBar* ToolBar, int& Left, int& Width);
    void ToolBarVisibilityChanged(TStyCustomToolBar* ToolBar);
    // Rows may be made and deleted unless the loaded panel locks its height.
    bool MayChangeRows() const;
    bool IsHorizontal() const;

private:
    void MoveToolBarAcross(TStyCustomToolBar* ToolBar, int& Across, int& Thickness);
    // Takes the toolbar out of its row into a new one at Index (appended past the end).
    void NewRowAt(TStyCustomToolBar* ToolBar, int Index);

    TStyDockPanel* FDockPanel;
    int FRowGap = 1;
    int FToolBarSpacing = 2;
};
