// Selecting an area of the picture and the exchange that lets every picture command work on the
// selected area alone: the area is carried into the hidden work image Image2, processed there and
// put back centred on the place it came from.
#include "app/CopyImg.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"

#include "imaging/PixMain.h"
#include "ui/Menus.h"

#include <memory>

namespace {

// Imaging region tools.
inline constexpr uint8_t RgnToolNone = 0;
inline constexpr uint8_t RgnToolRectangle = 1;
inline constexpr uint8_t RgnToolRoundRect = 2;
inline constexpr uint8_t RgnToolEllipse = 3;
inline constexpr uint8_t RgnToolFreeHand = 4;
// Plain copy of pixels between pictures; with a region set on the target only its pixels change.
inline constexpr uint32_t CombineCopy = 800;

// The area's bounds on screen: bitmap bounds scaled to the display rectangle.
void ShowFloaterAtRgn(TPixImage* Image) {
    const int32_t BW = Image->BitmapWidth(), BH = Image->BitmapHeight();
    if (BW == 0 || BH == 0) return;
    const TPixRect& D = Image->Dst();
    Image->SetFloaterDstRect(Image->RgnLeft() * D.Width / BW + D.Left, Image->RgnTop() * D.Height / BH + D.Top,
                             Image->RgnWidth() * D.Width / BW, Image->RgnHeight() * D.Height / BH);
}

}  // namespace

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
}

void TLumivex1::SetOffAreaSelect() {
    for (TMenuItem* Item : {SelectRectangularArea1, SelectRoundedRectangleArea1, SelectCircularArea1, SelectFreeHandArea1})
        Item->SetChecked(false);
}

void TLumivex1::SelectRectangularArea1Click(TObject*) {
    Image1->SetRgnTool(RgnToolRectangle);
    SetOffAreaSelect();
    SelectRectangularArea1->SetChecked(true);
}

void TLumivex1::SelectRoundedRectangleArea1Click(TObject*) {
    Image1->SetRgnTool(RgnToolRoundRect);
    SetOffAreaSelect();
    SelectRoundedRectangleArea1->SetChecked(true);
}

void TLumivex1::SelectCircularArea1Click(TObject*) {
    Image1->SetRgnTool(RgnToolEllipse);
    SetOffAreaSelect();
    SelectCircularArea1->SetChecked(true);
}

void TLumivex1::SelectFreeHandArea1Click(TObject*) {
    Image1->SetRgnTool(RgnToolFreeHand);
    SetOffAreaSelect();
    SelectFreeHandArea1->SetChecked(true);
}

void TLumivex1::CancelSelectedArea1Click(TObject*) { CancelArea(); }

void TLumivex1::CancelArea() {
    Image1->SetRgnFrameType(0);
    Image1->SetRgnTool(RgnToolNone);
    if (Image1->ImageAllocated()) {
        Image1->FreeRgn();
        Image1->SetFloaterVisible(false);
        Image1->SetFloater(nullptr);
    }
    SetOffAreaSelect();
    if (CopyImg1 && CopyImg1->Visible()) CopyImg1->Close();
}

void TLumivex1::PrepareRgnProcessing() {
    const int32_t L = Image1->RgnLeft(), T = Image1->RgnTop(), W = Image1->RgnWidth(), H = Image1->RgnHeight();
    Image1->SetAutoRepaint(false);
    if (!Image1->Floater()) {
        Image1->SetFloater(Image1->Bitmap());
        ShowFloaterAtRgn(Image1);
    }
    Image2->SetBitmap(Image1->Bitmap());
    Image2->Size(W, H, 0);
    HRGN Region = Image1->GetRgnHandle();
    Image2->FreeRgn();
    Image2->Fill(0xFFFFFF);
    Image2->SetRgnHandle(Region, -L, -T, 1);
    Image1->DeleteRgnHandle(Region);
    Image2->Combine(0, 0, W, H, Image1->Floater(), 0, 0, CombineCopy);
    Image1->SetFloaterVisible(true);
}

void TLumivex1::FinishRgnProcessing() {
    const int32_t L = Image1->RgnLeft(), T = Image1->RgnTop(), W = Image1->RgnWidth(), H = Image1->RgnHeight();
    const int32_t L2 = Image2->RgnLeft(), T2 = Image2->RgnTop(), W2 = Image2->RgnWidth(), H2 = Image2->RgnHeight();
    // The processed area is centred on the area it replaces.
    const int32_t DX = L + (W - W2) / 2 - L2;
    const int32_t DY = T + (H - H2) / 2 - T2;
    {
        auto Work = std::make_unique<TPixImage>(this);
        Work->SetVisible(false);
        Work->SetParent(this);
        HRGN Region = Image2->GetRgnHandle();
        Work->SetBitmap(Image1->Bitmap());
        Work->SetRgnHandle(Region, DX, DY, 1);
        Image1->SetRgnHandle(Region, DX, DY, 1);
        Image2->DeleteRgnHandle(Region);
        Work->Combine(L2 + DX, T2 + DY, W2, H2, Image2->Bitmap(), L2, T2, CombineCopy);
        Image1->SetFloater(Work->Bitmap());
    }
    ShowFloaterAtRgn(Image1);
    Image1->Combine(Image1->RgnLeft(), Image1->RgnTop(), Image1->RgnWidth(), Image1->RgnHeight(), Image1->Floater(), 0,
                    0, CombineCopy);
    Image1->SetAutoRepaint(true);
}
