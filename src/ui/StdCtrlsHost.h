// TQtControl: the base of the standard controls that show a Qt widget (a line edit, a list, a
// slider...) as the client area of their window. The control keeps its own state (text, items,
// position) so that it works before and after its window exists; the widget is built from that
// state whenever the window is made and reports the user's changes back. Keys pressed in the
// widget go through the control's key events (OnKeyDown, OnKeyPress, OnKeyUp) first, and the
// control's font, colour and enabled state are passed on to the widget. A control that says so
// (MenuShortCutsFirst) gives its Ctrl keys to the menus' shortcuts before the widget has them.
// A control that edits a value selects its text when the keyboard comes to it (EnteredByKeyboard).
#pragma once

#include "ui/WinControl.h"

#include <memory>
#include <string>

class QObject;
class QString;
class QFont;
class QWidget;
class TQtControlKeyFilter;

class TQtControl : public TWinControl {
public:
    explicit TQtControl(TComponent* AOwner);
    ~TQtControl() override;
    const char* ClassName() const override { return "TQtControl"; }
    void Dispatch(TMessage& Message) override;

protected:
    // Builds the widget from the control's state; the framework parents and places it.
    virtual QWidget* MakeWidget() = 0;
    // The widget, or null while the control has no window.
    QWidget* HostedWidget() const { return QtWidget(); }
    // True while the control writes its own state into the widget: signals the widget emits
    // then are echoes, not the user's doing.
    bool WidgetUpdating() const { return FWidgetUpdating > 0; }
    // Brackets a write of the control's state into the widget (see WidgetUpdating).
    class TWidgetUpdate {
    public:
        explicit TWidgetUpdate(TQtControl& C) : FControl(C) { ++FControl.FWidgetUpdating; }
        ~TWidgetUpdate() { --FControl.FWidgetUpdating; }
        TWidgetUpdate(const TWidgetUpdate&) = delete;
        TWidgetUpdate& operator=(const TWidgetUpdate&) = delete;

    private:
        TQtControl& FControl;
    };
    // Applies Font and Color to the widget (called on creation and when they change).
    virtual void ApplyFontAndColor();
    // Font as the widget takes it.
    QFont WidgetFont();
    // The context of every connection to the widget's signals: it goes first when the
    // control is destroyed, so no signal reaches a control that is half gone.
    QObject* SignalContext() const;
    // Keys the widget's filter already gave to the key events are not given again when the
    // widget passes them on to the window.
    bool DoKeyDown(WORD& Key, TShiftState Shift) override;
    bool DoKeyUp(WORD& Key, TShiftState Shift) override;
    bool DoKeyPress(char& Key) override;
    // Whether a key with Ctrl that the widget would take for itself (a view's Ctrl+A selecting
    // all, Ctrl+C copying) goes first to the menus' shortcuts, as it does in the framework's own
    // windows; controls that edit text keep those keys.
    virtual bool MenuShortCutsFirst() const { return false; }
    // Cuts the widget's connections to the control before the window (and widget) goes.
    void DestroyWnd() override;
    // A left double click in the widget itself; a control whose widget reports none of its own
    // (a line edit selects a word and tells no one) passes it on to OnDblClick.
    virtual void WidgetDoubleClicked() {}
    // The focus came to the control from another one of its form, or with the form's showing,
    // by the keyboard or the program (Tab, the form's ActiveControl), not by a click in it. A
    // control holding a value to edit selects its text here, so that what the user types
    // replaces it (a click puts the caret where it was clicked instead).
    virtual void EnteredByKeyboard() {}

private:
    QWidget* CreateQtWidget() final;
    void QtWidgetCreated() final;
    friend class TQtControlKeyFilter;
    // Returns true when the key events took the key.
    bool FilterKey(int QtKey, int Modifiers, bool Down, const QString& Text);
    int FWidgetUpdating = 0;
    std::unique_ptr<TQtControlKeyFilter> FFilter;
    // True while the focus moves to the control by a click in its widget.
    bool FFocusByMouse = false;
    WORD FSeenKeyDown = 0;
    WORD FSeenKeyUp = 0;
    char FSeenChar = 0;
};

namespace StdCtrlsText {
// UTF-8 std::string <-> QString.
QString ToQ(const std::string& S);
std::string FromQ(const QString& S);
}  // namespace StdCtrlsText
