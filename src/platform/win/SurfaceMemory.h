#pragma once
// The image behind a window surface.
#include <QImage>

#include <cstddef>

// A 32-bit RGB image of the size, its pixels not yet set. One of HugeSurfaceBytes or more lies
// on whole 2 MiB pages, which the system backs with huge pages where it can: making it then
// costs a few page faults instead of one per 4 KiB, and at most half of the last page is spare.
QImage NewSurfaceImage(int Width, int Height);

constexpr size_t HugeSurfaceBytes = 1u << 20;
