// TSplitter: a bar between an aligned control and the rest of its parent; dragging it resizes
// that control (live with rsUpdate, on release with the other styles, which draw no line
// while dragging), never below MinSize for
// either side. OnCanResize may change or refuse a size; OnMoved fires after a resize.
#pragma once

#include "ui/Control.h"

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
using TSplitterCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner);
    const char* ClassName() const override { return "TSplitter"; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value > 0 ? Value : 1; }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
    // The control the splitter resizes: the one aligned to the same side, next to it.
    TControl* FindControl() const;

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int NewSizeFor(int X, int Y) const;
    void ApplySize(int NewSize);
    bool FBeveled = false;
    int FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    TControl* FControl = nullptr;  // the control being resized during a drag
    TPoint FDownPos{};
    int FStartSize = 0;
};
