/*
 * Builds the pictures, files and controls that the image control tests share. TestColor is the
 * root of it: TestPage paints it into a bitmap, the TIFF and GIF writers save such pages, and a
 * test can compute the expected colour of a pixel from its page and position. Bitmap colours are
 * 0x00BBGGRR while window surfaces hold 0x00RRGGBB, so Qrgb must convert before the two are
 * compared.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixFile.h"
#include "platform/win/WindowSurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

uint32_t TestColor(int32_t Page, int32_t X, int32_t Y) {
    // Page 1 at (2, 3) gives red 32 + 40 = 72, green 48 + 8 = 56 and blue 150. The casts wrap at
    // 256, so red and green repeat every 16 pixels.
    return RGB(static_cast<uint8_t>(X * 16 + Page * 40), static_cast<uint8_t>(Y * 16 + 8), static_cast<uint8_t>(100 + Page * 50));
}

TBitmapHandleRecord TestPage(int32_t Width, int32_t Height, int32_t Page) {
    TBitmapHandleRecord B;
    // EXPECT is used because ASSERT returns without a value and can't stand in a function that
    // returns one. The caller frees the bitmap.
    EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0),
              PIX_SUCCESS);
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            const uint32_t C = TestColor(Page, X, Y);
            // The bitmap is made with ORDER_BGR, so blue, the high byte of C, comes first.
            Row[X * 3] = static_cast<uint8_t>(C >> 16);
            Row[X * 3 + 1] = static_cast<uint8_t>(C >> 8);
            Row[X * 3 + 2] = static_cast<uint8_t>(C);
        }
    }
    return B;
}

uint32_t PixelOf(const TBitmapHandleRecord& Bitmap, int32_t X, int32_t Y) {
    Pix_COLORREF C = 0;
    // The engine takes the row before the column.
    EXPECT_EQ(Pix_GetPixelColor(&Bitmap, Y, X, &C), PIX_SUCCESS);
    return C;
}

void WriteTestTiff(const std::string& FileName, int32_t Pages, int32_t Width, int32_t Height) {
    for (int32_t I = 0; I < Pages; ++I) {
        TBitmapHandleRecord B = TestPage(Width, Height, I);
        SAVEFILEOPTION O;
        Pix_GetDefaultSaveFileOption(&O, sizeof(O));
        // PageNumber is 1 for the first save and 2 for all later ones, whatever the page; the file
        // grows by one page with each save.
        O.PageNumber = I == 0 ? 1 : 2;
        ASSERT_EQ(Pix_SaveBitmap(FileName, &B, FILE_TIF, 24, 0, &O), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
    }
}

void WriteTestGif(const std::string& FileName, int32_t Pages, int32_t Width, int32_t Height) {
    HBITMAPLIST List = 0;
    ASSERT_EQ(Pix_CreateBitmapList(&List), PIX_SUCCESS);
    for (int32_t I = 0; I < Pages; ++I) {
        TBitmapHandleRecord B = TestPage(Width, Height, I);
        ASSERT_EQ(Pix_InsertBitmapListItem(List, -1, &B), PIX_SUCCESS);
    }
    // Unlike the TIFF pages, all frames are collected first and saved in one call.
    ASSERT_EQ(Pix_SaveBitmapList(FileName, List, FILE_GIF, 8, 0, nullptr), PIX_SUCCESS);
    Pix_DestroyBitmapList(List);
}

std::string ReadBytes(const std::string& FileName) {
    std::ifstream In(FileName, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

TTempFolder::TTempFolder() {
    FDir = std::filesystem::temp_directory_path() /
           ("lumivex-imaging-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(FDir);
}

TTempFolder::~TTempFolder() {
    std::error_code E;
    // The error_code overload reports a failed removal without throwing, which in a destructor
    // would end the program.
    std::filesystem::remove_all(FDir, E);
}

QRgb Qrgb(uint32_t ColorRef) { return ((ColorRef & 0xFF) << 16) | (ColorRef & 0xFF00) | ((ColorRef >> 16) & 0xFF); }

void Assign(TPixImage& Image, TBitmapHandleRecord B) {
    ASSERT_EQ(Image.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
}

TImageOnForm::TImageOnForm(int32_t Width, int32_t Height, const std::function<TPixImage*(TComponent* Owner)>& Make)
    : Form(new TForm(nullptr)) {
    Form->SetBounds(0, 0, 400, 300);
    // The form owns the control and destroys it, so Image is a plain pointer that is valid only as
    // long as Form.
    Image = Make ? Make(Form.get()) : new TPixImage(Form.get());
    Image->SetName("Image1");
    Image->SetParent(Form.get());
    Image->SetBounds(0, 0, Width, Height);
    Form->Show();
}

void TImageOnForm::PaintNow() {
    Image->Invalidate();
    UpdateWindow(Image->Handle());
}

QRgb TImageOnForm::Pixel(int32_t X, int32_t Y) {
    QImage* Surface = GetWindowSurface(Image->Handle());
    // This asks for no repaint, so call PaintNow first after a change. The value for a missing
    // surface has bits above the low 24 and can't equal a masked pixel.
    return Surface ? Surface->pixel(X, Y) & 0xFFFFFF : 0xDEADBEEF;
}

void ExpectNoPictureReported(const TImageCommand& Command) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    try {
        Command.Run(I);
        ADD_FAILURE() << Command.Name << " did not raise";
    } catch (const EPixImageError& E) {
        EXPECT_EQ(E.Message(), std::string("Image1 \nError code: -2\n") + Command.Name + ": Invalid bitmap handle. ");
    }
    EXPECT_EQ(I.LastError(), PIX_ERROR_INV_BITMAP) << Command.Name;
    // The same command must now report through its return value alone.
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(Command.Run(I), PIX_ERROR_INV_BITMAP) << Command.Name;
}
