// TCustomTabControl: a row of tabs along the top of a control, the base of page controls that
// paint their tabs themselves. The control lays the tabs out (each as wide as its text and its
// picture from Images, or TabWidth; TabHeight or the font's height), finds the tab under a point
// and switches on a click: CanChange (OnChanging) may refuse, Change (OnChange) follows. With
// OwnerDraw each tab is painted by DrawTab (OnDrawTab), else in the classic look. The area below
// the tabs is the client area its children share.
#pragma once

#include "ui/WinControl.h"

#include <functional>
#include <string>
#include <vector>

class TCustomImageList;
class TCustomTabControl;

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
    // The selected tab (-1: none); setting it fires no events and repaints the tab row.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);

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
    // The tab's rectangle in client coordinates (empty for an index out of range).
    TRect TabRect(int Index);
    // The tab at the client point, or -1.
    int IndexOfTabAt(int X, int Y);
    // The area below the tabs.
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
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int RowHeight();
    void TabsChanged();
    std::vector<std::string> FTabs;
    int FTabIndex = -1;
    TCustomImageList* FImages = nullptr;
    bool FOwnerDraw = false;
    int FTabHeight = 0;
    int FTabWidth = 0;
};
