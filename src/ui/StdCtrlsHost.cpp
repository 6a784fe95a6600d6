#include "ui/StdCtrlsHost.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "ui/GraphicsObjects.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

namespace StdCtrlsText {

QString ToQ(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); }

std::string FromQ(const QString& S) { return S.toUtf8().toStdString(); }

QString RowText(const std::string& S) {
    QString Row = ToQ(S);
    for (QChar& C : Row)
        if (C.category() == QChar::Other_Control || C == QChar::LineSeparator || C == QChar::ParagraphSeparator)
            C = u' ';
    return Row;
}

}  // namespace StdCtrlsText

// Gives the widget's keys to the control's key events first, and moves the framework's focus
// to the control when the widget takes the keyboard.
class TQtControlKeyFilter : public QObject {
public:
    explicit TQtControlKeyFilter(TQtControl& AControl) : FControl(AControl) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        switch (Event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* K = static_cast<QKeyEvent*>(Event);
                if (FControl.FilterKey(K->key(), static_cast<int>(K->modifiers()), Event->type() == QEvent::KeyPress,
                                       K->text())) {
                    K->accept();
                    return true;
                }
                break;
            }
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) FControl.WidgetDoubleClicked();
                break;
            case QEvent::FocusIn:
                if (FControl.HandleAllocated() && GetFocus() != FControl.Handle()) {
                    FControl.FFocusByMouse = static_cast<QFocusEvent*>(Event)->reason() == Qt::MouseFocusReason;
                    ::SetFocus(FControl.Handle());
                    FControl.FFocusByMouse = false;
                }
                break;
            default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    TQtControl& FControl;
};

TQtControl::TQtControl(TComponent* AOwner) : TWinControl(AOwner), FFilter(std::make_unique<TQtControlKeyFilter>(*this)) {
    FTabStop = true;
}

TQtControl::~TQtControl() {
    // Dropping the filter object ends every connection made with it as context.
    FFilter.reset();
}

QObject* TQtControl::SignalContext() const { return FFilter.get(); }

QWidget* TQtControl::CreateQtWidget() {
    QWidget* W = MakeWidget();
    if (!W) return nullptr;
    W->installEventFilter(FFilter.get());
    W->setEnabled(FEnabled);
    return W;
}

void TQtControl::QtWidgetCreated() { ApplyFontAndColor(); }

void TQtControl::DestroyWnd() {
    if (QWidget* W = QtWidget()) {
        W->removeEventFilter(FFilter.get());
        QObject::disconnect(W, nullptr, FFilter.get(), nullptr);
        for (QObject* Child : W->findChildren<QObject*>()) QObject::disconnect(Child, nullptr, FFilter.get(), nullptr);
    }
    TWinControl::DestroyWnd();
}

QFont TQtControl::WidgetFont() {
    TFont* F = Font();
    QFont QF(StdCtrlsText::ToQ(MapFaceName(F->Name())));
    QF.setPixelSize(std::max(1, std::abs(F->Height())));
    QF.setBold(F->Style().Contains(fsBold));
    QF.setItalic(F->Style().Contains(fsItalic));
    QF.setUnderline(F->Style().Contains(fsUnderline));
    QF.setStrikeOut(F->Style().Contains(fsStrikeOut));
    return QF;
}

void TQtControl::ApplyFontAndColor() {
    QWidget* W = QtWidget();
    if (!W) return;
    TFont* F = Font();
    W->setFont(WidgetFont());
    auto ToQColor = [](TColor C) {
        const COLORREF R = ColorToRGB(C);
        return QColor(GetRValue(R), GetGValue(R), GetBValue(R));
    };
    QPalette P = W->palette();
    const QColor Text = ToQColor(F->Color()), Back = ToQColor(FColor);
    for (QPalette::ColorRole Role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) P.setColor(Role, Text);
    for (QPalette::ColorRole Role : {QPalette::Base, QPalette::Window}) P.setColor(Role, Back);
    W->setPalette(P);
}

