/*
 * Runs the shape dialog on a working copy of the drawing settings. FormShow fills the fields from
 * TGlobals and the main window; each colour, band or size that is changed goes into its field and
 * then through ListBox1Click, which hands all the fields to the preview and draws it afresh.
 * OKBtnClick checks the sizes once more and is the one place that writes the fields back. FormShow
 * has to run before the other handlers, because it builds the Shapes table that the list's row
 * numbers index.
 */
#include "app/AddShape.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SysUtils.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

// The destructor sets this back to null, so it does not outlast the dialog it points to.
TAddShape1* AddShape1 = nullptr;

bool ReadShapeSize(const std::string& Text, int32_t& Value) {
    const std::string Digits = Trim(Text);
    // The digit test turns away signs, so "-5" and "+5" fail here. Empty text needs its own test,
    // since all_of is true for an empty range.
    if (Digits.empty() || !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return false;
    // Parsed into a local, so that Value keeps its old number on every failure. " 120 " gives 120
    // and "007" gives 7; "16385" parses but is over MaxShapeSide; "99999999999" does not fit in 32
    // bits and comes back as an error.
    int32_t Read = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Read);
    if (Error != std::errc() || End != Digits.data() + Digits.size() || Read < 1 || Read > MaxShapeSide) return false;
    Value = Read;
    return true;
}

namespace {

// The band style each of the three options stands for.
constexpr uint8_t OptionStyles[3] = {0, 2, 1};

// Top counts from the top of the group box. All six options share one handler, which tells them
// apart by Sender.
TRadioButton* PlaceOption(TAddShape1* Dialog, TGroupBox* Box, const char* Name, const char* Caption, int Top) {
    auto* Option = NewControl<TRadioButton>(Dialog, Name, Box, 8, Top, 90, 20);
    Option->SetCaption(Caption);
    Option->OnClick = [Dialog](TObject* Sender) { Dialog->BandOptionClick(Sender); };
    return Option;
}

TButton* PlaceColorButton(TAddShape1* Dialog, const char* Name, const char* Caption, int Left, int Top,
                          TNotifyEvent Click) {
    auto* Button = NewControl<TButton>(Dialog, Name, Dialog, Left, Top, 110, 25);
    Button->SetCaption(Caption);
    Button->OnClick = std::move(Click);
    return Button;
}

}  // namespace

