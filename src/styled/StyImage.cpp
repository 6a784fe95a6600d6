/*
 * Keeps a picture file's bytes in FData and a bitmap decoded from them beside it. The loading
 * methods fill FData, clear FEmpty and then call Decode, which rebuilds the bitmap and its
 * himetric size; drawing and measuring use the bitmap, saving writes the bytes. FEmpty speaks for
 * the bytes and FHasPicture for the bitmap, so after LoadFromStream fails to decode, the object is
 * not empty and yet draws nothing and measures 0.
 */
#include "styled/StyImage.h"

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixPaint.h"
#include "rtl/Exceptions.h"
#include "rtl/Math.h"
#include "ui/GraphicsCanvas.h"

namespace {

// An inch is 2540 units, so 300 pixels at 300 dpi give 2540, which Width turns into 96.
// Multiplying as double keeps large pixel counts from overflowing.
int32_t ToHimetric(int32_t Pixels, int32_t Dpi) {
    return static_cast<int32_t>(Round(static_cast<double>(Pixels) * 2540 / (Dpi > 0 ? Dpi : 96)));
}

}  // namespace

TStyOlePicture::~TStyOlePicture() { DropPicture(); }

void TStyOlePicture::DropPicture() {
    // The record holds a bitmap to free only while FHasPicture is set.
    if (FHasPicture) Pix_FreeBitmap(&FPicture);
    FHasPicture = false;
    FHimetricWidth = FHimetricHeight = 0;
}

void TStyOlePicture::Decode() {
    // The old bitmap goes first, so a failed decode cannot leave it showing beside new bytes.
    DropPicture();
    TBitmapHandleRecord Picture;
    const int32_t Status =
        FData.Size() > 0 ? Pix_LoadMemory(static_cast<const uint8_t*>(FData.Memory()), static_cast<size_t>(FData.Size()),
                                          &Picture, sizeof(Picture), 0, ORDER_BGR, 0, nullptr, nullptr, nullptr, nullptr)
                         : -1;
    if (Status != PIX_SUCCESS) throw Exception("Could not load image. Invalid format");
    // From here the object owns the decoded bitmap, and DropPicture frees it.
    FPicture = Picture;
    FHasPicture = true;
    // The picture's own size, as its resolution gives it; pictures without one count 96 dpi.
    FHimetricWidth = ToHimetric(Picture.Width, Picture.XResolution);
    FHimetricHeight = ToHimetric(Picture.Height, Picture.YResolution);
}

int32_t TStyOlePicture::Width() {
    return FHasPicture ? static_cast<int32_t>(Round(static_cast<double>(FHimetricWidth) * Resolution / 2540)) : 0;
}

int32_t TStyOlePicture::Height() {
    return FHasPicture ? static_cast<int32_t>(Round(static_cast<double>(FHimetricHeight) * Resolution / 2540)) : 0;
}

void TStyOlePicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FEmpty || !FHasPicture || !ACanvas) return;
    const TRect Source(0, 0, FPicture.Width, FPicture.Height);
    Pix_PaintDC(ACanvas->Handle(), &FPicture, &Source, nullptr, &Rect, nullptr, PIX_SRCCOPY);
}

void TStyOlePicture::LoadFromStream(TStream& Stream) {
    Stream.SetPosition(0);
    FData.LoadFromStream(Stream);
    FEmpty = false;
    Decode();
    Changed();
}

void TStyOlePicture::SaveToStream(TStream& Stream) { Stream.CopyFrom(FData, 0); }

void TStyOlePicture::LoadFromFile(const std::string& FileName) {
    try {
        FData.LoadFromFile(FileName);
        FEmpty = false;
        Decode();
        Changed();
    } catch (const std::exception&) {
        FEmpty = true;
        DropPicture();
    }
}

void TStyOlePicture::Assign(TPersistent* Source) {
    FEmpty = true;
    DropPicture();
    if (!Source) {
        FData.Clear();
        Changed();
        return;
    }
    auto* Other = dynamic_cast<TStyOlePicture*>(Source);
    if (!Other || Other->Empty() || Other == this) return;
    Other->FData.SetPosition(0);
    FData.LoadFromStream(Other->FData);
    FEmpty = false;
    Decode();
    Changed();
}

void TStyOlePicture::ReadData(TStream& Stream) {
    FData.SetSize(0);
    // Takes only what is left from the current position, where LoadFromStream rewinds first.
    FData.CopyFrom(Stream, Stream.Size() - Stream.Position());
    FData.SetPosition(0);
    FEmpty = false;
    Decode();
}

void TStyOlePicture::WriteData(TStream& Stream) { SaveToStream(Stream); }
