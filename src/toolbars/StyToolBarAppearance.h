// The styler's appearance groups: the caption bar of toolbars (TCaptionAppearance) and the
// colours of the tab, page, group, pager-caption and quick-access settings, which are held,
// copied, filled by the presets and announced to the styler's receivers. Writers store a
// different value and report it through OnChange unless said otherwise.
#pragma once

#include "styled/StyGlowAppearance.h"
#include "toolbars/StyGradientBackground.h"
#include "ui/GraphicsObjects.h"

#include <initializer_list>
#include <memory>

// The shared pattern: an owner-set OnChange and change-reporting writers.
class TAppearanceGroup : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    template <class T> void SetValue(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
};

// A new font for an appearance: the system face, size 8, no style.
std::unique_ptr<TFont> NewSystemFont();
// The system-font writer of the appearances and the styler: a different value is stored, and
// True gives each font the system face. Reports nothing.
void WriteSystemFont(bool& Flag, bool Value, std::initializer_list<TFont*> Fonts);

class TCaptionAppearance : public TAppearanceGroup {
public:
    const char* ClassName() const override { return "TCaptionAppearance"; }
    // From another caption appearance: the hot end and hot text colours through their writers,
    // the others silently; any other source raises EConvertError.
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(TColor, CaptionTextColorHot, clWhite)
    STY_PROPERTY(TColor, CaptionTextColor, clWhite)
    STY_PROPERTY(TColor, CaptionBorderColorHot, clNone)
    STY_PROPERTY(TColor, CaptionColorHot, clNone)
    STY_PROPERTY(TColor, CaptionColorTo, clNone)
    STY_PROPERTY(TColor, CaptionColor, clGray)
    STY_PROPERTY(TColor, CaptionColorHotTo, clNone)
    STY_PROPERTY(TColor, CaptionBorderColor, clNone)
};

class TToolBarAppearance : public TAppearanceGroup {
public:
    TToolBarAppearance();
    const char* ClassName() const override { return "TToolBarAppearance"; }
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(TColor, BorderColorHot, clNone)
    STY_PROPERTY(TColor, BorderColor, clNone)
public:
    // The two gradients report nothing; their writers copy into them.
    TGradientBackground* Color() const { return FColor.get(); }
    void SetColor(TGradientBackground* Value) { FColor->Assign(Value); }
    TGradientBackground* ColorHot() const { return FColorHot.get(); }
    void SetColorHot(TGradientBackground* Value) { FColorHot->Assign(Value); }

private:
    std::unique_ptr<TGradientBackground> FColor = std::make_unique<TGradientBackground>();
    std::unique_ptr<TGradientBackground> FColorHot = std::make_unique<TGradientBackground>();
};

class TVistaBackground : public TAppearanceGroup {
public:
    const char* ClassName() const override { return "TVistaBackground"; }
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(int32_t, Steps, 64)
    STY_PROPERTY(TColor, Color, clWhite)
    STY_PROPERTY(TColor, ColorTo, clWhite)
    STY_PROPERTY(TColor, ColorMirror, clSilver)
    STY_PROPERTY(TColor, ColorMirrorTo, clWhite)
    STY_PROPERTY(TColor, BorderColor, clGray)
    STY_PROPERTY(TGDIPGradient, GradientMirror, ggVertical)
    STY_PROPERTY(TGDIPGradient, Gradient, ggVertical)
};

class TVistaTextBackground : public TVistaBackground {
public:
    const char* ClassName() const override { return "TVistaTextBackground"; }
    // The background part from any TVistaBackground (other sources raise before anything is
    // copied); the text colour and font from a TVistaTextBackground.
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(TColor, TextColor, clBlue)
public:
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) { WriteSystemFont(FSystemFont, Value, {FFont.get()}); }

private:
    std::unique_ptr<TFont> FFont = NewSystemFont();
    bool FSystemFont = true;
};

