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

// A 32-bit image of the size and format whose pixels are all 0 (transparent black) without
// having been written: a large one lies on pages the system gives zeroed at their first use, so
// an image that is never drawn on costs no memory.
QImage NewClearImage(int Width, int Height, QImage::Format Format);

constexpr size_t HugeSurfaceBytes = 1u << 20;
constexpr size_t SharedSurfaceBytes = 64u << 10;
