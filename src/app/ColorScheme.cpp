/*
 * Spreads the colours and options held in TGlobals over a form's controls, which are looked up by
 * name. ApplyRoles does the part common to all forms: ApplyColors calls it with the main colours
 * and a fixed set of names, ApplyDialogColors with the SelWindow colours and the names the dialog
 * passes. ApplyColors then goes on to the stylers, page control, panels and picture controls that
 * only the main form has. SetThumbSize is separate and turns centimetres into pixels through
 * ThumbPixels.
 */
#include "app/ColorScheme.h"

#include "app/Globals.h"
#include "imaging/PixImgList.h"
#include "imaging/PixMain.h"
#include "imaging/PixThumb.h"
#include "rtl/Math.h"
#include "styled/StyMenus.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/ComCtrlsListView.h"
#include "ui/Form.h"
#include "ui/GraphicsObjects.h"
#include "ui/OcxGradient.h"

#include <limits>

namespace {

using TNames = std::vector<const char*>;

// The main form's controls by the part of the scheme they take.
const TColorRoles& MainFormRoles() {
    // Built once, at the first call. A control may stand under several roles, as each sets
    // different properties: Label4 takes its wash from Washes and its type style from Bold.
    static const TColorRoles Roles{
        .Washes = {"Frame4", "Frame5", "Frame5a", "Frame6", "Frame7", "Frame8", "Label4", "Label5", "Label6",
                   "Label7", "Label8", "Label9", "Label10", "Label11", "Label12", "ORLabel1", "ORLabel2",
                   "ORLabel3", "ORLabel4", "DSLabel1", "DSLabel2", "DSLabel3", "DSLabel4"},
        .Lists = {"NavShList1", "NavShTree1", "NavShCombo1", "CMBFILTER", "TreeView1", "TreeView2", "TreeView3",
                  "CMBCNVTYPE", "CMBCNVBIT"},
        .ShellLists = {"NavShList1"},
        .Entries = {"ORText1", "ORText2", "ORText3", "DSText1"},
        .Buttons = {"TFindBtn", "TFindNextBtn", "TOpenBtn", "TSaveBtn", "TPrintFile", "TEMailBtn", "TCloseBtn",
                    "SlidePaintBtn", "SlideTranBtn", "ORNewBtn", "ORSaveBtn", "ORHelpBtn", "DSCopyBtn",
                    "DSMoveBtn", "DSRenameBtn", "DSConvBtn", "DSZipBtn", "DSOKBtn", "DSCancelBtn"},
        .Bold = {"NavShTree1", "NavShList1", "NavShCombo1", "CMBFILTER", "Frame5a", "ORText1", "ORText2",
                 "ORText3", "DSText1", "CMBCNVTYPE", "CMBCNVBIT", "ImagList1", "Label4", "Label5", "Label6",
                 "Label7", "Label8", "Label9", "Label10", "Label11", "Label12", "ORLabel1", "ORLabel2",
                 "ORLabel3", "ORLabel4", "DSLabel1", "DSLabel2", "DSLabel3", "DSLabel4", "TFindBtn",
                 "TFindNextBtn", "TOpenBtn", "TSaveBtn", "TPrintFile", "TEMailBtn", "TCloseBtn", "CMBSSTIME",
                 "CMBSSPASS", "RDEFFECT1", "RDEFFECT2", "SlidePaintBtn", "SlideTranBtn", "RichEdit1", "ORAddBtn",
                 "ORSaveBtn", "ORHelpBtn", "DSCopyBtn", "DSMoveBtn", "DSRenameBtn", "DSConvBtn", "DSZipBtn",
                 "DSOKBtn", "DSCancelBtn"},
    };
    return Roles;
}
// These lists cover main form controls outside the shared roles; ApplyColors handles them after
// ApplyRoles.
const TNames MainPanels = {"Frame1", "Frame3"};
const TNames DisplayFields = {"RichEdit1"};
const TNames SlideShowCombos = {"CMBSSTIME", "CMBSSPASS"};
const TNames EffectOptions = {"RDEFFECT1", "RDEFFECT2"};

constexpr double PixelsPerCm = 40;

template <class T>
T* Find(TForm* Form, const char* Name) {
    // Gives null both when the name is missing and when the control is of another type, so a wrong
    // name or type shows up only as a control left uncoloured.
    return dynamic_cast<T*>(Form->FindComponent(Name));
}

// T decides which controls are reached: a name whose control is not a T is skipped, so Do can use
// T's own methods without a check.
template <class T, class Action>
void ForEach(TForm* Form, const TNames& Names, Action Do) {
    for (const char* Name : Names)
        if (T* Control = Find<T>(Form, Name)) Do(Control);
}

void SetFontColors(TForm* Form, const TNames& Names, TColor FontColor) {
    ForEach<TControl>(Form, Names, [&](TControl* C) { C->Font()->SetColor(FontColor); });
}

// Sets background and text together, so that neither is left from an earlier scheme.
void SetColors(TForm* Form, const TNames& Names, TColor Color, TColor FontColor) {
    ForEach<TControl>(Form, Names, [&](TControl* C) { C->SetColor(Color); });
    SetFontColors(Form, Names, FontColor);
}

// The result replaces the whole style set, so switching bold off restores plain type, and any
// other style on the font is lost as well.
TFontStyles BoldOrPlain(bool Bold) {
    return Bold ? TFontStyles{fsBold} : TFontStyles{};
}

// The form in Color and TextColor, the gradient controls washed from Color to EndColor, and the
// parts of the scheme every form shares.
void ApplyRoles(TForm* Form, const TColorRoles& Roles, TColor Color, TColor EndColor, TColor TextColor,
                const TGlobals& G) {
    // Only these three colours differ between the main form and the dialogs. The list, entry and
    // button colours below come from G for both.
    Form->SetColor(Color);
    Form->Font()->SetColor(TextColor);
    // Gradient controls take a start, an end and a caption colour of their own, so they are not
    // handled by SetColors.
    ForEach<TGradientControl>(Form, Roles.Washes, [&](TGradientControl* C) {
        C->SetWashStart(Color);
        C->SetWashEnd(EndColor);
        C->SetForeColor(TextColor);
    });
    SetColors(Form, Roles.Lists, G.ListColor, G.ListTextColor);
    // Adds only the grid lines; a shell list must also stand in Lists to get its colours.
    ForEach<TCustomListView>(Form, Roles.ShellLists, [&](TCustomListView* C) { C->SetGridLines(G.GridLines); });
    SetColors(Form, Roles.Entries, G.EntryColor, G.EntryTextColor);
    SetFontColors(Form, Roles.Buttons, G.ButtonTextColor);
    ForEach<TControl>(Form, Roles.Bold, [&](TControl* C) { C->Font()->SetStyle(BoldOrPlain(G.BoldText)); });
}

void ApplyToolBarStyler(TCustomStyToolBarStyler* Styler, const TGlobals& G) {
    // The bars and the dock area behind them get the same gradient.
    for (TGradientBackground* Gradient : {Styler->Color(), Styler->DockColor()}) {
        Gradient->SetColor(G.ToolbarColor);
        Gradient->SetColorTo(G.ToolbarEndColor);
    }
    // Through the writer, so that the toolbars hear of the new font.
    TFont Font;
    Font.Assign(Styler->Font());
    Font.SetColor(G.ToolbarTextColor);
    Styler->SetFont(&Font);
}

void ApplyPageControl(TStyPageControl* Pages, const TGlobals& G) {
    Pages->SetActiveColor(G.MainColor);
    Pages->SetActiveColorTo(G.MainEndColor);
    Pages->SetDefaultTabColor(G.MainColor);
    Pages->SetDefaultTabColorTo(G.MainEndColor);
    Pages->SetDefaultTextColor(G.MainTextColor);
    Pages->SetTabBackGroundColor(G.MainColor);
    Pages->SetTabSheetBorderColor(G.MainColor);
    Pages->Font()->SetColor(G.MainTextColor);
    // The hover gradient is the normal one reversed, end colour first, which makes the tab under
    // the mouse stand out without a further colour in the scheme.
    Pages->SetTabHoverColor(G.MainEndColor);
    Pages->SetTabHoverColorTo(G.MainColor);
    Pages->SetTabHoverBorder(G.MainTextColor);
    // Each sheet has colours of its own besides those of the page control, so the sheets present
    // at this moment are set one by one. A sheet added later needs the scheme applied again.
    for (int I = 0; I < Pages->PageCount(); ++I) {
        TStyTabSheet* Sheet = Pages->Pages(I);
        Sheet->SetColor(G.MainColor);
        Sheet->SetColorTo(G.MainEndColor);
        Sheet->SetTextColor(G.MainTextColor);
        Sheet->SetTabColor(G.MainColor);
        Sheet->SetTabColorTo(G.MainEndColor);
        Sheet->Font()->SetColor(G.MainTextColor);
    }
}

// Each control is looked up by its exact type and may be absent on its own without affecting the
// others.
void ApplyPictureControls(TForm* Form, const TGlobals& G) {
    if (auto* Image = Find<TPixImage>(Form, "Image1")) Image->SetBackColor(G.PictureBackColor);
    if (auto* List = Find<TPixImgList>(Form, "ImagList1")) {
        List->SetBackColor(G.PictureBackColor);
        List->SetForeColor(G.ThumbTextColor);
        List->SetSelectionColor(G.ThumbSelColor);
        List->SetItemBackgroundColor(G.ThumbColor);
    }
    if (auto* Thumb = Find<TPixThumb>(Form, "Thumb1")) Thumb->ThumbnailBackgroundColor = G.ThumbColor;
}

} // namespace

