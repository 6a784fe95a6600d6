// TStyDockPanel: the strip along one edge of a form that holds docked toolbars in rows. It
// keeps the list of its toolbars, owns the rows, sizes itself to them and paints the dock
// background.
#pragma once

#include "toolbars/StyDockAlign.h"
#include "toolbars/StyToolBarList.h"
#include "toolbars/StyToolBarPersistence.h"
#include "toolbars/StyToolBarStyleReceiver.h"
#include "ui/WinControl.h"

#include <memory>

class TStyCustomToolBar;
class TRowCollection;
class TCustomStyToolBarStyler;
class TBitmap;

class TStyDockPanel : public TCustomControl, public IStylerReceiver {
public:
    explicit TStyDockPanel(TComponent* AOwner);
    ~TStyDockPanel() override;
    const char* ClassName() const override { return "TStyDockPanel"; }

    // Raises "Invalid Parent" for a dock panel or a toolbar as parent.
    void SetParent(TWinControl* AParent) override;
    void Dispatch(TMessage& Message) override;

    TDockAlign DockAlign() const { return FAlign; }
    // The new edge: the framework alignment follows and every toolbar takes the position.
    void SetDockAlign(TDockAlign Value);
    int MinimumSize() const { return FMinimumSize; }
    void SetMinimumSize(int Value);
    bool LockHeight() const { return FLockHeight; }
    void SetLockHeight(bool Value) { FLockHeight = Value; }
    bool UseRunTimeHeight() const { return FUseRunTimeHeight; }
    void SetUseRunTimeHeight(bool Value);
    std::string Version() const;

    // ---- Layout persistence ----
    TPersistence* Persistence() const { return FPersistence.get(); }
    void SetPersistence(TPersistence* Value) { FPersistence->Assign(Value); }
    // The toolbars of each row with their bounds and visibility, read from (written to) the
    // store the Persistence settings name; nothing when they name none.
    void LoadLayout();
    void SaveLayout();

    // ---- Styling ----
    TCustomStyToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
    // The styler to use (null: the panel's own); the toolbars that follow the panel's styler
    // take it too.
    void SetToolBarStyler(TCustomStyToolBarStyler* Value);
    // The styler in effect: the assigned one, else the panel's own. Never null.
    TCustomStyToolBarStyler* CurrentStyler() const { return FCurrentStyler; }
    // A styled popup menu takes the current styler's menu styler.
    void SetPopupMenu(TPopupMenu* Value) override;
    // From the styler's broadcast: the dock colour (and for a new menu styler, the popup
    // menu's styling) and a repaint.
    void UpdateStyle(StyToolBar::TStylerChangeKind Kind) override;
    // The last painted picture of the panel, in the bitmap's top-left corner: the bitmap only
    // grows, so that resizing the panel does not rebuild it each time.
    TBitmap* GetBackgroundBuffer() const { return FBuffer.get(); }
    // The colour of the last painted picture at (X, Y); false outside that picture. Docked
    // toolbars take their corners from it.
    bool BackgroundPixel(int X, int Y, TColor& Colour) const;

    // ---- For the toolbars ----
    int GetToolBarCount() const { return FToolBars.Count(); }
    TStyCustomToolBar* GetToolBar(int Index) const;
    int GetRowCount() const;
    TRowCollection* Rows() const { return FRows.get(); }
    bool IsLoaded() const { return FLoaded; }
    int SideMargin() const { return FSideMargin; }
    int EndMargin() const { return FEndMargin; }
    bool HiddenToolBarsContain(const void* ToolBar) const { return FHiddenToolBars.IndexOf(ToolBar) >= 0; }

    // A toolbar's parent became this panel: its index in its row (0 while loading), or -1 when
    // the panel refuses it.
    int AddToolBar(TStyCustomToolBar* ToolBar);
    // A toolbar leaves the panel (or is freed): out of its row and both lists.
    void RemoveToolBar(TStyCustomToolBar* ToolBar);
    // Rewrites requested bounds of a docked toolbar to what the rows allow.
    void ToolBarBoundsChanging(TStyCustomToolBar* ToolBar, int& Left, int& Top, int& Width, int& Height);
    void ToolBarVisibilityChanged(TStyCustomToolBar* ToolBar);
    void ToolBarFullSizeChanged(TStyCustomToolBar* ToolBar);
    // The row that takes the toolbar, nearest the form's interior first; -1 when none.
    int FindFreeRow(TStyCustomToolBar* ToolBar) const;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;

private:
    bool MayDockFreely() const;
    // Lists a toolbar as docked here with the panel's position.
    void ListToolBar(TStyCustomToolBar* ToolBar);
    // The toolbars in the rows take the panel's Enabled, Key and Location.
    void PersistenceChanged(TObject* Sender);
    // Enabled, Key and Location of the panel's settings into the toolbar's.
    void CopyPersistenceTo(TStyCustomToolBar* ToolBar) const;
    // Saves the layout once as the panel goes, dropping any error of the store.
    void SaveLayoutOnGoing();

    TCustomStyToolBarStyler* FInternalStyler = nullptr;
    TCustomStyToolBarStyler* FToolBarStyler = nullptr;
    TCustomStyToolBarStyler* FCurrentStyler = nullptr;
    TDockAlign FAlign = daTop;
    std::unique_ptr<TRowCollection> FRows;
    int FEndMargin = 0;
    int FSideMargin = 1;
    TDbgList FToolBars;
    TDbgList FHiddenToolBars;
    std::unique_ptr<TBitmap> FBuffer;
    TSize FPaintedSize;  // of the last painted picture in FBuffer
    std::unique_ptr<TPersistence> FPersistence;
    bool FLayoutSaved = false;
    int FMinimumSize = 3;
    bool FLockHeight = false;
    bool FLoaded = false;
    bool FUseRunTimeHeight = false;
};
