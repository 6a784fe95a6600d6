/*
 * Shows 34 kinds of file as one radio group and passes the chosen pattern and filter to the main
 * window. The Choices table drives it all: the constructor makes an option from each row,
 * ChoicePattern completes the row's pattern, and OKBtn1Click reads the row of CurOption. The
 * option handler keeps CurOption and PrevOption in step with the options on screen. The search
 * itself is not started here; the dialog only leaves its request in Lumivex1 and ends with mrOk.
 */
#include "app/FindFile.h"

#include "app/ColorScheme.h"
#include "app/FileKinds.h"
#include "app/FindThrd.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "platform/pix/PixFormatTable.h"
#include "platform/win/Input.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

TFindFile1* FindFile1 = nullptr;

namespace FindFileImpl {

// One option of the dialog. Name becomes the option's component name, and InitColors uses the same
// name to make its caption bold.
struct TFindChoice {
    const char* Name;
    std::string_view Caption;
    const char* Pattern;  // null: the text typed in Text1
    int32_t FilterIndex;  // the main window's file filter that shows the hits
    bool EveryPicture = false;  // every picture format read is listed after Pattern
};

constexpr const char* AllPictures =
    "*.JPG;*.JPE;*.JPEG;*.CMP;*.TIFF;*.TIF;*.MPT;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;*.DIC;*.WMF;*.EMF;*.FAX;"
    "*.AWD;*.XPM;*.IFF;*.PBM;*.PGM;*.PPM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.JBG;*.RAS;*.WPG;*.PCT;*.CLP;"
    "*.XWD;*.FLC;*.ANI;*.SGI;"
    "*.MAC;*.IMG;*.MSP;*.ICA;*.CAL;*.GIF";
constexpr const char* TextFiles = "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;"
                                  "*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP";

// Row N - 1 belongs to option N, and the last row has to stay the typed one because TypedChoice is
// 34. FilterIndex is a position in the filter list of FileKinds.cpp; it jumps from 31 to 34 to 37
// because the filters between have no option here.
constexpr TFindChoice Choices[TFindFile1::ChoiceCount] = {
    {"RDFIND01", "JPEG and Pix Compressed Files", "*.JPG;*.CMP", 0},
    {"RDFIND02", "TIFF Formats (TIF and TIFF) Files", "*.TIF;*.TIFF", 1},
    {"RDFIND03", PixFormatDescription(FILE_BMP), "*.BMP", 2},
    {"RDFIND04", "Icons and Cursors", "*.ICO;*.CUR", 3},
    {"RDFIND05", PixFormatDescription(FILE_PCX), "*.PCX;*.DCX", 4},
    {"RDFIND06", "Kodak Formats (PCD And FPX)", "*.PCD;*.FPX", 5},
    {"RDFIND07", PixFormatDescription(FILE_AWD), "*.AWD", 6},
    {"RDFIND08", "Graphics InterChange Format (GIF)", "*.GIF", 7},
    {"RDFIND09", "Windows MetaFile Formats (WMF,EMF)", "*.WMF;*.EMF", 8},
    {"RDFIND10", "Fax File Format (FAX)", "*.FAX", 9},
    {"RDFIND11", PixFormatDescription(FILE_XPM), "*.XPM", 10},
    {"RDFIND12", PixFormatDescription(FILE_IFF), "*.IFF", 11},
    {"RDFIND13", PixFormatDescription(FILE_PNM), "*.PBM;*.PGM;*.PPM", 12},
    {"RDFIND14", PixFormatDescription(FILE_CUT), "*.CUT", 13},
    {"RDFIND15", PixFormatDescription(FILE_PSD), "*.PSD", 14},
    {"RDFIND16", PixFormatDescription(FILE_PNG), "*.PNG", 15},
    {"RDFIND17", PixFormatDescription(FILE_TGA), "*.TGA", 16},
    {"RDFIND18", PixFormatDescription(FILE_EPS), "*.EPS", 17},
    {"RDFIND19", PixFormatDescription(FILE_RAS), "*.RAS", 18},
    {"RDFIND20", "WordPerfect Format (WPG)", "*.WPG", 19},
    {"RDFIND21", PixFormatDescription(FILE_PCT), "*.PCT", 20},
    {"RDFIND22", "Microsoft Windows ClipBoard (CLP)", "*.CLP", 21},
    {"RDFIND23", PixFormatDescription(FILE_XWD), "*.XWD", 22},
    {"RDFIND24", PixFormatDescription(FILE_FLC), "*.FLC", 23},
    {"RDFIND25", PixFormatDescription(FILE_ANI), "*.ANI", 24},
    {"RDFIND26", PixFormatDescription(FILE_SGI), "*.SGI", 25},
    {"RDFIND27", "Wave Files (WAV)", "*.SND;*.WAV", 26},
    {"RDFIND28", "MIDI Files (MID, RMI)", "*.MID;*.RMI", 27},
    {"RDFIND29", "Audio - Video (AVI, MPG, MPEG, MOV)", "*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2", 28},
    {"RDFIND30", "Music Files (MP3,M3U)", "*.MID;*.RMI;*.MP3;*.M3U;*.WMA", 29},
    {"RDFIND31", "Miscellaneous (MAC,IMG,MSP,ICA,CAL)", "*.MAC;*.IMG;*.MSP;*.ICA;*.CAL", 30},
    {"RDFIND32", "Any or All Picture Files", AllPictures, 31, true},
    {"RDFIND33", "Text Files (TXT,HTML, etc.)", TextFiles, 34},
    {"RDFIND34", "Enter File to Locate", nullptr, 37},
};

// This also catches a list that is too short: rows left out of the braces would get an empty
// caption.
static_assert(std::ranges::none_of(Choices, [](const TFindChoice& C) { return C.Caption.empty(); }));

// Two columns of 17 hold exactly the 34 choices. The panel is then 8 + 17 * 22 = 382 high, which
// puts Text1 at 402 and the buttons at 442, ending at 467 inside the client height of 470. More
// rows need a taller form.
constexpr int ChoicesPerColumn = 17;
constexpr int ChoiceHeight = 22;
constexpr int ColumnWidth = 268;

}  // namespace FindFileImpl

