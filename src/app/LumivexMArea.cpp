// Selecting an area of the picture and the exchange that lets every picture command work on the
// selected area alone: the area is carried into the hidden work image Image2, processed there and
// put back centred on the place it came from.
#include "app/CopyImg.h"
#include "app/LumivexM.h"
#include "app/LumivexMAreaParts.h"
#include "app/LumivexMParts.h"

#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Menus.h"

void TLumivex1::ConnectAreaSelection() {
    SelectRectangularArea1 = MenuItem(this, "SelectRectangularArea1");
    SelectRoundedRectangleArea1 = MenuItem(this, "SelectRoundedRectangleArea1");
    SelectCircularArea1 = MenuItem(this, "SelectCircularArea1");
    SelectFreeHandArea1 = MenuItem(this, "SelectFreeHandArea1");
    SelectRectangularArea1->OnClick = [this](TObject* Sender) { SelectRectangularArea1Click(Sender); };
    SelectRoundedRectangleArea1->OnClick = [this](TObject* Sender) { SelectRoundedRectangleArea1Click(Sender); };
    SelectCircularArea1->OnClick = [this](TObject* Sender) { SelectCircularArea1Click(Sender); };
    SelectFreeHandArea1->OnClick = [this](TObject* Sender) { SelectFreeHandArea1Click(Sender); };
    MenuItem(this, "CancelSelectedArea1")->OnClick = [this](TObject* Sender) { CancelSelectedArea1Click(Sender); };
    MenuItem(this, "RemoveRedEye1")->OnClick = [this](TObject* Sender) { RemoveRedEye1Click(Sender); };
    TRedEyeBtn->OnClick = [this](TObject* Sender) { RemoveRedEye1Click(Sender); };
    MenuItem(this, "FillAreawithSelectedColor1")->OnClick = [this](TObject* Sender) {
        FillAreawithSelectedColor1Click(Sender);
    };
    // The form moves the selected area itself, with a floater it sets: the control makes none.
    Image1->SetAutoFloater(false);
    Image1->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        Image1MouseDown(Sender, Button, Shift, X, Y);
    };
    Image1->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        Image1MouseMove(Sender, Shift, X, Y);
    };
    Image1->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        Image1MouseUp(Sender, Button, Shift, X, Y);
    };
    Image1->OnRgnChange = [this](TObject* Sender) { Image1RgnChange(Sender); };
}

void TLumivex1::SetOffAreaSelect() {
    for (TMenuItem* Item : {SelectRectangularArea1, SelectRoundedRectangleArea1, SelectCircularArea1, SelectFreeHandArea1})
        Item->SetChecked(false);
}

void TLumivex1::SelectRectangularArea1Click(TObject*) {
    Image1->SetRgnTool(LumivexMArea::RgnToolRectangle);
    SetOffAreaSelect();
    SelectRectangularArea1->SetChecked(true);
}

void TLumivex1::SelectRoundedRectangleArea1Click(TObject*) {
    Image1->SetRgnTool(LumivexMArea::RgnToolRoundRect);
    SetOffAreaSelect();
    SelectRoundedRectangleArea1->SetChecked(true);
}

void TLumivex1::SelectCircularArea1Click(TObject*) {
    Image1->SetRgnTool(LumivexMArea::RgnToolEllipse);
    SetOffAreaSelect();
    SelectCircularArea1->SetChecked(true);
}

void TLumivex1::SelectFreeHandArea1Click(TObject*) {
    Image1->SetRgnTool(LumivexMArea::RgnToolFreeHand);
    SetOffAreaSelect();
    SelectFreeHandArea1->SetChecked(true);
}

void TLumivex1::CancelSelectedArea1Click(TObject*) { CancelArea(); }

void TLumivex1::CancelArea() {
    Image1->SetRgnFrameType(0);
    Image1->SetRgnTool(LumivexMArea::RgnToolNone);
    if (Image1->ImageAllocated()) {
        Image1->FreeRgn();
        Image1->SetFloaterVisible(false);
        Image1->SetFloater(nullptr);
    }
    SetOffAreaSelect();
    if (CopyImg1 && CopyImg1->Visible()) CopyImg1->Close();
    // No paste is pending and no red eye waits for its ellipse any more.
    if (Image3->ImageAllocated()) Image3->SetBitmap(nullptr);
    RedEyePending = false;
}

void TLumivex1::PrepareRgnProcessing() {
    const int32_t L = Image1->RgnLeft(), T = Image1->RgnTop(), W = Image1->RgnWidth(), H = Image1->RgnHeight();
    Image1->SetAutoRepaint(false);
    if (!Image1->Floater()) {
        Image1->SetFloater(Image1->Bitmap());
        LumivexMArea::ShowFloaterAtRgn(Image1);
    }
    // The work image: a white picture of the area's size in the page's format.
    struct TBlank {
        TBitmapHandleRecord Page{};
        ~TBlank() { Pix_FreeBitmap(&Page); }
    } Blank;
    const int32_t Code = Pix_CreateBitmapLike(&Blank.Page, Image1->Bitmap(), W, H);
    if (Code != PIX_SUCCESS) throw EPixImageError(PixErrorMessage(PixErrorFormat, Image2->Name(), Code, "Size"));
    Image2->SetBitmap(&Blank.Page);
    Image2->Fill(0xFFFFFF);
    HRGN Region = Image1->GetRgnHandle();
    Image2->SetRgnHandle(Region, -L, -T, 1);
    Image1->DeleteRgnHandle(Region);
    Image2->Combine(0, 0, W, H, Image1->Floater(), 0, 0, LumivexMArea::CombineCopy);
    Image1->SetFloaterVisible(true);
}

void TLumivex1::FinishRgnProcessing() {
    const int32_t L = Image1->RgnLeft(), T = Image1->RgnTop(), W = Image1->RgnWidth(), H = Image1->RgnHeight();
    const int32_t L2 = Image2->RgnLeft(), T2 = Image2->RgnTop(), W2 = Image2->RgnWidth(), H2 = Image2->RgnHeight();
    // The processed area is centred on the area it replaces.
    const int32_t DX = L + (W - W2) / 2 - L2;
    const int32_t DY = T + (H - H2) / 2 - T2;
    // The old floater leaves the window first, so that the new one is drawn once, in its place.
    Image1->SetFloaterVisible(false);
    Image1->SetFloater(nullptr);
    HRGN Region = Image2->GetRgnHandle();
    Image1->SetRgnHandle(Region, DX, DY, 1);
    Image2->DeleteRgnHandle(Region);
    Image1->Combine(L2 + DX, T2 + DY, W2, H2, Image2->Bitmap(), L2, T2, LumivexMArea::CombineCopy);
    Image1->SetFloater(Image1->Bitmap());
    LumivexMArea::ShowFloaterAtRgn(Image1);
    Image1->SetFloaterVisible(true);
    Image1->SetAutoRepaint(true);
}
