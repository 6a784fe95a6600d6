// TStyPageControl and TStyTabSheet: a page control whose tab strip is painted by the control
// itself (per-tab colours and gradients, hover colours, three tab styles, background bitmaps,
// pictures, close buttons, an active-tab font and a coloured frame around the page). The
// platform tab control lays the tabs out on the side TabPosition names (in rows, or scrolled)
// and reports clicks; the page control keeps the ordered list of pages, shows the active one and
// asks OnCanChange before a switch.
//
// Index spaces: a page index counts all pages; a tab index counts only the pages whose tab is
// shown (a page's tab index is -1 when it has none).
#pragma once

#include "ui/ComCtrlsTabControl.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"
#include "ui/ImgList.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TStyPageControl;

namespace StyPages {

enum TGradientDirection { gdVertical, gdHorizontal };
enum TTabStyle { tsClassic, tsDotNet, tsDelphi };

}  // namespace StyPages

using TCanChangeEvent = std::function<void(TObject* Sender, int FromPage, int ToPage, bool& AllowChange)>;
using TCanCloseEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// The space kept around the tab pictures; OnChange tells the page control.
class TTabMargin : public TPersistent {
public:
    const char* ClassName() const override { return "TTabMargin"; }
    void Assign(TPersistent* Source) override;
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int Value);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value);

    TNotifyEvent OnChange;

private:
    void Changed();
    int FLeftMargin = 0;
    int FTopMargin = 0;
    int FRightMargin = 0;
};

class TStyTabSheet : public TCustomControl {
public:
    explicit TStyTabSheet(TComponent* AOwner);
    ~TStyTabSheet() override;
    const char* ClassName() const override { return "TStyTabSheet"; }

    TStyPageControl* PageControl() const { return FPageControl; }
    // Leaves the old control and joins APageControl as its last page (null: no control).
    void SetPageControl(TStyPageControl* APageControl);
    // The position in the page control's list (-1 without a control).
    int PageIndex() const;
    void SetPageIndex(int Value);
    int TabIndex() const;
    // The text the platform tab is sized from.
    std::string TabText() const;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    bool TabShowing() const { return FTabShowing; }
    bool TabEnable() const { return FTabEnable; }
    void SetTabEnable(bool Value);
    // The tab drawn in the highlight colours (the platform's tab highlight).
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool Value);
    bool ShowClose() const { return FShowClose; }
    void SetShowClose(bool Value);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor Value);
    TColor TabColor() const { return FTabColor; }
    void SetTabColor(TColor Value);
    TColor TabColorTo() const { return FTabColorTo; }
    void SetTabColorTo(TColor Value);
    StyPages::TGradientDirection TabGradientDirection() const { return FTabGradientDirection; }
    void SetTabGradientDirection(StyPages::TGradientDirection Value);
    StyPages::TGradientDirection HoverGradientDirection() const { return FHoverGradientDirection; }
    void SetHoverGradientDirection(StyPages::TGradientDirection Value) { FHoverGradientDirection = Value; }
    // The page's background runs from Color to ColorTo (clNone: a plain Color).
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCanCloseEvent OnCanClose;
    TNotifyEvent OnClose;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TStyPageControl;
    void UpdateTabShowing();
    void UpdateTabText();
    // Gives the platform tab the page's highlight.
    void SendHighlight();
    void RepaintControl();
    void DoShowing(bool Shown);
    TStyPageControl* FPageControl = nullptr;
    int FImageIndex = 0;
    bool FTabVisible = true;
    bool FTabShowing = false;
    bool FTabEnable = true;
    bool FHighlighted = false;
    bool FShowClose = false;
    TColor FTextColor = 0;
    TColor FTabColor = clNone;
    TColor FTabColorTo = clNone;
    StyPages::TGradientDirection FTabGradientDirection = StyPages::gdVertical;
    StyPages::TGradientDirection FHoverGradientDirection = StyPages::gdVertical;
    TColor FColorTo = clNone;
};

class TStyPageControl : public TCustomTabControl {
public:
    explicit TStyPageControl(TComponent* AOwner);
    ~TStyPageControl() override;
    const char* ClassName() const override { return "TStyPageControl"; }

