/*
 * Lets the user design a gradient panel with bevels and turns it into a new picture of a chosen
 * size. The panel Frame2 is both the preview and the only store of the design: the colour, style
 * and bevel handlers write straight into it, and OK paints from it. OK checks the typed size and
 * name, settles a full file name, paints the panel onto a bitmap, captures that into the hidden
 * Image1 and hands it with the name to the main window. Lumivex1 must therefore exist before this
 * window is shown, since showing it already reads UserFolder.
 */
#include "app/NewImage.h"

#include "app/ColorScheme.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/PictureSize.h"
#include "imaging/PixMain.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

// Starts null, and the constructor below does not set it.
TNewImage1* NewImage1 = nullptr;

namespace NewImageImpl {

// The bevels of the panel with a border and without one (CHKBORDER checked).
struct TBevels {
    // Sizes and styles alternate, inner before outer; the initialisers below depend on this order.
    // A style is a position in the bevel lists: 0 Flat, 1 Lowered, 2 Raised.
    int SizeInner, StyleInner, SizeOuter, StyleOuter;
};
// An inner bevel of size 1, Lowered, inside an outer one of size 2, Raised.
constexpr TBevels WithBorder{1, 1, 2, 2};
constexpr TBevels WithoutBorder{0, 0, 0, 0};

// "New Picture.JPG" in Folder, or "New Picture 2.JPG" and on when that name is taken, in any
// case ("New Picture.jpg" takes it too: Save As would offer to replace that file).
std::string FreePictureName(const std::string& Folder) {
    // The first free number wins: with "New Picture.jpg" and "New Picture 2.JPG" in the folder, N
    // = 1 and 2 are taken and "New Picture 3.JPG" is returned. No file is created, so the name
    // stays free only until something is saved under it.
    for (int N = 1;; ++N) {
        const std::string Name = N == 1 ? std::string("New Picture.JPG") : "New Picture " + std::to_string(N) + ".JPG";
        if (FindFileNoCase(Folder, Name).empty()) return JoinPath(Folder, Name);
    }
}

void SetBevels(TGradientPanel* Panel, const TBevels& B) {
    Panel->SetBevelSizeInner(B.SizeInner);
    Panel->SetBevelSizeOuter(B.SizeOuter);
    Panel->SetBevelStyleInner(B.StyleInner);
    Panel->SetBevelStyleOuter(B.StyleOuter);
}

// "16M color" in the colour format list.
constexpr int TrueColorFormat = 4;

// A size box's number; a text that is not a whole number counts as 0, which no picture may have.
int64_t SizeValue(const TEdit* Box) {
    // Read as 64 bits, so that a number too large for int32_t still reaches the size check as
    // typed instead of wrapping.
    int64_t Value = 0;
    return TryStrToInt64(Trim(Box->Text()), Value) ? Value : 0;
}

void Inform(const std::string& Text) {
    Application->MessageBox(Text, Application->Title(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace NewImageImpl

TNewImage1::TNewImage1(TComponent* AOwner) : TForm(AOwner) {
    using namespace NewImageImpl;
    SetName("NewImage1");
    SetCaption("Create New Image");
    SetClientWidth(430);
    SetClientHeight(330);
    // The panel gets its colours, style and bevels before the lists are made, because each list
    // takes its first selection from the panel.
    Frame2 = NewControl<TGradientPanel>(this, "Frame2", this, 8, 8, 250, 190);
    Frame2->SetWashStart(clWhite);
    Frame2->SetWashEnd(clNavy);
    Frame2->SetWashStyle(1);
    SetBevels(Frame2, WithBorder);

    AddLabel("Label1", "Style", 272, 8);
    // The position of an entry is the wash style itself, here and in CMBSTYLEChange, so the
    // entries must keep their order. The style 1 set above selects "Horizontal".
    CMBSTYLE = AddList("CMBSTYLE", {"Solid", "Horizontal", "HCylindrical", "Vertical", "VCylindrical"}, 272, 26,
                       Frame2->WashStyle());
    AddLabel("Label2", "Inner Bevel", 272, 56);
    CMBINNER = AddList("CMBINNER", {"Flat", "Lowered", "Raised"}, 272, 74, Frame2->BevelStyleInner());
    AddLabel("Label3", "Outer Bevel", 272, 104);
    CMBOUTER = AddList("CMBOUTER", {"Flat", "Lowered", "Raised"}, 272, 122, Frame2->BevelStyleOuter());
    CHKBORDER = NewControl<TSSCheck>(this, "CHKBORDER", this, 272, 154, 150, 20);
    CHKBORDER->SetCaption("No Border");
    StartBtn = NewControl<TButton>(this, "StartBtn", this, 272, 178, 70, 25);
    StartBtn->SetCaption("Start");
    StartBtn->SetHint("Start Color for the Background Gradient");
    EndBtn = NewControl<TButton>(this, "EndBtn", this, 350, 178, 70, 25);
    EndBtn->SetCaption("End");
    EndBtn->SetHint("End Color for the Background Gradient");

    AddLabel("Label4", "Height", 8, 212);
    // Text1 holds the height and Text2 the width, the reverse of the width-first order used in
    // calls.
    Text1 = NewControl<TEdit>(this, "Text1", this, 8, 230, 70, 22);
    Text1->SetText("480");
    AddLabel("Label5", "Width", 86, 212);
    Text2 = NewControl<TEdit>(this, "Text2", this, 86, 230, 70, 22);
    Text2->SetText("640");
    AddLabel("Label6", "Format", 164, 212);
    CMBFORMAT = AddList("CMBFORMAT",
                        {"Monochrome", "16 color palettized", "256 color palettized", "32K color", "16M color",
                         "Grayscale"},
                        164, 230, TrueColorFormat);
    AddLabel("Label7", "File Name", 8, 258);
    Text3 = NewControl<TEdit>(this, "Text3", this, 8, 276, 414, 22);
    Text3->SetText("New Picture");

    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 104, 302, 70, 25);
    OKBtn1->SetCaption("OK");
    OKBtn1->SetHint("Create New Image - Unsaved");
    OKBtn1->SetDefault(true);
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 180, 302, 70, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetHint("Close Create New Image Window");
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 256, 302, 70, 25);
    HelpBtn->SetCaption("Help");
    for (TControl* Control : std::initializer_list<TControl*>{StartBtn, EndBtn, OKBtn1, CancelBtn, HelpBtn})
        Control->SetShowHint(true);

    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");
    Image1 = NewControl<TPixImage>(this, "Image1", this, 0, 0, 1, 1);
    Image1->SetVisible(false);

    // Handlers are connected last, so nothing set up above can run one on a half-built window.
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1_Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtn_Click(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtn_Click(Sender); };
    StartBtn->OnClick = [this](TObject* Sender) { StartBtn_Click(Sender); };
    EndBtn->OnClick = [this](TObject* Sender) { EndBtn_Click(Sender); };
    CMBSTYLE->OnChange = [this](TObject* Sender) { CMBSTYLEChange(Sender); };
    CMBINNER->OnChange = [this](TObject* Sender) { CMBINNERChange(Sender); };
    CMBOUTER->OnChange = [this](TObject* Sender) { CMBOUTERChange(Sender); };
    CHKBORDER->OnClick = [this](TObject* Sender, int Value) { CHKBORDERDSSCheckEvents_Click(Sender, Value); };
    Text3->OnDblClick = [this](TObject* Sender) { Text3DblClick(Sender); };
}

TLabel* TNewImage1::AddLabel(const char* Name, const char* Caption, int Left, int Top) {
    auto* Label = NewControl<TLabel>(this, Name, this, Left, Top, 150, 16);
    Label->SetCaption(Caption);
    return Label;
}

TComboBox* TNewImage1::AddList(const char* Name, std::initializer_list<const char*> Items, int Left, int Top,
                               int Index) {
    // The entries go in before the index is set, since an index can only select an entry that
    // exists.
    auto* List = NewControl<TComboBox>(this, Name, this, Left, Top, 150, 22,
                                       [](TComboBox* C) { C->SetStyle(csDropDownList); });
    for (const char* Item : Items) List->Items()->Add(Item);
    List->SetItemIndex(Index);
    return List;
}

void TNewImage1::FormShow(TObject*) {
    // The strings are the control names given in the constructor; a control renamed there must be
    // renamed here too.
    TColorRoles Roles;
    Roles.Lists = {"CMBSTYLE", "CMBINNER", "CMBOUTER", "CMBFORMAT"};
    Roles.Entries = {"Text1", "Text2", "Text3"};
    Roles.Buttons = {"StartBtn", "EndBtn", "OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                  "StartBtn", "EndBtn", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
    // Each showing resets the format and the file name, while the sizes, colours and bevels stay
    // as they were left.
    CMBFORMAT->SetItemIndex(NewImageImpl::TrueColorFormat);
    Text3->SetText(JoinPath(Lumivex1->UserFolder, "Pictures"));
}

// Turns the text of the name box into a full path. A bare "cat" becomes "cat.JPG" in the Pictures
// folder, "cat.bmp" keeps its extension, and a folder gets a free "New Picture" name inside it.
// The text must not be empty, as Name.back() is read; OK checks that first.
std::string TNewImage1::ChosenFileName() {
    const std::string Pictures = JoinPath(Lumivex1->UserFolder, "Pictures");
    std::string Name = Text3->Text();
    // The name the last OK proposed, left as it was, is proposed afresh in its folder, as a new
    // showing would: the picture made then may have been saved under it since.
    const bool Proposed = !FProposedName.empty() && Name == FProposedName;
    // Cut back to its folder, the name is searched for again: "New Picture.JPG" comes back if
    // still free, otherwise "New Picture 2.JPG" or a later one.
    if (Proposed) Name = ExtractFileDir(Name);
    if (Name.find(PathDelim) == std::string::npos) Name = JoinPath(Pictures, Name);
    // A folder (the Pictures folder the window offers, or one typed) gets a picture named inside
    // it, never a file of the folder's own name beside it.
    if (Proposed || Name.back() == PathDelim || Name == Pictures || DirectoryExists(Name))
        return FProposedName = NewImageImpl::FreePictureName(Name);
    if (ExtractFileExt(ExtractFileName(Name)).empty()) Name += ".JPG";
    return Name;
}

void TNewImage1::OKBtn1_Click(TObject*) {
    using namespace NewImageImpl;
    if (Trim(Text3->Text()).empty())
        return Inform("You must Enter a File Name - Double Click to Find File Location and Type.");
    if (Trim(Text1->Text()).empty()) return Inform("You must a Enter Number for the Image Height.");
    if (Trim(Text2->Text()).empty()) return Inform("You must a Enter Number for the Image Width.");
    // Kept as int64_t until PictureSizeProblem has accepted them; the casts to int32_t below rely
    // on that check.
    const int64_t Height = SizeValue(Text1), Width = SizeValue(Text2);
    if (const std::string Problem = PictureSizeProblem(Width, Height); !Problem.empty()) return Inform(Problem);
    const std::string FileName = ChosenFileName();
    // The settled name is shown before painting, so it stands in the box even if painting fails.
    // The next OK compares this text with FProposedName to see whether the user changed it.
    Text3->SetText(FileName);
    try {
        PaintPicture(static_cast<int32_t>(Width), static_cast<int32_t>(Height));
        Lumivex1->ShowNewImage(Image1, FileName);
    } catch (const std::exception& E) {
        // The picture shown before stays; the user learns why no new one came.
        Application->MessageBox(ExceptionText(E), "Error", MB_OK | MB_ICONSTOP);
    }
}

// PaintFace draws the wash and bevels for the full picture rectangle, so a 640 by 480 picture is
// drawn at that size and not enlarged from the 250 by 190 preview. The capture must come before
// the return, which destroys Face and its canvas.
void TNewImage1::PaintPicture(int32_t Width, int32_t Height) {
    TBitmap Face;
    Face.SetSize(Width, Height);
    Frame2->PaintFace(Face.Canvas(), TRect(0, 0, Width, Height));
    Image1->Capture(Face.Canvas()->Handle(), 0, 0, Width, Height);
}

void TNewImage1::CancelBtn_Click(TObject*) { Close(); }

void TNewImage1::HelpBtn_Click(TObject*) { Lumivex1->ShowHelpTopic("create a blank picture frame.htm"); }

// Color goes in as the dialog's first selection and is changed only when true is returned. Both
// colour buttons share the one dialog, so its colour is set on every call.
bool TNewImage1::ChooseColor(TColor& Color) {
    ColorDialog1->SetColor(Color);
    if (!ColorDialog1->Execute()) return false;
    Color = ColorDialog1->Color();
    return true;
}

void TNewImage1::StartBtn_Click(TObject*) {
    TColor Color = Frame2->WashStart();
    if (ChooseColor(Color)) Frame2->SetWashStart(Color);
}

void TNewImage1::EndBtn_Click(TObject*) {
    TColor Color = Frame2->WashEnd();
    if (ChooseColor(Color)) Frame2->SetWashEnd(Color);
}

void TNewImage1::CMBSTYLEChange(TObject*) { Frame2->SetWashStyle(CMBSTYLE->ItemIndex()); }

void TNewImage1::CMBINNERChange(TObject*) { Frame2->SetBevelStyleInner(CMBINNER->ItemIndex()); }

void TNewImage1::CMBOUTERChange(TObject*) { Frame2->SetBevelStyleOuter(CMBOUTER->ItemIndex()); }

void TNewImage1::CHKBORDERDSSCheckEvents_Click(TObject*, int Value) {
    using namespace NewImageImpl;
    // Both 1 and -1 count as checked; any other value puts back the fixed WithBorder set.
    SetBevels(Frame2, Value == 1 || Value == -1 ? WithoutBorder : WithBorder);
}

void TNewImage1::Text3DblClick(TObject*) { Text3->SetText(""); }
