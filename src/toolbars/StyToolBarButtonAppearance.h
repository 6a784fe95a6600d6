// TButtonAppearance of the toolbar unit: the per-state colours, gradient directions and caption
// font of toolbar buttons. Every toolbar button has one, and so has every styler. A button's
// own Color, ColorTo, BorderColor and GradientDirection take no part in its painting (the
// normal look is transparent); they are stored and copied like the others.
#pragma once

#include "toolbars/StyToolBarAppearance.h"

class TButtonAppearance : public TAppearanceGroup {
public:
    const char* ClassName() const override { return "TButtonAppearance"; }
    // From another button appearance: every colour and GradientDirection, silently; the caption
    // font, SystemFont and the three per-state directions stay. Other sources are ignored.
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(TColor, ColorHot, 0xD2BDB6)
    STY_PROPERTY(TColor, ColorTo, clNone)
    STY_PROPERTY(TColor, Color, clNone)
    STY_PROPERTY(TColor, ColorHotTo, clNone)
    STY_PROPERTY(TColor, ColorDownTo, clNone)
    STY_PROPERTY(TColor, ColorDown, 0xB59285)
    // Plain fields: written without a report.
    STY_DIRECT_PROPERTY(TColor, BorderDownColor, 0x6A240A)
    STY_PROPERTY(TColor, BorderColor, clNone)
    STY_DIRECT_PROPERTY(TColor, BorderHotColor, 0x6A240A)
    STY_PROPERTY(StyToolBar::TGradientDirection, GradientDirection, StyToolBar::gdVertical)
    STY_PROPERTY(TColor, ColorChecked, 0xD8D5D4)
    STY_PROPERTY(TColor, ColorCheckedTo, clNone)
    STY_PROPERTY(TColor, CaptionTextColorChecked, clBlack)
    STY_PROPERTY(TColor, CaptionTextColor, clBlack)
    STY_PROPERTY(TColor, CaptionTextColorHot, clBlack)
    STY_PROPERTY(TColor, CaptionTextColorDown, clBlack)
    STY_PROPERTY(TColor, BorderCheckedColor, 0x6A240A)
    // Stored without a report.
    STY_DIRECT_PROPERTY(StyToolBar::TGradientDirection, GradientDirectionDown, StyToolBar::gdVertical)
    STY_DIRECT_PROPERTY(StyToolBar::TGradientDirection, GradientDirectionHot, StyToolBar::gdVertical)
    STY_DIRECT_PROPERTY(StyToolBar::TGradientDirection, GradientDirectionChecked, StyToolBar::gdVertical)
public:
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    // Copies the font and always reports.
    void SetCaptionFont(TFont* Value);
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) { WriteSystemFont(FSystemFont, Value, {FCaptionFont.get()}); }

private:
    std::unique_ptr<TFont> FCaptionFont = NewNamedFont();
    bool FSystemFont = true;

    static std::unique_ptr<TFont> NewNamedFont();
};
