#include "ui/StdCtrlsHost.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "ui/GraphicsObjects.h"
#include "ui/Menus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

namespace StdCtrlsText {

QString ToQ(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); }

std::string FromQ(const QString& S) { return S.toUtf8().toStdString(); }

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
    if (Key != 0 && TWinControl::DoKeyDown(Key, Shift)) return true;
    if (Key != 0 && Shift.Contains(ssCtrl) && MenuShortCutsFirst()) {
        try {
            if (DispatchMenuShortCut(this, Key, Shift)) return true;
        } catch (...) {
            HandleDispatchException();
            return true;
        }
    }
    if (Text.size() == 1 && Text[0].unicode() > 0 && Text[0].unicode() < 0x7F) {
        char C = static_cast<char>(Text[0].unicode());
        FSeenChar = C;
        if (TWinControl::DoKeyPress(C)) return true;
    }
    return false;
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
