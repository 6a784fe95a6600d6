// A copy of the picture's page, kept while something may replace or change it and put back when
// that fails: an edit that fails halfway, a picture from an internet address that never
// arrives, or a file that fails to open.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFile.h"

class TPixImage;

// A copy of a picture control's page with its region, and the information of the file it was read
// from; the pixels are shared with the page until either is written.
class TKeptPage {
public:
    // Keeps a copy of Image's page; nothing without one.
    explicit TKeptPage(TPixImage& Image);
    ~TKeptPage();
    TKeptPage(const TKeptPage&) = delete;
    TKeptPage& operator=(const TKeptPage&) = delete;

    // Image's page and file information become the kept ones again; the floater of an area,
    // which no longer matches it, goes. Nothing, and false, when there was no page to keep.
    bool PutBack(TPixImage& Image);

private:
    TBitmapHandleRecord FPage{};
    FILEINFO FInfo;
    bool FKept = false;
};
