/*
 * Builds the options dialog in code and moves settings between its controls and the shared
 * TGlobals record. The constructor makes both pages once; FormShow refills their controls from
 * TGlobals at each showing, so until OK the controls hold a working copy. Two tables drive the
 * colour page: ColorBoxes ties a box type to a TGlobals field, and ColorRows places the types in
 * rows and columns. OKBtn1Click runs the checks, then SetTextColors and SetOptions, and only after
 * them the calls that read the new values back out of TGlobals. The main window is reached through
 * Lumivex1, which may be null.
 */
#include "app/SetConf.h"

#include "app/ColorScheme.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/SettingsFiles.h"
#include "app/UserFolder.h"
#include "rtl/SysUtils.h"
#include "rtl/TextFile.h"
#include "ui/Application.h"
#include "ui/ComCtrlsPageControl.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsScrollBar.h"

TSetConf1* SetConf1 = nullptr;

namespace SetConfImpl {

// The colour box of each type and the colour it edits.
struct TColorBox {
    // Also the component name of the edit that CreateColorPage makes for this type.
    const char* Name;
    // A pointer to member, so that one loop can load or store all the colours: with Type 3,
    // G.*Field is G.ListColor.
    TColor TGlobals::*Field;
};
// The index is the box type, so the order must agree with the numbers in ColorRows and with
// ButtonColorType. Type 12, for example, is EText1 and MainEndColor, the End box of the first row.
// Slot 0 stays blank because 0 means "no box" in a row.
const TColorBox ColorBoxes[ColorBoxCount + 1] = {
    {nullptr, nullptr},
    {"BText1", &TGlobals::MainColor},          {"BText2", &TGlobals::ToolbarColor},
    {"BText3", &TGlobals::ListColor},          {"BText4", &TGlobals::EntryColor},
    {"BText5", &TGlobals::DisplayColor},       {"BText6", &TGlobals::ThumbColor},
    {"BText7", &TGlobals::ThumbSelColor},      {"BText8", &TGlobals::SelWindowColor},
    {"BText9", &TGlobals::TipsColor},          {"BText10", &TGlobals::PictureBackColor},
    {"BText11", &TGlobals::ButtonColor},       {"EText1", &TGlobals::MainEndColor},
    {"EText2", &TGlobals::ToolbarEndColor},    {"EText3", &TGlobals::SelWindowEndColor},
    {"EText4", &TGlobals::TipsEndColor},       {"TText1", &TGlobals::MainTextColor},
    {"TText2", &TGlobals::ToolbarTextColor},   {"TText3", &TGlobals::ListTextColor},
    {"TText4", &TGlobals::EntryTextColor},     {"TText5", &TGlobals::DisplayTextColor},
    {"TText6", &TGlobals::ThumbTextColor},     {"TText7", &TGlobals::ThumbSelTextColor},
    {"TText8", &TGlobals::SelWindowTextColor}, {"TText9", &TGlobals::TipsTextColor},
    {"TText10", &TGlobals::ButtonTextColor},
};

// A row of the colour page: its label and the types of its start, end and text boxes (0: none).
struct TColorRow {
    const char* Caption;
    int Start, End, Text;
};
// Together with ButtonColorType the rows name each type from 1 to 25 exactly once: 1 to 10 as
// Start, 12 to 15 as End, 16 to 25 as Text. A type left out would keep a null entry in FBoxes, and
// GetTextColors would then call through it.
constexpr TColorRow ColorRows[] = {
    {"Set Main Window Background and Text Color:", 1, 12, 16},
    {"Set Toolbar Background and Text Color:", 2, 13, 17},
    {"Set List Boxes Background and Text Color:", 3, 0, 18},
    {"Set Entry Fields Background and Text Color:", 4, 0, 19},
    {"Set Display Fields Background and Text Color:", 5, 0, 20},
    {"Set ThumbNail Background and Text Color:", 6, 0, 21},
    {"Set ThumbNail Selected Background Color:", 7, 0, 22},
    {"Set Selection Window Colors:", 8, 14, 23},
    {"Set Quick Tips Window Colors:", 9, 15, 24},
    {"Set Picture Background Color:", 10, 0, 0},
    {"Set Button Text Color:", 0, 0, 25},
};
constexpr int ButtonColorType = 11;  // kept, but not offered

// The resolution list and the bits per pixel of each item.
constexpr const char* ResolutionItems[] = {"32 Bits", "24 Bits", "16 Bits", "8 Bits", "7 Bits", "6 Bits",
                                           "5 Bits",  "4 Bits",  "3 Bits",  "2 Bits", "1 Bit"};
// Runs parallel to ResolutionItems: GetOptions uses a position found here as the item index. OK
// reads the number from the item's text instead, so both lists must change together.
constexpr int32_t ResolutionBits[] = {32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1};
// ThumbBits 0 (a settings file without the line) shows as 16 bits.
constexpr int ResolutionOfZero = 2;

// Both limits are themselves allowed. Label15 and the two refusal messages in OKBtn1Click spell
// them out as text and must be changed with them.
constexpr double MinThumbCm = 0.5;
constexpr double MaxThumbCm = 5.0;

constexpr int RowTop = 30;
constexpr int RowStep = 23;
// The Start, End and Text columns. Boxes are 50 wide, which leaves 5 pixels between columns.
constexpr int BoxLeft[] = {300, 355, 410};
constexpr int FieldLeft = 200;

// The title for the message boxes; the application's own title stands in while there is no main
// window.
std::string Caption() { return Lumivex1 ? Lumivex1->MessageCaption : Application->Title(); }

}  // namespace SetConfImpl

