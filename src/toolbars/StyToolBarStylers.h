// TStyToolBarOfficeStyler: the styler that forms place. It adds to the base styler the Style
// property with its eleven colour presets, the optional adaptation to the desktop's colour
// scheme and the component-style interface.
#pragma once

#include "styled/StyleIF.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/WinControl.h"

namespace StyToolBar {

// The styles, in the order of the component-style interface's preset numbers.
enum TToolBarStyle : uint8_t {
    bsOffice2003Blue,
    bsOffice2003Silver,
    bsOffice2003Olive,
    bsOffice2003Classic,
    bsOffice2007Luna,
    bsOffice2007Obsidian,
    bsWindowsXP,
    bsWhidbeyStyle,
    bsCustom,
    bsOffice2007Silver,
    bsOfficeXP,
};

}  // namespace StyToolBar

// A window that draws nothing and tells OnThemeChange when the desktop's theme changes.
class TNotifierWindow : public TWinControl {
public:
    explicit TNotifierWindow(TComponent* AOwner) : TWinControl(AOwner) {}
    const char* ClassName() const override { return "TNotifierWindow"; }
    TNotifyEvent OnThemeChange;

protected:
    void WndProc(TMessage& Message) override;
};

class TStyToolBarOfficeStyler : public TCustomStyToolBarStyler, public IStyledComponent {
public:
    // Watches theme changes through a notifier window placed on the first windowed control of
    // the owner chain, and starts with the full Office 2003 blue look.
    explicit TStyToolBarOfficeStyler(TComponent* AOwner);
    const char* ClassName() const override { return "TStyToolBarOfficeStyler"; }

    StyToolBar::TToolBarStyle Style() const { return FStyle; }
    // Applies the style's preset unless it is the style already held; ends with a sckColors
    // broadcast.
    void SetStyle(StyToolBar::TToolBarStyle Value);
    // Sets Style to the preset of that number.
    void ApplyStyle(TStylePreset Style) override;
    // With AutoThemeAdapt, takes the style of the desktop's colour scheme: blue, olive and
    // silver schemes give the Office 2003 style of that colour, anything else the classic one.
    void ThemeChanged(TObject* Sender);

    TNotifierWindow* NotifierWindow() const { return FNotifierWindow; }

protected:
    void Loaded() override;

private:
    void ApplyPreset(StyToolBar::TToolBarStyle Value);

    TNotifierWindow* FNotifierWindow = nullptr;
    StyToolBar::TToolBarStyle FStyle = StyToolBar::bsOffice2003Blue;
};
