// What the image controls exchange by drag and drop: a picture's pixels under a private MIME
// type of this program, never addresses of memory; and the rules both controls answer a drag
// with.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class TDragData;

// The clipboard format of a dragged picture (its MIME type is "application/x-lumivex-pixbitmap").
UINT PixDragFormat();
// The drag data of a copy of Bitmap's pixels, palette and view (empty without pixels).
TDragData PixDragData(const TBitmapHandleRecord& Bitmap);
// The picture of dragged data as a new bitmap in Bitmap (which must be empty): 1, or -2 when
// the data holds no such picture (missing, short, foreign or inconsistent).
int32_t PixReadDragData(const TDragData& Data, TBitmapHandleRecord* Bitmap);
// The bytes of a picture in drag data, and back (-2 for bytes that are not one).
std::string PixDragBytes(const TBitmapHandleRecord& Bitmap);
int32_t PixReadDragBytes(std::string_view Bytes, TBitmapHandleRecord* Bitmap);

// A dragged image-list item: its picture, caption and user data, under a second private
// format. The user data is an address in this process, so it never travels: the data carries a
// token that finds it again while the drag that made it runs (PixEndListItemDrag ends it); a
// drop of an item from elsewhere, or after its drag ended, gets null user data.
UINT PixListItemDragFormat();
TDragData PixListItemDragData(const TBitmapHandleRecord& Bitmap, const std::string& Caption, void* UserData);
// The item of dragged data: 1 with a new bitmap in Bitmap (which must be empty), or -2 when the
// data holds no such item.
int32_t PixReadListItemDragData(const TDragData& Data, TBitmapHandleRecord* Bitmap, std::string& Caption,
                                void*& UserData);
void PixEndListItemDrag();

// The effect a drop target answers with, given the effect it wants (DROPEFFECT_COPY when it
// takes drops, DROPEFFECT_NONE when not) and the effects the source offers.
DWORD PixChooseDropEffect(DWORD Wanted, DWORD Offered);