// Cm is written only on success, so a refused text leaves the caller's value alone. "0.5" and "5"
// pass, "5.1" does not.
bool ThumbSizeAccepted(const std::string& Text, double& Cm) {
    using namespace SetConfImpl;
    double Value = 0;
    // Written "not below the least", so that NaN is refused too.
    if (!TryStrToFloat(Text, Value) || !(Value >= MinThumbCm) || Value > MaxThumbCm) return false;
    Cm = Value;
    return true;
}

// The cut to two characters turns "16 Bits" into "16" but "8 Bits" into "8 ", hence the Trim. An
// empty text is no special case, as substr from position 0 is valid on it. Bits keeps its value on
// refusal.
bool ThumbBitsAccepted(const std::string& Text, int32_t& Bits) {
    int32_t Value = 0;
    if (!TryStrToInt(Trim(Text.substr(0, 2)), Value) || Value < 1 || Value > 32) return false;
    Bits = Value;
    return true;
}

// PageControl1 has to exist before the two Create calls, which attach their sheets to it, and both
// sheets before TabSheet1 is made the active page.
TSetConf1::TSetConf1(TComponent* AOwner) : TForm(AOwner) {
    SetName("SetConf1");
    SetCaption("Set Lumivex Program Colors and Options");
    SetBorderStyle(bsSingle);
    SetBorderIcons(BorderIconBit(biSystemMenu));
    SetClientWidth(480);
    SetClientHeight(415);
    PageControl1 = NewControl<TPageControl>(this, "PageControl1", this, 0, 0, 480, 370);
    PageControl1->SetAlign(alTop);
    CreateColorPage();
    CreateOptionsPage();
    PageControl1->SetActivePage(TabSheet1);

    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 162, 380, 75, 25);
    OKBtn1->SetCaption("OK");
    OKBtn1->SetHint("Set Program Colors and Options");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 244, 380, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetHint("Close Program Color and Option Setting Window");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 326, 380, 75, 25);
    HelpBtn->SetCaption("Help");
    HelpBtn->SetHint("Help with Program Color and Option Setting Window");
    for (TButton* Button : {OKBtn1, CancelBtn, HelpBtn}) Button->SetShowHint(true);
    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    // Attached after CreateOptionsPage has finished, so setting up the bar's range there cannot
    // reach SCJPGQLTYChange before Label21 exists.
    SCJPGQLTY->OnChange = [this](TObject* Sender) { SCJPGQLTYChange(Sender); };
}

TLabel* TSetConf1::AddLabel(TTabSheet* Page, const char* Name, const char* Caption, int Left, int Top, int Width) {
    auto* Label = NewControl<TLabel>(this, Name, Page, Left, Top, Width, 18);
    Label->SetCaption(Caption);
    return Label;
}

