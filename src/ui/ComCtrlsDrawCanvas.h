// The canvas the views' custom-draw events draw on during one notification: bound to the
// record's DC with the control's font in the record's text colour and a brush in its text
// background colour; afterwards the changes a handler made to font and brush are handed back to
// the record (clrText, clrTextBk, and a new font left selected into the DC).
#pragma once

#include "ui/ComCtrlsCustomDraw.h"
#include "ui/GraphicsObjects.h"

#include <string>

class TCanvas;

class TCustomDrawCanvas {
public:
    // Binds Canvas to DC with a copy of Font coloured TextColor and a brush of BackColor.
    TCustomDrawCanvas(TCanvas* Canvas, HDC DC, TFont* Font, TColor TextColor, TColor BackColor);
    ~TCustomDrawCanvas();
    TCustomDrawCanvas(const TCustomDrawCanvas&) = delete;
    TCustomDrawCanvas& operator=(const TCustomDrawCanvas&) = delete;
    // Writes the handler's colour changes into TextColor / BackColor; when the font changed
    // otherwise, leaves it selected into the DC and answers CDRF_NEWFONT (else 0).
    LRESULT Apply(COLORREF& TextColor, COLORREF& BackColor);

private:
    TCanvas* FCanvas;
    HDC FDC;
    std::string FName;
    int32_t FHeight;
    TFontStyles FStyle;
    TColor FColor;
    TColor FBrushColor;
};
