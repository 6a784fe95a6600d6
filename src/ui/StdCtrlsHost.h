// TQtControl: the base of the standard controls that show a Qt widget (a line edit, a list, a
// slider...) as the client area of their window. The control keeps its own state (text, items,
// position) so that it works before and after its window exists; the widget is built from that
// state whenever the window is made and reports the user's changes back. Keys pressed in the
// widget go through the control's key events (OnKeyDown, OnKeyPress, OnKeyUp) first, then to the
// menus' shortcuts, and only then to the widget, as in the framework's own windows; the one
// exception is a key the widget with the keyboard claims before shortcuts (a text editor's
// editing keys and the characters it types). The control's font, colour and enabled state are
// passed on to the widget.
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
    // A key the widget with the keyboard claims ahead of shortcuts (see FilterKey).
    bool ClaimsKey(WORD Key, TShiftState Shift) override {
        (void)Key;
        (void)Shift;
        return FClaimed;
    }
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
    // Returns true when the key events or a menu's shortcut took the key.
    bool FilterKey(int QtKey, int Modifiers, bool Down, const QString& Text);
    // Whether the widget with the keyboard (the control's widget or one inside it, such as a
    // combo box's edit field) claims the key before any shortcut.
    bool WidgetClaimsKey(int QtKey, int Modifiers, const QString& Text) const;
    int FWidgetUpdating = 0;
    std::unique_ptr<TQtControlKeyFilter> FFilter;
    // True while the focus moves to the control by a click in its widget.
    bool FFocusByMouse = false;
    WORD FSeenKeyDown = 0;
    // Set while the key events run for a key the widget claims.
    bool FClaimed = false;
    WORD FSeenKeyUp = 0;
    char FSeenChar = 0;
};

namespace StdCtrlsText {
// UTF-8 std::string <-> QString.
QString ToQ(const std::string& S);
std::string FromQ(const QString& S);
// Text as a row of a list or a tree shows it: one line, each control character and line or
// paragraph separator a blank, as the system's controls draw an item. A text of several lines (a
// file name may hold a line break, a message's sender may be folded) would be cut to its first
// line, and as the first row's it would make every row as high as its lines.
QString RowText(const std::string& S);
}  // namespace StdCtrlsText