TEdit* TSetConf1::AddEdit(TTabSheet* Page, const char* Name, int Left, int Top, int Width) {
    return NewControl<TEdit>(this, Name, Page, Left, Top, Width, 21);
}

TSSCheck* TSetConf1::AddCheck(TTabSheet* Page, const char* Name, const char* Caption, int Top) {
    auto* Check = NewControl<TSSCheck>(this, Name, Page, 8, Top, 400, 20);
    Check->SetCaption(Caption);
    return Check;
}

// Lays out the colour page from ColorRows and fills FBoxes, on which ColorBox and the load and
// store loops depend.
void TSetConf1::CreateColorPage() {
    using namespace SetConfImpl;
    TabSheet1 = NewComponent<TTabSheet>(this, "TabSheet1");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet1->SetCaption("Set Window Options");
    AddLabel(TabSheet1, "Label1", "Start           End        Text", BoxLeft[0], 8, 170);
    // The double-click handler outlives this call, so it captures Type by value. The box is
    // read-only because its background, not its text, is the value.
    const auto AddBox = [this](int Type, int Left, int Top) {
        TEdit* Box = AddEdit(TabSheet1, ColorBoxes[Type].Name, Left, Top, 50);
        Box->SetReadOnly(true);
        Box->SetHint("Double-click to choose the color");
        Box->SetShowHint(true);
        Box->OnDblClick = [this, Type](TObject*) { GetColor(Type); };
        FBoxes[static_cast<size_t>(Type)] = Box;
    };
    int Top = RowTop;
    for (const TColorRow& Row : ColorRows) {
        // The row's position gives the label name: the first row is Label2, the eleventh Label12.
        // Label1 is the column heading.
        const std::string Name = "Label" + std::to_string(&Row - ColorRows + 2);
        AddLabel(TabSheet1, Name.c_str(), Row.Caption, 8, Top + 2, BoxLeft[0] - 12);
        const int Types[] = {Row.Start, Row.End, Row.Text};
        for (int Column = 0; Column < 3; ++Column)
            if (Types[Column]) AddBox(Types[Column], BoxLeft[Column], Top);
        Top += RowStep;
    }
    // The loop leaves Top one step below the last row (30 + 11 * 23 = 283), so this box lands at
    // 260, in that row's empty End column. It is hidden but still made, so that ButtonColor passes
    // through GetTextColors and SetTextColors unchanged like the other colours.
    AddBox(ButtonColorType, BoxLeft[1], Top - RowStep);
    ColorBox(ButtonColorType)->SetVisible(false);
    ColorBox(ButtonColorType)->SetEnabled(false);
    CHKBOLD = AddCheck(TabSheet1, "CHKBOLD", "Use Bold Type on Program Text", Top + 4);
    CHKGRID = AddCheck(TabSheet1, "CHKGRID", "Use Grid Lines on File Explorer", Top + 27);
}

void TSetConf1::CreateOptionsPage() {
    using namespace SetConfImpl;
    TabSheet2 = NewComponent<TTabSheet>(this, "TabSheet2");
    TabSheet2->SetPageControl(PageControl1);
    TabSheet2->SetCaption("Set Program Options");
    AddLabel(TabSheet2, "Label14", "Set ThumbNail Height:", 8, 12, 185);
    THeight1 = AddEdit(TabSheet2, "THeight1", FieldLeft, 10, 170);
    AddLabel(TabSheet2, "Label15", " 0.5 - 5.0 cm", 378, 12, 90);
    AddLabel(TabSheet2, "Label16", "Set ThumbNail Width:", 8, 40, 185);
    TWidth1 = AddEdit(TabSheet2, "TWidth1", FieldLeft, 38, 170);
    AddLabel(TabSheet2, "Label17", "Select ThumbNail Resolution:", 8, 68, 185);
    CMBTRESL = NewControl<TComboBox>(this, "CMBTRESL", TabSheet2, FieldLeft, 66, 170, 22);
    // Added in table order, so that an item's index is also its index in ResolutionBits.
    for (const char* Item : ResolutionItems) CMBTRESL->Items()->Add(Item);

    AddLabel(TabSheet2, "Label18", "Set JPG Quality - 0 High Quality / Large Size", 8, 100, 400);
    AddLabel(TabSheet2, "Label19", " 0 ", 8, 124, 22);
    SCJPGQLTY = NewControl<TScrollBar>(this, "SCJPGQLTY", TabSheet2, 32, 122, 300, 18);
    SCJPGQLTY->SetParams(0, 0, 100);
    SCJPGQLTY->SetLargeChange(5);
    AddLabel(TabSheet2, "Label20", " 99 ", 336, 124, 30);
    Label21 = AddLabel(TabSheet2, "Label21", "0", 378, 124, 40);

    AddLabel(TabSheet2, "Label22", "From EMail Address: ", 8, 158, 185);
    FREMail1 = AddEdit(TabSheet2, "FREMail1", FieldLeft, 156, 260);
    AddLabel(TabSheet2, "Label23", "Default To EMail Addresses: ", 8, 186, 185);
    TOEMail1 = AddEdit(TabSheet2, "TOEMail1", FieldLeft, 184, 260);
    TOEMail2 = AddEdit(TabSheet2, "TOEMail2", FieldLeft, 210, 260);
    TOEMail3 = AddEdit(TabSheet2, "TOEMail3", FieldLeft, 236, 260);
    CHKHTML = AddCheck(TabSheet2, "CHKHTML", "Display HTML or DOC Source", 270);
    CHKHTML->SetHint("Display HTML or DOC Source instead of HTML Page or Document itself.");
    CHKHTML->SetShowHint(true);
}

