// TStyCustomToolBar: the toolbar control. It holds toolbar buttons, separators and any other
// controls in one line, places them one after the other and sizes itself from them, and lives
// docked in a row of a TStyDockPanel or on any other parent. TStyToolBar is the class forms
// place.
#pragma once

#include "platform/gdiplus/GdipObjects.h"
#include "styled/GDIPicture.h"
#include "ui/Timer.h"
#include "toolbars/StyDockAlign.h"
#include "toolbars/StyToolBarList.h"
#include "toolbars/StyToolBarPersistence.h"
#include "toolbars/StyToolBarStyleReceiver.h"
#include "ui/WinControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBoxBatch;
class TStyDockPanel;
class TStyHintInfo;
class TStyCustomToolBarControl;
class TStyCustomToolBarButton;
class TCustomForm;
class TCustomImageList;
class TCustomStyToolBarStyler;
class TFloatingWindow;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class TPopupMenu;
class TMainMenu;
class TMenuItem;
class TTimer;

// Where a toolbar lives.
enum TCaptionPosition : uint8_t { cpTop, cpBottom };

enum TToolBarState : uint8_t { tsDocked = 0, tsFloating = 1, tsOtherParent = 2 };

// Posted to a toolbar when the menu it dropped has closed.
inline constexpr UINT WM_TOOLBARMENUCLOSED = 0x1400;

// Whether a menu MenuHeight tall, dropped at the screen row Y, would pass the bottom edge of the
// monitor it starts on (with a margin of 10): it then opens upwards.
bool MenuOpensUpwards(const TRect& Monitor, int Y, int MenuHeight);

using TDockedEvent = std::function<void(TObject* Sender, TWinControl* DockPanel)>;
using TOptionEvent = std::function<void(TObject* Sender, TPoint ClientPoint, TPoint ScreenPoint)>;

// Which dock panels a dragged toolbar may reach: every one on its form, those beside its last
// dock panel, or only that panel.
enum TDockMode : uint8_t { dmAll, dmAllParentDockPanels, dmParentDockPanelOnly };

