// TStyCustomToolBar: the toolbar control. It holds toolbar buttons, separators and any other
// controls in one line, places them one after the other and sizes itself from them, and lives
// docked in a row of a TStyDockPanel or on any other parent. TStyToolBar is the class forms
// place.
#pragma once

#include "toolbars/StyDockAlign.h"
#include "toolbars/StyToolBarList.h"
#include "toolbars/StyToolBarStyleReceiver.h"
#include "ui/WinControl.h"

#include <cstdint>
#include <functional>
#include <string>

class TBoxBatch;
class TStyDockPanel;
class TStyCustomToolBarControl;
class TStyCustomToolBarButton;
class TCustomForm;
class TCustomImageList;
class TCustomStyToolBarStyler;

// Where a toolbar lives.
enum TCaptionPosition : uint8_t { cpTop, cpBottom };

enum TToolBarState : uint8_t { tsDocked = 0, tsFloating = 1, tsOtherParent = 2 };

using TDockedEvent = std::function<void(TObject* Sender, TWinControl* DockPanel)>;

class TStyCustomToolBar : public TCustomControl, public IStylerReceiver {
public:
    explicit TStyCustomToolBar(TComponent* AOwner);
    ~TStyCustomToolBar() override;
    const char* ClassName() const override { return "TStyCustomToolBar"; }

    // Docks the toolbar when AParent is a dock panel (a refusing panel leaves the toolbar where
    // it was), otherwise places it on AParent.
    void SetParent(TWinControl* AParent) override;
    // A docked toolbar lets its dock panel correct the requested bounds first (unless the panel
    // or the toolbar itself is placing it); the size always keeps within Constraints.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Update() override;
    void Dispatch(TMessage& Message) override;

    // ---- Dock position and state ----
    TDockAlign Position() const { return FPosition; }
    // The toolbar turns horizontal (daTop, daBottom) or vertical and measures itself again.
    void SetPosition(TDockAlign Value);
    bool IsHorizontal() const { return IsHorizontalDock(FPosition); }
    TToolBarState ToolBarState() const { return FToolBarState; }
    TStyDockPanel* DockPanel() const { return FDockPanel; }
    TStyDockPanel* LastDockPanel() const { return FLastDockPanel; }
    TDockableTo DockableTo() const { return FDockableTo; }
    void SetDockableTo(TDockableTo Value) { FDockableTo = Value; }

    // ---- Styling ----
    TCustomStyToolBarStyler* ToolBarStyler() const { return FToolBarStyler; }
    // The styler to use; with ParentStyler the last dock panel's styler wins.
    void SetToolBarStyler(TCustomStyToolBarStyler* Value);
    bool ParentStyler() const { return FParentStyler; }
    // True always resolves the styler again.
    void SetParentStyler(bool Value);
    // The styler in effect. Never null.
    TCustomStyToolBarStyler* CurrentStyler() const { return FCurrentStyler; }
    // From the styler's broadcast: the toolbar colour, and what the change asks for.
    void UpdateStyle(StyToolBar::TStylerChangeKind Kind) override;
    // Glow buttons take the styler's glow appearance; styled controls its preset.
    void UpdateGlowButtons();

