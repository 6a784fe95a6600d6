/*
 * Keeps an image as encoded bytes in FData and builds a short-lived GDI+ image from them to
 * measure or draw. FEmpty decides whether those bytes count: measuring and drawing do nothing
 * while it is set, even if FData still holds data. Loading and assigning therefore fill FData
 * first, then clear FEmpty, and only then measure.
 */
#include "styled/GDIPicture.h"

#include "platform/gdiplus/GdipObjects.h"
#include "ui/Graphics.h"

void TGDIPPicture::ReplaceData(TStream& Source) {
    Source.SetPosition(0);
    FData.LoadFromStream(Source);
}

void TGDIPPicture::Clear() {
    FData.Clear();
    FEmpty = true;
    FWidth = 0;
    FHeight = 0;
}

bool TGDIPPicture::GetImageSizes() {
    if (!HasBytes()) return false;
    TGPImage Image(&FData);
    FWidth = static_cast<int32_t>(Image.GetWidth());
    FHeight = static_cast<int32_t>(Image.GetHeight());
    return true;
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (!HasBytes() || !ACanvas) return;
    TGPImage Image(&FData);
    if (Image.GetFormat() == ifBMP) {
        TBitmap Bitmap;
        // Reading the image above may have moved the stream, so it is rewound before the bitmap
        // loads from it.
        FData.SetPosition(0);
        Bitmap.LoadFromStream(FData);
        Bitmap.SetTransparentMode(tmAuto);
        Bitmap.SetTransparent(true);
        ACanvas->Draw(Rect.Left, Rect.Top, &Bitmap);
        return;
    }
    FWidth = static_cast<int32_t>(Image.GetWidth());
    FHeight = static_cast<int32_t>(Image.GetHeight());
    TGPGraphics Graphics(ACanvas->Handle());
    Graphics.DrawImageRect(&Image, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

void TGDIPPicture::LoadFromStream(TStream& Stream) {
    ReplaceData(Stream);
    FEmpty = false;
    GetImageSizes();
    Changed();
}

void TGDIPPicture::SaveToStream(TStream& Stream) { Stream.CopyFrom(FData, 0); }

void TGDIPPicture::LoadFromFile(const std::string& FileName) {
    try {
        FData.LoadFromFile(FileName);
        FEmpty = false;
        if (OnClear) OnClear(this);
        GetImageSizes();
        Changed();
    } catch (const std::exception&) {
        // Bytes already read may remain in FData, but the flag hides them from measuring and
        // drawing.
        FEmpty = true;
    }
}

void TGDIPPicture::Assign(TPersistent* Source) {
    FEmpty = true;
    auto* Holder = dynamic_cast<TPicture*>(Source);
    if (!Source || (Holder && !Holder->Graphic())) {
        Clear();
        Changed();
        if (OnClear) OnClear(this);
        return;
    }
    TGraphic* Graphic = Holder ? Holder->Graphic() : dynamic_cast<TBitmap*>(Source);
    if (auto* Other = dynamic_cast<TGDIPPicture*>(Source)) {
        // Assigning the picture to itself skips the copy, which would otherwise load FData from
        // itself.
        if (Other != this) ReplaceData(Other->FData);
    } else if (Graphic) {
        TMemoryStream Encoded;
        Graphic->SaveToStream(Encoded);
        ReplaceData(Encoded);
    } else {
        // Nothing this picture can take: it is left empty, without stale bytes or sizes.
        Clear();
        return;
    }
    FEmpty = false;
    Changed();
    GetImageSizes();
}

void TGDIPPicture::ReadData(TStream& Stream) {
    FData.SetSize(0);
    // Takes the rest of the stream from its current position, unlike ReplaceData, which rewinds
    // first. Nothing is measured here, so Width and Height keep their earlier values.
    FData.CopyFrom(Stream, Stream.Size() - Stream.Position());
    FData.SetPosition(0);
    FEmpty = false;
}

void TGDIPPicture::WriteData(TStream& Stream) { SaveToStream(Stream); }
