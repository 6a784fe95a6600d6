// Cut, copy and paste on the page shown: pictures through Image1 (the whole picture or the
// selected area), the organizer's focused entry box, text through the text view. Pictures on their way to or from the clipboard pass
// through a work image of their own; Image4 keeps the last committed picture and is never
// borrowed for it.
#include "app/CopyImg.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixProcess.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsEdit.h"

void TLumivex1::ConnectClipboard() {
    MenuItem(this, "Cut1")->OnClick = [this](TObject* Sender) { Cut1Click(Sender); };
    MenuItem(this, "Copy1")->OnClick = [this](TObject* Sender) { Copy1Click(Sender); };
    MenuItem(this, "Paste1")->OnClick = [this](TObject* Sender) { Paste1Click(Sender); };
}

void TLumivex1::CopyAreaToClipboard() {
    TPixImage Work(nullptr);
    Work.SetBitmap(Image1->Floater());
    Work.Copy(CLIPBOARD_COPY);
}

TEdit* TLumivex1::FocusedOrganizerBox() const {
    for (TEdit* Box : {ORText1, ORText2, ORText3})
        if (Box && Box->Focused()) return Box;
    return nullptr;
}

void TLumivex1::Cut1Click(TObject*) {
    if (PageControl1->ActivePage() == TabSheet5) {
        if (TEdit* Box = FocusedOrganizerBox()) Box->CutToClipboard();
        return;
    }
    if (PageControl1->ActivePage() == TabSheet6) {
        RichEdit1->CutToClipboard();
        return;
    }
    if (PageControl1->ActivePage() != TabSheet1 || !Image1->ImageAllocated()) return;
    if (!Image1->HasRgn()) {
        Image1->Copy(CLIPBOARD_COPY);
        return;
    }
    // The picture becomes the area's bounding rectangle, the area staying selected on it.
    CommitPictureChange([this] {
        PrepareRgnProcessing();
        CopyAreaToClipboard();
        TPixImage Area(nullptr);
        Area.SetBitmap(Image1->Floater());
        Image1->SetBitmap(Area.Bitmap());
        FinishRgnProcessing();
    });
}

void TLumivex1::Copy1Click(TObject*) {
    if (PageControl1->ActivePage() == TabSheet5) {
        if (const TEdit* Box = FocusedOrganizerBox()) Box->CopyToClipboard();
        return;
    }
    if (PageControl1->ActivePage() == TabSheet6) {
        RichEdit1->CopyToClipboard();
        return;
    }
    if (PageControl1->ActivePage() != TabSheet1 || !Image1->ImageAllocated()) return;
    if (!Image1->HasRgn()) {
        Image1->Copy(CLIPBOARD_COPY);
        return;
    }
    const bool Copied = RunOnPicture([this] {
        PrepareRgnProcessing();
        CopyAreaToClipboard();
        FinishRgnProcessing();
    });
    if (!Copied || !CopyImg1) return;
    // An open window takes the new area at once; a closed one takes it as it is shown.
    if (CopyImg1->Visible()) CopyImg1->FormShow(CopyImg1);
    else CopyImg1->Show();
}

void TLumivex1::Paste1Click(TObject*) {
    if (PageControl1->ActivePage() == TabSheet5) {
        if (TEdit* Box = FocusedOrganizerBox()) Box->PasteFromClipboard();
        return;
    }
    if (PageControl1->ActivePage() == TabSheet6) {
        RichEdit1->PasteFromClipboard();
        return;
    }
    if (PageControl1->ActivePage() != TabSheet1) return;
    if (Image1->Paste(CLIPBOARD_TEST) != PIX_SUCCESS) {
        Application->MessageBox("The clipboard holds no picture to paste.", "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Image1->HasRgn()) {
        // Pasted into an empty view (or one a failed open left hidden), the picture is the
        // clipboard's and no file's.
        const bool Empty = !Image1->ImageAllocated() || !Image1->Visible();
        CommitPictureChange([this, Empty] {
            Image1->Paste(0);
            if (Empty) SetPictureFile({}, {});
            Image1->SetVisible(true);
            // The pasted picture is a single still page; in an empty view, or in place of an
            // animation, its undo steps are kept as bitmaps.
            if (IsAnimated || UndoBaseName.empty()) {
                IsAnimated = false;
                UndoBaseName = "Clipboard.bmp";
            }
        });
        return;
    }
    // Into an area: at the last press inside the area, else at the area's corner; the picture is
    // written whole, not clipped by the area. The press is mapped as the picture is shown.
    const int32_t PressX = Image1->ClientToBitmapX(DragX, DragY), PressY = Image1->ClientToBitmapY(DragX, DragY);
    const int32_t L = Image1->RgnLeft(), T = Image1->RgnTop();
    const bool InArea =
        PressX >= L && PressX <= L + Image1->RgnWidth() && PressY >= T && PressY <= T + Image1->RgnHeight();
    CommitPictureChange([&] {
        TPixImage Pasted(nullptr);
        Pasted.Paste(0);
        CancelArea();
        Image1->SetAutoRepaint(false);
        Image1->Combine(InArea ? PressX : L, InArea ? PressY : T, Pasted.BitmapWidth(), Pasted.BitmapHeight(),
                        Pasted.Bitmap(), 0, 0, CB_OP_COPY);
    });
}
