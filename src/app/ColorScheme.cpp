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

#include <initializer_list>
#include <limits>

namespace {

using TNames = std::initializer_list<const char*>;

// The main form's controls by the part of the scheme they take.
constexpr TNames MainPanels = {"Frame1", "Frame3"};
constexpr TNames GradientPanels = {"Frame4", "Frame5", "Frame5a", "Frame6", "Frame7", "Frame8"};
constexpr TNames ListControls = {"NavShList1", "NavShTree1", "NavShCombo1", "CMBFILTER",
                                 "TreeView1",  "TreeView2",  "TreeView3"};
constexpr TNames DisplayFields = {"RichEdit1"};
constexpr TNames EntryFields = {"ORText1", "ORText2", "ORText3", "DSText1"};
constexpr TNames ConversionCombos = {"CMBCNVTYPE", "CMBCNVBIT"};
constexpr TNames GradientLabels = {"Label4",   "Label5",   "Label6",   "Label7",   "Label8",   "Label9",
                                   "Label10",  "Label11",  "Label12",  "ORLabel1", "ORLabel2", "ORLabel3",
                                   "ORLabel4", "DSLabel1", "DSLabel2", "DSLabel3", "DSLabel4"};
constexpr TNames CaptionButtons = {"TFindBtn",    "TFindNextBtn", "TOpenBtn",   "TSaveBtn",  "TPrintFile",
                                   "TEMailBtn",   "TCloseBtn",    "SlidePaintBtn", "SlideTranBtn", "ORNewBtn",
                                   "ORSaveBtn",   "ORHelpBtn",    "DSCopyBtn",  "DSMoveBtn", "DSRenameBtn",
                                   "DSConvBtn",   "DSZipBtn",     "DSOKBtn",    "DSCancelBtn"};
constexpr TNames SlideShowCombos = {"CMBSSTIME", "CMBSSPASS"};
constexpr TNames EffectOptions = {"RDEFFECT1", "RDEFFECT2"};
constexpr TNames BoldControls = {
    "NavShTree1", "NavShList1", "NavShCombo1", "CMBFILTER", "Frame5a", "ORText1", "ORText2", "ORText3",
    "DSText1", "CMBCNVTYPE", "CMBCNVBIT", "ImagList1", "Label4", "Label5", "Label6", "Label7", "Label8",
    "Label9", "Label10", "Label11", "Label12", "ORLabel1", "ORLabel2", "ORLabel3", "ORLabel4", "DSLabel1",
    "DSLabel2", "DSLabel3", "DSLabel4", "TFindBtn", "TFindNextBtn", "TOpenBtn", "TSaveBtn", "TPrintFile",
    "TEMailBtn", "TCloseBtn", "CMBSSTIME", "CMBSSPASS", "RDEFFECT1", "RDEFFECT2", "SlidePaintBtn",
    "SlideTranBtn", "RichEdit1", "ORAddBtn", "ORSaveBtn", "ORHelpBtn", "DSCopyBtn", "DSMoveBtn",
    "DSRenameBtn", "DSConvBtn", "DSZipBtn", "DSOKBtn", "DSCancelBtn"};

constexpr double PixelsPerCm = 40;

template <class T>
T* Find(TForm* Form, const char* Name) {
    return dynamic_cast<T*>(Form->FindComponent(Name));
}

template <class T, class Action>
void ForEach(TForm* Form, TNames Names, Action Do) {
    for (const char* Name : Names)
        if (T* Control = Find<T>(Form, Name)) Do(Control);
}

void SetFontColors(TForm* Form, TNames Names, TColor FontColor) {
    ForEach<TControl>(Form, Names, [&](TControl* C) { C->Font()->SetColor(FontColor); });
}

void SetColors(TForm* Form, TNames Names, TColor Color, TColor FontColor) {
    ForEach<TControl>(Form, Names, [&](TControl* C) { C->SetColor(Color); });
    SetFontColors(Form, Names, FontColor);
}

void SetWashes(TForm* Form, TNames Names, const TGlobals& G) {
    ForEach<TGradientControl>(Form, Names, [&](TGradientControl* C) {
        C->SetWashStart(G.MainColor);
        C->SetWashEnd(G.MainEndColor);
        C->SetForeColor(G.MainTextColor);
    });
}

TFontStyles BoldOrPlain(bool Bold) {
    return Bold ? TFontStyles{fsBold} : TFontStyles{};
}

void ApplyToolBarStyler(TCustomStyToolBarStyler* Styler, const TGlobals& G) {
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
    Pages->SetTabHoverColor(G.MainEndColor);
    Pages->SetTabHoverColorTo(G.MainColor);
    Pages->SetTabHoverBorder(G.MainTextColor);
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
    Form->SetColor(G.MainColor);
    Form->Font()->SetColor(G.MainTextColor);
    Form->Font()->SetStyle(BoldOrPlain(G.BoldText));
    if (auto* Styler = Find<TCustomStyToolBarStyler>(Form, "StyToolBarOfficeStyler1")) ApplyToolBarStyler(Styler, G);
    if (auto* Styler = Find<TCustomStyMenuStyler>(Form, "StyMenuStyler1")) {
        Styler->Background()->SetColor(G.ToolbarColor);
        Styler->Background()->SetColorTo(G.ToolbarEndColor);
        Styler->Font()->SetColor(G.ToolbarTextColor);
    }
    if (auto* Pages = Find<TStyPageControl>(Form, "PageControl1")) ApplyPageControl(Pages, G);
    SetColors(Form, MainPanels, G.MainColor, G.MainTextColor);
    SetWashes(Form, GradientPanels, G);
    SetColors(Form, ListControls, G.ListColor, G.ListTextColor);
    if (auto* ShellList = Find<TCustomListView>(Form, "NavShList1")) ShellList->SetGridLines(G.GridLines);
    SetColors(Form, DisplayFields, G.DisplayColor, G.DisplayTextColor);
    SetColors(Form, EntryFields, G.EntryColor, G.EntryTextColor);
    SetColors(Form, ConversionCombos, G.ListColor, G.ListTextColor);
    ApplyPictureControls(Form, G);
    SetWashes(Form, GradientLabels, G);
    SetFontColors(Form, CaptionButtons, G.ButtonTextColor);
    SetFontColors(Form, SlideShowCombos, G.EntryTextColor);
    SetFontColors(Form, EffectOptions, G.MainTextColor);
    ForEach<TControl>(Form, BoldControls, [&](TControl* C) { C->Font()->SetStyle(BoldOrPlain(G.BoldText)); });
}

int32_t ThumbPixels(double Cm) {
    const double Pixels = Cm * PixelsPerCm;
    constexpr double Low = std::numeric_limits<int32_t>::min();
    constexpr double High = std::numeric_limits<int32_t>::max();
    if (!(Pixels >= Low && Pixels <= High)) return Pixels > 0 ? std::numeric_limits<int32_t>::max()
                                                              : std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(Round(Pixels));
}

void SetThumbSize(TForm* Form, const TGlobals& G) {
    if (auto* List = Find<TPixImgList>(Form, "ImagList1")) {
        List->SetItemHeight(ThumbPixels(G.ThumbHeightCm));
        List->SetItemWidth(ThumbPixels(G.ThumbWidthCm));
    }
    if (auto* Thumb = Find<TPixThumb>(Form, "Thumb1")) Thumb->ThumbnailBitsPerPixel = G.ThumbBits;
}
