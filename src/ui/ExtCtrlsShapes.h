// TShape (a rectangle, square, rounded one, ellipse or circle drawn with its Pen and Brush)
// and TBevel (a lowered or raised box, frame or line).
#pragma once

#include "ui/Control.h"

#include <memory>

class TPen;
class TBrush;

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    const char* ClassName() const override { return "TShape"; }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value);
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value);

protected:
    void Paint() override;

private:
    TShapeType FShape = stRectangle;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
};

// The bevel's enums live in the unit's namespace: the button and toolbar units have bs... names
// of their own.
namespace ExtCtrls {
enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : uint8_t { bsLowered, bsRaised };
}  // namespace ExtCtrls

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    const char* ClassName() const override { return "TBevel"; }
    ExtCtrls::TBevelShape Shape() const { return FShape; }
    void SetShape(ExtCtrls::TBevelShape Value);
    ExtCtrls::TBevelStyle Style() const { return FStyle; }
    void SetStyle(ExtCtrls::TBevelStyle Value);

protected:
    void Paint() override;

private:
    ExtCtrls::TBevelShape FShape = ExtCtrls::bsBox;
    ExtCtrls::TBevelStyle FStyle = ExtCtrls::bsLowered;
};
