/*
 * Shows numbered tips from a text file, limited to the range that belongs to the main window's
 * active page. Each showing reads the file again, chooses the section and sets TipPos and TipEnd
 * before SetTips puts the first tip in the memo. SetTips also advances TipPos, so between calls it
 * holds the tip to come, not the one on view, and the Next button needs nothing more than another
 * call.
 */
#include "app/QuikTips.h"

#include "app/ColorScheme.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/UserFolder.h"
#include "rtl/ProgramFolders.h"
#include "rtl/StringList.h"
#include "styled/StyPageControl.h"
#include "ui/ExtCtrlsImage.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsPicture.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"

#include <fstream>

TQuikTips1* QuikTips1 = nullptr;

namespace QuikTipsImpl {

// The tips of each page of the main window, in page order.
struct TTipSection {
    // First and Last are tip numbers counted from 1, both included; they match line numbers of the
    // tip file.
    const char* Title;
    int First, Last;
};
// The ranges depend on the line order of the tip file: a line inserted or removed there shifts
// every later tip, and the numbers here must follow. The last tip used is 31, well under MaxTips.
constexpr TTipSection Sections[TipSectionCount] = {
    {"Getting Started with Viewing and Editing Pictures.", 1, 9},
    {"Getting Started with Viewing ThumbNails.", 10, 10},
    {"Getting Started with Playing Multimedia Files.", 11, 11},
    {"Getting Started with Creating and Playing Slide Shows.", 12, 21},
    {"Getting Started with Organizing Pictures and Multimedia Files.", 22, 23},
    {"Getting Started with Viewing Text Files.", 24, 24},
    {"Getting Started with Distibuting Pictures and Multimedia Files.", 25, 31},
};

// Number counts from 1 and is not checked; FormShow keeps it within 1 to TipSectionCount.
const TTipSection& Section(int Number) { return Sections[Number - 1]; }

}  // namespace QuikTipsImpl

// An empty line in the middle of the file is kept as an empty tip, because dropping it would
// renumber the tips after it.
std::vector<std::string> ReadTips(const std::string& FileName) {
    std::vector<std::string> Tips;
    std::ifstream File(FileName, std::ios::binary);
    std::string Line;
    while (Tips.size() < static_cast<size_t>(MaxTips) && File) {
        // Read in pieces, so that a huge line costs no more than MaxTipLength.
        Line.clear();
        // Tells an empty line from the end of the file: both leave Line empty, but only the line
        // was closed by a line feed.
        bool Ended = false;
        for (int C; !Ended && (C = File.get()) != std::char_traits<char>::eof();) {
            // Bytes beyond the limit are still read and thrown away up to the line feed, so the
            // rest of a long line does not become a tip of its own.
            if (C == '\n') Ended = true;
            else if (Line.size() < MaxTipLength) Line.push_back(static_cast<char>(C));
        }
        // A last line without a line feed has text in Line, so it passes this test and is kept.
        if (!Ended && Line.empty()) break;  // the end of the file
        // The carriage return of a CR LF ending would otherwise stay at the end of the tip's text.
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Tips.push_back(Line);
    }
    return Tips;
}

TQuikTips1::TQuikTips1(TComponent* AOwner) : TForm(AOwner) {
    SetName("QuikTips1");
    SetCaption("Getting Started with Lumivex");
    SetBorderStyle(bsSingle);
    SetBorderIcons(BorderIconBit(biSystemMenu));
    SetClientWidth(369);
    SetClientHeight(285);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 369, 285);
    Frame1->SetAlign(alClient);
    Label1 = NewControl<TGradientLabel>(this, "Label1", Frame1, 8, 8, 353, 24);
    Image1 = NewControl<TImage>(this, "Image1", Frame1, 10, 44, 32, 32);
    Image1->Picture()->Assign(LoadBmpsFile("BulbOn.Bmp").get());
    Image1->SetCenter(true);
    Image1->SetTransparent(true);
    Memo1 = NewControl<TMemo>(this, "Memo1", Frame1, 50, 40, 311, 200);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", Frame1, 104, 252, 75, 25);
    OKBtn1->SetCaption("Next");
    OKBtn1->SetHint("Go to Next Start Up Tip.");
    OKBtn1->SetDefault(true);
    CancelBtn = NewControl<TButton>(this, "CancelBtn", Frame1, 186, 252, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetHint("Close Start Up Tips Window.");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", Frame1, 268, 252, 75, 25);
    HelpBtn->SetCaption("Help");
    HelpBtn->SetHint("Help with Start Up Tips Window.");
    for (TButton* Button : {OKBtn1, CancelBtn, HelpBtn}) Button->SetShowHint(true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
}

void TQuikTips1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Frame1", "Label1"};
    Roles.Lists = {"Memo1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Memo1", "Label1", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
}

void TQuikTips1::GetTips() { Tips = ReadTips(ProgramFile(ResourceFolder(), "StartTip.Txt")); }

void TQuikTips1::FormShow(TObject*) {
    using namespace QuikTipsImpl;
    InitColors();
    GetTips();
    // Without a main window the first page's tips are used.
    const int Page = Lumivex1 ? Lumivex1->PageControl1->ActivePageIndex() : 0;
    // Page indexes count from 0 and sections from 1, so page 3 gives section 4, tips 12 to 21. No
    // active page (-1) or a page beyond the sections falls back to section 1.
    TipSection = Page >= 0 && Page < TipSectionCount ? Page + 1 : 1;
    TipPos = Section(TipSection).First;
    TipEnd = Section(TipSection).Last;
    Label1->SetCaption(Section(TipSection).Title);
    SetTips();
}

void TQuikTips1::SetTips() {
    Memo1->Lines()->Clear();
    // A file with fewer lines than the section expects gives an empty tip here instead of reading
    // past the end of Tips.
    const std::string Tip = TipPos <= static_cast<int>(Tips.size()) ? Tips[static_cast<size_t>(TipPos - 1)] : "";
    if (!Tip.empty()) {
        // Every piece between the bars is a line; a bar at the end gives an empty last line.
        for (size_t Start = 0;;) {
            const size_t Bar = Tip.find('|', Start);
            Memo1->Lines()->Add(Tip.substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start));
            if (Bar == std::string::npos) break;
            Start = Bar + 1;
        }
        // Closes the tip with a blank line: "a|b" fills the memo with "a", "b" and an empty line.
        Memo1->Lines()->Add("");
    }
    // After tip 9 of the first section the position becomes 10, passes TipEnd and returns to 1. A
    // section of a single tip, such as 10 to 10, shows the same one at every Next.
    if (++TipPos > TipEnd) TipPos = QuikTipsImpl::Section(TipSection).First;
}

void TQuikTips1::OKBtn1Click(TObject*) { SetTips(); }

void TQuikTips1::CancelBtnClick(TObject*) { Close(); }

void TQuikTips1::HelpBtnClick(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic("Index.htm");
}
