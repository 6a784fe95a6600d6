// TImage: shows a TPicture on its parent, at its own size (optionally centred), stretched to
// the control, or scaled down (and, with Stretch, up) keeping its proportions; a transparent
// bitmap lets the parent show through where it has its transparent colour.
#pragma once

#include "ui/Control.h"

#include <memory>

class TPicture;
class TCanvas;

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    const char* ClassName() const override { return "TImage"; }
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value);
    // The canvas of the picture's bitmap; an empty picture becomes a bitmap of the control's
    // size first. Raises EInvalidOperation when the picture holds another kind of graphic.
    TCanvas* Canvas();
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect();

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FTransparent = false;
};