    // ---- Pages ----
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TStyTabSheet* Pages(int Index) const;
    TStyTabSheet* ActivePage() const { return FActivePage; }
    // Makes Page (one of this control's) the active page and fires OnChange when it became
    // active; a page of another control is ignored; null leaves no page active.
    void SetActivePage(TStyTabSheet* Page);
    int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    // The next page with a shown tab after CurPage (before it when not GoForward), wrapping;
    // null when there is none other.
    TStyTabSheet* FindNextPage(TStyTabSheet* CurPage, bool GoForward) const;
    // The page of a tab index (null for none).
    TStyTabSheet* PageOfTab(int TabIndex) const;
    // Closes a page as its close button does: OnCanClose, OnClose, the next page, OnChange.
    void ClosePage(TStyTabSheet* Page);
    // The pages closed without being freed, with their names.
    const std::vector<std::pair<std::string, TStyTabSheet*>>& ClosedPages() const { return FClosedPages; }
    // Makes the page of the current tab index the active page (none for -1).
    virtual void UpdateActivePage();

    // ---- Look ----
    TFont* ActiveFont() const { return FActiveFont.get(); }
    void SetActiveFont(TFont* Value);
    TBitmap* CloseGlyph() const { return FCloseGlyph.get(); }
    void SetCloseGlyph(TBitmap* Value);
    TColor DefaultTextColor() const { return FDefaultTextColor; }
    void SetDefaultTextColor(TColor Value);
    TColor DefaultTabColor() const { return FDefaultTabColor; }
    void SetDefaultTabColor(TColor Value);
    TColor DefaultTabColorTo() const { return FDefaultTabColorTo; }
    void SetDefaultTabColorTo(TColor Value);
    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor Value);
    TColor ActiveColorTo() const { return FActiveColorTo; }
    void SetActiveColorTo(TColor Value);
    bool TabBorder3D() const { return FTabBorder3D; }
    void SetTabBorder3D(bool Value);
    TColor TabBorderColor() const { return FTabBorderColor; }
    void SetTabBorderColor(TColor Value);
    bool TabSheet3D() const { return FTabSheet3D; }
    void SetTabSheet3D(bool Value);
    TColor TabSheetBorderColor() const { return FTabSheetBorderColor; }
    void SetTabSheetBorderColor(TColor Value);
    TColor TabHoverColor() const { return FTabHoverColor; }
    void SetTabHoverColor(TColor Value) { FTabHoverColor = Value; }
    TColor TabHoverColorTo() const { return FTabHoverColorTo; }
    void SetTabHoverColorTo(TColor Value) { FTabHoverColorTo = Value; }
    TColor TabHoverBorder() const { return FTabHoverBorder; }
    void SetTabHoverBorder(TColor Value) { FTabHoverBorder = Value; }
    TColor TabBackGroundColor() const { return FTabBackGroundColor; }
    void SetTabBackGroundColor(TColor Value);
    TBitmap* TabBackGround() const { return FTabBackGround.get(); }
    void SetTabBackGround(TBitmap* Value);
    TBitmap* TabBackGroundActive() const { return FTabBackGroundActive.get(); }
    void SetTabBackGroundActive(TBitmap* Value);
    TTabMargin* TabMargin() const { return FTabMargin.get(); }
    void SetTabMargin(TTabMargin* Value) { FTabMargin->Assign(Value); }
    int TabOverlap() const { return FTabOverlap; }
    void SetTabOverlap(int Value);
    bool TabSplitLine() const { return FTabSplitLine; }
    void SetTabSplitLine(bool Value);
    bool RoundEdges() const { return FRoundEdges; }
    void SetRoundEdges(bool Value);
    StyPages::TTabStyle TabStyle() const { return FTabStyle; }
    void SetTabStyle(StyPages::TTabStyle Value);
    int LowerActive() const { return FLowerActive; }
    void SetLowerActive(int Value);
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    bool ShowFocus() const { return FShowFocus; }
    void SetShowFocus(bool Value) { FShowFocus = Value; }
    // The tab pictures (the platform tabs are sized from an internal list of their size).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The side of the tabs (the platform's); the sizing pictures follow it.
    void SetTabPosition(TTabPosition Value);
    // Whether controls may be docked onto the control; a close button of a dock site shows no
    // pressed look.
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }
    std::string Version() const { return "1.5.0.8"; }
    void SetVersion(const std::string&) {}

    // The tab strip, page frame and tabs on Canvas.
    void PaintTabs(TCanvas* Canvas);
    // The hovered tab as a page index (-1: none).
    int HoverTab() const { return FHoverTab; }

    TCanChangeEvent OnCanChange;
    // OnDrawTab (of the tab control) is called with the page index; it then paints the fill,
    // background, picture and caption, and the control the borders and close button.

