/*
 * Lets the user choose a paint effect or a transition and watch it on the preview. Effects are
 * numbers grouped in ranges, so the dialog splits a number into family and variant for its rows
 * and joins them again after OK. A transition's fill likewise packs into one number that stands
 * for a pattern or a gradient. Both dialogs share RunEffectDialog, which gives RunValuesDialog no
 * page function, so only the component's values change and never the page.
 */
#include "imaging/PixDlgEffect.h"

#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixEffectShape.h"
#include "platform/pix/PixTransitionFill.h"

#include <algorithm>

namespace PixDlgEffectImpl {

enum : uint32_t { idGetEffect = 9, idGetTransition };

// Pairs with EffectRanges by position. The assertion below compares only the counts, so a new
// range needs its name at the same index.
const char* const EffectFamilyNames[] = {"None",   "Wipe",  "Push",    "Blinds", "Checkerboard", "Dissolve",
                                   "Circle", "Rectangle", "Spiral", "Roll", "Fan",          "Diamond",
                                   "SplitEffect",  "Comb",  "Random bars", "Box grid"};
static_assert(std::size(EffectFamilyNames) == EffectRanges.size());

TPixDlgChoices EffectFamilies() {
    TPixDlgChoices C;
    for (size_t I = 0; I < EffectRanges.size(); ++I) C.push_back({EffectFamilyNames[I], static_cast<int32_t>(I)});
    return C;
}

// The upper limit of the Variant row, which serves all families at once. Families with fewer
// variants rely on the clamp in EffectOfVariant.
int32_t LargestEffectVariant() {
    int32_t Max = 0;
    for (const TEffectRange& R : EffectRanges) Max = std::max(Max, R.Last - R.First);
    return Max;
}

// The effect number of a family's variant (clamped to the family's range).
int32_t EffectOfVariant(int32_t Family, int32_t Variant) {
    const TEffectRange& R = EffectRanges.at(static_cast<size_t>(std::clamp(Family, 0, static_cast<int32_t>(EffectRanges.size()) - 1)));
    // For a range of 10 to 15, variant 2 gives 12 and variant 9 is held at 15.
    return R.First + std::clamp(Variant, 0, R.Last - R.First);
}

// The family index and variant of an effect number (the first family for an unknown number).
void SplitEffect(int32_t Effect, int32_t& Family, int32_t& Variant) {
    // A number outside all ranges keeps these zeros, so EffectOfVariant later turns it into the
    // first effect of the first family.
    Family = 0;
    Variant = 0;
    for (size_t I = 0; I < EffectRanges.size(); ++I)
        if (Effect >= EffectRanges[I].First && Effect <= EffectRanges[I].Last) {
            Family = static_cast<int32_t>(I);
            // Variants count from 0, the inverse of EffectOfVariant: 12 in a range of 10 to 15 is
            // variant 2.
            Variant = Effect - EffectRanges[I].First;
        }
}

TPixDlgChoices GradientChoices() {
    const char* const Kinds[] = {"Linear", "Cylinder", "Circle", "Rectangle", "Corner circle"};
    TPixDlgChoices C;
    // A style number is 1000 for each kind plus a variant from 0: Kind 1 with N 2 gives 2002,
    // shown as "Cylinder 3". The inner loop ends at the first style the engine rejects, so valid
    // styles must follow each other without a gap.
    for (uint32_t Kind = 0; Kind < 5; ++Kind)
        for (uint32_t N = 0; Pix_EfxIsValidGradientStyle(1000 * (Kind + 1) + N); ++N)
            C.push_back({std::string(Kinds[Kind]) + " " + std::to_string(N + 1), static_cast<int32_t>(1000 * (Kind + 1) + N)});
    return C;
}

const TPixDlgChoices PatternChoices = {{"Solid", 0},          {"Transparent", 1}, {"Horizontal lines", 2},
                                 {"Vertical lines", 3}, {"Down diagonals", 4}, {"Up diagonals", 5},
                                 {"Cross", 6},          {"Diagonal cross", 7}};
const TPixDlgChoices FillStyleChoices = {{"None", 0}, {"Gradient", 1}, {"Pattern", 2}};

// The rows of the effect values, first in both dialogs' value lists.
enum TEffectRow { erFamily, erVariant, erGrain, erDelay, erPasses, erEffectRows };
// The transition's rows after them.
enum TTransitionRow { trStyle = erEffectRows, trGradient, trPattern, trColor1, trColor2, trSteps };

// Shows the values on the preview control; repainting it runs the effect.
void ShowEffectOnPreview(TPixImage& P, const TPixDlgValues& V, bool Transition) {
    const int32_t Effect = EffectOfVariant(V[erFamily], V[erVariant]);
    P.SetEffectGrain(static_cast<uint32_t>(V[erGrain]));
    P.SetEffectDelay(static_cast<uint32_t>(V[erDelay]));
    P.SetPaintMaxPasses(static_cast<uint32_t>(V[erPasses]));
    // The tr rows exist only in the transition dialog. In the other one the same positions hold
    // the effect option and what follows it, so they must not be read there.
    if (!Transition) {
        P.SetPaintEffect(Effect);
    } else {
        P.SetPaintEffect(1000);
        // In a transition the chosen effect goes here, while the paint effect gets the fixed 1000.
        P.SetTransitionEffect(Effect);
        P.SetTransitionStyle(static_cast<TTransitionStyle>(V[trStyle]));
        P.SetGradientStyle(static_cast<uint32_t>(V[trGradient]));
        P.SetPatternStyle(static_cast<TPatternStyle>(V[trPattern]));
        // The two colour rows serve both fills: the first is the gradient's start and the
        // pattern's background, the second the gradient's end and the pattern's foreground.
        P.SetGradientStartColor(V[trColor1]);
        P.SetGradientEndColor(V[trColor2]);
        P.SetPatternBackColor(V[trColor1]);
        P.SetPatternForeColor(V[trColor2]);
        P.SetGradientSteps(static_cast<uint32_t>(V[trSteps]));
    }
    P.Invalidate();
}

}  // namespace PixDlgEffectImpl

