// TStyOlePicture: a picture property that keeps a picture file's bytes exactly as loaded, stores them
// unchanged with the form and shows them through the picture engine's decoders (bitmaps, JPEG,
// GIF, PNG, icons, Windows metafiles and the engine's other formats). The calendar's background.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "rtl/Streams.h"
#include "ui/GraphicsGraphic.h"

class TStyOlePicture : public TGraphic {
public:
    TStyOlePicture() = default;
    ~TStyOlePicture() override;
    const char* ClassName() const override { return "TStyOlePicture"; }

    bool Empty() const override { return FEmpty; }
    // The decoded picture's size at 96 pixels per inch on every screen; 0 without a picture.
    int32_t Width() override;
    int32_t Height() override;
    // The picture cannot be resized.
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}

    // Stretches the picture over Rect.
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    // Replaces the bytes with Stream's whole content and decodes them; a decoding failure raises
    // Exception ("Could not load image. Invalid format") and leaves the bytes without a picture.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    // As LoadFromStream from the file, but any failure leaves the picture empty, silently.
    void LoadFromFile(const std::string& FileName) override;
    // Copies a non-empty TStyOlePicture; nothing clears the picture; anything else empties it quietly.
    void Assign(TPersistent* Source) override;

    // The decoded size in hundredths of a millimetre (0 without a picture).
    int32_t HimetricWidth() const { return FHimetricWidth; }
    int32_t HimetricHeight() const { return FHimetricHeight; }
    TMemoryStream& Data() const { return FData; }

protected:
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;

private:
    void Decode();
    void DropPicture();

    static constexpr int32_t Resolution = 96;

    mutable TMemoryStream FData;
    bool FEmpty = true;
    TBitmapHandleRecord FPicture;
    bool FHasPicture = false;
    int32_t FHimetricWidth = 0;
    int32_t FHimetricHeight = 0;
};