void ApplyColors(TForm* Form, const TGlobals& G) {
    // Sets the form's own font; the Bold role below reaches only the controls it names.
    Form->Font()->SetStyle(BoldOrPlain(G.BoldText));
    ApplyRoles(Form, MainFormRoles(), G.MainColor, G.MainEndColor, G.MainTextColor, G);
    if (auto* Styler = Find<TCustomStyToolBarStyler>(Form, "StyToolBarOfficeStyler1")) ApplyToolBarStyler(Styler, G);
    if (auto* Styler = Find<TCustomStyMenuStyler>(Form, "StyMenuStyler1")) {
        Styler->Background()->SetColor(G.ToolbarColor);
        Styler->Background()->SetColorTo(G.ToolbarEndColor);
        Styler->Font()->SetColor(G.ToolbarTextColor);
    }
    if (auto* Pages = Find<TStyPageControl>(Form, "PageControl1")) ApplyPageControl(Pages, G);
    SetColors(Form, MainPanels, G.MainColor, G.MainTextColor);
    SetColors(Form, DisplayFields, G.DisplayColor, G.DisplayTextColor);
    ApplyPictureControls(Form, G);
    // Only the text colour is set for these; their background is left alone.
    SetFontColors(Form, SlideShowCombos, G.EntryTextColor);
    SetFontColors(Form, EffectOptions, G.MainTextColor);
}

