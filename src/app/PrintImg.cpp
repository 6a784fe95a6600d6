/*
 * Runs the print window: a white panel stands for the paper and shows the title, the picture and
 * the description as the user arranges them. Each showing goes through FormShow, which loads the
 * current picture and then fits the preview to it. Two scroll bars change either the picture's
 * size or its place, as SizeMode and PositionMode say. SettingUp mutes the option and scroll bar
 * handlers while code moves those controls. OK hands over to PrintPicture, and closing the window
 * stops a print.
 */
#include "app/PrintImg.h"

#include "app/ColorScheme.h"
#include "app/DialogButtons.h"
#include "app/EditPopupMenu.h"
#include "app/FileKinds.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/PictureDecodeRun.h"
#include "app/PrintImgPage.h"
#include "app/PrintJobThread.h"
#include "imaging/PixMain.h"
#include "rtl/FileUtils.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "ui/CommonDialogs.h"
#include "ui/Menus.h"
#include "ui/Ocx3D.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsScrollBar.h"

#include <algorithm>
#include <cmath>

TPrintImg1* PrintImg1 = nullptr;

namespace PrintImgImpl {

// The page's design size and the picture box's design place.
constexpr int PageLeft = 4, PageTop = 4, PageWidth = 241, PageHeight = 281;
// Relative to Panel1, not to the form. The box ends at 44 + 133 = 177, which leaves 35 pixels
// above the description at 212.
constexpr int ImageLeft = 20, ImageTop = 44, ImageWidth = 193, ImageHeight = 133;
constexpr int DescriptionTop = 212, LabelWidth = 214;
// What the scroll bars' values are offset by.
constexpr int VBarOffset = 35, HBarOffset = 42;

// The form is both owner and parent, so Left and Top are in its client area; all these buttons
// share one size, 115 x 25.
TButton* PlaceButton(TPrintImg1* Form, const char* Name, const char* Caption, const char* Hint, int Left,
                     int Top, TNotifyEvent Click) {
    auto* Button = NewControl<TButton>(Form, Name, Form, Left, Top, 115, 25);
    Button->SetCaption(Caption);
    Button->SetHint(Hint);
    Button->SetShowHint(true);
    Button->OnClick = std::move(Click);
    return Button;
}

// Owner and Parent are separate because the page's labels sit on Panel1 while the form owns them;
// the captions beside the entries have the form as both.
TLabel* PlaceLabel(TComponent* Owner, const char* Name, TWinControl* Parent, const char* Caption, int Left, int Top,
                   int Width, int Height) {
    auto* Label = NewControl<TLabel>(Owner, Name, Parent, Left, Top, Width, Height);
    Label->SetCaption(Caption);
    return Label;
}

// A centred, word-wrapped label of the page.
TLabel* PlacePageLabel(TPrintImg1* Form, const char* Name, const char* Caption, int Top) {
    TLabel* Label = PlaceLabel(Form, Name, Form->Panel1, Caption, 12, Top, LabelWidth, 30);
    Label->SetAlignment(taCenter);
    Label->SetWordWrap(true);
    Label->SetTransparent(true);
    return Label;
}

// The option's parent is SSFrame1, so the frame must be made first, and Top counts from the
// frame's upper edge.
TSSOption* PlaceOption(TPrintImg1* Form, const char* Name, const char* Caption, int Top,
                       TOcxValueEvent Click) {
    auto* Option = NewControl<TSSOption>(Form, Name, Form->SSFrame1, 8, Top, 224, 20);
    Option->SetCaption(Caption);
    Option->OnClick = std::move(Click);
    return Option;
}

} // namespace PrintImgImpl

