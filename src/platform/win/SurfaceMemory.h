#pragma once
// The image behind a window surface.
#include <QImage>

#include <cstddef>

// A 32-bit RGB image of the size, its pixels not yet set. Its memory lies on 2 MiB pages that
// the system backs with huge pages where it can, so that making a surface costs a few page
// faults instead of one per 4 KiB: one of HugeSurfaceBytes or more on whole pages of its own
// (at most half of the last one spare), one of SharedSurfaceBytes or more carved with others
// from a shared page (which goes back to the system when its last image goes), a smaller one
// from the ordinary heap.
QImage NewSurfaceImage(int Width, int Height);

constexpr size_t HugeSurfaceBytes = 1u << 20;
constexpr size_t SharedSurfaceBytes = 64u << 10;
