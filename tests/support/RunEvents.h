// Runs the event loop as the program's own loop does, waiting for events (so that what waits for
// the loop to go idle runs too), for at most Ms milliseconds or until Done says so.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

inline void RunEventsFor(int Ms, const std::function<bool()>& Done = {}) {
    // A tick, so that each wait ends in time to look at Done and the clock.
    QTimer Tick;
    Tick.start(10);
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Ms && !(Done && Done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
