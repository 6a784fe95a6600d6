// Image1's mouse on the main window: the drawing mode takes the left button while it is on;
// otherwise a press inside the selected area lifts it as the floater, the moves carry the floater
// on the window, and the release pastes the area's pixels at the new place as one committed
// change. Image3 keeps the page from before the last paste, so that lifting the area again leaves
// no copy behind; Image4 is the committed picture the right button returns to.
#include "app/LumivexM.h"
#include "app/LumivexMAreaParts.h"
#include "app/LumivexMParts.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/Cursors.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"

void TLumivex1::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The control's own press handling (a new region with a shape chosen) runs after this.
    LastMouseButton = Button;
    AreaMoved = false;
    if (DrawingEnabled && Button == mbLeft) {
        Draw_MouseDown(Sender, Button, Shift, X, Y);
        return;
    }
    if (Button != mbLeft || !LumivexMArea::ShowsPicture(Image1)) return;
    const TPoint P = LumivexMArea::PicturePoint(Image1, X, Y);
    if (Image1->IsPtInRgn(P.X, P.Y))
        StartAreaDrag(X, Y);
    else
        SetAreaDown();
}

void TLumivex1::StartAreaDrag(int X, int Y) {
    Image1->SetRgnFrameType(LumivexMArea::MarchingFrame);
    if (!Image1->Floater()) {
        Image1->SetFloater(Image1->Bitmap());
        Image1->SetFloaterDstClipRect(0, 0, Image1->ClientWidth(), Image1->ClientHeight());
    }
    // Over the area wherever the picture was scrolled or zoomed since the floater was made.
    LumivexMArea::ShowFloaterAtRgn(Image1);
    const TPoint Lift =
        LumivexMArea::PicturePointOfDisplay(Image1, Image1->FloaterDstLeft(), Image1->FloaterDstTop());
    AreaLiftX = Lift.X;
    AreaLiftY = Lift.Y;
    DragX = X;
    DragY = Y;
    Image1->SetFloaterVisible(true);
    // The last paste is taken back: the page as it was before it (the area itself rides on the
    // floater).
    if (Image3->ImageAllocated())
        Image1->Combine(0, 0, Image1->BitmapWidth(), Image1->BitmapHeight(), Image3->Bitmap(), 0, 0,
                        LumivexMArea::CombineCopy);
    AreaDragging = true;
}

void TLumivex1::SetAreaDown() {
    // The area stays where it is and the selection goes (a chosen shape then starts a new one).
    if (Image1->HasRgn() || Image1->Floater()) {
        RunOnPicture([this] {
            Image1->SetAutoRepaint(false);
            if (Image1->Floater() && Image1->HasRgn())
                Image1->Combine(Image1->RgnLeft(), Image1->RgnTop(), Image1->RgnWidth(), Image1->RgnHeight(),
                                Image1->Floater(), 0, 0, LumivexMArea::CombineCopy);
            Image1->SetFloaterVisible(false);
            Image1->SetFloater(nullptr);
            if (Image1->HasRgn()) Image1->FreeRgn();
            Image1->SetAutoRepaint(true);
        });
    }
    Image1->SetRgnFrameType(LumivexMArea::MarchingFrame);
    Image3->SetBitmap(nullptr);
}

void TLumivex1::Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (DrawingEnabled) {
        Draw_MouseMove(Sender, LastMouseButton, Shift, X, Y);
        return;
    }
    if (!LumivexMArea::ShowsPicture(Image1)) return;
    if (AreaDragging) {
        Image1->SetFloaterDstRect(Image1->FloaterDstLeft() + X - DragX, Image1->FloaterDstTop() + Y - DragY,
                                  Image1->FloaterDstWidth(), Image1->FloaterDstHeight());
        DragX = X;
        DragY = Y;
        AreaMoved = true;
        return;
    }
    const TPoint P = LumivexMArea::PicturePoint(Image1, X, Y);
    Image1->SetCursor(Image1->IsPtInRgn(P.X, P.Y) ? crHandPoint : crDefault);
    if (Image1->AnimationEnable()) SetCursor(crArrow);
}

