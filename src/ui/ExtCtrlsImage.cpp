/*
 * Shows a picture at its own size, centred, stretched or shrunk to fit. A change of the picture
 * leads to PictureChanged, which passes the transparency on, sizes the control and asks for a
 * repaint; Paint then draws the graphic into the rectangle DestRect works out from the current
 * flags and sizes.
 */
#include "ui/ExtCtrlsImage.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsPicture.h"

#include <algorithm>

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FControlStyle |= csReplicatable;
    FWidth = 105;
    FHeight = 105;
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::SetPicture(TPicture* Value) { FPicture->Assign(Value); }

void TImage::PictureChanged() {
    if (TGraphic* G = FPicture->Graphic()) G->SetTransparent(FTransparent);
    AdjustSize();
    Invalidate();
}

TCanvas* TImage::Canvas() {
    if (!FPicture->Graphic()) {
        TBitmap B(FWidth, FHeight);
        FPicture->SetGraphic(&B);
    }
    // The graphic is fetched again from the picture, because the bitmap made above is local and
    // ends with its block.
    auto* B = dynamic_cast<TBitmap*>(FPicture->Graphic());
    if (!B) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return B->Canvas();
}

void TImage::SetStretch(bool Value) {
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value) {
    FCenter = Value;
    Invalidate();
}

void TImage::SetProportional(bool Value) {
    FProportional = Value;
    Invalidate();
}

void TImage::SetTransparent(bool Value) {
    FTransparent = Value;
    if (Value) FControlStyle &= ~csOpaque;
    PictureChanged();
}

TRect TImage::DestRect() {
    int W = FPicture->Width(), H = FPicture->Height();
    const int CW = FWidth, CH = FHeight;
    // Proportional alone only shrinks: a picture that fits keeps its size unless Stretch is set
    // too.
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        if (FProportional && W > 0 && H > 0) {
            // The largest size with the picture's proportions that fits.
            if (static_cast<int64_t>(CW) * H > static_cast<int64_t>(CH) * W) {
                W = static_cast<int>(static_cast<int64_t>(W) * CH / H);
                H = CH;
            } else {
                // A 200x100 picture in a 100x100 control comes here (100*100 is not above
                // 100*200): H becomes 100*100/200 = 50, then W becomes 100. H has to be worked out
                // before W is overwritten.
                H = static_cast<int>(static_cast<int64_t>(H) * CW / W);
                W = CW;
            }
        } else {
            W = CW;
            H = CH;
        }
    }
    int X = 0, Y = 0;
    if (FCenter) {
        X = (CW - W) / 2;
        Y = (CH - H) / 2;
    }
    return {X, Y, X + W, Y + H};
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (FPicture->Width() <= 0 || FPicture->Height() <= 0) return false;
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
    return true;
}

void TImage::Paint() {
    TGraphic* G = FPicture->Graphic();
    if (!G || G->Empty()) return;
    // The qualified call is needed: TImage::Canvas hides the control's own canvas and would return
    // that of the picture's bitmap.
    TGraphicControl::Canvas()->StretchDraw(DestRect(), G);
}
