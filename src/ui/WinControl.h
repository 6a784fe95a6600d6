// TWinControl: a control with a window of its own (a handle from the window registry), which
// can hold other controls, take the keyboard focus and navigate with Tab; TCustomControl: a
// windowed control painted through its Canvas.
#pragma once

#include "platform/win/Window.h"
#include "ui/Control.h"

#include <string>
#include <vector>

class QWidget;

// What CreateWnd passes to the window registry; CreateParams fills it.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = 0;
    UINT WindowClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    std::string WinClassName;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }
    // The window property that holds the control a window belongs to (see FindControl).
    static constexpr const char* ControlProp = "LumivexControl";

    // ---- The window ----
    // The window handle, created (with the parent's) on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded();
    // Destroys the window and makes it again (after a change of CreateParams).
    void RecreateWnd();
    // The Qt widget standing for the window (creating the window first).
    QWidget* Widget();

    // A control whose window exists keeps it when it moves to a parent that has one: the
    // window moves (capture, timers and subclass hooks stay with it). Otherwise the window goes
    // and is made again when the new parent needs it.
    void SetParent(TWinControl* AParent) override;

    // ---- Children ----
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // The child controls in Z-order: index 0 is the bottom.
    TControl* Controls(int Index) const;
    // Tell this control CM_CONTROLLISTCHANGE (wParam the child, lParam 1 inserting / 0
    // removing) while the list changes and CM_CONTROLCHANGE while the child comes or goes:
    // inserting, the list change comes before the child joins and the control change after;
    // removing, the control change comes first and the list change just before the child leaves.
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The child at the client point, topmost first; disabled ones with AllowDisabled, windowed
    // ones with AllowWinControls.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    // Sends the message to every child until one sets Result.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);
    // Tells the buttons among the children that Sender went down in Group (CM_BUTTONPRESSED).
    // Buttons of several kinds can share a parent and a group index: the message carries the
    // sender as a TControl, and a receiver takes it only when it is of its own kind.
    void BroadcastButtonPressed(int32_t Group, TControl* Sender);

    // ---- Alignment ----
    void DisableAlign();
    void EnableAlign();
    void Realign() { AlignControl(nullptr); }
    // Lays the children out again; AControl is the child that moved, changed its size or
    // alignment, or just arrived (null: none in particular).
    void AlignControl(TControl* AControl);
    bool AlignDisabled() const { return FAlignLevel > 0; }

    // ---- Focus and navigation ----
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    // Windowed children in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Moves the focus to the next (or previous) control after CurControl inside this one.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    bool Showing() const override;
    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // Fills the parameters of the window to create.
    virtual void CreateParams(TCreateParams& Params);
    // Makes the window from CreateParams, then the windows of the children.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void CreateHandle();
    void DestroyHandle();
    // The Qt widget a control wrapping a Qt control supplies (a QLineEdit, a tree view...);
    // it is placed in the window, fills its client area and takes the window's focus. Called
    // each time the window is made (the widget goes with the window, so such a control keeps
    // its state in its own fields and saves it in DestroyWnd). Null by default: the window is
    // custom-painted.
    virtual QWidget* CreateQtWidget() { return nullptr; }
    // Called when the widget CreateQtWidget made has become the control's (QtWidget() returns
    // it) and its window's child, before it shows.
    virtual void QtWidgetCreated() {}
    QWidget* QtWidget() const { return FQtWidget; }

    // Places the aligned children inside Rect (the client area less the border).
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    // The client area the aligned children share.
    virtual void AdjustClientRect(TRect& Rect) { (void)Rect; }
    // Paints the window: PaintWindow, then the graphic children in Z-order.
    void PaintHandler(TMessage& Message);
    virtual void PaintWindow(HDC DC);
    void PaintControls(HDC DC, TControl* First);

    // Key handling; each returns true when the key was taken.
    virtual bool DoKeyDown(WORD& Key, TShiftState Shift);
    virtual bool DoKeyUp(WORD& Key, TShiftState Shift);
    virtual bool DoKeyPress(char& Key);
    // Fires OnKeyDown, then offers a key it left to the shortcuts of the form's menus, so that a
    // shortcut the form's menu shows works whichever control has the keyboard; Key is 0 when a
    // menu item took it. A control's own handling of keys (overrides) comes after this.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    // Whether the control keeps Key for itself ahead of the form's menu shortcuts (a text editor
    // its editing keys); none by default.
    virtual bool ClaimsKey(WORD Key, TShiftState Shift) {
        (void)Key;
        (void)Shift;
        return false;
    }
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Tab, arrows, Enter and Escape: keys a control handles itself instead of the dialog.
    virtual bool WantsKey(WORD Key);

    void SetTextValue(const std::string& Value) override;
    void BoundsChanged() override;
    void ZOrderChanged() override;

    HWND FHandle = 0;
    // The window being created, before CreateWindowEx returns it.
    HWND FCreatingHandle = 0;
    std::vector<TControl*> FControls;    // all children, bottom first
    std::vector<TWinControl*> FTabList;  // windowed children in tab order
    int FAlignLevel = 0;
    bool FTabStop = false;
    bool FDoubleBuffered = false;

private:
    void MainWndProc(TMessage& Message);
    void SyncQtWidget();
    void ForwardMouse(TControl* Target, TMessage& Message);
    void TrackMouseControl(TControl* Target);
    void HandleKeyMessage(TMessage& Message);
    void RestackChildWindows();
    bool IsDialogKey(WORD Key) const;
    // Puts a child's existing window into this one's, or makes the child's window.
    void AttachChildWindow(TWinControl* Child);
    QWidget* FQtWidget = nullptr;
    bool FMovingWindow = false;  // set while SetParent moves the window to the new parent
    TSize FAlignClientSize{-1, -1};  // the client size the last alignment was made for
    TControl* FMouseControl = nullptr;  // graphic child under the mouse (for enter/leave)
    friend class TControl;
};

// A windowed control that paints itself through Canvas in Paint; the Canvas draws on the
// window outside Paint too.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    const char* ClassName() const override { return "TCustomControl"; }
    TCanvas* Canvas() const { return FCanvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TCanvas* FCanvas = nullptr;
};

// Paints through Canvas on DC: the canvas takes the control's font and colour, Paint runs, and
// the canvas lets go of the DC again (also when Paint throws).
void PaintOnCanvas(TControl* Control, TCanvas* Canvas, HDC DC, const std::function<void()>& Paint);

// Paints what Control's parent shows behind it into DC (in Control's client coordinates): the
// DC's origin moves to the parent's client coordinates, the parent erases and paints into it
// with its graphic children, and the DC is restored. A transparent control paints its background
// this way; a windowed control with csParentBackground erases with it.
void DrawParentBackground(TControl* Control, HDC DC);

// The button a CM_BUTTONPRESSED message names, when it is a T; null for any other kind.
template <class T> T* PressedButton(const TMessage& Message) {
    return dynamic_cast<T*>(reinterpret_cast<TControl*>(Message.LParam));
}

// The control that has the mouse captured (a graphic control takes it through its parent's
// window), or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