// A dock panel a dragged toolbar may dock on, and its screen rectangle widened towards the
// inside of its form.
struct TDockTarget {
    TStyDockPanel* Panel = nullptr;
    TRect Bounds;
};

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
    // Every menu button (MenuButtonsOnly) or every toolbar button measures itself again.
    void AdjustButtonSizes(bool MenuButtonsOnly);
    // Repaints every container on the toolbar.
    void InvalidateContainers();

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

    // Switching AutoSize or AutoPositionControls off is refused unless the toolbar sits on a
    // parent that is not a dock panel; AutoSize off clears the size constraints, and
    // AutoPositionControls off switches AutoSize off too.
    void SetAutoSize(bool Value) override;
    bool AutoPositionControls() const { return FAutoPositionControls; }
    void SetAutoPositionControls(bool Value);
    // The caption strip's settings: a change measures and repaints.
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TCaptionPosition Value);
    // The picture of the caption strip's option button (the disabled one while the toolbar is
    // disabled); copied into the toolbar's own, whose changes repaint.
    TGDIPPicture* OptionPicture() const { return FOptionPicture.get(); }
    void SetOptionPicture(TGDIPPicture* Value) { FOptionPicture->Assign(Value); }
    TGDIPPicture* OptionDisabledPicture() const { return FOptionDisabledPicture.get(); }
    void SetOptionDisabledPicture(TGDIPPicture* Value) { FOptionDisabledPicture->Assign(Value); }
    // The floating caption bar's font while ParentStyler is off (copied in; repaints).
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* Value);
    // Text quality of the caption strip's option button.
    TAntiAlias AntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    // The option button shows the toolbar's own pictures whatever this says; kept for the forms.
    bool ParentOptionPicture() const { return FParentOptionPicture; }
    void SetParentOptionPicture(bool Value);
    // The compact presentation's caption, picture and image: kept with the form.
    const std::string& CompactCaption() const { return FCompactCaption; }
    void SetCompactCaption(const std::string& Value) { FCompactCaption = Value; }
    TGDIPPicture* CompactPicture() const { return FCompactPicture.get(); }
    void SetCompactPicture(TGDIPPicture* Value) { FCompactPicture->Assign(Value); }
    int CompactImageIndex() const { return FCompactImageIndex; }
    void SetCompactImageIndex(int Value);
    // The rich hint content kept for the toolbar (copied in).
    TStyHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(TStyHintInfo* Value);

    // ---- The caption strip's option button fade ----
    // The mouse has entered or left (phase 0) or pressed or released (phase 1) the option
    // button: the fade runs in that phase with Step (+20 or -20) every 30 ms.
    void StartCaptionOptionFade(uint8_t Phase, int Step);
    void CaptionOptionFadeTick();
    bool CaptionOptionFading() const { return FCaptionOptionTimer != nullptr; }
    int CaptionOptionHotPercent() const { return FCaptionOptionHotPercent; }
    int CaptionOptionDownPercent() const { return FCaptionOptionDownPercent; }
    void InvalidateCaptionOption();
    void InvalidateCaption();

    // ---- MDI buttons ----
    // On a full-size toolbar with a Menu: minimise, restore and close buttons of the host
    // form's maximised MDI child at the toolbar's end. Turned back off without a host form.
    bool AutoMDIButtons() const { return FAutoMDIButtons; }
    void SetAutoMDIButtons(bool Value);
    // The form of the dock panel the toolbar is (or was last) docked in, else of its parent.
    TCustomForm* GetHostForm() const;
    // The host form's active MDI child, looked up afresh; null without one.
    TCustomForm* ActiveMDIChild();
    // The buttons in client coordinates; empty while the child has no system menu (restore and
    // minimise also while the toolbar floats).
    TRect GetMDICloseRect();
    TRect GetMDIRestoreRect();
    TRect GetMDIMinimizeRect();
    bool PtInMDIClose(int X, int Y);
    bool PtInMDIRestore(int X, int Y);
    bool PtInMDIMinimize(int X, int Y);
    // Close, restore or minimise the maximised child, while the buttons are shown.
    void MDIClose();
    void MDIRestore();
    void MDIMinimize();
    bool MDIButtonsShown() const { return FMDIButtonsShown; }
    // The toolbar whose host form's window procedure is hooked, or null.
    static TStyCustomToolBar* MDIButtonsToolBar();

    // "3.0.9.1", whatever is written.
    static std::string Version();
    int CaptionHeight() const { return FCaptionHeight; }
    int RowThickness() const { return FRowThickness; }
    void SetCaptionHeight(int Value);

    // 14 long with the handle, 4 without; the controls are placed again.
    bool ShowRightHandle() const { return FShowRightHandle; }
    void SetShowRightHandle(bool Value);
    bool ShowOptionIndicator() const { return FShowOptionIndicator; }
    void SetShowOptionIndicator(bool Value);
    TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment Value);
    // The caption bar of a floating toolbar or the caption strip of one that shows its caption
    // (empty without either), and the client area beside it.
    TRect GetCaptionRect() const;
    TRect GetContentRect() const;
    // Where the drag grip and the right handle lie, in client coordinates.
    TRect GripRect() const;
    TRect RightHandleRect() const;

    // ---- Keyboard focus ----
    // Whether the focused window is one of the toolbar's windowed controls or lies below it.
    bool FocusInside() const { return FFocusInside; }
    // The first windowed descendant in tab order that is neither a hint window nor a nested
    // toolbar (and, with NeedCanFocus, can take the focus); null when there is none.
    TWinControl* GetFirstFocusableControl(bool NeedCanFocus);
    // Repaints the toolbar and the controls whose look follows the focus.
    void RepaintFocusDependents();
    // A glow button's key-down: Left and Right move the focus to the previous or next control
    // that navigation does not skip. The key is never consumed.
    void NavigationKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // A glow button's click on a docked toolbar first closes the option drop-down.
    void GlowButtonClick(TObject* Sender);
    // Where the floating state is kept (section "UnDockedStyToolBars"); the dock panel gives it
    // its Enabled, Key and Location.
    TPersistence* Persistence() const { return FPersistence.get(); }
    // The floating state (whether and where the toolbar floats, in how many rows, which of its
    // named controls show) in the store Persistence names; nothing when it names none.
    void SaveFloatingState();
    void LoadFloatingState();
    bool FloatingStateLoaded() const { return FFloatingStateLoaded; }

    // ---- Arrangement: controls that do not fit a docked toolbar are hidden ----
    // Hides controls from the end of the hide order until the shown ones fit the length, or
    // brings hidden ones back while there is room; then places the controls.
    void ArrangeControls();
    // Every hidden control comes back to the toolbar.
    void UnhideAllControls();
    // Control was used: it becomes the last to be hidden and comes back when hidden.
    void PromoteControl(TControl* Control);
    int HiddenControlCount() const { return FHiddenControls.Count(); }
    TControl* HiddenControl(int Index) const { return static_cast<TControl*>(FHiddenControls.Items(Index)); }
    bool IsHiddenControl(TControl* Control) const { return FHiddenControls.IndexOf(Control) >= 0; }
    bool AutoArrangeButtons() const { return FAutoArrangeButtons; }
    // False puts the hide order back to the position order.
    void SetAutoArrangeButtons(bool Value);
    // The first visible, enabled button whose caption has Key as its accelerator, or null.
    TStyCustomToolBarButton* FindAccelButton(char Key) const;

    // ---- Floating rows ----
    int FloatingRows() const { return FFloatingRows; }
    // Ignored outside 1 .. GetMaxFloatingRows.
    void SetFloatingRows(int Rows);
    int GetMaxFloatingRows() const;
    // The narrowest size that wraps the controls into FloatingRows rows.
    void GetFloatingSize(int& Height, int& Width) const;
    // The same for Rows rows; false (and nothing computed) outside 1 .. GetMaxFloatingRows.
    bool GetFloatingSizeForRows(int Rows, int& Height, int& Width) const;
    // The length that shows every visible control, at least the minimum length.
    int GetNaturalLength() const;

    // ---- The option drop-down ----
    // Fills the drop-down with the hidden controls and the entries.
    void BuildOptionWindow();
    // Opens the drop-down under the option indicator (or at X, Y with UseGivenPosition).
    void ShowOptionWindow(int X, int Y, bool UseGivenPosition);
    void HideOptionWindow();
    void OptionIndicatorClick();
    void DoOptionClick();
    TOptionSelectorWindow* OptionWindow() const { return FOptionWindow; }
    bool AutoOptionMenu() const { return FAutoOptionMenu; }
    void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
    TPopupMenu* OptionMenu() const { return FOptionMenu; }
    void SetOptionMenu(TPopupMenu* Value) { FOptionMenu = Value; }
    const std::string& TextAutoOptionMenu() const { return FTextAutoOptionMenu; }
    void SetTextAutoOptionMenu(const std::string& Value) { FTextAutoOptionMenu = Value; }
    const std::string& TextOptionMenu() const { return FTextOptionMenu; }
    void SetTextOptionMenu(const std::string& Value) { FTextOptionMenu = Value; }
    std::string HintOptionButton;
    std::string HintCloseButton;
    TOptionEvent OnOptionClick;

    // ---- Menu bar: the toolbar stands in for a form's main menu ----
    TMainMenu* Menu() const { return FMenu; }
    // Builds one menu button per top-level item of Value (after freeing those of the old menu).
    void SetMenu(TMainMenu* Value);
    // Gives each item to its button again, or builds the buttons anew when one is missing.
    void RefreshMenuButtons();
    // Drops Button's menu (its DropDownMenu, or its item's submenu in a styled popup menu) and
    // returns once it has closed; true when there was a menu to drop.
    virtual bool CheckMenuDropdown(TStyCustomToolBarButton* Button);
    // Moves the drop-down to Button: the open menu closes and Button's menu drops (ByMouse:
    // by a click at the cursor), or Button is highlighted when it has no submenu.
    virtual void ClickButton(TStyCustomToolBarButton* Button, bool ByMouse);
    // Runs the keyboard mode until it ends (Button: highlighted and dropped at once).
    virtual void TrackMenu(TStyCustomToolBarButton* Button);
    virtual void InitMenu(TStyCustomToolBarButton* Button);
    virtual void CancelMenu();
    // Whether Menu takes the key as one of its items' shortcuts.
    virtual bool IsShortCut(WORD Key, TShiftState Shift);
    // Highlights the Index-th eligible menu button (visible, enabled, not hidden); -1 clears.
    bool SetHotIndex(int Index);
    bool SetHotButton(TStyCustomToolBarButton* Button);
    // The items of the temporary menu go back to their menu item; the menu is freed.
    void ClearTempMenu();
    TPopupMenu* TempMenu() const { return FTempMenu; }
    TStyCustomToolBarButton* HotButton() const { return FHotButton; }
    bool MenuPopped() const { return FMenuPopped; }
    bool MenuBarMode() const { return FMenuBarMode; }
    // The keyboard mode runs: the highlighted button stays lit when the mouse leaves it.
    bool MenuKeyMode() const { return FMenuBarMode && FMenuKeyMode; }

    int GetToolBarIndex() const { return -1; }
    void SetToolBarIndex(int) {}

    // ---- Mouse, dragging and floating ----
    bool Locked() const { return FLocked; }
    // A floating toolbar cannot be locked.
    void SetLocked(bool Value);
    bool AllowFloating() const { return FAllowFloating; }
    // A floating toolbar cannot be denied floating.
    void SetAllowFloating(bool Value);
    bool AutoDockOnClose() const { return FAutoDockOnClose; }
    void SetAutoDockOnClose(bool Value) { FAutoDockOnClose = Value; }
    TDockMode DockMode() const { return FDockMode; }
    void SetDockMode(TDockMode Value) { FDockMode = Value; }
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool Value) { FShowClose = Value; }
    TFloatingWindow* FloatingWindow() const { return FFloatingWindow; }
    // The form that holds the last dock panel, whose visibility the floating window follows.
    TCustomForm* OwnerForm() const { return FOwnerForm; }
    bool Moving() const { return FMoving; }
    // The floating caption bar's close and option buttons (empty when absent), and the option
    // button at the end of a docked caption strip ((-1, -1, -1, -1) when absent).
    TRect GetCloseButtonRect() const;
    TRect GetOptionButtonRect() const;
    TRect GetCaptionOptionRect() const;
    // Hit tests in client coordinates.
    bool PtInGrip(int X, int Y) const;
    // On the right handle, while it has a drop-down to offer: the option indicator's entries or
    // the controls that found no room.
    bool PtInRightHandle(int X, int Y) const;
    bool PtInCaptionBar(int X, int Y) const;
    bool PtInCloseButton(int X, int Y) const;
    bool PtInOptionButton(int X, int Y) const;
    // The first visible, enabled button (not hidden behind the option drop-down while docked)
    // whose bounds, right and bottom edges included, hold the point; null when none.
    TStyCustomToolBarButton* ButtonAt(int X, int Y) const;
    // Panel takes the toolbar: its edge is one the toolbar docks to and, once a height-locked
    // panel has loaded, one of its rows has room.
    bool CanDockOn(TStyDockPanel* Panel) const;
    // Moves the toolbar into a new floating window at (X, Y), or at the cursor.
    void MakeFloating(int X, int Y, bool UsePoint);
    // The close button's action: back to the last dock panel with AutoDockOnClose, else hidden.
    void CloseFloating();
    // The thickness of one row of controls, docked or floating.
    int GetRowThickness(bool ForFloating) const;

    TNotifyEvent OnClose;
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
    // A floating toolbar's caption bar: face, text, option and close buttons.
    void DrawCaptionBar(const TRect& R);
    void DrawOptionButton();
    void DrawCloseButton();
    // The glass option button at the end of a docked caption strip, with its fade.
    void DrawCaptionOption();
    void PaintMDIButtons();
    // The mouse handlers' share for the MDI buttons: press, hot tracking, release and click.
    void MDIMouseDown(int X, int Y);
    void MDIMouseMove(int X, int Y);
    void MDIMouseUp(int X, int Y);
    void MDIMouseLeave();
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
    TFloatingWindow* FFloatingWindow = nullptr;
    TComponent* FFormOwner = nullptr;
    int FCaptionHeight = 16;
    bool FPositioning = false;
    bool FKeepArrangeOrder = true;
    int FRowThickness = 26;
    int FMinLength = 60;
    int FFullLength = 60;
    TToolBarState FPreviousState = tsDocked;
    // The option drop-down, owned by the toolbar, and its panel.
    TOptionSelectorWindow* FOptionWindow = nullptr;
    TControlSelectorPanel* FControlSelector = nullptr;
    bool FMovingControls = false;
    bool FArranging = false;
    int FFloatingRows = 1;
    bool FAutoArrangeButtons = true;
    bool FAutoOptionMenu = false;
    TPopupMenu* FOptionMenu = nullptr;
    std::string FTextAutoOptionMenu = "Add or Remove Buttons";
    std::string FTextOptionMenu = "Options";
    bool FShowCaption = false;
    TCaptionPosition FCaptionPosition = cpTop;
    bool FAutoPositionControls = true;
    bool FControlResizing = false;
    bool FLoadComplete = false;
    bool FShowRightHandle = true;
    TAlignment FCaptionAlignment = taLeftJustify;
    bool FShowOptionIndicator = true;
    std::unique_ptr<TPersistence> FPersistence;
    bool FFloatingStateLoaded = false;
    bool FFloatingStateSaved = false;
    // The right handle under the mouse, pressed.
    bool FHandleHot = false;
    bool FHandleDown = false;
    bool FFocusInside = false;
    std::unique_ptr<TGDIPPicture> FOptionPicture;
    std::unique_ptr<TGDIPPicture> FOptionDisabledPicture;
    std::unique_ptr<TFont> FCaptionFont;
    TAntiAlias FAntiAlias = TAntiAlias::aaClearType;
    bool FParentOptionPicture = true;
    std::string FCompactCaption;
    std::unique_ptr<TGDIPPicture> FCompactPicture;
    int FCompactImageIndex = -1;
    std::unique_ptr<TStyHintInfo> FOfficeHint;
    // Runs only while the option button fades; stopped before it is freed.
    std::unique_ptr<TTimer> FCaptionOptionTimer;
    uint8_t FCaptionOptionPhase = 2;  // 0 hover, 1 press, 2 idle
    int FCaptionOptionStep = 0;
    int FCaptionOptionHotPercent = 0;
    int FCaptionOptionDownPercent = 0;
    bool FAutoMDIButtons = false;
    TCustomForm* FActiveMDIChild = nullptr;
    bool FMDIButtonsShown = false;
    bool FMDICloseDown = false;
    bool FMDICloseHot = false;
    bool FMDIRestoreDown = false;
    bool FMDIRestoreHot = false;
    bool FMDIMinimizeDown = false;
    bool FMDIMinimizeHot = false;
    // The floating caption bar's option and close buttons, the docked caption strip's option
    // button: under the mouse, pressed.
    bool FOptionHot = false;
    bool FOptionDown = false;
    bool FCloseHot = false;
    bool FCloseDown = false;
    bool FCaptionOptionHot = false;
    bool FCaptionOptionDown = false;
    bool FLocked = false;
    bool FAllowFloating = true;
    bool FAutoDockOnClose = false;
    bool FShowClose = true;
    TDockMode FDockMode = dmAll;
    // A drag of the toolbar: where it began (client), its shift state, and the panels it may
    // dock on.
    bool FMoving = false;
    TPoint FDragStart;
    TShiftState FDragShift;
    std::vector<TDockTarget> FDockTargets;
    TCustomForm* FOwnerForm = nullptr;
    // The floating window is hidden because the owner form is not visible.
    bool FRestoreFloatingWindow = false;
    // The window timer that runs while the toolbar floats; 0 when none.
    uintptr_t FVisibilityTimerId = 0;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseLeave(TMessage& Message);
    // The drag: begins with the mouse captured, follows each mouse move and ends on the left
    // button's release or the loss of the capture.
    void StartMoving(TShiftState Shift, int X, int Y);
    void DragMove(TShiftState Shift, int X, int Y);
    void EndMoving();
    // Mouse messages while a drag runs; true when the drag took the message.
    bool DragMessage(TMessage& Message);
    void BuildDockTargets();
    void CollectDockTargets(TControl* Control);
    TCustomForm* FindParentForm() const;
    void RefreshDockTargets();
    // Docked: the drag along and across the rows; true when the toolbar escapes its panel.
    bool DragDocked(int X, int Y);
    void StopVisibilityTimer();
    // Menu bar: the menu, the menu being dropped (a button's DropDownMenu, or one the toolbar
    // made for FDroppedItem), the buttons whose menu was dropped last and is on screen.
    TMainMenu* FMenu = nullptr;
    TPopupMenu* FTempMenu = nullptr;
    TMenuItem* FDroppedItem = nullptr;
    TStyCustomToolBarButton* FLastDroppedButton = nullptr;
    TStyCustomToolBarButton* FDroppedButton = nullptr;
    bool FMenuPopped = false;
    bool FMenuBarMode = false;
    bool FMenuKeyMode = false;
    bool FCancelOnCaptureLoss = false;
    TStyCustomToolBarButton* FPendingHotButton = nullptr;
    TTimer* FClickTimer = nullptr;
    // Mouse messages that stand for a click at the cursor: they follow the closing of the open
    // menu, as input follows the messages posted before it.
    struct TPendingInput {
        HWND Wnd;
        TMessage Message;
    };
    std::vector<TPendingInput> FPendingInput;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;