// The tab appearance's colours and gradients, a value copied whole (Assign copies every field,
// also one added later).
struct TTabValues {
    TColor BorderColor = clBtnFace;
    TColor BorderColorHot = clBlue;
    TColor Color = clBtnFace;
    TColor ColorTo = clWhite;
    TColor ColorHot = clYellow;
    TColor ColorHotTo = clNone;
    TColor ColorSelectedTo = clBtnFace;
    TColor BorderColorDisabled = clNone;
    TColor BorderColorSelected = clBtnFace;
    TColor ColorDisabled = clNone;
    TColor ColorDisabledTo = clNone;
    TColor ColorSelected = clWhite;
    TColor ColorMirror = clWhite;
    TColor ColorMirrorTo = clWhite;
    TColor ColorMirrorHot = clNone;
    TColor ColorMirrorHotTo = clNone;
    TGDIPGradient GradientMirror = ggVertical;
    TGDIPGradient GradientMirrorHot = ggVertical;
    TGDIPGradient Gradient = ggVertical;
    TGDIPGradient GradientHot = ggVertical;
    TColor ColorMirrorDisabledTo = clNone;
    TColor ColorMirrorDisabled = clNone;
    TColor ColorMirrorSelectedTo = clWhite;
    TColor ColorMirrorSelected = clWhite;
    TGDIPGradient GradientSelected = ggVertical;
    TGDIPGradient GradientDisabled = ggVertical;
    TGDIPGradient GradientMirrorSelected = ggVertical;
    TGDIPGradient GradientMirrorDisabled = ggVertical;
    TColor TextColorDisabled = clWhite;
    TColor TextColorSelected = clBlue;
    TColor TextColor = clBlue;
    TColor TextColorHot = clBlue;
    TColor BorderColorSelectedHot = clNone;
    TColor BorderColorDown = clNone;
};

class TCustomTabAppearance : public TAppearanceGroup {
public:
    TCustomTabAppearance();
    const char* ClassName() const override { return "TCustomTabAppearance"; }
    void Assign(TPersistent* Source) override;

    STY_VALUE_PROPERTY(TTabValues, BorderColor)
    STY_DIRECT_VALUE_PROPERTY(TTabValues, BorderColorHot)
    STY_VALUE_PROPERTY(TTabValues, Color)
    STY_VALUE_PROPERTY(TTabValues, ColorTo)
    STY_VALUE_PROPERTY(TTabValues, ColorHot)
    STY_VALUE_PROPERTY(TTabValues, ColorHotTo)
    STY_VALUE_PROPERTY(TTabValues, ColorSelectedTo)
    STY_VALUE_PROPERTY(TTabValues, BorderColorDisabled)
    STY_VALUE_PROPERTY(TTabValues, BorderColorSelected)
    STY_VALUE_PROPERTY(TTabValues, ColorDisabled)
    STY_VALUE_PROPERTY(TTabValues, ColorDisabledTo)
    STY_VALUE_PROPERTY(TTabValues, ColorSelected)
    STY_VALUE_PROPERTY(TTabValues, ColorMirror)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorTo)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorHot)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorHotTo)
    STY_VALUE_PROPERTY(TTabValues, GradientMirror)
    STY_VALUE_PROPERTY(TTabValues, GradientMirrorHot)
    STY_VALUE_PROPERTY(TTabValues, Gradient)
    STY_VALUE_PROPERTY(TTabValues, GradientHot)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorDisabledTo)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorDisabled)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorSelectedTo)
    STY_VALUE_PROPERTY(TTabValues, ColorMirrorSelected)
    STY_VALUE_PROPERTY(TTabValues, GradientSelected)
    STY_VALUE_PROPERTY(TTabValues, GradientDisabled)
    STY_VALUE_PROPERTY(TTabValues, GradientMirrorSelected)
    STY_VALUE_PROPERTY(TTabValues, GradientMirrorDisabled)
    STY_VALUE_PROPERTY(TTabValues, TextColorDisabled)
    STY_VALUE_PROPERTY(TTabValues, TextColorSelected)
    STY_VALUE_PROPERTY(TTabValues, TextColor)
    STY_VALUE_PROPERTY(TTabValues, TextColorHot)
    STY_VALUE_PROPERTY(TTabValues, BorderColorSelectedHot)
    STY_VALUE_PROPERTY(TTabValues, BorderColorDown)