TFindFile1::TFindFile1(TComponent* AOwner) : TForm(AOwner) {
    using namespace FindFileImpl;
    SetName("FindFile1");
    SetCaption("Find Files or File Types");
    SetClientWidth(560);
    SetClientHeight(470);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 8, 8, 544, 8 + ChoicesPerColumn * ChoiceHeight);
    const TOcxValueEvent OptionClick = [this](TObject* Sender, int Value) { RDFIND01DSSOptionEvents_Click(Sender, Value); };
    for (int32_t I = 0; I < ChoiceCount; ++I) {
        // Options run down the first column and then the second: I = 16 is the last of column 0,
        // and I = 17 gives column 1, row 0, at left 276 and top 4.
        const int Left = 8 + (I / ChoicesPerColumn) * ColumnWidth;
        const int Top = 4 + (I % ChoicesPerColumn) * ChoiceHeight;
        RDFIND[I] = NewControl<TSSOption>(this, Choices[I].Name, Frame1, Left, Top, ColumnWidth - 8, ChoiceHeight - 2);
        RDFIND[I]->SetCaption(std::string(Choices[I].Caption));
    }
    // The first option is switched on before any handler is attached, so this does not run the
    // click handler. It matches the starting value 1 of CurOption and PrevOption.
    RDFIND[0]->SetValue(1);
    for (TSSOption* Option : RDFIND) Option->OnClick = OptionClick;

    Text1 = NewControl<TEdit>(this, "Text1", this, 8, Frame1->Top() + Frame1->Height() + 12, 300, 22);
    Text1->SetHint("Enter File Name or Global Search Name");
    CHKBEGINFOLDER = NewControl<TSSCheck>(this, "CHKBEGINFOLDER", this, 320, Text1->Top(), 232, 22);
    CHKBEGINFOLDER->SetCaption("Start from Beginning");
    CHKBEGINFOLDER->SetHint("Restart from the beginning of Primary Drive");
    const int ButtonTop = Text1->Top() + 40;
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", this, 242, ButtonTop, 70, 25);
    OKBtn1->SetCaption("OK");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", this, 320, ButtonTop, 70, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", this, 398, ButtonTop, 70, 25);
    HelpBtn->SetCaption("Help");
    for (TControl* Control : std::initializer_list<TControl*>{Text1, CHKBEGINFOLDER}) Control->SetShowHint(true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    Text1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { Text1KeyDown(Sender, Key, Shift); };
}

