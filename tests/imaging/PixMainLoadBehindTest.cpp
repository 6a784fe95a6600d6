#include "ImagingTestSupport.h"

#include "platform/pix/PixFile.h"
#include "../support/PixPages.h"

#include <gtest/gtest.h>

namespace {

// A picture big enough to open reduced first in a small control, as a JPEG file.
std::string WriteBigJpeg(const TTempFolder& T) {
    const std::string File = T.Path("big.jpg");
    TBitmapHandleRecord B = TestPage(2400, 1800);
    EXPECT_EQ(Pix_SaveBitmap(File, &B, FILE_JPEG, 24, 10, nullptr), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    return File;
}

} // namespace

// A big JPEG opened into a small control is shown at once and ends up as the whole picture;
// whatever the user does with it right after the load (save, edit) acts on the whole picture,
// never on the reduced one shown meanwhile.
TEST(PixMainLoadBehind, CommandsRightAfterTheLoadActOnTheWholePicture) {
    TTempFolder T;
    const std::string File = WriteBigJpeg(T);
    TBitmapHandleRecord Plain = LoadWhole(File);
    const struct {
        const char* What;
        std::function<TBitmapHandleRecord(TPixImage&)> Result;
    } Cases[] = {
        {"the page", [](TPixImage& I) { return *I.Bitmap(); }},
        {"saved",
         [&](TPixImage& I) {
             const std::string Out = T.Path("saved.bmp");
             EXPECT_EQ(I.Save(Out, FILE_BMP, 24, 0, 0), PIX_SUCCESS);
             return LoadWhole(Out);
         }},
        {"flipped twice",
         [](TPixImage& I) {
             EXPECT_EQ(I.Flip(), PIX_SUCCESS);
             EXPECT_EQ(I.Flip(), PIX_SUCCESS);
             return *I.Bitmap();
         }},
    };
    for (const auto& C : Cases) {
        TImageOnForm F(300, 200);
        F.Image->SetPaintSizeMode(smFit);
        ASSERT_EQ(F.Image->Load(File, 0, 1, 1), PIX_SUCCESS) << C.What;
        ASSERT_EQ(F.Image->BitmapWidth(), 2400) << C.What;
        ASSERT_EQ(F.Image->BitmapHeight(), 1800) << C.What;
        F.PaintNow(); // the paint never waits for the decode
        TBitmapHandleRecord R = C.Result(*F.Image);
        EXPECT_TRUE(SamePixels(R, Plain)) << C.What;
        EXPECT_FALSE(F.Image->DecodingBehind()) << C.What;
        if (R.Data != F.Image->Bitmap()->Data) Pix_FreeBitmap(&R);
    }
    Pix_FreeBitmap(&Plain);
}

// Painted after the decode behind has ended, the control shows the whole picture, as a control
// given the plainly decoded picture does.
TEST(PixMainLoadBehind, TheWholePictureIsPaintedOnceDecoded) {
    TTempFolder T;
    const std::string File = WriteBigJpeg(T);
    TImageOnForm Behind(300, 200), Plain(300, 200);
    ASSERT_EQ(Behind.Image->Load(File, 0, 1, 1), PIX_SUCCESS);
    Assign(*Plain.Image, LoadWhole(File));
    Behind.Image->SetPaintSizeMode(smNormal);
    Plain.Image->SetPaintSizeMode(smNormal);
    PixAwaitPixels(*Behind.Image->Bitmap());
    EXPECT_FALSE(Behind.Image->DecodingBehind());
    Behind.PaintNow();
    Plain.PaintNow();
    for (const auto& [X, Y] : {std::pair{10, 10}, {201, 101}, {290, 190}})
        EXPECT_EQ(Behind.Pixel(X, Y), Plain.Pixel(X, Y)) << X << "," << Y;
}