public:
    // A change inside the background is reported as a change of the tab appearance; the
    // writer copies into it (which reports nothing).
    TGradientBackground* BackGround() const { return FBackGround.get(); }
    void SetBackGround(TGradientBackground* Value) { FBackGround->Assign(Value); }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) { WriteSystemFont(FSystemFont, Value, {FFont.get()}); }

private:
    TTabValues FValues;
    std::unique_ptr<TGradientBackground> FBackGround = std::make_unique<TGradientBackground>();
    std::unique_ptr<TFont> FFont = NewSystemFont();
    bool FSystemFont = true;
};

// The styler's tab appearance: the custom one with its background published.
class TTabAppearance : public TCustomTabAppearance {
public:
    const char* ClassName() const override { return "TTabAppearance"; }
};

class TGroupAppearance : public TAppearanceGroup {
public:
    // A change reported by any of the four sub-objects is reported as a change of the group.
    TGroupAppearance();
    const char* ClassName() const override { return "TGroupAppearance"; }
    // Copies the caption, page and tab sub-objects but not the toolbar appearance.
    void Assign(TPersistent* Source) override;

    STY_DIRECT_PROPERTY(int32_t, Steps, 64)
    STY_PROPERTY(TColor, Color, clWhite)
    STY_PROPERTY(TColor, ColorTo, clWhite)
    STY_PROPERTY(TColor, ColorMirror, clSilver)
    STY_PROPERTY(TColor, ColorMirrorTo, clWhite)
    STY_PROPERTY(TColor, BorderColor, 0xA3B8AC)
    STY_PROPERTY(TGDIPGradient, GradientMirror, ggVertical)
    STY_PROPERTY(TGDIPGradient, Gradient, ggVertical)
    STY_PROPERTY(TColor, TextColor, clBlue)
public:
    TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.get(); }
    void SetCaptionAppearance(TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
    TVistaBackground* PageAppearance() const { return FPageAppearance.get(); }
    void SetPageAppearance(TVistaBackground* Value) { FPageAppearance->Assign(Value); }
    TToolBarAppearance* ToolBarAppearance() const { return FToolBarAppearance.get(); }
    void SetToolBarAppearance(TToolBarAppearance* Value) { FToolBarAppearance->Assign(Value); }
    TCustomTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
    void SetTabAppearance(TCustomTabAppearance* Value) { FTabAppearance->Assign(Value); }
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool SystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) { WriteSystemFont(FSystemFont, Value, {FFont.get()}); }

private:
    std::unique_ptr<TCaptionAppearance> FCaptionAppearance = std::make_unique<TCaptionAppearance>();
    std::unique_ptr<TVistaBackground> FPageAppearance = std::make_unique<TVistaBackground>();
    std::unique_ptr<TToolBarAppearance> FToolBarAppearance = std::make_unique<TToolBarAppearance>();
    std::unique_ptr<TCustomTabAppearance> FTabAppearance = std::make_unique<TCustomTabAppearance>();
    std::unique_ptr<TFont> FFont = NewSystemFont();
    bool FSystemFont = true;
};

class TQATAppearance : public TAppearanceGroup {
public:
    const char* ClassName() const override { return "TQATAppearance"; }
    // Copies everything but Steps; the full-size end colour through its writer.
    void Assign(TPersistent* Source) override;

    STY_PROPERTY(TColor, FullSizeColorTo, 0xE3B28D)
    STY_PROPERTY(TColor, FullSizeColor, 0xE3B28D)
    STY_PROPERTY(TColor, FullSizeBorderColor, 0xC59F81)
    STY_PROPERTY(int32_t, Steps, 64)
    STY_PROPERTY(TColor, Color, clWhite)
    STY_PROPERTY(TColor, ColorTo, clSilver)
    STY_PROPERTY(TColor, BorderColor, clGray)
};

// The frame of toolbar containers.
class TContainerAppearance : public TAppearanceGroup {
public:
    const char* ClassName() const override { return "TContainerAppearance"; }
    // From another container appearance through the two writers, so each differing value
    // reports once; any other source raises EConvertError.
    void Assign(TPersistent* Source) override;

    // Draw the white lines that give the frame its etched look.
    STY_PROPERTY(bool, Line3D, true)
    // The frame lines; clNone hides frame and caption.
    STY_PROPERTY(TColor, LineColor, clBtnShadow)
};
