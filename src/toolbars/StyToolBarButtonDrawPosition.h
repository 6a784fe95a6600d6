// TStyToolBarButtonDrawPosition: fixed places for a toolbar button's image and caption. While
// Enabled, the image is drawn at (ImageX, ImageY) and a horizontal caption left- and top-aligned
// from (TextX, TextY) to the button's far corner, whatever GlyphPosition says.
#pragma once

#include "ui/Persistent.h"

class TStyToolBarButtonDrawPosition : public TPersistent {
public:
    const char* ClassName() const override { return "TStyToolBarButtonDrawPosition"; }
    // Copies the four offsets and Enabled from another draw position without reporting a
    // change; other sources are ignored.
    void Assign(TPersistent* Source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { Store(FEnabled, Value); }
    int TextX() const { return FTextX; }
    void SetTextX(int Value) { Store(FTextX, Value); }
    int TextY() const { return FTextY; }
    void SetTextY(int Value) { Store(FTextY, Value); }
    int ImageX() const { return FImageX; }
    void SetImageX(int Value) { Store(FImageX, Value); }
    int ImageY() const { return FImageY; }
    void SetImageY(int Value) { Store(FImageY, Value); }

    TNotifyEvent OnChange;

private:
    // Stores a changed value and reports it.
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        if (OnChange) OnChange(this);
    }
    bool FEnabled = false;
    int FTextX = 0;
    int FTextY = 0;
    int FImageX = 0;
    int FImageY = 0;
};
