// TStyCustomToolBarControl: the base of the windowless controls a toolbar holds (buttons and
// separators): the link to the owning toolbar and that toolbar's dock position.
// TStyToolBarSeparator: the etched divider between groups of toolbar controls.
#pragma once

#include "toolbars/StyDockAlign.h"
#include "ui/Control.h"

class TStyCustomToolBar;

class TStyCustomToolBarControl : public TGraphicControl {
public:
    explicit TStyCustomToolBarControl(TComponent* AOwner);
    const char* ClassName() const override { return "TStyCustomToolBarControl"; }

    TStyCustomToolBar* StyToolBar() const { return FStyToolBar; }
    // Moves the control to Value (null: off any toolbar): the old toolbar lets it go, Value
    // becomes its parent and takes it in. Raises "StyToolBar not set" when Value did not link it.
    virtual void SetStyToolBar(TStyCustomToolBar* Value);
    TDockAlign Position() const { return FPosition; }
    // A new dock position: the control measures itself again and repaints.
    void SetPosition(TDockAlign Value);

protected:
    bool IsHorizontal() const { return IsHorizontalDock(FPosition); }

    TStyCustomToolBar* FStyToolBar = nullptr;
    TDockAlign FPosition = daTop;

private:
    // The toolbar's own bookkeeping links and unlinks its controls.
    friend class TStyCustomToolBar;
    friend class TStyToolBarContainer;
};

enum TStySeparatorStyle : uint8_t { ssOffice2003, ssBlank };

class TStyToolBarSeparator : public TStyCustomToolBarControl {
public:
    explicit TStyToolBarSeparator(TComponent* AOwner);
    const char* ClassName() const override { return "TStyToolBarSeparator"; }

    TStySeparatorStyle SeparatorStyle() const { return FSeparatorStyle; }
    void SetSeparatorStyle(TStySeparatorStyle Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    // Copies SeparatorStyle and LineColor from another separator.
    void Assign(TPersistent* Source) override;
    // 10 pixels along the toolbar and, on a toolbar, 4 less than its thickness across.
    void AdjustSize() override;

protected:
    void Paint() override;

private:
    TStySeparatorStyle FSeparatorStyle = ssOffice2003;
    TColor FLineColor = clBtnShadow;
};
