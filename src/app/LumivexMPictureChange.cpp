// The one way a command changes the picture: the page is copied first and put back when the
// change fails halfway, so that a failure never leaves a half-changed picture; a change that ran
// through is committed as one undo step.
#include "app/LumivexM.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"

#include <exception>
#include <string>

namespace {

// A copy of a page with its region; the pixels are shared with the page until either is written.
class TKeptPage {
public:
    explicit TKeptPage(const TBitmapHandleRecord* Page) {
        FKept = Page && Pix_CopyBitmap(&FPage, Page, PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS;
    }
    ~TKeptPage() {
        if (FKept) Pix_FreeBitmap(&FPage);
    }
    TKeptPage(const TKeptPage&) = delete;
    TKeptPage& operator=(const TKeptPage&) = delete;

    // Image's page becomes the kept one again; the floater of an area, which no longer matches
    // it, goes.
    void PutBack(TPixImage& Image) {
        if (!FKept) return;
        Image.SetFloaterVisible(false);
        Image.SetFloater(nullptr);
        Image.SetBitmap(&FPage);
    }

private:
    TBitmapHandleRecord FPage{};
    bool FKept = false;
};

}  // namespace

bool TLumivex1::RunOnPicture(const std::function<void()>& Change, std::string_view Prefix) {
    TKeptPage Kept(Image1->Bitmap());
    try {
        Change();
    } catch (const std::exception& E) {
        const std::string Message = std::string(Prefix) + E.what();
        try {
            Kept.PutBack(*Image1);
        } catch (const std::exception&) {
            // The message below still tells what went wrong first.
        }
        Image1->SetAutoRepaint(true);
        Screen->SetCursor(crDefault);
        Application->MessageBox(Message, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    Image1->SetAutoRepaint(true);
    return true;
}

void TLumivex1::CommitEdit() {
    PictureModified = true;
    SaveEditedImage();
    SetStatusBarImage();
}

void TLumivex1::CommitPictureChange(const std::function<void()>& Change) {
    if (RunOnPicture(Change)) CommitEdit();
}
