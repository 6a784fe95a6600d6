// TGDIPPicture: a picture property that keeps a picture file's bytes exactly as loaded, stores
// them unchanged with the form and decodes them through the GDI+ object layer each time it is
// measured or drawn.
#pragma once

#include "rtl/Streams.h"
#include "ui/GraphicsGraphic.h"

class TGDIPPicture : public TGraphic {
public:
    TGDIPPicture() = default;
    const char* ClassName() const override { return "TGDIPPicture"; }

    bool Empty() const override { return FEmpty; }
    // The cached size: 0 until first measured.
    int32_t Width() override { return FWidth; }
    int32_t Height() override { return FHeight; }
    // The picture cannot be resized.
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}

    // Draws the picture: a BMP at its own size at Rect's top-left corner, its bottom-left
    // pixel's colour see-through; any other format stretched into Rect.
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    // Replaces the bytes with the whole of Stream (from its start) and measures them; failures
    // propagate.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    // As LoadFromStream from the file, but any failure only leaves the picture empty.
    void LoadFromFile(const std::string& FileName) override;

    // Copies another TGDIPPicture's bytes, a bitmap's BMP file form or a picture holder's
    // graphic. Nothing (or a holder without a graphic) empties the picture; any other class
    // empties it without events.
    void Assign(TPersistent* Source) override;

    // Measures the bytes into Width and Height; false when there is nothing to measure.
    bool GetImageSizes();

    // The encoded bytes.
    TMemoryStream& Data() const { return FData; }

    TNotifyEvent OnClear;

protected:
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;

private:
    bool HasBytes() const { return !FEmpty && FData.Size() > 0; }
    void Clear();
    void ReplaceData(TStream& Source);

    mutable TMemoryStream FData;
    bool FEmpty = true;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};
