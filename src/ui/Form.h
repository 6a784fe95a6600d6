// TCustomForm and TForm: top-level windows (and MDI children) with a caption, border, the
// life-cycle events, the active control, keyboard preview, default and cancel keys, and
// ShowModal.
#pragma once

#include "ui/ModalResult.h"
#include "ui/ScrollingWinControl.h"

#include <vector>

class QWidget;
class TIcon;
class TMainMenu;

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint8_t;  // bits 1 << TBorderIcon
inline constexpr TBorderIcons BorderIconBit(TBorderIcon I) { return static_cast<TBorderIcons>(1u << I); }

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition : uint8_t {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly,
    poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter,
};
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TFormState : uint8_t { fsCreating = 1, fsModal = 2 };

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    const char* ClassName() const override { return "TCustomForm"; }

    // Fires OnCreate; Application.CreateForm calls it after the constructor (code that
    // constructs a form directly calls it once the form is built).
    virtual void AfterConstruction();
    // Fires OnDestroy (through Free, before the destructors run).
    void BeforeDestruction() override;

    // ---- Appearance ----
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // The smallest client area the user can size the form to (0: no limit). Unlike Constraints,
    // which hold outer sizes, it does not depend on how large the desktop draws the frame.
    void SetMinClientSize(int Width, int Height) { FMinClientSize = {Width, Height}; }
    // The outer rectangle (frame included, as Left, Top, Width and Height are) of the normal state,
    // also while the form is minimised or maximised; setting it there takes effect on restore.
    TRect NormalBounds() const;
    void SetNormalBounds(const TRect& Value);

    // ---- Showing and closing ----
    void Show();
    // Shows the form modally: every other form is disabled, a nested event loop runs until
    // ModalResult is set (or the form closes), then the form hides and the others are enabled
    // again. Returns ModalResult. Raises EInvalidOperation for a visible or disabled form.
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // Asks OnCloseQuery, then fires OnClose and does its action (hide, free, minimize).
    void Close();
    // Whether the form may close (OnCloseQuery, and every MDI child's).
    virtual bool CloseQuery();
    // Frees the form from the event loop, after the handler running now.
    void Release();
    bool Active() const { return FActive; }
    bool Modal() const { return (FFormState & fsModal) != 0; }

    // ---- Focus ----
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Moves the focus to Control, firing OnExit/OnEnter along the way.
    bool SetFocusedControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    bool KeyPreview() const { return FKeyPreview; }
    // The window's icon (owned); an empty icon leaves the desktop's default.
    TIcon* Icon() const { return FIcon; }
    void SetIcon(TIcon* Value);
    TCanvas* Canvas() const { return FCanvas; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    // ---- Menu bar ----
    // The form's menu, shown as a menu bar across the top of the window (the client area
    // starts below it). Rebuilt when the menu's items change; cleared when the menu is freed.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    // The menu bar window showing Menu (a child window across the top of the form, painted and
    // tracked by the menu layer), or 0 (no menu, or no window yet).
    HWND MenuBar() const;
    // Shows Menu's items again in the bar (the menu calls it when they change).
    void RefreshMenuBar();
    TRect ClientRect() const override;

    // ---- MDI ----
    // The MDI client window of an fsMDIForm (0 otherwise). It answers WM_MDIGETACTIVE (the
    // active child's window) and WM_MDIACTIVATE (wParam: the child's window to activate).
    HWND ClientHandle() const { return FClientHandle; }
    int MDIChildCount() const;
    // The MDI children in the order they were made.
    TCustomForm* MDIChildren(int Index) const;
    // The child activated last (the topmost visible one in the client window).
    TCustomForm* ActiveMDIChild() const;

    void SetFocus() override;
    bool CanFocus() const override { return FVisible && FEnabled; }
    bool Showing() const override;
    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintWindow(HDC DC) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();

private:
    friend class TWinControl;
    // Forgets Control (and what it contains) as the active or focused control.
    void ControlRemoved(TWinControl* Control);
    // Makes the window of a dialog or tool window transient for the window it opens from.
    void AttachToOpener();
    void ApplyPosition();
    void ApplyIcon();
    void HandleDialogKey(TMessage& Message);
    void SetActive(bool Value);
    void PlaceMenuBar();
    int MenuBarHeight() const;
    void HookMDIClient();
    void ActivateMDIChild(TCustomForm* Child);
    // The MDI main form whose client window holds this child, or null.
    TCustomForm* MDIParentForm() const;
    std::vector<TCustomForm*> MDIChildList() const;
    TBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = BorderIconBit(biSystemMenu) | BorderIconBit(biMinimize) | BorderIconBit(biMaximize);
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    TModalResult FModalResult = mrNone;
    uint8_t FFormState = fsCreating;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FKeyPreview = false;
    bool FActive = false;
    bool FCreated = false;
    bool FDestroyFired = false;
    bool FPositioned = false;
    HWND FClientHandle = 0;
    TCanvas* FCanvas = nullptr;
    TIcon* FIcon = nullptr;
    TMainMenu* FMenu = nullptr;
    TSize FMinClientSize;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
    const char* ClassName() const override { return "TForm"; }
};

// The form the control is on, or null.
TCustomForm* GetParentForm(const TControl* Control);

// The window a dialog opening now belongs to (it is transient for it and centred over it): the
// active window, or, when that is a borderless popup, the nearest window owning it with a title
// bar; else the main form's. A borderless form shown modally (a full-screen show) qualifies as it
// is. 0 when none is shown. Dialog's own window (and what it owns) never qualifies.
HWND DialogOwnerWindow(HWND Dialog = 0);
// The Qt widget of DialogOwnerWindow(), the parent Qt's own dialogs take; null when none.
QWidget* DialogParentWidget();
// Whether a dialog opening now must be kept above the other windows too: a window with a title bar
// that the program keeps above the others is shown (other than Dialog and what it owns). Forms
// see to it when shown; Qt's own dialogs through TQtDialogRun.
bool DialogKeptAbove(HWND Dialog = 0);

// Brackets the run of one of Qt's own dialogs: it is made with Parent() (DialogParentWidget) and,
// while a window kept above the others is shown, is kept above too (Prepare, before it runs).
// Once it has closed, the window that was active before it is active again, whichever window the
// desktop gave the keyboard to.
class TQtDialogRun {
public:
    TQtDialogRun();
    ~TQtDialogRun();
    TQtDialogRun(const TQtDialogRun&) = delete;
    TQtDialogRun& operator=(const TQtDialogRun&) = delete;
    QWidget* Parent() const { return FParent; }
    bool KeptAbove() const { return FKeptAbove; }
    void Prepare(QWidget& Dialog) const;

private:
    HWND FActiveBefore = 0;
    QWidget* FParent = nullptr;
    bool FKeptAbove = false;
};
