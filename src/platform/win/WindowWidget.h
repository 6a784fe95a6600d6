// The Qt widget behind a window: turns Qt's events into messages for its window and shows the
// window's surface.
#pragma once

#include "platform/win/WinTypes.h"

#include <QEvent>
#include <QWidget>

#include <map>

class TWindowWidget : public QWidget {
public:
    TWindowWidget(HWND Handle, QWidget* Parent, Qt::WindowFlags Flags);

    HWND Handle() const { return FHandle; }
    // The window is gone: the widget stops sending messages.
    void Detach();

    // Window timers, keyed by their id.
    void StartWindowTimer(uintptr_t Id, UINT Elapse);
    bool StopWindowTimer(uintptr_t Id);

    // The number of widget events being handled right now (a widget must not be deleted inside its
    // own event handling).
    static int EventDepth();
    // The event that asks the widget to deliver its window's pending WM_PAINT.
    static QEvent::Type PaintRequestEventType();

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    void HandleMouse(QMouseEvent* Event);
    void HandleWheel(QWheelEvent* Event);
    void HandleKey(QKeyEvent* Event);

    HWND FHandle;
    // Window timer ids and their keys in the timer queue.
    std::map<uintptr_t, uint64_t> FTimers;
};