// Reloads every setting first, which also discards whatever an earlier cancelled use left in the
// controls.
void TSetConf1::FormShow(TObject*) {
    GetTextColors();
    GetOptions();
    // Any value other than "C" or "O" leaves the page that was active last.
    const std::string& Page = Globals().SetConfPage;
    if (Page == "C") PageControl1->SetActivePage(TabSheet1);
    else if (Page == "O") PageControl1->SetActivePage(TabSheet2);
}

// Starts at 1 to skip the blank slot of ColorBoxes; SetTextColors is the exact reverse.
void TSetConf1::GetTextColors() {
    const TGlobals& G = Globals();
    for (int Type = 1; Type <= ColorBoxCount; ++Type)
        ColorBox(Type)->SetColor(G.*SetConfImpl::ColorBoxes[Type].Field);
}

void TSetConf1::SetTextColors() {
    TGlobals& G = Globals();
    for (int Type = 1; Type <= ColorBoxCount; ++Type)
        G.*SetConfImpl::ColorBoxes[Type].Field = ColorBox(Type)->Color();
}

void TSetConf1::GetOptions() {
    using namespace SetConfImpl;
    const TGlobals& G = Globals();
    THeight1->SetText(FloatToTextFileStr(G.ThumbHeightCm));
    TWidth1->SetText(FloatToTextFileStr(G.ThumbWidthCm));
    // The bit counts in the table are all different, so at most one item matches: 24 selects item
    // 1.
    for (int Item = 0; Item < static_cast<int>(std::size(ResolutionBits)); ++Item)
        if (ResolutionBits[Item] == G.ThumbBits) CMBTRESL->SetItemIndex(Item);
    if (G.ThumbBits == 0) CMBTRESL->SetItemIndex(ResolutionOfZero);
    SCJPGQLTY->SetPosition(G.JpegQuality);
    // Called directly so that Label21 shows the right figure even if setting the position raised
    // no change event, as when it was already there.
    SCJPGQLTYChange(SCJPGQLTY);
    FREMail1->SetText(G.FromAddress);
    TOEMail1->SetText(G.DefaultTo[0]);
    TOEMail2->SetText(G.DefaultTo[1]);
    TOEMail3->SetText(G.DefaultTo[2]);
    CHKBOLD->SetValue(G.BoldText ? 1 : 0);
    CHKGRID->SetValue(G.GridLines ? 1 : 0);
    CHKHTML->SetValue(G.ShowSource ? 1 : 0);
}

// Takes the size and resolution as numbers because OKBtn1Click has already parsed them; the other
// values come straight from the controls. It does no checking of its own, so it must run after the
// checks.
void TSetConf1::SetOptions(double HeightCm, double WidthCm, int32_t Bits) {
    TGlobals& G = Globals();
    G.ThumbHeightCm = HeightCm;
    G.ThumbWidthCm = WidthCm;
    G.ThumbBits = Bits;
    G.JpegQuality = SCJPGQLTY->Position();
    G.FromAddress = FREMail1->Text();
    G.DefaultTo[0] = TOEMail1->Text();
    G.DefaultTo[1] = TOEMail2->Text();
    G.DefaultTo[2] = TOEMail3->Text();
    G.BoldText = CHKBOLD->IsOn();
    G.GridLines = CHKGRID->IsOn();
    G.ShowSource = CHKHTML->IsOn();
}

