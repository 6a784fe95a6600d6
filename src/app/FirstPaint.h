// For the start benchmark: ends a program once its main window has painted for the first time.
#pragma once

#include <functional>

class QWidget;

// Runs Quit once, from the event loop, after the first paint of a widget whose top-level window
// IsMainWindow accepts.
void QuitAfterFirstPaint(std::function<bool(const QWidget* Window)> IsMainWindow, std::function<void()> Quit);
