/*
 * Runs the text dialog on its own copy of the text settings. FormShow loads the fields from
 * TGlobals and the main window and shows them in the controls; the font and colour buttons change
 * the fields through the common dialogs, and ShowColors carries the colours to the text box and
 * labels. The text, the rectangle box and the style list have no field and are read from their
 * controls by OKBtnClick, which stores everything. While the dialog is active it also holds three
 * of the main window's menu entries disabled.
 */
#include "app/AddText.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/EditPopupMenu.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/RichEdit.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>

// Set back to null by the destructor of the dialog it points to.
TAddText1* AddText1 = nullptr;

namespace {

// The style list, in the order of the main window's TextStyleMap.
const char* const TextStyleNames[12] = {
    "Block Shadow",       "Drop Shadow",        "Inset Extra Heavy", "Inset Extra Light",
    "Inset Heavy",        "Inset Light",        "Normal",            "Outline Block",
    "Raised Extra Heavy", "Raised Extra Light", "Raised Heavy",      "Raised Light",
};

// A button with Caption at (Left, Top) that runs Click.
TButton* PlaceButton(TAddText1* Dialog, const char* Name, const char* Caption, int Left, int Top,
                     TNotifyEvent Click) {
    auto* Button = NewControl<TButton>(Dialog, Name, Dialog, Left, Top, 120, 25);
    Button->SetCaption(Caption);
    Button->OnClick = std::move(Click);
    return Button;
}

// A colour label beside a button; a click on it does what the button does.
TLabel* PlaceLabel(TAddText1* Dialog, const char* Name, const char* Caption, int Left, int Top, TButton* Button) {
    // Set 4 lower than the button, which roughly centres an 18-high label on a 25-high button: for
    // the row at 132 the label is at 136.
    auto* Label = NewControl<TLabel>(Dialog, Name, Dialog, Left, Top + 4, 110, 18);
    Label->SetCaption(Caption);
    // Copies the handler the button has at this moment, so the button must be made and wired
    // before its label. A handler given to the button later would not reach the label.
    Label->OnClick = Button->OnClick;
    return Label;
}

}  // namespace

TAddText1::TAddText1(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddText1");
    SetCaption("Add Text to Image or Picture");
    SetClientWidth(400);
    SetClientHeight(330);
    Text1 = NewControl<TRichEdit>(this, "Text1", this, 8, 8, 384, 90);
    Text1->SetHint("Enter the Text to add to the Picture");
    ListBox1 = NewControl<TListBox>(this, "ListBox1", this, 8, 106, 150, 180);
    // Rows are added in array order and must stay in it, because OKBtnClick uses the row number as
    // the index into TextStyleMap.
    for (const char* Name : TextStyleNames) ListBox1->Items()->Add(Name);
    CHKRECTANGLE = NewControl<TCheckBox>(this, "CHKRECTANGLE", this, 166, 106, 226, 20);
    CHKRECTANGLE->SetCaption("Draw Rectangle around Text");
    // The labels start 6 to the right of the buttons, which end at 166 + 120 = 286. The five
    // button rows are 31 apart, from 132 to 256.
    const int Left = 166, LabelLeft = 292;
    FontBtn = PlaceButton(this, "FontBtn", "Select Font", Left, 132, [this](TObject* S) { FontBtnClick(S); });
    TextClrBtn = PlaceButton(this, "TextClrBtn", "Text Color", Left, 163, [this](TObject* S) { TextClrBtnClick(S); });
    TexShwClrBtn =
        PlaceButton(this, "TexShwClrBtn", "Shadow Color", Left, 194, [this](TObject* S) { TexShwClrBtnClick(S); });
    TextHLghtClrBtn = PlaceButton(this, "TextHLghtClrBtn", "Highlight Color", Left, 225,
                                  [this](TObject* S) { TextHLghtClrBtnClick(S); });
    TextRectClrBtn = PlaceButton(this, "TextRectClrBtn", "Rectangle Color", Left, 256,
                                 [this](TObject* S) { TextRectClrBtnClick(S); });
    Label1 = PlaceLabel(this, "Label1", "Font", LabelLeft, 132, FontBtn);
    Label2 = PlaceLabel(this, "Label2", "Text", LabelLeft, 163, TextClrBtn);
    Label3 = PlaceLabel(this, "Label3", "Shadow", LabelLeft, 194, TexShwClrBtn);
    Label4 = PlaceLabel(this, "Label4", "Highlight", LabelLeft, 225, TextHLghtClrBtn);
    // Only OK gets a handler of this dialog; Cancel and Help stay as PlaceDialogButtons made them.
    const TDialogButtons Buttons = PlaceDialogButtons(this, 80, 298, "adding text to pictures and images.htm");
    OKBtn = Buttons.OKBtn;
    CancelBtn = Buttons.CancelBtn;
    HelpBtn = Buttons.HelpBtn;
    OKBtn->OnClick = [this](TObject* Sender) { OKBtnClick(Sender); };
    FontDialog1 = NewComponent<TFontDialog>(this, "FontDialog1");
    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");
    PopupMenu1 = AddEditPopupMenu(this, {Text1}, false);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
}

TAddText1::~TAddText1() {
    // Another instance's destruction must not clear the pointer, hence the comparison.
    if (AddText1 == this) AddText1 = nullptr;
}

