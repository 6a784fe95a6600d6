// Drops made by hand on an image control's window, and a log of the control's drag events.
#pragma once

#include "imaging/PixDragData.h"
#include "platform/win/Window.h"
#include "ui/Clipbrd.h"
#include "ui/DragDrop.h"
#include "ui/WinControl.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <string>
#include <vector>

inline QByteArray ToQBytes(const std::string& S) { return QByteArray(S.data(), static_cast<qsizetype>(S.size())); }

inline QString PixMime() { return QString::fromStdString(ClipboardFormatMimeType(PixDragFormat())); }

// What the control's drag events told.
struct TDragLog {
    std::vector<std::string> Events;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    TPoint At;
    template <class TControl>
    void Attach(TControl& I) {
        auto Record = [this](const char* Name) {
            return [this, Name](TMouseButton B, TShiftState S, int X, int Y) {
                Events.push_back(Name);
                Button = B;
                Shift = S;
                At = TPoint(X, Y);
            };
        };
        I.OnOLEStartDrag = Record("start");
        I.OnOLEDragOver = Record("over");
        I.OnOLECompleteDrag = Record("complete");
    }
};

// Sends a drag enter, a move and a drop of Data at client point (7, 9) of the control's window;
// returns the drop's action and, in Entered, what the enter was answered with.
inline Qt::DropAction DropOn(TWinControl& I, const QMimeData& Data, Qt::DropActions Allowed,
                             Qt::MouseButtons Buttons = Qt::LeftButton, Qt::KeyboardModifiers Keys = Qt::NoModifier,
                             Qt::DropAction* Entered = nullptr) {
    QWidget* W = GetWindowWidget(I.Handle());
    const QPointF P(7, 9);
    QDragEnterEvent Enter(P.toPoint(), Allowed, &Data, Buttons, Keys);
    QCoreApplication::sendEvent(W, &Enter);
    if (Entered) *Entered = Enter.isAccepted() ? Enter.dropAction() : Qt::IgnoreAction;
    QDragMoveEvent Move(P.toPoint(), Allowed, &Data, Buttons, Keys);
    QCoreApplication::sendEvent(W, &Move);
    QDropEvent Drop(P, Allowed, &Data, Buttons, Keys);
    QCoreApplication::sendEvent(W, &Drop);
    return Drop.isAccepted() ? Drop.dropAction() : Qt::IgnoreAction;
}

