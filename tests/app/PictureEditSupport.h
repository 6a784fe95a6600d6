// The main form shown with a picture to edit in Image1, and reading its pixels back.
#pragma once

#include "MainFormSupport.h"

#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <vector>

// Image1 holds a Width x Height 24-bit picture whose pixel (x, y) is RGB(x % 256, y % 256, 60),
// so that every pixel tells where it came from. The form is shown; the picture at 100 %.
struct TPictureEditFixture : TMainFormFixture {
    explicit TPictureEditFixture(int32_t Width = 200, int32_t Height = 150) {
        Form->Show();
        TBitmapHandleRecord B;
        EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, TOP_LEFT,
                                   nullptr, 0),
                  PIX_SUCCESS);
        std::vector<uint8_t> Row(static_cast<size_t>(B.BytesPerLine));
        for (int32_t Y = 0; Y < Height; ++Y) {
            for (int32_t X = 0; X < Width; ++X) {
                const Pix_COLORREF C = Pattern(X, Y);
                Row[3 * X] = GetBValue(C);
                Row[3 * X + 1] = GetGValue(C);
                Row[3 * X + 2] = GetRValue(C);
            }
            Pix_PutBitmapRow(&B, Row.data(), Y, static_cast<uint32_t>(Row.size()));
        }
        EXPECT_EQ(Image().SetBitmap(&B), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
    }
    static Pix_COLORREF Pattern(int32_t X, int32_t Y) { return RGB(X % 256, Y % 256, 60); }
    TPixImage& Image() { return *Form->Image1; }
    // The colour of Image's page at (X, Y), 0xBBGGRR.
    static Pix_COLORREF Pixel(TPixImage& Image, int32_t X, int32_t Y) {
        Pix_COLORREF C = 0;
        EXPECT_EQ(Pix_GetPixelColor(Image.Bitmap(), Y, X, &C), PIX_SUCCESS);
        return C;
    }
    Pix_COLORREF Pixel(int32_t X, int32_t Y) { return Pixel(Image(), X, Y); }
    // Selects the ellipse inside the bitmap rectangle (Left, Top)-(Right, Bottom) as the area.
    void SelectEllipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
        HRGN Region = CreateEllipticRgn(Left, Top, Right, Bottom);
        Image().SetRgnHandle(Region, 0, 0, 1);
        DeleteObject(Region);
    }
};

// Counts Image's paints while it lives (its own OnPaint still runs), for a test that shows the
// window repaints while work runs behind it.
class TPaintCount {
public:
    explicit TPaintCount(TPixImage& Image) : FImage(Image), FPainted(Image.OnPaint) {
        Image.OnPaint = [this](TObject* Sender) {
            ++Count;
            if (FPainted) FPainted(Sender);
        };
    }
    ~TPaintCount() { FImage.OnPaint = FPainted; }
    TPaintCount(const TPaintCount&) = delete;
    TPaintCount& operator=(const TPaintCount&) = delete;
    int Count = 0;

private:
    TPixImage& FImage;
    const TNotifyEvent FPainted;
};

// Runs Then once the picture counted by Paints has painted, waiting event by event (without
// time) for at most Rounds turns of the loop.
inline void AfterPaint(const TPaintCount& Paints, std::function<void()> Then, int Rounds = 1000) {
    QTimer::singleShot(0, [&Paints, Then = std::move(Then), Rounds] {
        if (Paints.Count == 0 && Rounds > 0)
            AfterPaint(Paints, Then, Rounds - 1);
        else
            Then();
    });
}