protected:
    void Loaded() override;
    bool CanChange() override;
    void Change() override;
    int GetImageIndex(int TabIndex) override;
    // At least what the tab paints: its caption in the font it is painted in, past the close
    // button, picture and margins.
    int TabLength(int Index) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TStyTabSheet;
    enum TCloseLook { clkNormal, clkHot, clkPressed };
    void InsertPage(TStyTabSheet* Page);
    void RemovePage(TStyTabSheet* Page);
    // Shows Page and hides the active one; returns whether Page became active.
    bool ChangeActivePage(TStyTabSheet* Page);
    // ChangeActivePage with the tab index following the page.
    bool SelectPage(TStyTabSheet* Page);
    void ClearActivePage();
    // The veto of a change to the page with index Target.
    bool CanChangeTo(int Target);
    // A keyboard change to the next or previous page: veto, switch, OnChange.
    void SelectNextPageByKey(bool GoForward);
    bool FocusInside() const;
    void UpdateSizingImages();
    void UpdateTabTexts();
    // The blanks that widen the active tab for a bold or italic ActiveFont.
    std::string ActivePadding(const std::string& Text);
    // The close button box of the active page's tab (empty when it has none).
    TRect CloseButtonRect();
    void DrawCloseButton(TCanvas* Canvas, int X, int Y, TCloseLook Look);
    TCloseLook CloseLookOf(const TStyTabSheet* Sheet) const;
    // A tab's picture, caption and focus rectangle, the caption from (X, Y) (in the highlight
    // text colour when Lit).
    void PaintTabContent(TCanvas* Canvas, TStyTabSheet* Sheet, const TRect& R, int X, int Y, bool Active, bool Lit);
    // A tab background bitmap over the tab R, Before pixels before its start, at Top when the
    // tabs lie along the top or bottom.
    void DrawTabBackground(TCanvas* Canvas, TBitmap* Bitmap, const TRect& R, int Before, int Top);
    void InvalidateTabOf(int PageIndex);
    void InvalidateStrip();
    void FontChanged(TObject* Sender);

    std::vector<TStyTabSheet*> FPages;
    TStyTabSheet* FActivePage = nullptr;
    std::vector<std::pair<std::string, TStyTabSheet*>> FClosedPages;
    TCustomImageList* FSizingImages = nullptr;
    TCustomImageList* FImages = nullptr;
    int FHoverTab = -1;
    bool FCloseHot = false;
    // The page whose close button the left button went down on (null: none).
    TStyTabSheet* FCloseDown = nullptr;
    // The page under the mouse when a click asks for a change (-1: a keyboard change).
    int FMouseTarget = -1;
    bool FLoaded = false;
    bool FDockSite = false;

    std::unique_ptr<TFont> FActiveFont;
    std::unique_ptr<TBitmap> FCloseGlyph;
    std::unique_ptr<TBitmap> FTabBackGround;
    std::unique_ptr<TBitmap> FTabBackGroundActive;
    std::unique_ptr<TTabMargin> FTabMargin;
    TColor FDefaultTextColor = 0;
    TColor FDefaultTabColor = clBtnFace;
    TColor FDefaultTabColorTo = clNone;
    TColor FActiveColor = clBtnFace;
    TColor FActiveColorTo = clNone;
    bool FTabBorder3D = false;
    TColor FTabBorderColor = 0x808080;
    bool FTabSheet3D = false;
    TColor FTabSheetBorderColor = 0x808080;
    TColor FTabHoverColor = clNone;
    TColor FTabHoverColorTo = clNone;
    TColor FTabHoverBorder = clNone;
    TColor FTabBackGroundColor = clBtnFace;
    int FTabOverlap = 0;
    bool FTabSplitLine = false;
    bool FRoundEdges = false;
    StyPages::TTabStyle FTabStyle = StyPages::tsClassic;
    int FLowerActive = 2;
    bool FFreeOnClose = false;
    bool FShowFocus = false;
};
