// TGlowButtonAppearance: the colours and gradient kinds of a glow button's five visual states
// and its system-font option, with the colour presets of the component-style interface.
#pragma once

#include "styled/StyTrackBarOptions.h"
#include "styled/StyleIF.h"
#include "ui/GraphicsColors.h"
#include "ui/Persistent.h"

#include <array>
#include <functional>

// The GDI+ gradient kinds are the track bar's.
using StyTrackBar::TGDIPGradient;
using StyTrackBar::ggRadial;
using StyTrackBar::ggVertical;
using StyTrackBar::ggDiagonalForward;
using StyTrackBar::ggDiagonalBackward;

// The visual states, in the order the appearance keeps them.
enum TGlowVisualState : uint8_t { gvNormal, gvHot, gvDown, gvChecked, gvDisabled };

// The colours of one visual state: upper half, lower (mirror) half, border, gradient kinds.
struct TGlowColorSet {
    TColor Color = clNone;
    TColor ColorTo = clNone;
    TColor ColorMirror = clNone;
    TColor ColorMirrorTo = clNone;
    TColor BorderColor = clNone;
    TGDIPGradient Gradient = ggRadial;
    TGDIPGradient GradientMirror = ggRadial;
    bool operator==(const TGlowColorSet&) const = default;
};

class TGlowButtonAppearance : public TPersistent {
public:
    TGlowButtonAppearance();
    const char* ClassName() const override { return "TGlowButtonAppearance"; }

    // Copies every colour and gradient kind of another appearance, then SystemFont through its
    // writer; any other source fails as the framework's default assignment does.
    void Assign(TPersistent* Source) override;

    // Sets the colours to a preset by ordinal; disabled colours are never changed, and ordinals
    // without a preset (8 custom, 10 Office XP, any other) change nothing.
    void ApplyPreset(TStylePreset Style);

    const TGlowColorSet& Set(TGlowVisualState State) const { return FSets[State]; }
    TGlowColorSet& Set(TGlowVisualState State) { return FSets[State]; }

    // The published properties: plain stored values, seen at the owner's next repaint.
#define GLOW_PROPERTY(Name, State, Field, Type)                                \
    Type Name() const { return FSets[State].Field; }                           \
    void Set##Name(Type Value) { FSets[State].Field = Value; }
#define GLOW_STATE(Suffix, State)                                              \
    GLOW_PROPERTY(Color##Suffix, State, Color, TColor)                         \
    GLOW_PROPERTY(Color##Suffix##To, State, ColorTo, TColor)                   \
    GLOW_PROPERTY(ColorMirror##Suffix, State, ColorMirror, TColor)             \
    GLOW_PROPERTY(ColorMirror##Suffix##To, State, ColorMirrorTo, TColor)       \
    GLOW_PROPERTY(BorderColor##Suffix, State, BorderColor, TColor)             \
    GLOW_PROPERTY(Gradient##Suffix, State, Gradient, TGDIPGradient)            \
    GLOW_PROPERTY(GradientMirror##Suffix, State, GradientMirror, TGDIPGradient)
    GLOW_STATE(, gvNormal)
    GLOW_STATE(Hot, gvHot)
    GLOW_STATE(Down, gvDown)
    GLOW_STATE(Checked, gvChecked)
    GLOW_STATE(Disabled, gvDisabled)
#undef GLOW_STATE
#undef GLOW_PROPERTY

    bool SystemFont() const { return FSystemFont; }
    // Calls OnChange when the value changes.
    void SetSystemFont(bool Value);

    // The owner's change handler.
    std::function<void(TObject* Sender)> OnChange;

private:
    std::array<TGlowColorSet, 5> FSets;
    bool FSystemFont = true;
};
