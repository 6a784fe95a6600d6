// TPageControl and TTabSheet: a set of pages with tabs along the top, painted by the control.
// Only the active page shows; clicking a tab (or setting ActivePage) switches pages, asking
// OnChanging first and telling OnChange after; the sheets' OnShow and OnHide fire as they
// appear and disappear.
#pragma once

#include "ui/ComCtrlsTabControl.h"
#include "ui/WinControl.h"

#include <vector>

class TPageControl;

class TTabSheet : public TCustomControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    const char* ClassName() const override { return "TTabSheet"; }
    TPageControl* PageControl() const { return FPageControl; }
    // Moves the sheet into APageControl (last page) or out of any (null).
    void SetPageControl(TPageControl* APageControl);
    // The position among the page control's pages, or -1.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // A sheet without a visible tab cannot become active by a click.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // The index among the visible tabs, or -1.
    int TabIndex() const;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void SetTextValue(const std::string& Value) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

class TPageControl : public TCustomControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    const char* ClassName() const override { return "TPageControl"; }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows Page (one of this control's, or null for none) and hides the one before; fires
    // no OnChanging/OnChange (those are for the user's changes).
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    void SetActivePageIndex(int Value);
    // The next (or previous) page with a visible tab after the active one, wrapping around.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // As a user's change: OnChanging, then the switch, then OnChange.
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
    // The tab rectangle of a page with a visible tab (client coordinates; empty otherwise).
    TRect TabRect(int PageIndex);
    // The page whose tab is at the client point, or null.
    TTabSheet* PageAtTab(TPoint P);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    // A user's switch to Page: OnChanging may refuse.
    void ChangeActivePage(TTabSheet* Page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    int FTabHeight = 20;
};