private:
    // Every toolbar control measures itself again.
    void AdjustControlSizes();
    // A freed image list is dropped; buttons showing images of a freed Images show none.
    void ImagesGone(TComponent* List);
    void CMControlChange(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    // Only a toolbar on a parent that is not a dock panel may stop sizing itself.
    bool MaySwitchSizingOff() const;
    void StopCaptionOptionFade();
    // Puts the host form's window procedure back when this toolbar hooked it.
    void UnhookMDIForm();
    static void MDIFormWndProc(TMessage& Message);
    TRect NextMDIRect(TRect R) const;
    // The child is maximised and the toolbar docked, with AutoMDIButtons.
    bool MDIButtonsActive();
    bool MDIActionAllowed();
    // Docked: the panel hears of it. Floating: the floating window shows and hides with the
    // toolbar.
    void CMVisibleChanged(TMessage& Message);
    // The floating window follows the visibility of the owner form.
    void WMTimer(TMessage& Message);
    // Saves the floating state once as the toolbar goes, dropping any error of the store.
    void SaveFloatingStateOnGoing();
    // A child's bounds changed at run time: measure again and let the row arrange.
    void ControlMoved(TControl* Control);
    int FindInsertIndex(int CurrentIndex, int X, int Y) const;
    int MoveToPositionIndex(int Index, int X, int Y);
    // Docks into Panel; false (and everything as it was) when the panel refuses.
    bool DockInto(TStyDockPanel* Panel, TWinControl* OldParent);
    // Takes a control out of the three lists by its address (it may be past its destructor).
    bool ForgetControl(const void* Control);
    bool IsShown(TControl* Control) const;
    // Length along the toolbar: Width when horizontal, else Height.
    int LengthOf(const TControl* Control) const;
    // Hide-list helpers of the arrangement.
    void Unhide(TControl* Control);
    // The hidden separator that comes back with Control when the rest of its group is hidden.
    TControl* CompanionSeparator(TControl* Control) const;
    // Floating: the controls one after the other in up to FFloatingRows rows.
    void PlaceFloating(bool UpdateSizeToo);
    void UpdateFloatingSize();
    void FloatingSizeFor(int Rows, int& Height, int& Width) const;
    void CMDialogChar(TMessage& Message);
    // The menu bar's messages; true when handled.
    bool MenuBarMessage(TMessage& Message);
    void MenuBarKeyDown(TMessage& Message);
    void MenuClosed();
    void PostPendingInput();
    void ClickTimerTick(TObject* Sender);
    // The eligible menu buttons of the keyboard mode, in control-list order.
    std::vector<TStyCustomToolBarButton*> EligibleMenuButtons() const;
    // The unit-wide hooks of the dropped menu and the keyboard mode; the toolbar's own go with it.
    void ReleaseMenuHooks();
    static void InstallMenuFilterHook(TStyCustomToolBar* ToolBar, int DroppedIndex);
    static void RemoveMenuFilterHook();
    static void InstallMenuBarHook(TStyCustomToolBar* ToolBar);
    static void RemoveMenuBarHook();
    // The dropped menu was closed by Escape, or is being replaced by another button's menu.
    static bool MenuClosedByKey();
    static LRESULT MenuMsgFilterHook(int32_t Code, WPARAM WParam, LPARAM LParam);
    static LRESULT MenuBarGetMessageHook(int32_t Code, WPARAM WParam, LPARAM LParam);
    // The menu button after (Step 1) or before (-1) the dropped one that is visible and enabled.
    static TStyCustomToolBarButton* NextMenuButton(int Step);
    void OptionWindowHide(TObject* Sender);
    // The option indicator's point under a docked toolbar, or beside the caption buttons of a
    // floating one, in the coordinates of the toolbar's parent (docked) or the toolbar.
    TPoint OptionClientPoint() const;
    TPoint OptionScreenPoint() const;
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

// A glow button takes Styler's glow appearance; a styled control its preset, when one applies.
void PassStyling(TCustomStyToolBarStyler* Styler, TControl* Control);

class TStyToolBar : public TStyCustomToolBar {
public:
    using TStyCustomToolBar::TStyCustomToolBar;
    const char* ClassName() const override { return "TStyToolBar"; }
};
