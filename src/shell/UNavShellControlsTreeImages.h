// TNavSysImageList: the image list the shell controls draw their icons from, small (16 x 16)
// for the tree, the path combo and the list's small views, large (32 x 32) for the list's icon
// view. It mirrors the process-wide icon cache (platform/shellns/ShFileInfo.h), so an
// image index given out by NavGetIconIndex is an index of this list once Sync has run; the
// overlay slots 0 (shared) and 1 (link) hold the cache's overlay images, which always sit
// after the last icon so that the icons' indices stay the cache's.
#pragma once

#include "ui/ImgList.h"

class TNavSysImageList : public TCustomImageList {
public:
    explicit TNavSysImageList(TComponent* AOwner, int Size = 16);
    const char* ClassName() const override { return "TNavSysImageList"; }

    // Appends the icons the cache gave out since the last call; then every index below
    // ShIconCount() is an image of the list. Overlay slots point at the overlay images.
    void Sync();
};