void ApplyDialogColors(TForm* Dialog, const TGlobals& G, const TColorRoles& Roles) {
    // Unlike ApplyColors, this leaves the style of the dialog's own font as it is; bold goes only
    // to the controls in Roles.Bold.
    ApplyRoles(Dialog, Roles, G.SelWindowColor, G.SelWindowEndColor, G.SelWindowTextColor, G);
}

int32_t ThumbPixels(double Cm) {
    const double Pixels = Cm * PixelsPerCm;
    // Both ends of the 32-bit range are exact in a double, so the comparison below is not blurred
    // by rounding.
    constexpr double Low = std::numeric_limits<int32_t>::min();
    constexpr double High = std::numeric_limits<int32_t>::max();
    // Converting a double outside the range to int32_t is undefined, so it is caught first: 1e9 cm
    // gives 4e10 and returns the highest value. The test is negated so that NaN, which fails every
    // comparison, lands here too and returns the lowest.
    if (!(Pixels >= Low && Pixels <= High)) return Pixels > 0 ? std::numeric_limits<int32_t>::max()
                                                              : std::numeric_limits<int32_t>::min();
    // 2.2 cm gives 88 pixels; 0.0625 cm gives 2.5, which rounds to the even 2.
    return static_cast<int32_t>(Round(Pixels));
}

// Kept apart from ApplyColors, so a new size or depth in G takes effect only when this is called
// too.
void SetThumbSize(TForm* Form, const TGlobals& G) {
    if (auto* List = Find<TPixImgList>(Form, "ImagList1")) {
        List->SetItemHeight(ThumbPixels(G.ThumbHeightCm));
        List->SetItemWidth(ThumbPixels(G.ThumbWidthCm));
    }
    if (auto* Thumb = Find<TPixThumb>(Form, "Thumb1")) Thumb->ThumbnailBitsPerPixel = G.ThumbBits;
}
