/*
 * Copies the page on construction and frees that copy on destruction; PutBack and the destructor
 * act only when FKept is set.
 */
#include "app/KeptPage.h"

#include "imaging/PixMain.h"

TKeptPage::TKeptPage(TPixImage& Image) : FInfo(Image.FileInfo()) {
    const TBitmapHandleRecord* Page = Image.Bitmap();
    // A missing page or a failed copy leaves FKept false.
    FKept = Page && Pix_CopyBitmap(&FPage, Page, PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS;
}

TKeptPage::~TKeptPage() {
    if (FKept) Pix_FreeBitmap(&FPage);
}

bool TKeptPage::PutBack(TPixImage& Image) {
    if (!FKept) return false;
    Image.SetFloaterVisible(false);
    Image.SetFloater(nullptr);
    Image.SetBitmap(&FPage);
    Image.SetFileInfo(FInfo);
    return true;
}
