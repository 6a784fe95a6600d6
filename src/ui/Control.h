// TControl: the base of every visual component (position and size, alignment, visibility,
// enabled state, mouse events, messages); TGraphicControl: a control without a window of its
// own, painted on its parent's surface during its parent's paint.
#pragma once

#include "platform/win/Cursors.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"
#include "ui/Component.h"
#include "ui/Events.h"
#include "ui/GraphicsColors.h"

#include <cstdint>
#include <memory>
#include <string>

class TWinControl;
class TCustomForm;
class TCanvas;
class TFont;
class TPopupMenu;
class TBasicAction;
class TControlActionLink;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// Borders of controls (bsNone, bsSingle) and of forms (all).
enum TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyle;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = uint8_t;  // bits 1 << TAnchorKind
inline constexpr TAnchors AnchorBit(TAnchorKind K) { return static_cast<TAnchors>(1u << K); }
inline constexpr TAnchors AnchorsTopLeft = AnchorBit(akLeft) | AnchorBit(akTop);

// Control styles (bits of ControlStyle).
enum TControlStyleItem : uint32_t {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csClickEvents = 1u << 2,
    csFramed = 1u << 3,
    csSetCaption = 1u << 4,
    csOpaque = 1u << 5,
    csDoubleClicks = 1u << 6,
    csFixedWidth = 1u << 7,
    csFixedHeight = 1u << 8,
    csReplicatable = 1u << 9,
    csNoStdEvents = 1u << 10,
    csDisplayDragImage = 1u << 11,
    csReflector = 1u << 12,
    csMenuEvents = 1u << 13,
    csParentBackground = 1u << 14,
};
using TControlStyle = uint32_t;

// Control states (bits of ControlState).
enum TControlStateItem : uint32_t {
    csLButtonDown = 1u << 0,
    csClicked = 1u << 1,
    csAlignmentNeeded = 1u << 2,
    csFocusing = 1u << 3,
    csCreating = 1u << 4,
    csCustomPaint = 1u << 5,
    csDestroyingHandle = 1u << 6,
    csMouseInControl = 1u << 7,
};
using TControlState = uint32_t;

enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;