void TFindFile1::FormShow(TObject*) {
    // The colours are applied at each showing, so a scheme changed since the last one is picked
    // up.
    InitColors();
    InOptionClick = false;
}

void TFindFile1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Frame1"};
    Roles.Entries = {"Text1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Text1", "CHKBEGINFOLDER", "OKBtn1", "CancelBtn", "HelpBtn"};
    for (const FindFileImpl::TFindChoice& Choice : FindFileImpl::Choices) Roles.Bold.push_back(Choice.Name);
    // The options and the check box take their caption colour from the form and the panel.
    ApplyDialogColors(this, Globals(), Roles);
}

// Makes the separate options act as a radio group. With option 1 on and option 5 clicked, 1 is
// switched off, the scan finds 5, and both CurOption and PrevOption become 5.
void TFindFile1::RDFIND01DSSOptionEvents_Click(TObject*, int) {
    // The SetValue calls below can fire this handler again; without the guard they would re-enter
    // it halfway through the switch.
    if (InOptionClick) return;
    InOptionClick = true;
    // The old choice has to go off before the scan; otherwise, with a higher number than the
    // clicked option, it would be found first and win.
    RDFIND[PrevOption - 1]->SetValue(0);
    // If the user clicks the option already chosen, it has just been switched off and nothing is
    // found. CurOption then keeps its value and the option is switched on again below, so the
    // group is never left without a choice.
    for (int32_t N = ChoiceCount; N >= 1; --N)
        if (RDFIND[N - 1]->IsOn()) {
            CurOption = N;
            break;
        }
    RDFIND[CurOption - 1]->SetValue(1);
    // Picking the typed choice moves the keyboard to the entry field, where its pattern is
    // expected.
    if (CurOption == TypedChoice && Text1->CanFocus()) Text1->SetFocus();
    PrevOption = CurOption;
    InOptionClick = false;
}

void TFindFile1::OKBtn1Click(TObject*) {
    const FindFileImpl::TFindChoice& Choice = FindFileImpl::Choices[CurOption - 1];
    const std::string Pattern = Choice.Pattern ? std::string(ChoicePattern(CurOption)) : Trim(Text1->Text());
    // The pattern is tested before anything is written to Lumivex1, so a refused entry leaves an
    // earlier request there untouched. The rule parser decides what counts as blank: text that
    // yields no names is refused.
    if (TFindRule::FromPattern(Pattern).Names.empty()) {
        Application->MessageBox("Enter the name or the pattern of the files to locate.", Application->Title(),
                                MB_OK | MB_ICONINFORMATION);
        if (Text1->CanFocus()) Text1->SetFocus();
        return;
    }
    Lumivex1->FindPattern = Pattern;
    Lumivex1->FindFilterIndex = Choice.FilterIndex;
    // The flag is only ever switched on here; an unticked box leaves it as it stands.
    if (CHKBEGINFOLDER->IsOn()) Lumivex1->FindFromBeginning = true;
    SetModalResult(mrOk);
}

// Choice counts from 1 and is not checked, so callers must pass 1 to 34. The view points into a
// table that lives until the program ends, so it may be kept.
std::string_view TFindFile1::ChoicePattern(int32_t Choice) {
    // Built once, on the first call, because adding the picture formats produces new strings that
    // need somewhere to live. The typed choice has a null pattern and its row stays empty.
    static const auto Patterns = [] {
        std::array<std::string, ChoiceCount> Out;
        for (int32_t N = 0; N < ChoiceCount; ++N) {
            const FindFileImpl::TFindChoice& C = FindFileImpl::Choices[N];
            if (C.Pattern) Out[N] = C.EveryPicture ? WithEveryPictureRead(C.Pattern) : C.Pattern;
        }
        return Out;
    }();
    return Patterns[Choice - 1];
}

void TFindFile1::Text1KeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    // The key is cleared so that Return gets no further handling after OK has acted on it.
    Key = 0;
    OKBtn1Click(Sender);
}

// Nothing is put back: the option, the tick and the typed text stay as the user left them for the
// next showing.
void TFindFile1::CancelBtnClick(TObject*) { Close(); }

void TFindFile1::HelpBtnClick(TObject*) { Lumivex1->ShowHelpTopic("finding multimedia files.htm"); }