void TQtControl::Dispatch(TMessage& Message) {
    // The text is selected before OnEnter runs, so that the handler sees what the user will.
    if (Message.Msg == CM_ENTER && !FFocusByMouse) EnteredByKeyboard();
    TWinControl::Dispatch(Message);
    switch (Message.Msg) {
        case CM_FONTCHANGED:
        case CM_COLORCHANGED:
        case CM_PARENTFONTCHANGED:
        case CM_PARENTCOLORCHANGED: ApplyFontAndColor(); break;
        case CM_ENABLEDCHANGED:
            if (QWidget* W = QtWidget()) W->setEnabled(FEnabled);
            break;
        default: break;
    }
}

bool TQtControl::FilterKey(int QtKey, int Modifiers, bool Down, const QString& Text) {
    WORD Key = static_cast<WORD>(QtKeyToVK(QtKey, (Modifiers & Qt::KeypadModifier) != 0));
    TShiftState Shift;
    if (Modifiers & Qt::ShiftModifier) Shift.Include(ssShift);
    if (Modifiers & Qt::ControlModifier) Shift.Include(ssCtrl);
    if (Modifiers & Qt::AltModifier) Shift.Include(ssAlt);
    if (!Down) {
        FSeenKeyUp = Key;
        return Key != 0 && TWinControl::DoKeyUp(Key, Shift);
    }
    FSeenKeyDown = Key;
    FSeenChar = 0;
    // The widget sees the key before the window that would offer it to the menus, and takes
    // whatever it has a use for (a list's Ctrl+A selecting all, a combo box's keys), so a menu's
    // shortcut would work only where the focus is on a window of the framework's own. The key
    // events offer the key to the form's menus (KeyDown) before the widget has it, unless the
    // widget claims it ahead of shortcuts.
    FClaimed = Key != 0 && WidgetClaimsKey(QtKey, Modifiers, Text);
    const bool Taken = Key != 0 && TWinControl::DoKeyDown(Key, Shift);
    FClaimed = false;
    if (Taken) return true;
    if (Text.size() == 1 && Text[0].unicode() > 0 && Text[0].unicode() < 0x7F) {
        char C = static_cast<char>(Text[0].unicode());
        FSeenChar = C;
        if (TWinControl::DoKeyPress(C)) return true;
    }
    return false;
}

bool TQtControl::WidgetClaimsKey(int QtKey, int Modifiers, const QString& Text) const {
    QWidget* W = QtWidget();
    if (!W) return false;
    QWidget* Focused = QApplication::focusWidget();
    if (!Focused || (Focused != W && !W->isAncestorOf(Focused))) Focused = W;
    // Qt asks the same question before its own shortcuts: a widget that wants the key accepts
    // the override (a line edit its copy, paste, undo and select all keys, and the characters it
    // types); views, buttons and read-only widgets do not.
    QKeyEvent Override(QEvent::ShortcutOverride, QtKey, static_cast<Qt::KeyboardModifiers>(Modifiers), Text);
    Override.ignore();
    QApplication::sendEvent(Focused, &Override);
    return Override.isAccepted();
}

bool TQtControl::DoKeyDown(WORD& Key, TShiftState Shift) {
    if (Key != 0 && Key == FSeenKeyDown) {
        FSeenKeyDown = 0;
        return false;
    }
    return TWinControl::DoKeyDown(Key, Shift);
}

bool TQtControl::DoKeyUp(WORD& Key, TShiftState Shift) {
    if (Key != 0 && Key == FSeenKeyUp) {
        FSeenKeyUp = 0;
        return false;
    }
    return TWinControl::DoKeyUp(Key, Shift);
}

bool TQtControl::DoKeyPress(char& Key) {
    if (Key != 0 && Key == FSeenChar) {
        FSeenChar = 0;
        return false;
    }
    return TWinControl::DoKeyPress(Key);
}
