// TPicture: holds one graphic (a bitmap, an icon) and loads it by file extension: .bmp as a
// TBitmap, .ico and .cur as a TIcon, every other picture format Qt reads as a TBitmap.
#pragma once

#include "ui/GraphicsGraphic.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TIcon;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    const char* ClassName() const override { return "TPicture"; }

    // Copies a TPicture's or a TGraphic's picture; nullptr empties the picture.
    void Assign(TPersistent* Source) override;

    // The graphic held, or nullptr.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (nullptr empties the picture).
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap: a picture holding something else is replaced by an empty
    // bitmap first.
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    TIcon* Icon();
    void SetIcon(TIcon* Value);

    int32_t Width();
    int32_t Height();

    // Raises EInvalidGraphic for an unknown extension or a picture Qt cannot read, and the
    // graphic's own errors (EReadError, EFOpenError) for BMP, ICO and CUR files; the picture is
    // unchanged then.
    void LoadFromFile(const std::string& FileName);

    TNotifyEvent OnChange;

private:
    void TakeGraphic(std::unique_ptr<TGraphic> Value);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};
