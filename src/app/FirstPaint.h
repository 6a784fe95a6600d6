// Work that waits for a window's first paint: the start's other windows, and the start
// benchmark's end.
#pragma once

#include <Qt>

#include <functional>

class QWidget;

// Runs Action once, from the event loop, after the first paint of a widget whose top-level
// window IsMainWindow accepts. It is posted with Priority, so that work of lower priority waits
// behind what is posted at the normal one.
void AfterFirstPaint(std::function<bool(const QWidget* Window)> IsMainWindow, std::function<void()> Action,
                     Qt::EventPriority Priority = Qt::NormalEventPriority);
