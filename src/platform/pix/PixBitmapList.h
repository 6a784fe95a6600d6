// Bitmap lists: ordered pages owned by the engine, named by a 32-bit id.
//
// Ownership: a list owns the storage of its items. Pix_InsertBitmapListItem takes over the
// storage of the record it is given (the caller's record stays a working handle); Pix_Get...
// hands out a working handle (the list still owns it); Pix_SetBitmapListItem stores a changed
// working handle back (freeing the item's old storage when the handle now names other storage);
// Pix_RemoveBitmapListItem moves an item out to the caller, who then owns it;
// Pix_DeleteBitmapListItems and Pix_DestroyBitmapList free items.
#pragma once

#include "platform/pix/PixBitmap.h"

using HBITMAPLIST = uint32_t;

int32_t Pix_CreateBitmapList(HBITMAPLIST* List);
int32_t Pix_DestroyBitmapList(HBITMAPLIST List);
int32_t Pix_GetBitmapListCount(HBITMAPLIST List, uint32_t* Count);
int32_t Pix_GetBitmapListItem(HBITMAPLIST List, int32_t Index, TBitmapHandleRecord* Bitmap, uint32_t StructSize);
int32_t Pix_SetBitmapListItem(HBITMAPLIST List, int32_t Index, const TBitmapHandleRecord* Bitmap);
// Index -1 (or the count) appends.
int32_t Pix_InsertBitmapListItem(HBITMAPLIST List, int32_t Index, const TBitmapHandleRecord* Bitmap);
int32_t Pix_RemoveBitmapListItem(HBITMAPLIST List, int32_t Index, TBitmapHandleRecord* Bitmap);
int32_t Pix_DeleteBitmapListItems(HBITMAPLIST List, int32_t Index, int32_t Count);
// Appends deep copies of Count items of Source from Index (Count -1: to the end).
int32_t Pix_CopyBitmapListItems(HBITMAPLIST Dest, HBITMAPLIST Source, int32_t Index, int32_t Count);