// Minimum and maximum sizes of a control (0: no limit).
class TSizeConstraints : public TPersistent {
public:
    const char* ClassName() const override { return "TSizeConstraints"; }
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);
    // Applies the limits to a proposed size.
    void Constrain(int& Width, int& Height) const;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Changed();
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    // ---- Parent and position ----
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Moves and sizes the control (sizes pass through Constraints and OnCanResize), realigns
    // its parent and fires OnResize when the size changed.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    // The control's client origin in screen coordinates.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    // ---- Layout ----
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints& Constraints() { return FConstraints; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    // Resizes an auto-sized control to what CanAutoSize proposes.
    virtual void AdjustSize();

    // ---- Visibility and state ----
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent visible and (for the top) shown.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }

    // ---- Colour and font ----
    TColor Color() const { return FColor; }
    // Stores the colour, clears ParentColor, repaints and tells the children (CM_COLORCHANGED,
    // then CM_PARENTCOLORCHANGED to each child).
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // The control's font (owned); changing it clears ParentFont and tells the children.
    TFont* Font() const { return FFont; }
    void SetFont(TFont* Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // ---- Text ----
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The menu a right click (or the menu key) shows, when its AutoPopup is on and
    // OnContextPopup did not handle the request. Cleared when the menu is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    virtual void SetPopupMenu(TPopupMenu* Value);
    // The action the control follows: its caption, enabled state, hint and visibility, and a
    // click that executes it. Null when none (or when the action was freed).
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink.get(); }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }

    // ---- Painting and Z-order ----
    virtual void Invalidate();
    // Paints the control now.
    virtual void Repaint();
    void Refresh() { Repaint(); }
    // Paints what is invalid now.
    virtual void Update();
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    // ---- Messages ----
    // Sends a message straight to the control's WindowProc.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // The control's message entry; set it to put a handler in front of WndProc (keep the old
    // value and call it to pass messages on). Defaults to WndProc.
    TWndProc WindowProc;
    // Mouse and other control-level processing, then Dispatch.
    virtual void WndProc(TMessage& Message);
    // The message handlers: each class handles its messages in its override and passes the
    // others to the inherited Dispatch; what nobody handles reaches DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // ---- Drag and drop between controls ----
    // Starts dragging this control. Immediate: at once; otherwise after the mouse moved
    // Threshold pixels (-1: the system's drag threshold) with the button down.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends the drag; Drop: drop on the current target when it accepts.
    void EndDrag(bool Drop);
    bool Dragging() const;

    // The form that contains the control (null when none).
    TCustomForm* GetParentForm() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // Wheel: OnMouseWheel first, then OnMouseWheelDown / OnMouseWheelUp; MousePos is on the
    // screen. What no handler takes goes on (scrolling, then the parent).
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    // Lets a handler narrow the size limits of a resize (after Constraints).
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    virtual std::string GetText() const { return FText; }
    virtual void SetTextValue(const std::string& Value) { FText = Value; }
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    // Proposes a size for AutoSize; return false to keep the current size.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    // The wheel events; returns whether a handler took the message.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // Called after the bounds changed (before the parent realigns).
    virtual void BoundsChanged() {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Asks the parent to lay out its children again (alignment, anchors, scroll ranges).
    void RequestAlign();
    // The Z-order position among the parent's controls was changed.
    virtual void ZOrderChanged() {}
    // Drag and drop hooks.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    virtual void DoStartDrag();
    virtual void DoEndDrag(TObject* Target, int X, int Y);

    // Sets the bounds fields without any side effect (used by alignment before SetBounds).
    void UpdateBoundsFields(int ALeft, int ATop, int AWidth, int AHeight);

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors = AnchorsTopLeft;
    TSizeConstraints FConstraints;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    TFont* FFont = nullptr;
    bool FParentFont = true;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState FControlState = 0;
    std::string FText;
    std::string FHint;
    TCursor FCursor = crDefault;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;

    // Takes the parent's colour / font (ParentColor / ParentFont set) without clearing the flag.
    void ParentColorChanged();
    void ParentFontChanged();
    void FontChanged();

    // Takes the properties of the action Sender; with CheckDefaults only into properties that
    // still have their default values.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The link a control makes to follow its action; controls that link more return their own.
    virtual std::unique_ptr<TControlActionLink> CreateActionLink();

private:
    void HandleMouseMessage(TMessage& Message);
    // Shows PopupMenu at the screen point when it pops up by itself; returns whether it did.
    bool DoPopupMenu(TPoint ScreenPos);
    TPopupMenu* FPopupMenu = nullptr;
    std::unique_ptr<TControlActionLink> FActionLink;
    bool FUpdatingFromParent = false;
    friend class TWinControl;
};

// A control without a window: it paints on its parent's surface and receives its mouse
// messages through its parent. Its Canvas draws on the parent's surface, in the control's
// coordinates and clipped to it, inside Paint and outside it.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    const char* ClassName() const override { return "TGraphicControl"; }
    TCanvas* Canvas() const { return FCanvas; }
    void Dispatch(TMessage& Message) override;

protected:
    // Draws the control through Canvas, in the control's coordinates.
    virtual void Paint() {}

private:
    TCanvas* FCanvas = nullptr;
};

// What CM_HINTSHOW carries (lParam points to it): the control sends it to itself before its
// hint shows; a handler may change the text, place or colour, or answer non-zero to show none.
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint CursorPos;        // the mouse, in HintControl's client coordinates
    TPoint HintPos;          // the hint window's top-left corner on the screen
    std::string HintStr;     // the text shown (the short hint to begin with)
    TColor HintColor = 0;
    // While the mouse stays inside this rectangle (HintControl's client coordinates; its whole
    // client area to begin with) the hint holds; leaving it starts over with a new CM_HINTSHOW,
    // so one control can give different hints for different areas.
    TRect CursorRect;
    int HintMaxWidth = 0;    // the width the text wraps at
    int ReshowTimeout = 0;   // milliseconds after which the hint is asked for again (0: never)
    void* HintData = nullptr;  // passed on to the hint window's CalcHintRect
};

// The parts of a hint "short|long": the text before the bar, and the text after it (the whole
// hint when there is no bar).
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);

// True when Text carries "&" + the letter of the virtual key VK (the accelerator), "&&"
// standing for a plain "&".
bool IsAccel(WORD VK, const std::string& Text);
// The control the keyboard focus is in, when it is one of ours.
TWinControl* FindControl(HWND Handle);
// The control under the screen point: the deepest windowed control of ours there, or the
// topmost graphic control of it at that point; disabled controls only with AllowDisabled.
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);