// Makes and wires the controls but loads no settings; the sizes, colours, band options and list
// rows are filled in by FormShow.
TAddShape1::TAddShape1(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddShape1");
    SetCaption("Add Shapes to Picture or Image");
    SetClientWidth(470);
    SetClientHeight(340);
    ListBox1 = NewControl<TListBox>(this, "ListBox1", this, 8, 8, 200, 290);
    ListBox1->SetHint("Select Shape to Draw on Image");
    ListBox1->SetShowHint(true);
    ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
    Image1 = NewControl<TPixImage>(this, "Image1", this, 216, 8, 120, 120);
    // The preview draws into its own copy of the sample picture, which every change loads again.
    Image1->SetDrawPersistence(true);
    // A sample that cannot be shown leaves the preview empty; the dialog works on.
    Image1->SetEnableMethodErrors(false);
    Text1 = NewControl<TEdit>(this, "Text1", this, 344, 8, 118, 22);
    Text1->SetHint("Enter Shape Height");
    Text1->SetShowHint(true);
    Text1->OnExit = [this](TObject* Sender) { Text1Exit(Sender); };
    Text2 = NewControl<TEdit>(this, "Text2", this, 344, 38, 118, 22);
    Text2->SetHint("Enter Shape Width");
    Text2->SetShowHint(true);
    Text2->OnExit = [this](TObject* Sender) { Text2Exit(Sender); };
    GroupBox1 = NewControl<TGroupBox>(this, "GroupBox1", this, 216, 136, 120, 96);
    GroupBox1->SetCaption("Inner Band");
    GroupBox2 = NewControl<TGroupBox>(this, "GroupBox2", this, 344, 136, 120, 96);
    GroupBox2->SetCaption("Outer Band");
    RDINNER1 = PlaceOption(this, GroupBox1, "RDINNER1", "None", 18);
    RDINNER2 = PlaceOption(this, GroupBox1, "RDINNER2", "Raised", 42);
    RDINNER3 = PlaceOption(this, GroupBox1, "RDINNER3", "Inset", 66);
    RDOUTER1 = PlaceOption(this, GroupBox2, "RDOUTER1", "None", 18);
    RDOUTER2 = PlaceOption(this, GroupBox2, "RDOUTER2", "Raised", 42);
    RDOUTER3 = PlaceOption(this, GroupBox2, "RDOUTER3", "Inset", 66);
    // Each colour button passes its own field by reference, so ChooseColor writes the choice
    // straight into that field.
    ShapeClrBtn = PlaceColorButton(this, "ShapeClrBtn", "Shape Color", 216, 240,
                                   [this](TObject*) { ChooseColor(ShapeColor); });
    ShapeBorderClrBtn = PlaceColorButton(this, "ShapeBorderClrBtn", "Border Color", 344, 240,
                                         [this](TObject*) { ChooseColor(ShapeBorderColor); });
    InnerClrBtn = PlaceColorButton(this, "InnerClrBtn", "Inner Band Color", 216, 270,
                                   [this](TObject*) { ChooseColor(InnerBandColor); });
    OuterClrBtn = PlaceColorButton(this, "OuterClrBtn", "Outer Band Color", 344, 270,
                                   [this](TObject*) { ChooseColor(OuterBandColor); });
    // Only OK is given a handler here; Cancel and Help are left as PlaceDialogButtons made them.
    const TDialogButtons Buttons = PlaceDialogButtons(this, 100, 308, "adding object shapes to an image.htm");
    OKBtn = Buttons.OKBtn;
    CancelBtn = Buttons.CancelBtn;
    HelpBtn = Buttons.HelpBtn;
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

// Cleared only if it points to this dialog, so that destroying another instance leaves the pointer
// alone.
TAddShape1::~TAddShape1() {
    if (AddShape1 == this) AddShape1 = nullptr;
}

// Loads every choice again at each showing, which also discards what an earlier, cancelled showing
// left in the fields.
void TAddShape1::FormShow(TObject*) {
    const TGlobals& G = Globals();
    TColorRoles Roles;
    Roles.Lists = {"ListBox1"};
    Roles.Entries = {"Text1", "Text2"};
    Roles.Buttons = {"ShapeClrBtn", "ShapeBorderClrBtn", "InnerClrBtn", "OuterClrBtn",
                     "OKBtn",       "CancelBtn",         "HelpBtn"};
    Roles.Bold = Roles.Buttons;
    ApplyDialogColors(this, G, Roles);
    // The list gets its rows in table order, because ListBox1Click uses the selected row number as
    // the index into Shapes.
    Shapes = BuildShapeTable();
    ListBox1->Items()->Clear();
    for (const TShapeRow& Row : Shapes) ListBox1->Items()->Add(Row.Name);
    // Keeps a stored size within what ReadShapeSize accepts, so the boxes never open on a number
    // that OK would refuse: 0 becomes 1 and 20000 becomes 16384.
    ShapeWidth = std::clamp(G.ShapeWidth, 1, MaxShapeSide);
    ShapeHeight = std::clamp(G.ShapeHeight, 1, MaxShapeSide);
    ShapeColor = G.ShapeColor;
    ShapeBorderColor = G.ShapeBorderColor;
    InnerBandColor = G.ShapeInnerBandColor;
    OuterBandColor = G.ShapeOuterBandColor;
    // The band styles are kept in the main window, not in TGlobals with the other settings;
    // OKBtnClick returns them there.
    InnerStyle = Lumivex1->ShapeInnerStyle;
    OuterStyle = Lumivex1->ShapeOuterStyle;
    Text1->SetText(IntToStr(ShapeHeight));
    Text2->SetText(IntToStr(ShapeWidth));
    ShowBandOptions();
    // With 91 rows a stored index of 200 selects row 90, the last. The table must have at least
    // one row, as std::clamp needs an upper bound no lower than 0.
    ListBox1->SetItemIndex(std::clamp(G.ShapeIndex, 0, static_cast<int32_t>(Shapes.size()) - 1));
    // Called directly to draw the first preview, once every field has been loaded.
    ListBox1Click(ListBox1);
}

// Compares each option's style with the field: an InnerStyle of 2 matches OptionStyles[1], so
// RDINNER2, "Raised", is checked and the other two are cleared. The guard flag has to cover the
// whole loop, since BandOptionClick would otherwise take a half-set state for a choice.
void TAddShape1::ShowBandOptions() {
    FSettingBands = true;
    TRadioButton* const Inner[3] = {RDINNER1, RDINNER2, RDINNER3};
    TRadioButton* const Outer[3] = {RDOUTER1, RDOUTER2, RDOUTER3};
    for (int I = 0; I < 3; ++I) {
        Inner[I]->SetChecked(OptionStyles[I] == InnerStyle);
        Outer[I]->SetChecked(OptionStyles[I] == OuterStyle);
    }
    FSettingBands = false;
}

void TAddShape1::BandOptionClick(TObject* Sender) {
    if (FSettingBands) return;
    TRadioButton* const Options[6] = {RDINNER1, RDINNER2, RDINNER3, RDOUTER1, RDOUTER2, RDOUTER3};
    const auto Found = std::find(std::begin(Options), std::end(Options), Sender);
    if (Found == std::end(Options)) return;
    // Positions 0 to 2 are the inner band, 3 to 5 the outer. RDOUTER2 is at 4, so OuterStyle takes
    // OptionStyles[4 % 3], which is 2, raised.
    const auto I = Found - std::begin(Options);
    (I < 3 ? InnerStyle : OuterStyle) = OptionStyles[I % 3];
    ShowBandOptions();
    ListBox1Click(ListBox1);
}

// Serves both as the list's click handler and as the common redraw after any change, so it sends
// every setting and not just the shape.
void TAddShape1::ListBox1Click(TObject*) {
    const int Index = ListBox1->ItemIndex();
    // With no row selected the index is -1; ShapeCode and the preview then stay as they are.
    if (Index < 0 || Index >= static_cast<int>(Shapes.size())) return;
    ShapeCode = Shapes[static_cast<size_t>(Index)].Code;
    Image1->SetShapeLeft(0);
    Image1->SetShapeTop(0);
    Image1->SetShapeWidth(ShapeWidth);
    Image1->SetShapeHeight(ShapeHeight);
    Image1->SetPatternForeColor(ShapeColor);
    Image1->SetShapeBorderColor(ShapeBorderColor);
    Image1->SetShapeInnerBandStyle(static_cast<TShapeInnerBandStyle>(InnerStyle));
    Image1->SetShapeOuterBandStyle(static_cast<TShapeOuterBandStyle>(OuterStyle));
    Image1->SetShapeInnerBandHiliteColor(InnerBandColor);
    Image1->SetShapeOuterBandHiliteColor(OuterBandColor);
    const std::string Sample = FindFileNoCase(ResourceFolder(), "a.jpg");
    // Loading the sample again removes the shape drawn before; without it the shapes would pile
    // up. If the sample is missing or fails to load, only the drawing is skipped: ShapeCode is
    // already taken, so OK still works.
    if (Sample.empty() || Image1->Load(Sample, 0, 1, -1) != PIX_SUCCESS) return;
    Image1->DrawShape(ShapeCode, nullptr);
}

// On Cancel it returns before the field is touched, and the preview needs no redraw.
void TAddShape1::ChooseColor(TColor& Color) {
    ColorDialog1->SetColor(Color);
    if (!ColorDialog1->Execute()) return;
    Color = ColorDialog1->Color();
    ListBox1Click(ListBox1);
}

// ReadShapeSize writes Size only on success, so after a failure Size still holds the last good
// number to put back: with 100 in force, "abc" turns into "100" again.
void TAddShape1::SizeBoxExit(TEdit* Box, int32_t& Size) {
    if (ReadShapeSize(Box->Text(), Size)) ListBox1Click(ListBox1);
    else Box->SetText(IntToStr(Size));
}

void TAddShape1::Text1Exit(TObject*) { SizeBoxExit(Text1, ShapeHeight); }

void TAddShape1::Text2Exit(TObject*) { SizeBoxExit(Text2, ShapeWidth); }

// Reads both boxes again, so a typed size counts even if its exit handler has not run. Nothing
// reaches TGlobals or the main window until both are valid.
void TAddShape1::OKBtnClick(TObject*) {
    // The pairs hold pointers to the fields, so a size read through the copied pair still lands in
    // the dialog.
    for (auto [Box, Size] : {std::pair{Text1, &ShapeHeight}, std::pair{Text2, &ShapeWidth}}) {
        if (ReadShapeSize(Box->Text(), *Size)) continue;
        MessageBox("Enter the shape's " + std::string(Box == Text1 ? "height" : "width") +
                       " as a whole number of pixels from 1 to " + IntToStr(MaxShapeSide) + ".",
                   "", MB_OK | MB_ICONEXCLAMATION);
        if (Box->CanFocus()) Box->SetFocus();
        // Leaves without a modal result, so the dialog stays open with the focus on the box to
        // correct.
        return;
    }
    TGlobals& G = Globals();
    G.ShapeIndex = ListBox1->ItemIndex();
    G.ShapeCode = ShapeCode;
    G.ShapeWidth = ShapeWidth;
    G.ShapeHeight = ShapeHeight;
    G.ShapeColor = ShapeColor;
    G.ShapeBorderColor = ShapeBorderColor;
    G.ShapeInnerBandColor = InnerBandColor;
    G.ShapeOuterBandColor = OuterBandColor;
    Lumivex1->ShapeInnerStyle = InnerStyle;
    Lumivex1->ShapeOuterStyle = OuterStyle;
    // Set last, when all settings are handed over, so the caller that sees mrOk finds them
    // complete.
    SetModalResult(mrOk);
}
