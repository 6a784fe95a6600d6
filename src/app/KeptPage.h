// A copy of the picture's page, kept while something may replace or change it and put back when
// that fails: an edit that fails halfway, a picture from an internet address that never
// arrives, or a file that fails to open.
#pragma once

#include "platform/pix/PixBitmap.h"

class TPixImage;

// A copy of a page with its region; the pixels are shared with the page until either is written.
class TKeptPage {
public:
    // Keeps a copy of Page; nothing without one.
    explicit TKeptPage(const TBitmapHandleRecord* Page);
    ~TKeptPage();
    TKeptPage(const TKeptPage&) = delete;
    TKeptPage& operator=(const TKeptPage&) = delete;

    // Image's page becomes the kept one again; the floater of an area, which no longer matches
    // it, goes. Nothing, and false, when there was no page to keep.
    bool PutBack(TPixImage& Image);

private:
    TBitmapHandleRecord FPage{};
    bool FKept = false;
};
