// TFloatingWindow: the small top-level window a toolbar floats in. It sizes itself around the
// toolbar, paints a one-colour frame, and lets the user drag any of its four edges to lay the
// toolbar out in more or fewer rows, one row count at a time.
#pragma once

#include "ui/Form.h"

#include <cstdint>

class TStyCustomToolBar;

class TFloatingWindow : public TCustomForm {
public:
    explicit TFloatingWindow(TComponent* AOwner);
    const char* ClassName() const override { return "TFloatingWindow"; }

    // The hosted toolbar (not owned); null until the toolbar sets it.
    TStyCustomToolBar* StyCustomToolBar() const { return FStyCustomToolBar; }
    void SetStyCustomToolBar(TStyCustomToolBar* Value) { FStyCustomToolBar = Value; }
    TComponent* OwnerComponent() const { return FOwnerComponent; }

    int32_t BorderWidth() const { return FBorderWidth; }
    // A new width fits the window to the toolbar again.
    void SetBorderWidth(int32_t Value);
    TColor BorderColor() const { return FBorderColor; }
    // Stored only: the next paint shows it.
    void SetBorderColor(TColor Value) { FBorderColor = Value; }

    // Fits the window around the toolbar (the frame plus one pixel on each side) and places the
    // toolbar inside it.
    void UpdateSize();

    bool Sizing() const { return FSizing; }

protected:
    void Loaded() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    enum TSizingEdge : uint8_t { seLeft, seTop, seRight, seBottom };
    // What the last row change of this edge drag did along the dragged axis.
    enum TLastStep : int32_t { lsNone = 0, lsLarger = 1, lsSmaller = 2 };

    // One row step of the edge drag for the mouse at (X, Y), when the offset asks for one.
    void SizingStep(int X, int Y);
    // Sets the toolbar's row count and keeps the dragged edge under the mouse; Repaint forces a
    // repaint even when the count stays.
    void StepTo(int Rows, bool Repaint);

    TStyCustomToolBar* FStyCustomToolBar = nullptr;
    TComponent* FOwnerComponent = nullptr;
    int32_t FBorderWidth = 2;
    TColor FBorderColor = 0x006D6D6D;
    TCursor FNormalCursor = crDefault;
    bool FSizing = false;
    int32_t FAnchorX = 0;
    int32_t FAnchorY = 0;
    int32_t FLastStep = lsNone;
    TSizingEdge FSizingEdge = seLeft;
};
