// TScrollingWinControl: a windowed control whose children can be scrolled, with a horizontal
// and a vertical scroll bar shown when the content is larger than the client area.
#pragma once

#include "ui/WinControl.h"

class QScrollBar;
class TScrollingWinControl;

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// One scroll bar of a scrolling control. Range is the content size in pixels; the bar shows
// when Visible and Range exceeds the client extent; Position is the scrolled-away amount.
class TControlScrollBar : public TPersistent {
public:
    TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind) : FControl(AControl), FKind(AKind) {}
    const char* ClassName() const override { return "TControlScrollBar"; }
    TScrollBarKind Kind() const { return FKind; }
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Range() const { return FRange; }
    void SetRange(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value > 0 ? Value : 1; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Whether the bar is shown now.
    bool IsScrollBarVisible() const;
    // The largest Position.
    int MaxPosition() const;
    void Assign(TPersistent* Source) override;

private:
    friend class TScrollingWinControl;
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FPosition = 0;
    int FRange = 0;
    int FIncrement = 8;
    bool FVisible = true;
};

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;
    const char* ClassName() const override { return "TScrollingWinControl"; }

    TControlScrollBar& HorzScrollBar() { return FHorzScrollBar; }
    TControlScrollBar& VertScrollBar() { return FVertScrollBar; }
    // With AutoScroll the ranges follow the extent of the children.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    // Moves every child by DeltaX, DeltaY and scrolls the window's pixels.
    void ScrollBy(int DeltaX, int DeltaY);
    // Scrolls so that Control is inside the client area.
    void ScrollInView(TControl* AControl);
    TRect ClientRect() const override;
    void Dispatch(TMessage& Message) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CreateWnd() override;
    void BoundsChanged() override;
    // Recomputes the ranges (AutoScroll) and shows or hides the bars.
    void UpdateScrollBars();

private:
    friend class TControlScrollBar;
    void ScrollBarMoved(TScrollBarKind Kind, int NewPosition);
    void PlaceScrollBars();
    TControlScrollBar FHorzScrollBar{this, sbHorizontal};
    TControlScrollBar FVertScrollBar{this, sbVertical};
    bool FAutoScroll = true;
    bool FUpdatingScrollBars = false;
    QScrollBar* FQtBars[2] = {nullptr, nullptr};
};