    // ---- Images of the buttons ----
    TCustomImageList* Images() const { return FImages; }
    // A list replacing another changes the thickness by the change of image size; the controls
    // measure themselves again and the buttons make their shadows from the new images.
    void SetImages(TCustomImageList* Value);
    // Drawn for disabled buttons in place of Images' own greyed images.
    TCustomImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);

    // ---- For the dock panel and its rows ----
    int RowIndex() const { return FRowIndex; }
    void SetRowIndex(int Value) { FRowIndex = Value; }
    bool DockPositioning() const { return FDockPositioning; }
    void SetDockPositioning(bool Value) { FDockPositioning = Value; }
    // Length above the lower / below the upper size constraint along the dock.
    int GetShrinkSpace();
    int GetGrowSpace();

    bool FullSize() const { return FFullSize; }
    // True: the toolbar fills its row; False: it measures itself again.
    void SetFullSize(bool Value);

    // ---- Controls ----
    int ToolBarControlCount() const { return FToolBarControls.Count(); }
    // The controls in position order (left to right, or top to bottom).
    TControl* ToolBarControl(int Index) const { return static_cast<TControl*>(FToolBarControls.Items(Index)); }
    // Takes a child into the control list (a second insertion only re-sorts it) and measures.
    void InsertToolBarControl(TControl* Control);
    // Takes a control out of the lists; a toolbar control forgets the toolbar.
    void RemoveToolBarControl(TControl* Control);
    // The control list again from the children, sorted by position.
    void RebuildControlList();
    // Button has turned hot or cold: the toolbar keeps at most one hot button, cooling the one
    // that was hot before.
    void HotButtonChanged(TStyCustomToolBarButton* Button);

    // ---- Positions and size ----
    // Places the controls one after the other; with UpdateSize also measures the toolbar.
    void SetToolBarSize(bool UpdateSize);
    // Length, thickness, FullLength and the size constraints from the controls.
    void UpdateSize();
    int FullLength() const { return FFullLength; }
    int GripLength() const { return FGripLength; }
    int RightHandleLength() const { return FRightHandleLength; }
    void SetRightHandleLength(int Value) { FRightHandleLength = Value; }

    bool AutoPositionControls() const { return FAutoPositionControls; }
    void SetAutoPositionControls(bool Value) { FAutoPositionControls = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }
    TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TCaptionPosition Value) { FCaptionPosition = Value; }
    int CaptionHeight() const { return FCaptionHeight; }
    int RowThickness() const { return FRowThickness; }
    void SetCaptionHeight(int Value);

    // 14 long with the handle, 4 without; the controls are placed again.
    bool ShowRightHandle() const { return FShowRightHandle; }
    void SetShowRightHandle(bool Value);
    bool ShowOptionIndicator() const { return FShowOptionIndicator; }
    void SetShowOptionIndicator(bool Value);
    TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment Value) { FCaptionAlignment = Value; }
    // The caption bar of a floating toolbar or the caption strip of one that shows its caption
    // (empty without either), and the client area beside it.
    TRect GetCaptionRect() const;
    TRect GetContentRect() const;
    // Where the drag grip and the right handle lie, in client coordinates.
    TRect GripRect() const;
    TRect RightHandleRect() const;

    int GetToolBarIndex() const { return -1; }
    void SetToolBarIndex(int) {}

    TNotifyEvent OnUnDocked;
    TDockedEvent OnDocked;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    // Background, bevel, grip, right handle and frame: the whole client area.
    void Paint() override;
    void DrawDragGrip();
    void DrawRightHandle();
    // The caption's gradient or solid fill and its border.
    void DrawCaptionFace(const TRect& R);
    void DrawCaptionStrip(const TRect& R);
    // The corner pixels of the frame rectangle F take the colours the dock panel shows just
    // outside them.
    void RoundCorners(TRect F);
    // Docked in a panel: Pixels take the colour the panel's background shows at its (X, Y)
    // (gathered in Batch).
    void TakePanelColour(TBoxBatch& Batch, std::initializer_list<TPoint> Pixels, int X, int Y);

    // Offset of the first control from the start: the grip and a margin of 2.
    int GripOffset() const;
    bool IsLoading() const { return HasState(csLoading); }
    bool IsDockedInPanel() const { return FToolBarState == tsDocked && FDockPanel; }

    TDbgList FToolBarControls;
    TDbgList FArrangeOrder;
    TDbgList FHiddenControls;
    TStyCustomToolBarButton* FHotButton = nullptr;
    TCustomStyToolBarStyler* FInternalStyler = nullptr;
    TCustomStyToolBarStyler* FToolBarStyler = nullptr;
    TCustomStyToolBarStyler* FCurrentStyler = nullptr;
    bool FParentStyler = true;
    int FGripLength = 7;
    int FRightHandleLength = 14;
    TStyDockPanel* FDockPanel = nullptr;
    TStyDockPanel* FLastDockPanel = nullptr;
    TDockAlign FPosition = daTop;
    TCursor FSavedCursor = crDefault;
    int FRowIndex = -1;
    TToolBarState FToolBarState = tsDocked;
    bool FDockPositioning = false;
    bool FFullSize = false;
    TDockableTo FDockableTo = AllDockAligns;
    // The window the toolbar floats in, owned by FFormOwner.
    TCustomForm* FFloatingWindow = nullptr;
    TComponent* FFormOwner = nullptr;
    int FCaptionHeight = 16;
    bool FPositioning = false;
    bool FKeepArrangeOrder = true;
    int FRowThickness = 26;
    int FMinLength = 60;
    int FFullLength = 60;
    TToolBarState FPreviousState = tsDocked;
    // The option drop-down, owned by the toolbar.
    TCustomForm* FOptionWindow = nullptr;
    bool FShowCaption = false;
    TCaptionPosition FCaptionPosition = cpTop;
    bool FAutoPositionControls = true;
    bool FControlResizing = false;
    bool FLoadComplete = false;
    bool FShowRightHandle = true;
    TAlignment FCaptionAlignment = taLeftJustify;
    bool FShowOptionIndicator = true;
    // The right handle under the mouse, pressed.
    bool FHandleHot = false;
    bool FHandleDown = false;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;

private:
    // Every toolbar control measures itself again.
    void AdjustControlSizes();
    // A freed image list is dropped; buttons showing images of a freed Images show none.
    void ImagesGone(TComponent* List);
    void CMControlChange(TMessage& Message);
    // A child's bounds changed at run time: measure again and let the row arrange.
    void ControlMoved(TControl* Control);
    int FindInsertIndex(int CurrentIndex, int X, int Y) const;
    int MoveToPositionIndex(int Index, int X, int Y);
    // Docks into Panel; false (and everything as it was) when the panel refuses.
    bool DockInto(TStyDockPanel* Panel, TWinControl* OldParent);
    // Takes a control out of the three lists by its address (it may be past its destructor).
    bool ForgetControl(const void* Control);
    bool IsShown(TControl* Control) const;
    // The length that shows every visible control, at least the minimum length.
    int GetNaturalLength() const;
    // Sets the minimum and maximum length and then the length, across constraints cleared.
    void SetLengthConstraints(int MinLength, int MaxLength);

    friend class TStyDockPanel;
};

// Sets a toolbar's dock-positioning flag for its lifetime and restores the old value: the
// toolbar is being placed by its dock panel or rows and does not consult the panel.
class TDockPositioningScope {
public:
    explicit TDockPositioningScope(TStyCustomToolBar* ToolBar)
        : FToolBar(ToolBar), FOld(ToolBar->DockPositioning()) {
        ToolBar->SetDockPositioning(true);
    }
    ~TDockPositioningScope() { FToolBar->SetDockPositioning(FOld); }
    TDockPositioningScope(const TDockPositioningScope&) = delete;
    TDockPositioningScope& operator=(const TDockPositioningScope&) = delete;

private:
    TStyCustomToolBar* FToolBar;
    bool FOld;
};

class TStyToolBar : public TStyCustomToolBar {
public:
    using TStyCustomToolBar::TStyCustomToolBar;
    const char* ClassName() const override { return "TStyToolBar"; }
};