using namespace PixDlgEffectImpl;

// Packs the fill into one number: a gradient keeps its style number, a pattern its 0 to 7, and
// anything else becomes 0.
int32_t PixTransitionNumber(int32_t Style, int32_t Gradient, int32_t Pattern) {
    switch (Style) {
        case 1: return Gradient;
        case 2: return Pattern >= 1 && Pattern <= 7 ? Pattern : 0;
        default: return 0;
    }
}

// Only the value belonging to the detected style is written; the other keeps what the caller had.
// Number 2002 gives style 1 with gradient 2002, and 5 gives style 2 with pattern 5. Style 0 packs
// to 0 and so comes back as style 2 with pattern 0.
void PixTransitionFromNumber(int32_t Number, int32_t& Style, int32_t& Gradient, int32_t& Pattern) {
    if (Number >= 0 && Number <= 7) {
        Style = 2;
        Pattern = Number;
    } else {
        Style = 1;
        Gradient = Number;
    }
}

void TPixDlgEffect::ThrowError(const std::string& Message) const { throw EPixDlgEffectError(Message); }

int32_t TPixDlgEffect::RunEffectDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                                       bool Transition) {
    int32_t Family, Variant;
    // The rows edit Family and Variant, not EffectNumber, so a cancel leaves the effect as it was.
    SplitEffect(EffectNumber, Family, Variant);
    std::vector<TPixDlgField> Fields = {ChoiceField("Effect", Family, EffectFamilies()),
                                        NumberField("Variant", Variant, 0, LargestEffectVariant()),
                                        NumberField("Grain", EffectGrain, 1, 256),
                                        NumberField("Delay (ms)", EffectDelay, 0, 1000),
                                        NumberField("Passes", EffectMaxPasses, 1, 64)};
    // The transition dialog returns one number; the style follows from it after OK.
    int32_t Style = std::clamp(TransitionStyle, 0, 2);
    // A stored number that the list does not offer is replaced for the start of the dialog: an
    // invalid gradient by 1000, a pattern of 9 by 0.
    int32_t Gradient = Pix_EfxIsValidGradientStyle(static_cast<uint32_t>(GradientNumber)) ? GradientNumber : 1000;
    int32_t Pattern = PatternNumber >= 0 && PatternNumber <= 7 ? PatternNumber : 0;
    if (Transition) {
        // These rows must be pushed in the order of TTransitionRow, straight after the five effect
        // rows, because the preview reads them by position. Further rows may only follow them.
        Fields.push_back(ChoiceField("Fill", Style, FillStyleChoices));
        Fields.push_back(ChoiceField("Gradient", Gradient, GradientChoices()));
        Fields.push_back(ChoiceField("Pattern", Pattern, PatternChoices));
        Fields.push_back(ColorField("First colour", TransitionColor1));
        Fields.push_back(ColorField("Second colour", TransitionColor2));
        Fields.push_back(NumberField("Gradient steps", TransitionSteps, 2, 265));
    }
    // Values the engine's effects keep for their own use, offered as they are.
    Fields.push_back(CheckField("Effect option", EffectOption));
    Fields.push_back(ColorField("Effect colour", EffectColor));
    Fields.push_back(NumberField("Effect value 1", EffectValue1, 0, 255));
    Fields.push_back(NumberField("Effect value 2", EffectValue2, 0, 255));
    // The empty Process means that PIX_DLG_CHANGE_PAGE has no effect here. The preview is driven
    // by OnValuesChange instead.
    const int32_t Code = RunValuesDialog(Operation, DialogID, Caption, Fields, {}, [Transition](TPixDlgForm& Form) {
        // The effect reveals the picture over black.
        Form.Preview->SetBackColor(clBlack);
        Form.Preview->SetBackErase(true);
        Form.OnValuesChange = [Transition](TPixDlgForm* F) { ShowEffectOnPreview(*F->Preview, F->Values(), Transition); };
    });
    if (Code != PIX_DLG_OK) return Code;
    // The Variant row allows the largest variant of any family, so the number is clamped to the
    // chosen family here, just as the preview showed it.
    EffectNumber = EffectOfVariant(Family, Variant);
    if (Transition) PixTransitionFromNumber(PixTransitionNumber(Style, Gradient, Pattern), TransitionStyle,
                                            GradientNumber, PatternNumber);
    return Code;
}

int32_t TPixDlgEffect::ShowGetEffectDlg(HWND) {
    return RunEffectDialog("ShowGetEffectDlg", idGetEffect, "Paint Effect", false);
}

int32_t TPixDlgEffect::ShowGetTransitionDlg(HWND) {
    return RunEffectDialog("ShowGetTransitionDlg", idGetTransition, "Transition", true);
}
