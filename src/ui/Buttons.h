// TSpeedButton: a small graphic button showing a glyph. Glyph holds NumGlyphs images of equal
// width side by side: the first for the normal state, the second (when there is one) for the
// disabled state. The colour of the glyph's bottom-left pixel is transparent. The face shows
// pushed while the left button is held down over it; a release over it clicks.
#pragma once

#include "ui/Control.h"

#include <memory>

class TBitmap;

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    const char* ClassName() const override { return "TSpeedButton"; }

    // The glyph (owned); changing it repaints the button.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    // 1 to 4.
    void SetNumGlyphs(int Value);
    // Whether the face shows pushed now.
    bool Pushed() const { return FPushed; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SetPushed(bool Value);
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    bool FPushed = false;
};
