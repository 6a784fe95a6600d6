// TStyToolBarContainer: a windowed control on a toolbar that groups other controls under a thin
// frame with an optional caption, drawn over the toolbar's own background. Loaded into a
// toolbar, it takes its frame look from the toolbar's styler (ParentStyler), passes the
// toolbar's styling on to its glow buttons and hooks them into the toolbar's arrow-key
// navigation.
#pragma once

#include "ui/WinControl.h"

#include <memory>
#include <string>

class TGradientBackground;
class TStyCustomToolBar;
class TStyHintInfo;

class TStyToolBarContainer : public TCustomControl {
public:
    explicit TStyToolBarContainer(TComponent* AOwner);
    ~TStyToolBarContainer() override;
    const char* ClassName() const override { return "TStyToolBarContainer"; }

    // The toolbar the container was loaded into; null for one made in code.
    TStyCustomToolBar* StyToolBar() const { return FStyToolBar; }
    // Links the container's toolbar controls to ToolBar and its glow buttons to ToolBar's
    // keyboard navigation, then repaints. The same toolbar again does nothing.
    void SetStyToolBar(TStyCustomToolBar* ToolBar);
    // Glow buttons take the toolbar styler's glow appearance, styled children its preset.
    void UpdateChildStyles();

    // The container's own caption (the inherited Caption is not drawn); always repaints.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Copied into the owned gradient; its Color is the control's plain background colour.
    TGradientBackground* Color() const { return FColor.get(); }
    void SetColor(TGradientBackground* Value);
    TStyHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(TStyHintInfo* Value);
    // The frame's own colour (clNone: no frame and no caption) and etched look.
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    bool Line3D() const { return FLine3D; }
    void SetLine3D(bool Value);
    // Take LineColor and Line3D from the toolbar's styler instead.
    bool ParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    int Margin() const { return FMargin; }

protected:
    void Loaded() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    void ColorChanged();
    // The glow button's arrow keys go to the toolbar's navigation.
    void HookNavigation(TControl* Control);

    TStyCustomToolBar* FStyToolBar = nullptr;
    bool FParentStyler = true;
    bool FLine3D = true;
    std::string FCaption;
    TColor FLineColor = clBtnShadow;
    std::unique_ptr<TGradientBackground> FColor;
    int FMargin = 2;
    std::unique_ptr<TStyHintInfo> FOfficeHint;
};