void TLumivex1::Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The control has finished its own region drawing when this runs.
    LastMouseButton = mbRight;
    if (DrawingEnabled) {
        if (Button == mbLeft) {
            Draw_MouseUp(Sender, Button, Shift, X, Y);
            return;
        }
        // Any other button ends drawing mode.
        ResetDrawMode();
    }
    if (Button == mbRight && Image1->HasRgn()) {
        ReturnToCommittedPicture();
        return;
    }
    if (Button == mbRight && Image1->MagGlassRunning()) MagnifyingGlass1Click(this);
    if (Button == mbLeft && AreaDragging) DropArea();
    // "Remove Red Eye" is used once: the ellipse drawn is filled, and the release ends the mode
    // whether one was drawn or not.
    if (RedEyePending) {
        if (Button == mbLeft && Image1->HasRgn()) FillWithChosenColor("Colour to Paint over the Red Eye");
        CancelSelectedArea1Click(this);
    }
}

void TLumivex1::ReturnToCommittedPicture() {
    Image2->SetBitmap(nullptr);
    Image3->SetBitmap(nullptr);
    if (!Image4->ImageAllocated()) return;
    // The selection stays where it is; only the pixels go back.
    HRGN Region = Image1->GetRgnHandle();
    Image1->SetBitmap(Image4->Bitmap());
    Image1->SetRgnHandle(Region, 0, 0, 1);
    Image1->DeleteRgnHandle(Region);
}

void TLumivex1::DropArea() {
    const bool Dropped = RunOnPicture([this] {
        const int32_t W = Image1->RgnWidth(), H = Image1->RgnHeight();
        const TPoint Now =
            LumivexMArea::PicturePointOfDisplay(Image1, Image1->FloaterDstLeft(), Image1->FloaterDstTop());
        const int32_t NX = Image1->RgnLeft() + Now.X - AreaLiftX, NY = Image1->RgnTop() + Now.Y - AreaLiftY;
        // Scrolling under a still mouse moves the area as well.
        if (NX != Image1->RgnLeft() || NY != Image1->RgnTop()) AreaMoved = true;
        Image1->OffsetRgn(NX - Image1->RgnLeft(), NY - Image1->RgnTop());
        // The floater cut at the moved region (the part of it still on the page).
        Image2->SetBitmap(Image1->Bitmap());
        Image2->Combine(NX, NY, W, H, Image1->Floater(), 0, 0, LumivexMArea::CombineCopy);
        Image1->SetFloaterVisible(false);
        Image1->SetFloater(Image2->Bitmap());
        Image2->SetBitmap(nullptr);
        LumivexMArea::ShowFloaterAtRgn(Image1);
        Image1->SetRgnFrameType(LumivexMArea::MarchingFrame);
        if (Image1->RgnWidth() == 0 || Image1->RgnHeight() == 0 || !Image1->HasRgn()) {
            Image3->SetBitmap(nullptr);
            Image1->FreeRgn();
            Image1->SetFloater(nullptr);
        } else {
            Image3->SetBitmap(Image1->Bitmap());
            Image1->Combine(Image1->RgnLeft(), Image1->RgnTop(), Image1->RgnWidth(), Image1->RgnHeight(),
                            Image1->Floater(), 0, 0, LumivexMArea::CombineCopy);
        }
    });
    AreaDragging = false;
    if (Dropped) {
        Image1RgnChange(Image1);
    } else {
        // The page is back as it was when the drop began: no paste is pending.
        AreaMoved = false;
        Image3->SetBitmap(nullptr);
    }
}

void TLumivex1::Image1RgnChange(TObject*) {
    // The drop moves the region before it pastes the pixels: the change is committed once they
    // are in the page, when the drop calls this again.
    if (!AreaMoved || AreaDragging) return;
    AreaMoved = false;
    CommitEdit();
}
