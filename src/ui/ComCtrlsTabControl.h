// TCustomTabControl: tabs along one side of a control (TabPosition), the base of page controls
// that paint their tabs themselves. The control lays the tabs out (each as long as its text and
// its picture from Images, or TabWidth; TabHeight or the font's height across), finds the tab
// under a point and switches on a click: CanChange (OnChanging) may refuse, Change (OnChange)
// follows. Tabs that do not fit in one row either wrap into more rows (MultiLine; always on the
// left and right sides), the selected tab's row next to the page, or scroll with a pair of arrows
// at the row's end. With OwnerDraw each tab is painted by DrawTab (OnDrawTab), else in the classic
// look. The area inside the tabs is the client area its children share.
#pragma once

#include "ui/WinControl.h"

#include <cstdint>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TCustomImageList;
class TCustomTabControl;
class TUpDown;

enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent = std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

class TCustomTabControl : public TCustomControl {
public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;
    const char* ClassName() const override { return "TCustomTabControl"; }

    // ---- Tabs ----
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    const std::string& Tab(int Index) const;
    void InsertTab(int Index, const std::string& Text);
    void DeleteTab(int Index);
    void SetTab(int Index, const std::string& Text);
    void MoveTab(int CurIndex, int NewIndex);
    // The selected tab (-1: none); setting it fires no events, scrolls it into view and
    // repaints the tabs.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    // A tab drawn in the highlight colours.
    bool Highlighted(int Index) const;
    void SetHighlighted(int Index, bool Value);

    // ---- Look and layout ----
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    // Fixed tab sizes (0: from the text and the picture).
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    // Rows of wrapped tabs keep their natural lengths instead of filling the row.
    bool RaggedRight() const { return FRaggedRight; }
    void SetRaggedRight(bool Value);
    // Whether the tabs scroll (one row longer than the control), and the first tab in view.
    bool TabsScroll() { return Layout().Scrolls; }
    int FirstVisibleTab() const { return FFirstTab; }
    // The tab's rectangle in client coordinates (empty for an index out of range); a tab
    // scrolled out of view lies before the row's start.
    TRect TabRect(int Index);
    // Every tab's rectangle, laid out once.
    std::vector<TRect> TabRects() { return Layout().Rects; }
    // The band along the tabs' side that holds them, up to the page.
    TRect StripRect();
    // The tab at the client point, or -1.
    int IndexOfTabAt(int X, int Y);
    // The area inside the tabs.
    TRect DisplayRect();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;
    TTabGetImageEvent OnGetImageIndex;

protected:
    virtual bool CanChange();
    virtual void Change();
    // Paints one tab (OwnerDraw): OnDrawTab by default.
    virtual void DrawTab(int TabIndex, const TRect& Rect, bool Active);
    // The picture of a tab in Images: the tab's index, or what OnGetImageIndex says.
    virtual int GetImageIndex(int TabIndex);
    // A tab's length along its row: TabWidth, or its text and picture with their margins.
    virtual int TabLength(int Index);
    // The width of Text in Font, measured on a memory DC: measuring on the control's own canvas
    // would hold a DC on its window, and the window's surface keeps its size while a DC is open.
    static int TextWidthIn(TFont* Font, std::string_view Text);
    static int TextHeightIn(TFont* Font, std::string_view Text);
    void Paint() override;
    void Resize() override;
    void AdjustClientRect(TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TTab {
        std::string Text;
        bool Highlighted = false;
    };
    struct TLayout {
        std::vector<TRect> Rects;
        std::vector<int> Lengths;
        int Rows = 1;
        bool Scrolls = false;
        int MaxFirst = 0;  // the last first tab that still shows the row's end
        int Room = 0;      // the row's length for tabs
    };
    bool Vertical() const { return FTabPosition == tpLeft || FTabPosition == tpRight; }
    int RowHeight();
    TLayout Layout();
    // Shows, places and sets the scroll arrows and keeps the first tab in range; with
    // ShowSelected it scrolls the selected tab into view.
    void UpdateScroller(bool ShowSelected);
    void TabsChanged();
    std::vector<TTab> FTabs;
    int FTabIndex = -1;
    int FFirstTab = 0;
    TTabPosition FTabPosition = tpTop;
    bool FMultiLine = false;
    bool FRaggedRight = false;
    TUpDown* FScroller = nullptr;
    TCustomImageList* FImages = nullptr;
    bool FOwnerDraw = false;
    int FTabHeight = 0;
    int FTabWidth = 0;
};