// Changes the box alone; TGlobals takes the colour at OK. Cancelling the colour dialog keeps the
// box as it was.
void TSetConf1::GetColor(int Type) {
    if (ColorDialog1->Execute()) ColorBox(Type)->SetColor(ColorDialog1->Color());
}

void TSetConf1::SCJPGQLTYChange(TObject*) { Label21->SetCaption(std::to_string(SCJPGQLTY->Position())); }

// The result is the same each time; OKBtn1Click, which returns nothing, casts it away and uses the
// call only to report and leave in one statement.
bool TSetConf1::Refuse(const std::string& Text, TWinControl* Control) {
    Application->MessageBox(Text, SetConfImpl::Caption(), MB_OK);
    // All the entries that can be refused sit on the options page. It is brought forward before
    // the focus moves, since a control on a hidden page cannot take the focus.
    PageControl1->SetActivePage(TabSheet2);
    FocusControl(Control);
    return false;
}

// Stops at the first refused entry, so the user sees one message at a time, in the order height,
// width, resolution, addresses.
void TSetConf1::OKBtn1Click(TObject*) {
    // Every entry is checked before anything is stored, so that a refused OK followed by
    // Cancel leaves the settings as they were.
    double HeightCm = 0, WidthCm = 0;
    int32_t Bits = 0;
    if (!ThumbSizeAccepted(THeight1->Text(), HeightCm))
        return (void)Refuse("Height must be between 0.5 and 5.0 Centimeters.", THeight1);
    if (!ThumbSizeAccepted(TWidth1->Text(), WidthCm))
        return (void)Refuse("Width must be between 0.5 and 5.0 Centimeters.", TWidth1);
    if (!ThumbBitsAccepted(CMBTRESL->Text(), Bits))
        return (void)Refuse("You must Select a Resolution for Displaying ThumbNails.", CMBTRESL);
    for (TEdit* Address : {FREMail1, TOEMail1, TOEMail2, TOEMail3})
        if (HasLineBreak(Address->Text())) return (void)Refuse("An EMail Address must be on one line.", Address);

    // From here on the settings change. Both stores must come before ApplyColors, SetThumbSize and
    // SaveColors, which are handed the same TGlobals.
    SetTextColors();
    SetOptions(HeightCm, WidthCm, Bits);
    TGlobals& G = Globals();
    // Without a main window the new values rest in TGlobals only: the path of the colours file
    // comes from that window's user folder.
    if (Lumivex1) {
        ApplyColors(Lumivex1, G);
        SetThumbSize(Lumivex1, G);
        // When MayWrite says no, SaveColors is not called and the fixed sentence serves as the
        // reason. An empty Failure means the colours were saved.
        const std::string ColorsFile = UserPaths(Lumivex1->UserFolder).ColorsFile;
        const std::string Failure =
            Lumivex1->SettingsStore.MayWrite(ColorsFile) ? SaveColors(ColorsFile, G) : "The file was left as it is.";
        if (!Failure.empty())
            Application->MessageBox("The colors are in use now, but could not be kept for the next start.\n" + Failure,
                                    SetConfImpl::Caption(), MB_OK | MB_ICONERROR);
    }
    // Reached after a failed save too: the settings are already in use, so the dialog ends as
    // accepted.
    SetModalResult(mrOk);
}

// Needs no undo, because nothing typed or chosen reaches TGlobals before OK and FormShow reloads
// the controls.
void TSetConf1::CancelBtnClick(TObject*) { Close(); }

// The topic follows the page in view: colours for TabSheet1, options otherwise.
void TSetConf1::HelpBtnClick(TObject*) {
    if (!Lumivex1) return;
    Lumivex1->ShowHelpTopic(PageControl1->ActivePage() == TabSheet1 ? "set program colors.htm"
                                                                    : "setting Lumivex options.htm");
}
