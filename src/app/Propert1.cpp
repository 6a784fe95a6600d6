/*
 * Fills a fixed grid of captions and values with what is known of one file. The constructor builds
 * the labels and wires the buttons; each showing then runs InitColors and SetupImageProperties, so
 * nothing of the previous file has to be remembered. SetupImageProperties first picks the file,
 * hides the whole value column, and then shows again just the values that apply to that kind of
 * file. Picture values come from the main window's Image1, while the size of another file is read
 * from the disk.
 */
#include "app/Propert1.h"

#include "app/ColorScheme.h"
#include "app/FileKinds.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"

TProperties1* Properties1 = nullptr;

namespace {

const char* const Captions[9] = {
    "Number of Bits per Bitmap:", "Color Count:",        "Image Format:",
    "Image Height:",              "Image Width:",        "Image Disk Size:",
    "Image Memory Size:",         "Image X Resolution:", "Image Y Resolution:",
};

const char* const LabelNames[19] = {"Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",  "Label7",
                                    "Label8",  "Label9",  "Label10", "Label11", "Label12", "Label13", "Label14",
                                    "Label15", "Label16", "Label17", "Label18", "Label19"};

}  // namespace

TProperties1::TProperties1(TComponent* AOwner) : TForm(AOwner) {
    SetName("Properties1");
    SetCaption("File Properties");
    SetClientWidth(420);
    SetClientHeight(330);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 420, 290);
    for (int I = 0; I < 9; ++I) {
        Labels[I] = NewControl<TLabel>(this, LabelNames[I], Frame1, 16, 16 + I * 26, 200, 18);
        Labels[I]->SetCaption(Captions[I]);
        Labels[I + 9] = NewControl<TLabel>(this, LabelNames[I + 9], Frame1, 230, 16 + I * 26, 170, 18);
    }
    Labels[18] = NewControl<TLabel>(this, "Label19", Frame1, 16, 256, 390, 18);
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 90, 298, 75, 25);
    OKBtn1->SetCaption("OK");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 172, 298, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 254, 298, 75, 25);
    HelpBtn->SetCaption("Help");
    for (TButton* Button : {OKBtn1, CancelBtn}) {
        Button->SetHint("Close Properties Window");
        Button->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    }
    HelpBtn->SetHint("Help with Properties Window");
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TProperties1::FormShow(TObject*) {
    InitColors();
    SetupImageProperties();
}

// The roles refer to the controls by the names given in the constructor, so a control renamed
// there must be renamed here too.
void TProperties1::InitColors() {
    TColorRoles Roles;
    Roles.Washes.push_back("Frame1");
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    for (const char* Name : LabelNames) Roles.Washes.push_back(Name), Roles.Bold.push_back(Name);
    // Reads the button list filled above, so the buttons have to be entered in Roles before this
    // line.
    for (const char* Name : Roles.Buttons) Roles.Bold.push_back(Name);
    ApplyDialogColors(this, Globals(), Roles);
}

void TProperties1::SetupImageProperties() {
    // With the Pictures page in front the window describes the picture shown there; the file
    // list's selection, which follows every click and refresh of the list, may name another file.
    const bool PictureInFront =
        Lumivex1->PageControl1->ActivePage() == Lumivex1->TabSheet1 && !Lumivex1->PictureName.empty();
    const std::string& File = PictureInFront ? Lumivex1->PictureName : Lumivex1->CurrentFile;
    Label(19)->SetCaption(File);
    // Hiding the values first lets every early return below leave no number of an earlier file on
    // view.
    for (int I = 10; I <= 18; ++I) Label(I)->SetVisible(false);
    // A file that is not a picture gives this line another caption; each showing starts afresh.
    Label(6)->SetCaption(Captions[5]);
    // Upper case, so that "jpg" and "JPG" are looked up alike. A name without an extension ends
    // here with its path and the bare captions.
    const std::string Ext = UpperCase(Trim(ExtractFileExt(File)));
    if (Ext.empty()) return;
    if (!IsPictureExtension(Ext)) {
        // A file that has gone, or whose size comes back negative, is shown as 0. The value goes
        // to Label15, the place beside Label6 where a picture has its disk size too.
        const int64_t Size = FileExists(File) ? GetFileSize64(File) : 0;
        Label(6)->SetCaption("File Disk Size:");
        Label(15)->SetCaption(IntToStr(Size < 0 ? 0 : Size));
        Label(15)->SetVisible(true);
        return;
    }
    TPixImage* Image = Lumivex1->Image1;
    // Without a picture in the control (its load failed) the page's depth and colours are 0.
    const TBitmapHandleRecord* Page = Image->Bitmap();
    // The first two values need the page and are guarded; the others are taken from the file
    // information whether or not there is a page. Values[5], the size on disk, lands in Label(15).
    const int64_t Values[9] = {Page ? Page->BitsPerPixel : 0,  Page ? Image->ColorCount() : 0,
                               Image->FileInfoFormat(),        Image->FileInfoHeight(),
                               Image->FileInfoWidth(),         Image->FileInfoSizeDisk(),
                               Image->FileInfoSizeMem(),       Image->FileInfoXResolution(),
                               Image->FileInfoYResolution()};
    for (int I = 0; I < 9; ++I) {
        Label(10 + I)->SetCaption(IntToStr(Values[I]));
        Label(10 + I)->SetVisible(true);
    }
}

void TProperties1::CancelBtnClick(TObject*) { Close(); }

void TProperties1::HelpBtnClick(TObject*) { Lumivex1->ShowHelpTopic("file properties.htm"); }