// Builds the controls in dependency order: Panel1 before the labels and the picture on it,
// SSFrame1 before its options, and the entries before the popup menu that serves them. No picture
// is loaded here; that waits for FormShow.
TPrintImg1::TPrintImg1(TComponent* AOwner) : TForm(AOwner) {
    using namespace PrintImgImpl;
    SetName("PrintImg1");
    SetCaption("Print Pictures and Images");
    SetClientWidth(522);
    SetClientHeight(348);
    Panel1 = NewControl<TPanel>(this, "Panel1", this, PageLeft, PageTop, PageWidth, PageHeight);
    Panel1->SetCaption("");
    Panel1->SetColor(clWhite);
    Label1 = PlacePageLabel(this, "Label1", "Title", 12);
    Image1 = NewControl<TPixImage>(this, "Image1", Panel1, ImageLeft, ImageTop, ImageWidth, ImageHeight);
    Image1->SetPaintSizeMode(smStretch);
    Label2 = PlacePageLabel(this, "Label2", "Description", DescriptionTop);
    VScrollBar = NewControl<TScrollBar>(this, "VScrollBar", this, 248, PageTop, 11, 205,
                                        [](TScrollBar* Bar) { Bar->SetKind(sbVertical); });
    // The position is set before OnChange is assigned, so building the form does not run
    // VScrollBarChange, which needs the VBarLength that FormShow reads.
    VScrollBar->SetPosition(75);
    VScrollBar->SetLargeChange(5);
    VScrollBar->OnChange = [this](TObject* Sender) { VScrollBarChange(Sender); };
    HScrollBar = NewControl<TScrollBar>(this, "HScrollBar", this, PageLeft, 290, 265, 11);
    HScrollBar->SetPosition(85);
    HScrollBar->SetLargeChange(5);
    HScrollBar->OnChange = [this](TObject* Sender) { HScrollBarChange(Sender); };

    const int Col = 275;
    SSFrame1 = NewControl<TSSFrame>(this, "SSFrame1", this, Col, PageTop, 240, 66);
    SSFrame1->SetCaption(" Use Scrollbars to Size to Position Picture on Paper ");
    // The column (and the window) widens to show the frame's caption whole.
    const int ColWidth = std::max(240, SSFrame1->WidthForCaption());
    SSFrame1->SetWidth(ColWidth);
    // With the least column width this gives 275 + 240 + 7 = 522, the client width set above; a
    // caption needing 300 gives 582.
    SetClientWidth(Col + ColWidth + 7);
    RDSIZEPOS1 = PlaceOption(this, "RDSIZEPOS1", "Use Scrollbars to Size Picture ", 18,
                             [this](TObject* S, int V) { RDSIZEPOS1Click(S, V); });
    RDSIZEPOS2 = PlaceOption(this, "RDSIZEPOS2", "Use Scrollbars to Position Picture ", 40,
                             [this](TObject* S, int V) { RDSIZEPOS2Click(S, V); });
    // Set only once both options exist, because RDSIZEPOS1Click writes to RDSIZEPOS2.
    RDSIZEPOS1->SetValue(1);
    PlaceLabel(this, "TitleCaption", this, "Enter Title for Picture", Col, 76, ColWidth, 16);
    Text1 = NewControl<TEdit>(this, "Text1", this, Col, 93, ColWidth, 29);
    Text1->SetHint("Enter Title Here");
    Text1->SetMaxLength(250);
    Text1->OnChange = [this](TObject* Sender) { Text1Change(Sender); };
    TFontBtn = PlaceButton(this, "TFontBtn", "Title Font", "Select Font for Title", Col, 128,
                           [this](TObject* S) { TFontBtnClick(S); });
    TextClrBtn = PlaceButton(this, "TextClrBtn", "Title Color", "Select Text Color for Title", Col + 125, 128,
                             [this](TObject* S) { TClrBtnClick(S); });
    PlaceLabel(this, "DescriptionCaption", this, "Enter Description for Picture", Col, 158, ColWidth, 16);
    Memo1 = NewControl<TMemo>(this, "Memo1", this, Col, 175, ColWidth, 73);
    Memo1->SetHint("Enter Description");
    Memo1->SetMaxLength(300);
    Memo1->OnChange = [this](TObject* Sender) { Memo1Change(Sender); };
    DFontBtn = PlaceButton(this, "DFontBtn", "Description Font", "Select Font for Description", Col, 254,
                           [this](TObject* S) { DFontBtnClick(S); });
    DClrBtn = PlaceButton(this, "DClrBtn", "Description Color", "Select Text Color for Description", Col + 125, 254,
                          [this](TObject* S) { DClrBtnClick(S); });
    PictureState = PlaceLabel(this, "PictureState", this, "", Col, 283, ColWidth, 28);
    PictureState->SetWordWrap(true);
    const TDialogButtons Buttons = PlaceDialogButtons(this, Col, 316, "printing picture files.htm");
    OKBtn1 = Buttons.OKBtn;
    OKBtn1->SetName("OKBtn1");
    OKBtn1->SetHint("Print Image or Picture");
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn = Buttons.CancelBtn;
    CancelBtn->SetHint("Close Print Image or Picture Selection");
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn = Buttons.HelpBtn;
    HelpBtn->SetHint("Help with Print Image or Picture Selection");
    for (TButton* B : {OKBtn1, CancelBtn, HelpBtn}) B->SetShowHint(true);

    FontDialog1 = NewComponent<TFontDialog>(this, "FontDialog1");
    ColorDialog1 = NewComponent<TColorDialog>(this, "ColorDialog1");
    PopupMenu1 = AddEditPopupMenu(this, {Text1, Memo1}, true);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

TPrintImg1::~TPrintImg1() {
    // A page still printing is stopped; its end is reported to nobody.
    if (FThread) FThread->OnTerminate = nullptr;
    // Dropped in the destructor's body, while the form's members still exist, and after the
    // callback into the form has been removed.
    FThread.reset();
    if (PrintImg1 == this) PrintImg1 = nullptr;
}

// Prepares the window for Globals().CurrentPicture. ShowWithTextsOfPicture also calls it directly,
// so it must work on a window that is already visible.
void TPrintImg1::FormShow(TObject*) {
    using namespace PrintImgImpl;
    VBarLength = VScrollBar->Height();
    HBarLength = HScrollBar->Width();
    // SetupImage only ever shrinks the box, so it has to start from the design size. Otherwise,
    // after a picture 50 pixels wide, the next one would be held to 50 as well.
    Image1->SetBounds(Image1->Left(), Image1->Top(), ImageWidth, ImageHeight);
    // A title is the picture's it was given or typed for: another picture starts without it.
    if (FShownPicture != Globals().CurrentPicture) Text1->SetText("");
    FShownPicture = Globals().CurrentPicture;
    if (!FTextsPicture.empty() && FTextsPicture != Globals().CurrentPicture) {
        // Another picture's description is not this one's; a description the user typed stays.
        TStrings* Lines = Memo1->Lines();
        // Only the first line can be the description that was handed in, and it goes only if it
        // still reads exactly the same. Once edited, it counts as the user's own.
        if (Lines->Count() > 0 && Lines->Strings(0) == FPictureDescription) Lines->Delete(0);
        FTextsPicture.clear();
    }
    // Must come before SetupImage, which relies on PictureLoaded and on the size of the loaded
    // bitmap.
    OpenImage1(Globals().CurrentPicture);
    InitColors();
    SizeMode = true;
    PositionMode = false;
    SetupImage();
    // SettingUp is still true from SetupImage, so the option handlers ignore these two settings;
    // the modes were set by hand above. The scroll bars respond again once the flag is cleared
    // below.
    RDSIZEPOS1->SetValue(1);
    RDSIZEPOS2->SetValue(0);
    SettingUp = false;
}

// Shows the window with a title and description supplied by the caller. The texts are filled in
// after the showing, because FormShow empties the title when the picture has changed and may
// delete the first description line.
void TPrintImg1::ShowWithTextsOfPicture(const std::string& Title, const std::string& Description) {
    // Show on a visible window is no new showing, so the preparation is run by hand to pick up the
    // current picture.
    if (Visible()) FormShow(this);
    Show();
    Text1->SetText(Title);
    TStrings* Lines = Memo1->Lines();
    if (Lines->Count() == 0)
        Lines->Add(Description);
    else
        Lines->Put(0, Description);
    // These two fields let the next FormShow tell whether the first memo line belongs to another
    // picture and may be removed.
    FTextsPicture = Globals().CurrentPicture;
    FPictureDescription = Description;
}

void TPrintImg1::InitColors() {
    const TGlobals& G = Globals();
    TColorRoles Roles;
    Roles.Entries = {"Text1", "Memo1"};
    Roles.Buttons = {"TFontBtn", "TextClrBtn", "DFontBtn", "DClrBtn", "OKBtn1", "CancelBtn", "HelpBtn"};
    // Starts as a copy of the button names and then gains the captions, options and entries, so
    // Buttons itself stays unchanged.
    Roles.Bold = Roles.Buttons;
    for (const char* Name : {"TitleCaption", "DescriptionCaption", "PictureState", "SSFrame1", "RDSIZEPOS1",
                             "RDSIZEPOS2", "Text1", "Memo1"})
        Roles.Bold.push_back(Name);
    ApplyDialogColors(this, G, Roles);
    // The frame and its options are given the window's background and text colours directly,
    // through their common base TOcx3DControl.
    for (TOcx3DControl* C : {static_cast<TOcx3DControl*>(SSFrame1), static_cast<TOcx3DControl*>(RDSIZEPOS1),
                             static_cast<TOcx3DControl*>(RDSIZEPOS2)}) {
        C->SetBackColor(G.SelWindowColor);
        C->SetForeColor(G.SelWindowTextColor);
    }
    Panel1->Font()->SetColor(clWindowText);
}

// An empty Reason means that the picture can be printed. OK is enabled only then, and only while
// no print is running.
void TPrintImg1::ShowPictureState(const std::string& Reason) {
    PictureState->SetCaption(Reason);
    OKBtn1->SetEnabled(Reason.empty() && !FPrinting);
}

// Fills the preview from one of three sources: the main window's bitmap, a drawing decoded on a
// worker, or a direct load of the file. Each path ends in ShowPictureState, and each failure
// leaves the preview empty with PictureLoaded false.
void TPrintImg1::OpenImage1(const std::string& Path) {
    Image1->SetVisible(true);
    PictureLoaded = false;
    PicturePath = Path;
    // The picture the main window shows is printed as it stands there, with the edits not yet
    // saved, also under a name no file has (a new picture, one from an address); any other
    // picture (one named by the organizer) as its file holds it.
    TPixImage* Shown = Lumivex1 ? Lumivex1->Image1 : nullptr;
    if (!Path.empty() && Shown && Lumivex1->PictureName == Path && Shown->ImageAllocated()) {
        PictureLoaded = Image1->SetBitmap(Shown->Bitmap()) == PIX_SUCCESS && Image1->ImageAllocated();
        // The error text is fetched before the preview is emptied, since emptying is another call
        // on the same control.
        ShowPictureState(PictureLoaded ? "" : "The picture cannot be printed: " + Image1->ErrorText());
        if (!PictureLoaded) Image1->SetBitmap(nullptr);
        return;
    }
    // A file of another kind (the video or text the program started on) is no picture.
    const std::string Ext = UpperCase(Trim(ExtractFileExt(Path)));
    // Also covers an empty path and a name without an extension, so a new picture that the main
    // window no longer shows ends here.
    if (Ext.empty() || !IsPictureExtension(Ext)) {
        Image1->SetBitmap(nullptr);
        ShowPictureState("There is no picture to print.");
        return;
    }
    // The preview keeps nothing of an earlier picture, so that what OK prints is always this one.
    const bool Errors = Image1->EnableMethodErrors();
    // Switched off for the calls below, whose failures are handled through Code and ErrorText, and
    // put back to its earlier setting afterwards.
    Image1->SetEnableMethodErrors(false);
    int32_t Code = 0;
    if (IsDrawing(Ext)) {
        // A drawing renders on a worker, behind a dialog with Cancel.
        TDecodedPicture Decoded = DecodeWithProgress(Path);
        // The code goes in along with the page, so a cancelled decode is reported like any other
        // failed load: Code is not 1 and the reason is shown next to OK.
        Code = Image1->TakeLoadedPage(Path, Decoded.Code, Decoded.Info, Decoded.Page);
    } else if ((Code = Image1->GetFileInfo(Path, 1)) == 1) {
        const bool AllPages = (Ext == ".ANI" || Ext == ".FLC");
        Code = AllPages ? Image1->Load(Path, 0, 0, -1) : Image1->Load(Path, 0, 1, 1);
    }
    // Read while the failed call is still the control's latest, before SetBitmap(nullptr) below.
    const std::string Reason = Code == 1 ? std::string() : Image1->ErrorText();
    Image1->SetEnableMethodErrors(Errors);
    PictureLoaded = Code == 1 && Image1->ImageAllocated();
    if (!PictureLoaded) {
        Image1->SetBitmap(nullptr);
        ShowPictureState("The picture cannot be printed: " + ExtractFileName(Path) + " cannot be loaded (" +
                         Reason + ").");
        return;
    }
    ShowPictureState("");
}

// Shrinks the preview box to a smaller picture and centres it across the page. It leaves SettingUp
// true, so the caller has to clear the flag when its own changes are done, as FormShow does.
void TPrintImg1::SetupImage() {
    SettingUp = true;
    int Height = Image1->Height(), Width = Image1->Width();
    if (PictureLoaded) {
        // Each side is limited on its own: in the 193 x 133 box, a 101 x 300 picture gets 101 x
        // 133. A picture larger both ways keeps the full box.
        Height = std::min(Height, Image1->BitmapHeight());
        Width = std::min(Width, Image1->BitmapWidth());
    }
    // On the 241 wide panel, a box 101 wide gets a left of (241 - 101) / 2 = 70, and the full 193
    // wide box gets 24.
    const int Left = static_cast<int>(Round((Panel1->Width() - Width) / 2.0));
    Image1->SetBounds(Left, Image1->Top(), Width, Height);
}

// Switches the scroll bars to sizing. Both 1 and -1 count as chosen, and a change to 0 is ignored,
// so clearing an option never changes the mode.
void TPrintImg1::RDSIZEPOS1Click(TObject*, int Value) {
    if ((Value != 1 && Value != -1) || SettingUp) return;
    // Held while the other option is cleared, so that a click event raised by that returns at
    // once.
    SettingUp = true;
    RDSIZEPOS2->SetValue(0);
    SizeMode = true;
    PositionMode = false;
    SettingUp = false;
}

// The counterpart for positioning. The two handlers keep exactly one of SizeMode and PositionMode
// true.
void TPrintImg1::RDSIZEPOS2Click(TObject*, int Value) {
    if ((Value != 1 && Value != -1) || SettingUp) return;
    SettingUp = true;
    RDSIZEPOS1->SetValue(0);
    SizeMode = false;
    PositionMode = true;
    SettingUp = false;
}

void TPrintImg1::VScrollBarChange(TObject*) {
    using namespace PrintImgImpl;
    if (SettingUp) return;
    // One value serves both modes: it becomes the picture's height when sizing and its top when
    // positioning. VBarLength is the bar's height as read at the showing.
    const int V = ScrollBarValue(VBarLength, VScrollBar->Position(), VBarOffset);
    if (SizeMode) Image1->SetHeight(V);
    if (PositionMode) Image1->SetTop(V);
    // The description follows the picture down, and comes back to its place.
    const int Bottom = Image1->Top() + Image1->Height();
    Label2->SetTop(Bottom > Label2->Top() ? Bottom + 2 : DescriptionTop);
    // With the panel at 4 and 241 wide, a left under 4 or over 241 returns to 20. The next line
    // does the same for the top, with 4, 281 and 44.
    if (Image1->Left() > Panel1->Width() || Image1->Left() < Panel1->Left()) Image1->SetLeft(ImageLeft);
    if (Image1->Top() > Panel1->Height() || Image1->Top() < Panel1->Top()) Image1->SetTop(ImageTop);
}

// Works like the vertical bar, for width and left. The description is not touched, since its place
// depends only on the picture's bottom edge.
void TPrintImg1::HScrollBarChange(TObject*) {
    using namespace PrintImgImpl;
    if (SettingUp) return;
    const int V = ScrollBarValue(HBarLength, HScrollBar->Position(), HBarOffset);
    if (SizeMode) Image1->SetWidth(V);
    if (PositionMode) Image1->SetLeft(V);
}

void TPrintImg1::Text1Change(TObject*) {
    using namespace PrintImgImpl;
    Label1->SetCaption(Text1->Text());
    // The width is set again after each caption, so the title keeps wrapping and centring within
    // the same 214 pixels.
    Label1->SetWidth(LabelWidth);
}

void TPrintImg1::Memo1Change(TObject*) {
    using namespace PrintImgImpl;
    std::string Caption;
    TStrings* Lines = Memo1->Lines();
    // Each line gets the line ending, the last one too, so a memo with one line still yields a
    // caption that ends in a break.
    for (int I = 0; I < Lines->Count(); ++I) Caption += Lines->Strings(I) + "\n\r";
    Label2->SetCaption(Caption);
    // The position stays, because VScrollBarChange may have moved the label below the picture; the
    // height becomes 61 instead of the 30 it was made with.
    Label2->SetBounds(Label2->Left(), Label2->Top(), LabelWidth, 61);
}

// Serves title and description alike. Cancel changes nothing. On OK the entry takes the whole
// font, while the label on the page takes only name, style and colour and so keeps its own size.
void TPrintImg1::ChooseFont(TControl* Edit, TLabel* Label, TColor& Color) {
    using namespace PrintImgImpl;
    if (!FontDialog1->Execute()) return;
    TFont* Chosen = FontDialog1->Font();
    Edit->Font()->Assign(Chosen);
    Label->Font()->SetName(Chosen->Name());
    Label->Font()->SetStyle(Chosen->Style());
    Label->Font()->SetColor(Chosen->Color());
    // Color refers to TitleColor or DescriptionColor, so the colour dialog later opens on the
    // colour picked here.
    Color = Chosen->Color();
    Label->SetWidth(LabelWidth);
}

void TPrintImg1::TFontBtnClick(TObject*) { ChooseFont(Text1, Label1, TitleColor); }

void TPrintImg1::DFontBtnClick(TObject*) { ChooseFont(Memo1, Label2, DescriptionColor); }

// Color goes in as the dialog's preset and comes back as the choice. The entry and its label on
// the page are coloured together so that they match.
void TPrintImg1::ChooseColor(TControl* Edit, TLabel* Label, TColor& Color) {
    ColorDialog1->SetColor(Color);
    if (!ColorDialog1->Execute()) return;
    Color = ColorDialog1->Color();
    Edit->Font()->SetColor(Color);
    Label->Font()->SetColor(Color);
}

void TPrintImg1::TClrBtnClick(TObject*) { ChooseColor(Text1, Label1, TitleColor); }

void TPrintImg1::DClrBtnClick(TObject*) { ChooseColor(Memo1, Label2, DescriptionColor); }

void TPrintImg1::OKBtn1Click(TObject*) { PrintPicture(); }

void TPrintImg1::CancelBtnClick(TObject*) { Close(); }

// Runs for Cancel as well, since CancelBtnClick goes through Close. Action is left as it came.
void TPrintImg1::FormClose(TObject*, TCloseAction&) { StopPrinting(); }

// Looks the entries up by name in the main window's menu, and does nothing when there is no main
// window.
void TPrintImg1::EnableMainEditEntries(bool Enabled) {
    if (!Lumivex1) return;
    for (const char* Name : {"Copy1", "Cut1", "Paste1"}) MenuItem(Lumivex1, Name)->SetEnabled(Enabled);
}

// The main window's Copy, Cut and Paste are off while this window is active, and FormDeactivate
// turns all three on again whatever their state was before.
void TPrintImg1::FormActivate(TObject*) { EnableMainEditEntries(false); }

void TPrintImg1::FormDeactivate(TObject*) { EnableMainEditEntries(true); }