// Copies the settings into the fields first and then the fields into the controls, so a cancelled
// showing leaves nothing behind in the fields.
void TAddText1::FormShow(TObject*) {
    const TGlobals& G = Globals();
    TColorRoles Roles;
    Roles.Lists = {"ListBox1"};
    Roles.Buttons = {"FontBtn", "TextClrBtn", "TexShwClrBtn", "TextHLghtClrBtn", "TextRectClrBtn",
                     "OKBtn",   "CancelBtn",  "HelpBtn"};
    Roles.Bold = Roles.Buttons;
    Roles.Bold.push_back("CHKRECTANGLE");
    ApplyDialogColors(this, G, Roles);
    // Until a font is chosen the text box's own stands for it.
    FontName = Lumivex1->TextFontName.empty() ? Text1->Font()->Name() : Lumivex1->TextFontName;
    FontStyle = Lumivex1->TextFontStyle;
    // A stored size of 0 or less counts as none chosen. The text box's font is read here, before
    // the lines below overwrite it with the chosen one.
    FontSize = G.TextFontSize > 0 ? G.TextFontSize : Text1->Font()->Size();
    TextColor = G.TextColor;
    ShadowColor = G.TextShadowColor;
    HiliteColor = G.TextHiliteColor;
    RectColor = G.TextRectColor;
    Text1->SetText(G.DrawText);
    Text1->Font()->SetName(FontName);
    Text1->Font()->SetSize(FontSize);
    Text1->Font()->SetStyle(FontStyle);
    CHKRECTANGLE->SetChecked(G.TextRect);
    // The 12 styles allow rows 0 to 11, so a stored index of 50 selects row 11.
    ListBox1->SetItemIndex(std::clamp(G.TextStyleIndex, 0, ListBox1->Items()->Count() - 1));
    // Needs the four colour fields loaded, so it comes last.
    ShowColors();
}

// Finds the entries by name in the main window's menu, so these strings must match the names given
// there, and Lumivex1 must exist.
void TAddText1::EnableMainEditEntries(bool Enabled) {
    for (const char* Name : {"Copy1", "Cut1", "Paste1"}) MenuItem(Lumivex1, Name)->SetEnabled(Enabled);
}

void TAddText1::FormActivate(TObject*) { EnableMainEditEntries(false); }

// Switches the entries on outright; the state they had before activation is not remembered.
void TAddText1::FormDeactivate(TObject*) { EnableMainEditEntries(true); }

// Label1 and Label2 both take the text colour, since the font dialog can change it as well as the
// Text Color button. RectColor is not shown anywhere in the dialog.
void TAddText1::ShowColors() {
    Text1->Font()->SetColor(TextColor);
    Label1->Font()->SetColor(TextColor);
    Label2->Font()->SetColor(TextColor);
    Label3->Font()->SetColor(ShadowColor);
    Label4->Font()->SetColor(HiliteColor);
    for (TLabel* Label : {Label1, Label2, Label3, Label4}) Label->Repaint();
}

// The result lets the callers skip ShowColors after a Cancel, when Color is unchanged.
bool TAddText1::ChooseColor(TColor& Color) {
    ColorDialog1->SetColor(Color);
    if (!ColorDialog1->Execute()) return false;
    Color = ColorDialog1->Color();
    return true;
}

void TAddText1::FontBtnClick(TObject*) {
    // This is the font dialog's own font object: filled before Execute so that the dialog opens on
    // the current choices, and read back after it. On Cancel the fields are not touched, and the
    // next click fills the object again.
    TFont* Font = FontDialog1->Font();
    Font->SetName(FontName);
    Font->SetSize(FontSize);
    Font->SetStyle(FontStyle);
    Font->SetColor(TextColor);
    if (!FontDialog1->Execute()) return;
    FontName = Font->Name();
    FontStyle = Font->Style();
    FontSize = Font->Size();
    // The font dialog also offers a colour, so this changes the same field as the Text Color
    // button, and ShowColors has to follow.
    TextColor = Font->Color();
    Text1->Font()->SetName(FontName);
    Text1->Font()->SetSize(FontSize);
    Text1->Font()->SetStyle(FontStyle);
    ShowColors();
}

void TAddText1::TextClrBtnClick(TObject*) {
    if (ChooseColor(TextColor)) ShowColors();
}

void TAddText1::TexShwClrBtnClick(TObject*) {
    if (ChooseColor(ShadowColor)) ShowColors();
}

void TAddText1::TextHLghtClrBtnClick(TObject*) {
    if (ChooseColor(HiliteColor)) ShowColors();
}

// The result is not needed, as no label shows this colour; it takes effect when OK stores it.
void TAddText1::TextRectClrBtnClick(TObject*) { ChooseColor(RectColor); }

// The one place where the choices leave the dialog. The text and colours go to TGlobals, the font
// name and style to the main window, and the font size to TGlobals, which is where FormShow looks
// for each of them.
void TAddText1::OKBtnClick(TObject*) {
    TGlobals& G = Globals();
    G.DrawText = Text1->Text();
    G.TextFontSize = FontSize;
    G.TextColor = TextColor;
    G.TextShadowColor = ShadowColor;
    G.TextHiliteColor = HiliteColor;
    G.TextRectColor = RectColor;
    G.TextRect = CHKRECTANGLE->Checked();
    // With no row selected ItemIndex is -1, which max turns into 0, "Block Shadow", so the map
    // below is never indexed with a negative number.
    const int Index = std::max(ListBox1->ItemIndex(), 0);
    G.TextStyleIndex = Index;
    // Both forms of the style are kept: the row number to select it again at the next showing, and
    // the code the map gives for that row. The map needs an entry for each of the 12 rows.
    Lumivex1->TextStyleCode = Lumivex1->TextStyleMap[Index];
    Lumivex1->TextFontName = FontName;
    Lumivex1->TextFontStyle = FontStyle;
    // Comes after all the settings are stored, so they are complete when the modal call returns
    // mrOk.
    SetModalResult(mrOk);
}
