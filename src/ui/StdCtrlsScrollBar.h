// TScrollBar: a stand-alone scroll bar over a QScrollBar. Position stays within Min..Max
// (Max - PageSize + 1 with a page); every change of Position fires OnChange, and the user's
// scrolling fires OnScroll first, which may change the position it leads to.
#pragma once

#include "ui/ScrollingWinControl.h"
#include "ui/StdCtrlsHost.h"

class QScrollBar;

enum TScrollCode : uint8_t {
    scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TQtControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;
    const char* ClassName() const override { return "TScrollBar"; }

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int Position() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    // Sets all three at once; raises EInvalidOperation when AMax < AMin. The position is
    // clamped to the range.
    void SetParams(int APosition, int AMin, int AMax);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    // The size of the thumb in position units (0: a plain thumb).
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    QWidget* MakeWidget() override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

private:
    int MaxPosition() const;
    void PushToWidget();
    void WidgetAction(int Action);
    TScrollBarKind FKind = sbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FSmallChange = 1;
    int FLargeChange = 1;
    int FPageSize = 0;
};
