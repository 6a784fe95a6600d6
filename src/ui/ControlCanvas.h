// TControlCanvas: a control's canvas. Inside painting it draws on the DC the paint binds to it;
// outside painting (measuring text in a setter, an XOR outline from a mouse handler) it takes a
// DC of the control's window on first use, or of its parent's window moved to the control's
// corner and clipped to it for a graphic control, and lets that DC go again once the event loop
// turns over, before painting binds the canvas, or when the window goes.
#pragma once

#include "ui/GraphicsCanvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* Control);
    ~TControlCanvas() override;
    const char* ClassName() const override { return "TControlCanvas"; }
    TControl* Control() const { return FControl; }
    // Lets go of a DC taken on demand (nothing when the canvas holds none).
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl;
    HWND FWindow = 0;  // the window the on-demand DC belongs to (0: a memory DC, or none)
    HDC FDeviceContext = 0;
};

// Lets go of every on-demand canvas DC (a window is about to go).
void FreeControlCanvasDCs();
